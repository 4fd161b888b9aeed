/*
 * Shows the impulse loader's two warnings through one helper, which builds a native message box
 * with a warning icon, the given title and text and a single OK button, tied to the given
 * component, and launches it without waiting for an answer.
 */
#include "gui/panels/ImpulseMessages.h"

namespace Torvel
{
namespace
{
    void showWarning (const char* title, const char* message, juce::Component* associatedComponent)
    {
        const auto options = juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::WarningIcon)
                                 .withTitle (title)
                                 .withMessage (message)
                                 .withButton ("OK")
                                 .withAssociatedComponent (associatedComponent);
        // The callback is null because pressing OK needs no response here.
        juce::NativeMessageBox::showAsync (options, nullptr);
    }
} // namespace

void showImpulsePathTooLongMessage (juce::Component* associatedComponent)
{
    showWarning (impulsePathTooLongTitle, impulsePathTooLongText, associatedComponent);
}

void showImpulseFormatMessage (juce::Component* associatedComponent)
{
    showWarning (impulseFormatTitle, impulseFormatText, associatedComponent);
}
} // namespace Torvel
