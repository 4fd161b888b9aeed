// SPDX-License-Identifier: GPL-3.0-or-later
// The Standalone application: the framework's stand-alone window and plug-in holder, whose
// audio settings dialog shows our own device selector in place of the framework's. The
// window header names the selector class unqualified inside namespace juce; the alias and the
// macro below point that one name at ours, for this file only.
#include "dsp/common/OutputFile.h"
#include "dsp/common/RegularFile.h"
#include "gui/devices/AudioDeviceSelectorComponent.h"

#include <juce_core/system/juce_TargetPlatform.h>

#include <juce_audio_plugin_client/utility/juce_CheckSettingMacros.h>
#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>
#include <juce_audio_plugin_client/utility/juce_IncludeSystemHeaders.h>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <iostream>

namespace juce
{
using CellaroAudioDeviceSelector = ::Torvel::AudioDeviceSelectorComponent;
}

#define AudioDeviceSelectorComponent CellaroAudioDeviceSelector
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#undef AudioDeviceSelectorComponent

namespace
{
/** The settings as the framework keeps them, read only from a regular file: the framework
    would open a FIFO at that path and wait for a writer for ever, before any window shows.
    A link is followed, so that saving replaces the file it names and the link stays. Any
    other file there leaves the defaults, kept in memory and not saved. */
std::unique_ptr<juce::PropertiesFile> openSettings (const juce::PropertiesFile::Options& options)
{
    const auto file = options.getDefaultFile();
    const auto where = OutputFile::locate (file.getFullPathName().toRawUTF8());
    juce::String problem;
    if (where.kind == OutputFile::Kind::regular)
    {
        RegularFile opened;
        const auto status = opened.open (where.path.c_str());
        if (status != RegularFile::Status::ok)
            problem = RegularFile::describe (status);
    }
    else if (where.kind == OutputFile::Kind::stream)
        problem = where.fifo ? "a FIFO" : "a device";
    else if (where.kind == OutputFile::Kind::refused)
        problem = juce::String::fromUTF8 (where.problem.c_str());

    if (problem.isEmpty())
        return std::make_unique<juce::PropertiesFile> (
            juce::File (juce::String::fromUTF8 (where.path.c_str())), options);

    std::cerr << JucePlugin_Name << ": the settings file \"" << file.getFullPathName() << "\" is not read ("
              << problem << "): starting with the default settings, which are not saved" << std::endl;
    auto inMemory = options;
    inMemory.doNotSave = true;
    return std::make_unique<juce::PropertiesFile> (juce::File(), inMemory);
}

/** The application around the stand-alone window, as the framework's own: settings in
    ~/.config under the product's name, one window, state saved on quit. */
class StandaloneApp : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
#else
        options.folderName = "";
#endif
    }

    const juce::String getApplicationName() override
    {
        return juce::CharPointer_UTF8 (JucePlugin_Name);
    }
    const juce::String getApplicationVersion() override
    {
        return JucePlugin_VersionString;
    }
    bool moreThanOneInstanceAllowed() override
    {
        return true;
    }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        settings = openSettings (options);
        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            settings.get(), false);
        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        mainWindow = nullptr;
        if (settings != nullptr)
            settings->saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100,
                                         []
                                         {
                                             if (auto app = juce::JUCEApplicationBase::getInstance())
                                                 app->systemRequestedQuit();
                                         });
        }
        else
        {
            quit();
        }
    }

private:
    juce::PropertiesFile::Options options;
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new StandaloneApp();
}
