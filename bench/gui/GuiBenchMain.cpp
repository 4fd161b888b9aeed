// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the editor library's benchmarks: JUCE's GUI is up (message manager, fonts,
// desktop) for as long as the benchmarks run.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
