// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/TopBarMenus.h"

#include "gui/common/EditorConstants.h"
#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"
#include "gui/editor/EditorParameters.h"
#include "gui/editor/MessageBoxes.h"
#include "gui/editor/SystemOpener.h"
#include "gui/icons/PadlockIcons.h"
#include "gui/lookandfeel/CaptionStyle.h"
#include "plugin/AppInfo.h"
#include "plugin/ChoiceLists.h"
#include "plugin/ParameterIndex.h"
#include "plugin/presets/DesktopOpener.h"
#include "plugin/presets/FileDisplayName.h"

namespace Torvel::Drivemodeller::Menu
{
namespace
{
    // rebuildItems reads inputItemTexts[i] for each i below numInputChannels, so the text list
    // needs at least as many entries as choices::inputChannel.
    constexpr int numInputChannels = (int) std::size (choices::inputChannel);
    constexpr int numOversampling = (int) std::size (choices::oversampling);
    const char* const inputItemTexts[] = { "Left", "Right", "Sum", "Stereo" };
} // namespace

//==============================================================================
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int,
                                int, juce::ComboBox& box)
{
    // There are two modes. Under the pointer, or over a child of the box, the current item's text
    // is drawn, white or darkened grey while pressed. Otherwise the caption and its bar are drawn.
    const auto font = getDefaultFont();
    g.setFont (font);
    if (box.isMouseOver (true))
    {
        const auto grey = shared::editor::themeGrey.colour();
        g.setColour (isButtonDown ? grey.darker (0.5f) : juce::Colours::white);
        g.drawText (box.getText(), 0, 0, width, box.getHeight(), juce::Justification::centred, true);
        return;
    }

    const juce::String caption = kind == 0 ? "IN" : "OS";
    // b is the height beyond 16 pixels, t is the bar's thickness (at most 2 and at most b), and d
    // centres the caption. With width 40, height 24 and a caption 14 wide, b is 8, t is 2 and d is
    // 13, so the bar spans x 14 to 26 at y 14 and is 2 pixels high.
    const int b = juce::jmax (0, height - 16);
    const int t = juce::jmin (b, 2);
    const int d = (juce::jmax (0, width) - font.getStringWidth (caption)) / 2;
    // The input bar lights while the channel is locked. The oversampling bar lights for any
    // selection other than the first item.
    const bool active = kind == 0 ? inputLocked : box.getSelectedItemIndex() != 0;
    // The caption style, with the bar as wide as the caption's text.
    g.setColour (Torvel::CaptionStyle::barColour (active));
    g.fillRoundedRectangle (
        juce::Rectangle<int> (d + 1, 8 + b - t, juce::jmax (0, width - 2 * (d + 1)), t).toFloat(),
        Torvel::CaptionStyle::barCornerSize);
    g.setColour (shared::editor::textGrey);
    // The text box ends up to 2 pixels above the bar's top, so the caption never overlaps it.
    g.drawText (caption, 0, 8, width, (b - t) - juce::jmin (b - t, 2), juce::Justification::centred, true);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox&, juce::Label& label)
{
    // drawComboBox draws the text itself (only under the pointer); the label stays out of sight.
    label.setBounds ({});
}

//==============================================================================
Input::Input (EditorInterface& p)
    : processor (p)
    , parameterIndex (HostIndex::inputChannel)
{
    // Kind 0 picks the "IN" caption and makes the bar follow the lock rather than the selection.
    lookAndFeel.kind = 0;
    // The lock is the processor's static flag for this parameter's property name.
    locked = processor.isStaticParameter (processor.getParameterPropertyName (parameterIndex));
    // This is kept so that choosing the lock item can put the channel selection back.
    lastChannelIndex = EditorParameters::choiceIndex (processor, parameterIndex, numInputChannels);
    showLockState();
    setLookAndFeel (&lookAndFeel);
    // The cached image is redrawn through the repaint calls on mouse enter and exit, which switch
    // between caption and text.
    setBufferedToImage (true);
    rebuildItems();
    // The handler is installed last, so filling and selecting items during construction never
    // writes the parameter.
    onChange = [this] { handleChange(); };
}

