// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/presets/PresetList.h"

#include "gui/common/ComboLayout.h"
#include "gui/presets/FileMenu.h"
#include "plugin/presets/FileDisplayName.h"

namespace Torvel::List
{
Preset::Preset (EditorInterface& processorIn, PresetLibrary& libraryIn)
    : processor (processorIn)
    , library (libraryIn)
{
    box.setJustificationType (juce::Justification::centred);
    box.setBufferedToImage (true);
    addAndMakeVisible (box);
    addAndMakeVisible (previous);
    addAndMakeVisible (next);
    previous.onClick = [this] { step (-1); };
    next.onClick = [this] { step (1); };
    box.onChange = [this]
    {
        // Ids are list indices plus one, so id 0 (no selection) becomes -1. loadPreset skips the
        // load for -1 but still calls onPresetLoaded.
        loadPreset (box.getSelectedId() - 1);
        updateArrows();
    };
    rescan();
}

Preset::~Preset() = default;

void Preset::rescan()
{
    library.rescan();
    FileMenu::fillFileMenu (box, library.menu());
    // A current index of -1 gives id 0, which shows no selection.
    box.setSelectedId (library.indexOfCurrentPreset() + 1, juce::dontSendNotification);
    updateArrows();
    updateModifiedMark();
}

void Preset::showPreset (const juce::String& path)
{
    box.setText (library.presetName (path), juce::dontSendNotification);
}

void Preset::updateModifiedMark()
{
    const int index = library.indexOfCurrentPreset();
    // Nothing is marked while there is no current preset or its file is gone.
    if (index < 0 || !library.files()[(size_t) index].existsAsFile())
        return;
    const auto name = fileDisplayName (library.files()[(size_t) index].getFullPathName());
    const auto shown = library.isCurrentPresetModified() ? name + "*" : name;
    if (box.getText() != shown)
    {
        // Both the menu item and the shown text get the mark, e.g. "Clean" becomes "Clean*". The
        // comparison above leaves the box alone when nothing changed.
        box.changeItemText (index + 1, shown);
        box.setText (shown, juce::dontSendNotification);
    }
}

void Preset::refreshModifiedMark()
{
    // The mark is recomputed only when ChangeFlags::take reports the processor's recheckPresetMark
    // flag.
    if (ChangeFlags::take (processor.getChangeFlags().recheckPresetMark))
        updateModifiedMark();
}

void Preset::loadPreset (int index)
{
    if (index >= 0)
    {
        const auto outcome = library.loadPreset (index);
        if (outcome.newerVersion && onNewerPreset)
            onNewerPreset (outcome.title);
        else if (outcome.showMessage && onMessage)
            onMessage (outcome.title, outcome.message);
    }
    if (onPresetLoaded)
        onPresetLoaded();
}

void Preset::step (int direction)
{
    // A step goes from the current preset, not the box's selection. A step out of range selects id
    // 0, and its asynchronous onChange then reaches loadPreset(-1), which only calls
    // onPresetLoaded.
    const int index = library.indexOfCurrentPreset() + direction;
    if (index >= 0 && index < box.getNumItems())
        box.setSelectedId (index + 1, juce::sendNotificationAsync);
    else
        box.setSelectedId (0, juce::sendNotificationAsync);
}

void Preset::updateArrows()
{
    FileMenu::updateArrows (previous, next, box.getSelectedId() - 1, box.getNumItems());
}

void Preset::ComboBox::showPopup()
{
    // The combo box's own menu, with the same options, but the answer is handled here.
    juce::Label* label = nullptr;
    // The last Label child is the box's text label. Without one, or with an empty list, the base
    // popup is used.
    for (auto* child : getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    if (label == nullptr || getNumItems() == 0)
    {
        juce::ComboBox::showPopup();
        return;
    }

    // A copy of the root menu is ticked, searching submenus too. Entries with id 0, such as
    // submenus, are left as they are.
    auto menu = *getRootMenu();
    const int selectedId = getSelectedId();
    for (juce::PopupMenu::MenuItemIterator iterator (menu, true); iterator.next();)
        if (auto& item = iterator.getItem(); item.itemID != 0)
            item.isTicked = item.itemID == selectedId;

    auto& lookAndFeel = getLookAndFeel();
    menu.setLookAndFeel (&lookAndFeel);
    // The menu answers later, after the box may have been deleted; the SafePointer turns that case
    // into a no-op.
    juce::Component::SafePointer<ComboBox> safeThis (this);
    menu.showMenuAsync (lookAndFeel.getOptionsForComboBoxPopupMenu (*this, *label),
                        [safeThis] (int result)
                        {
                            if (safeThis == nullptr)
                                return;
                            safeThis->hidePopup();
                            if (result == 0)
                                return;
                            // Choosing the selected id again would not change the selection, so
                            // onChange is called directly. This reloads the preset and drops the
                            // "*".
                            if (result != safeThis->getSelectedId())
                                safeThis->setSelectedId (result);
                            else if (safeThis->onChange)
                                safeThis->onChange();
                        });
}

void Preset::resized()
{
    layoutComboWithButtons (box, previous, next);
}
} // namespace Torvel::List
