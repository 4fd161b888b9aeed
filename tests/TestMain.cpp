// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

namespace
{
// Windows runs no shell scripts: the desktop opener's tests start this binary itself as the
// opener program, with CELLARO_TEST_RECORD_ARGUMENTS naming a file. It then only writes the
// arguments it got, one a line, as Windows programs read them from their command line.
bool recordArgumentsIfAsked()
{
    wchar_t path[2048];
    const auto length = GetEnvironmentVariableW (L"CELLARO_TEST_RECORD_ARGUMENTS", path, 2048);
    if (length == 0 || length >= 2048)
        return false;
    int count = 0;
    auto** arguments = CommandLineToArgvW (GetCommandLineW(), &count);
    juce::StringArray lines;
    for (int i = 1; i < count; ++i)
        lines.add (juce::String (arguments[i]));
    LocalFree (arguments);
    const juce::File record{ juce::String (path) };
    const auto part = record.getSiblingFile (record.getFileName() + ".part");
    part.replaceWithText (lines.joinIntoString ("\n"), false, false, nullptr);
    part.moveFileTo (record);
    return true;
}
} // namespace
#endif

// JUCE's message manager exists for the whole run, as it does inside a host.
int main (int argc, char** argv)
{
#ifdef _WIN32
    if (recordArgumentsIfAsked())
        return 0;
#endif
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