Input::~Input()
{
    setLookAndFeel (nullptr);
}

void Input::showLockState()
{
    // The drawing code reads inputLocked for the bar. The text colour switches between the two
    // class constants.
    lookAndFeel.inputLocked = locked;
    lookAndFeel.setColour (juce::ComboBox::textColourId, juce::Colour (locked ? LookAndFeel::lockedTextColour
                                                                              : LookAndFeel::freeTextColour));
    repaint();
}

void Input::rebuildItems()
{
    // Channel item IDs are index + 1, because a combo box treats ID 0 as no selection. The heading
    // and separators carry no ID.
    clear (juce::dontSendNotification);
    addSectionHeading ("INPUT");
    addSeparator();
    for (int i = 0; i < numInputChannels; ++i)
        addItem (inputItemTexts[i], i + 1);
    setSelectedItemIndex (EditorParameters::choiceIndex (processor, parameterIndex, numInputChannels),
                          juce::dontSendNotification);
    addSeparator();
    // The lock state is read again on each rebuild, so the item's label and icon match the
    // processor at the moment the menu opens.
    locked = processor.isStaticParameter (processor.getParameterPropertyName (parameterIndex));

    Torvel::PadlockIcons padlocks;
    // The label offers the opposite action: "Unlock" with icon 1 while locked, "Lock" with icon 0
    // while free.
    const int icon = locked ? 1 : 0;
    juce::PopupMenu::Item item (locked ? "Unlock" : "Lock");
    item.setID (lockItemId).setEnabled (true).setTicked (false);
    // The icon is moved out of the local padlocks, which are discarded when this method returns.
    item.setImage (std::move (padlocks.icons[(size_t) icon]));
    // The item goes straight into the root menu so it keeps its image, and lockItemId (9999) lies
    // outside the channel IDs 1 to 4.
    getRootMenu()->addItem (std::move (item));
}

void Input::mouseDown (const juce::MouseEvent& e)
{
    // The clearing's change arrives after the rebuild selected the current channel again, so
    // the handler sees that channel and leaves the parameter as it is.
    clear (juce::sendNotificationAsync);
    rebuildItems();
    // The base class opens the popup, so the rebuild has to come first for the popup to show the
    // current state.
    juce::ComboBox::mouseDown (e);
}

void Input::handleChange()
{
    // The lock item is not a real choice. The selection goes back to the last channel,
    // asynchronously, so this handler runs again with that channel and assigns the same value. For
    // example, with Sum at index 2, choosing the lock item re-selects index 2.
    if (getSelectedId() == lockItemId)
    {
        setSelectedItemIndex (lastChannelIndex, juce::sendNotificationAsync);
        const auto name = processor.getParameterPropertyName (parameterIndex);
        processor.setStaticParameter (name, !processor.isStaticParameter (name));
        auto& flags = processor.getChangeFlags();
        // Raising refreshAll and recheckPresetMark asks the rest of the editor to redraw and to
        // recheck the preset's modified mark after the lock changed.
        ChangeFlags::raise (flags.refreshAll);
        ChangeFlags::raise (flags.recheckPresetMark);
        locked = processor.isStaticParameter (name);
        showLockState();
        return;
    }
    const int index = getSelectedItemIndex();
    // An index of -1 (nothing selected, as after a clear) and any index past the channels leave
    // the parameter and lastChannelIndex untouched.
    if (index < 0 || index >= numInputChannels)
        return;
    lastChannelIndex = index;
    EditorParameters::assignChoice (processor, parameterIndex, index, numInputChannels);
}

