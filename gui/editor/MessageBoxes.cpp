// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/MessageBoxes.h"

#include "plugin/AppInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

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
    /** What a box is centred on: the window the component is in (the plug-in's editor, else
        its top-level component), not the component itself, which may be a small button in
        a corner, around which the box would hang off the screen. */
    juce::Component* anchorFor (juce::Component* component)
    {
        if (component == nullptr)
            return nullptr;
        if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (component))
            return editor;
        if (auto* editor = component->findParentComponentOfClass<juce::AudioProcessorEditor>())
            return editor;
        return component->getTopLevelComponent();
    }
    /** JUCE's box centres itself before its buttons widen it, and then grows to the right
        only: put the box just shown by JUCE (not the system's own, which Windows shows) back
        on the anchor's centre, inside the anchor's screen. */
    void recentre (juce::Component* anchor, juce::Component* modalBefore)
    {
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (box == nullptr || box == modalBefore || anchor == nullptr || !anchor->isShowing())
            return;
        const auto area = anchor->getScreenBounds();
        auto bounds = box->getBounds().withCentre (area.getCentre());
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (area))
            bounds = bounds.constrainedWithin (display->userArea);
        box->setBounds (bounds);
    }

    void show (const juce::MessageBoxOptions& options, std::function<void (int)> callback)
    {
        auto* modalBefore = juce::Component::getCurrentlyModalComponent();
        juce::NativeMessageBox::showAsync (options, std::move (callback));
        recentre (options.getAssociatedComponent(), modalBefore);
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
                             .withAssociatedComponent (anchorFor (component));
    show (options, guarded (component, std::move (callback)));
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
                             .withAssociatedComponent (anchorFor (component));
    std::function<void (int)> answer;
    if (callback)
        answer = [callback = std::move (callback)] (int result) { callback (isYesResult (result)); };
    show (options, guarded (component, std::move (answer)));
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

juce::String wrapLines (const juce::String& text, int maxChars)
{
    maxChars = juce::jmax (8, maxChars);
    juce::StringArray out;
    for (auto line : juce::StringArray::fromLines (text))
    {
        while (line.length() > maxChars)
        {
            int cut = maxChars;
            for (int i = maxChars; i > maxChars / 2; --i)
            {
                const auto c = line[i - 1];
                if (c == ' ' || c == '/' || c == '\\')
                {
                    cut = i;
                    break;
                }
            }
            out.add (line.substring (0, cut).trimEnd());
            line = line.substring (cut);
        }
        out.add (line);
    }
    return out.joinIntoString ("\n");
}

juce::String factoryInstallFailureText (const juce::StringArray& failures)
{
    juce::StringArray listed;
    for (int i = 0; i < juce::jmin (failures.size(), maxListedFailures); ++i)
        listed.add (failures[i]);
    if (failures.size() > maxListedFailures)
        listed.add ("and " + juce::String (failures.size() - maxListedFailures) + " more.");
    return wrapLines ("These factory presets could not be written:\n" + listed.joinIntoString ("\n"));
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
