#include "gui/editor/MessageBoxes.h"

#include "plugin/AppInfo.h"

namespace Torvel::Dialogs
{
namespace
{
    /** Runs the callback with the box's result only while the component (if one was given) is
        still there. */
    std::function<void (int)> guarded (juce::Component* component, std::function<void (int)> callback)
    {
        if (!callback)
            return {};
        if (component == nullptr)
            return callback;
        return [target = juce::Component::SafePointer<juce::Component> (component),
                callback = std::move (callback)] (int result)
        {
            if (target != nullptr)
                callback (result);
        };
    }
} // namespace

bool isYesResult (int nativeResult) noexcept
{
#if JUCE_WINDOWS
    // The task dialog answers with the index of the button: "YES" is the first.
    return nativeResult == 0;
#else
    // JUCE draws the box itself here and answers as its ok/cancel box does: 1 for the first
    // button; the second, Escape and every other way out give 0.
    return nativeResult == 1;
#endif
}

void showMessageBox (const juce::String& title, const juce::String& message, juce::Component* component,
                     std::function<void (int)> callback, juce::MessageBoxIconType icon)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (icon)
                             .withTitle (title)
                             .withMessage (message)
                             .withButton (okButtonText)
                             .withAssociatedComponent (component);
    juce::NativeMessageBox::showAsync (options, guarded (component, std::move (callback)));
}

void showYesNoBox (const juce::String& title, const juce::String& message, juce::Component* component,
                   std::function<void (bool)> callback)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::QuestionIcon)
                             .withTitle (title)
                             .withMessage (message)
                             .withButton (yesButtonText)
                             .withButton (noButtonText)
                             .withAssociatedComponent (component);
    std::function<void (int)> answer;
    if (callback)
        answer = [callback = std::move (callback)] (int result) { callback (isYesResult (result)); };
    juce::NativeMessageBox::showAsync (options, guarded (component, std::move (answer)));
}

juce::String newerPresetText()
{
    return juce::String ("was made using a newer version of ") + AppInfo::productName
           + "\nTo use this preset correctly, please install the newest version from: \n"
           + downloadPageAddress;
}

juce::String overwriteTitle (const juce::String& presetName)
{
    return presetName + " is already exist.";
}

void showNewerPresetMessage (const juce::String& presetFileName, std::function<void (int)> callback)
{
    showMessageBox (presetFileName, newerPresetText(), nullptr, std::move (callback));
}

void confirmPresetOverwrite (const juce::String& presetName, juce::Component* component,
                             std::function<void()> save)
{
    showYesNoBox (overwriteTitle (presetName), overwriteQuestion, component,
                  [save = std::move (save)] (bool yes)
                  {
                      if (yes && save)
                          save();
                  });
}

void showManualNotFoundMessage (juce::Component* component)
{
    showMessageBox (AppInfo::productName, manualNotFoundText, component, {});
}

void showImpulsePathTooLongMessage (juce::Component* component)
{
    showMessageBox (impulsePathTooLongTitle, impulsePathTooLongText, component, {});
}

void showImpulseFormatMessage (juce::Component* component)
{
    showMessageBox (impulseFormatTitle, impulseFormatText, component, {});
}
} // namespace Torvel::Dialogs