//==============================================================================
Oversampling::Oversampling (EditorInterface& p)
    : processor (p)
{
    // Kind 1 picks the "OS" caption and lights the bar for any factor other than the first.
    lookAndFeel.kind = 1;
    setLookAndFeel (&lookAndFeel);
    setBufferedToImage (true);
    addSectionHeading (shared::editor::oversamplingMenu.name);
    addSeparator();
    for (int i = 0; i < numOversampling; ++i)
        addItem (shared::editor::oversamplingMenu.items[(size_t) i], i + 1);
    setSelectedItemIndex (EditorParameters::choiceIndex (processor, HostIndex::oversampling, numOversampling),
                          juce::dontSendNotification);
    onChange = [this]
    {
        EditorParameters::assignChoice (processor, HostIndex::oversampling, getSelectedItemIndex(),
                                        numOversampling);
    };
}

Oversampling::~Oversampling()
{
    setLookAndFeel (nullptr);
}

//==============================================================================
Preset::Preset (EditorInterface& p, DrivemodellerCellaroAudioProcessorEditor& e)
    : processor (p)
    , editor (e)
{
    // The texts are keyed by ItemId. showMenu and the tests read them through getItemText.
    itemTexts[userInterfaceSize] = "User Interface Size";
    itemTexts[visitMaker] = "Visit Torvel";
    itemTexts[userManual] = "User Manual";
    itemTexts[setCurrentAsDefault] = "Set current as default";
    itemTexts[resizeToMax] = "Resize to Max";
    itemTexts[resizeToMin] = "Resize to Min";
    itemTexts[goToPresetFolder] = "Go to Preset Folder...";
    itemTexts[savePresetAs] = "Save Preset As...";
    itemTexts[savePreset] = "Save Preset";
    addAndMakeVisible (hamburger);
    hamburger.onClick = [this] { showMenu(); };
}

Preset::~Preset() = default;

const juce::String& Preset::getItemText (int itemId) const
{
    // An unknown ID returns this static empty string, so the returned reference stays valid. For
    // example, ID 9 gives "".
    static const juce::String none;
    const auto found = itemTexts.find (itemId);
    return found != itemTexts.end() ? found->second : none;
}

void Preset::resized()
{
    hamburger.setBounds (getLocalBounds());
}

void Preset::showMenu()
{
    // The menu is built anew on each opening: save items, the preset folder, the manual, the
    // maker's site, then the size submenu.
    auto add = [this] (juce::PopupMenu& menu, int id) { menu.addItem (id, getItemText (id), true, false); };
    juce::PopupMenu sizeMenu;
    add (sizeMenu, resizeToMin);
    add (sizeMenu, resizeToMax);
    sizeMenu.addSeparator();
    add (sizeMenu, setCurrentAsDefault);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    add (menu, savePreset);
    add (menu, savePresetAs);
    menu.addSeparator();
    add (menu, goToPresetFolder);
    menu.addSeparator();
    add (menu, userManual);
    menu.addSeparator();
    add (menu, visitMaker);
    menu.addSeparator();
    // userInterfaceSize (11) only names the submenu and is never returned as a result.
    menu.addSubMenu (getItemText (userInterfaceSize), sizeMenu, true);
    menu.addSeparator();

    // The menu may close after this bar is gone (the host closed the editor): then nothing happens.
    juce::Component::SafePointer<Preset> safeThis (this);
    // The menu returns asynchronously. A result of 0 means it was dismissed; any other result is
    // the ID of the chosen item.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&hamburger),
                        [safeThis] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleMenuItem (result);
                        });
}

void Preset::handleMenuItem (int itemId)
{
    switch (itemId)
    {
        case savePreset:
            saveCurrentPreset();
            break;
        case savePresetAs:
            openSaveAsChooser();
            break;
        case goToPresetFolder:
        {
            // The folder is opened only when it exists as a directory. Otherwise the choice does
            // nothing.
            const auto& folder = editor.getPresetLibrary().getPresetFolder();
            if (folder.isDirectory())
                editor.openWithSystem (folder.getFullPathName());
            break;
        }
        case resizeToMin:
            editor.setWindowSize (DrivemodellerCellaroAudioProcessorEditor::minimumSize);
            break;
        case resizeToMax:
            editor.setWindowSize (DrivemodellerCellaroAudioProcessorEditor::maximumSize);
            break;
        case setCurrentAsDefault:
            editor.setCurrentSizeAsDefault();
            break;
        case userManual:
        {
            // The manual is looked for relative to the plug-in's binary. When it is not there, a
            // message box says so instead.
            const auto manual = UserManual::locate (UserManual::pluginBinary());
            if (manual.existsAsFile())
                editor.openWithSystem (manual.getFullPathName());
            else
                Torvel::Dialogs::showManualNotFoundMessage (&editor);
            break;
        }
        case visitMaker:
            editor.openWithSystem (AppInfo::makerSiteAddress());
            break;
        default:
            break; // 0: dismissed
    }
}

void Preset::saveCurrentPreset()
{
    // The question and its answer may outlive this bar (the host closes the editor): the
    // dialog's callback holds a safe pointer to this component and does nothing once it is gone.
    juce::Component::SafePointer<Preset> safeThis (this);
    // The library calls the first callback when it wants confirmation, with the preset's name and
    // an answer function. Only a confirmed dialog calls answer(true). The second callback hands
    // the save's outcome to the editor.
    editor.getPresetLibrary().saveCurrentPreset (
        [safeThis] (const juce::String& presetName, std::function<void (bool)> answer)
        {
            if (safeThis != nullptr)
                Torvel::Dialogs::confirmPresetOverwrite (presetName, safeThis.getComponent(),
                                                         [answer] { answer (true); });
        },
        [safeThis] (const PresetLibrary::Outcome& outcome)
        {
            if (safeThis != nullptr)
                safeThis->editor.presetSaved (outcome);
        });
}

void Preset::openSaveAsChooser()
{
    auto& library = editor.getPresetLibrary();
    // A folder that could not be prepared is reported in a message box, and the dialog still opens
    // on that folder.
    if (const auto prepared = library.prepareSaveAsFolder(); prepared.failed())
        Torvel::Dialogs::showMessageBox ("Preset folder not created",
                                         "\"" + library.getPresetFolder().getFullPathName()
                                             + "\": " + prepared.getErrorMessage(),
                                         &editor, {});

    // The chooser must outlive this call for launchAsync, so it is held in a member. Assigning a
    // new one destroys any previous dialog. The filter admits only files with the preset
    // extension.
    chooser = std::make_unique<juce::FileChooser> ("Save", library.getPresetFolder(),
                                                   AppInfo::wildcardPrefix + processor.getPresetExtension(),
                                                   true, false, nullptr);
    juce::Component::SafePointer<Preset> safeThis (this);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [safeThis] (const juce::FileChooser& fc)
                          {
                              // An empty file name means the dialog was cancelled.
                              if (safeThis != nullptr && fc.getResult().getFileName().isNotEmpty())
                                  safeThis->saveAsChosen (fc.getResult());
                          });
}

void Preset::saveAsChosen (juce::File file)
{
    // A name typed without the extension gets it; the dialog could not ask about that file,
    // so the question is asked here when it exists.
    const auto extension = processor.getPresetExtension();
    // For example, with extension "preset", "/p/Warm" becomes "/p/Warm.preset", and an existing
    // file there is confirmed before it is written. "/p/Warm.preset" was already checked by the
    // dialog's own overwrite warning and is saved directly.
    if (!file.hasFileExtension (extension))
    {
        file = file.getSiblingFile (file.getFileName() + "." + extension);
        if (file.exists())
        {
            juce::Component::SafePointer<Preset> safeThis (this);
            Torvel::Dialogs::confirmPresetOverwrite (
                fileDisplayName (file.getFullPathName()), this,
                [safeThis, file]
                {
                    if (safeThis != nullptr)
                        safeThis->editor.presetSaved (safeThis->editor.getPresetLibrary().savePreset (file));
                });
            return;
        }
    }
    // Every save's outcome, success or failure, goes to the editor through presetSaved.
    editor.presetSaved (editor.getPresetLibrary().savePreset (file));
}
} // namespace Torvel::Drivemodeller::Menu
