// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/ImpulseList.h"

#include "gui/common/ComboLayout.h"
#include "gui/common/EditorConstants.h"
#include "gui/icons/IconButtons.h"
#include "gui/presets/FileMenu.h"
#include "plugin/AppInfo.h"
#include "plugin/presets/FileDisplayName.h"
#include "plugin/presets/FolderScanner.h"

namespace Torvel::List
{
using AppInfo::impulseFileExtension;
using AppInfo::wildcardPrefix;
using shared::editor::impulseChooserTitle;
using shared::editor::impulseListTexts;

void Impulse::LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label fills the box less a 1-pixel border, then is narrowed by textInsets, which resized
    // sets so the text stays clear of the load button and the arrows.
    const auto area = juce::Rectangle<int> (1, 1, box.getWidth() - 2, box.getHeight() - 2);
    label.setBounds (area.withTrimmedLeft (textInsets.getLeft()).withTrimmedRight (textInsets.getRight()));
    label.setFont (getComboBoxFont (box));
}

void Impulse::LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Only a combo box's label that is not being edited gets the fitted text; any other label is
    // drawn by the base look and feel.
    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) == nullptr || label.isBeingEdited())
    {
        Torvel::LookAndFeel::drawLabel (g, label);
        return;
    }
    const auto font = getLabelFont (label);
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    g.setColour (
        label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (font);
    g.drawText (fitName (label.getText(), font, (float) area.getWidth()), area, label.getJustificationType(),
                false);
}

juce::String Impulse::fitName (const juce::String& text, const juce::Font& font, float width)
{
    // Text that fits is returned as it is. Otherwise an ellipsis replaces the cut part, and
    // notLoadedMark, when the text ends with it, stays after the ellipsis.
    if (font.getStringWidthFloat (text) <= width)
        return text;
    const juce::String mark (notLoadedMark);
    const bool marked = text.endsWith (mark);
    const auto name = marked ? text.dropLastCharacters (mark.length()) : text;
    const auto tail =
        juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")) + (marked ? mark : juce::String());
    const auto cut = [&] (int keep) { return name.substring (0, keep).trimEnd() + tail; };
    // The longest start of the name that fits with the tail (widths grow with the length).
    int fits = 0, tooLong = name.length();
    // Binary search: cut(fits) fits or fits is 0, and cut(tooLong) is taken not to fit. For a
    // 20-character name it tries 10, then 15 or 5, and so on. When nothing fits, the ellipsis and
    // the mark alone are returned.
    while (tooLong - fits > 1)
    {
        const int middle = (fits + tooLong) / 2;
        if (font.getStringWidthFloat (cut (middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return cut (fits);
}

void Impulse::LookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box,
                                                                juce::Label& label)
{
    // The label would take the click that has to reach the list (it opens the chooser).
    label.setInterceptsMouseClicks (false, false);

    auto colour = findColour (juce::PopupMenu::textColourId);
    // Under the pointer the box shows the hover text in full colour; otherwise it shows the idle
    // text at a third of the alpha.
    if (box.isMouseOver (true))
    {
        box.setTextWhenNothingSelected (impulseListTexts[1]);
    }
    else
    {
        box.setTextWhenNothingSelected (impulseListTexts[0]);
        colour = colour.withAlpha (0.333f);
    }

    auto& labelLookAndFeel = label.getLookAndFeel();
    const auto font = labelLookAndFeel.getLabelFont (label);
    const auto border = labelLookAndFeel.getLabelBorderSize (label);
    // The width comes from the box rather than the label. The line count is the area height over
    // the font height, at least 1.
    const juce::Rectangle<int> area (border.getLeft(), border.getTop(), juce::jmax (0, box.getWidth()),
                                     label.getHeight() - border.getTop() - border.getBottom());
    g.setColour (colour);
    g.setFont (font);
    g.drawFittedText (box.getTextWhenNothingSelected(), area, label.getJustificationType(),
                      juce::jmax (1, (int) std::floor ((float) area.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
}

Impulse::Impulse (EditorInterface& processorToUse)
    : processor (processorToUse)
{
    // The watcher is registered for this component and all its children; the destructor removes
    // it.
    addMouseListener (&pressWatcher, true);

    comboBox.setLookAndFeel (&lookAndFeel);
    comboBox.setJustificationType (juce::Justification::centred);
    comboBox.onChange = [this] { comboChanged(); };
    comboBox.setTextWhenNothingSelected (impulseListTexts[0]);
    addAndMakeVisible (comboBox);

    arrows.add (new Torvel::Button::Prev());
    arrows.add (new Torvel::Button::Next());
    arrows[0]->onClick = [this] { selectPrevious(); };
    arrows[1]->onClick = [this] { selectNext(); };
    // The arrows start hidden; setImpulseLoaded shows them only while an impulse is loaded.
    for (auto* arrow : arrows)
        addChildComponent (arrow);

    loadButton = std::make_unique<Torvel::Button::Load>();
    loadButton->setLookAndFeel (&lookAndFeel);
    loadButton->onClick = [this] { loadButtonClicked(); };
    addAndMakeVisible (*loadButton);

    setImpulseLoaded (false);
    // The timer polls the load problem while loaded and the hover text while empty.
    startTimerHz (checkHz);
}

Impulse::~Impulse()
{
    // The timer and the mouse listener go before the members they use.
    stopTimer();
    removeMouseListener (&pressWatcher);
    comboBox.setLookAndFeel (nullptr);
    loadButton->setLookAndFeel (nullptr);
    fileChooser.reset();
}

void Impulse::setImpulseLoaded (bool loaded)
{
    impulseLoaded = loaded;
    loadButton->setToggleState (loaded, juce::dontSendNotification);
    comboBox.setEnabled (loaded);
    for (auto* arrow : arrows)
        arrow->setVisible (loaded);
    // The parent's resample button is found by ID and follows the loaded state; before the list
    // has a parent, nothing happens there.
    if (auto* parent = getParentComponent())
        if (auto* resample = parent->findChildWithID (resampleButtonId))
            resample->setVisible (loaded);
}

void Impulse::clear()
{
    // If an entry was selected, comboChanged runs later with nothing selected, and onLoadFile then
    // gets an empty path.
    comboBox.clear (juce::sendNotificationAsync);
    impulseFiles.clear();
    chosenFile = juce::File();
    shownPath.clear();
    shownProblem.clear();
    comboBox.setTooltip ({});
    setImpulseLoaded (false);
}

void Impulse::showImpulsePath (const juce::String& path)
{
    // An empty path means nothing is loaded, so the list is reset.
    if (path.isEmpty())
    {
        clear();
        return;
    }

    shownPath = path;
    shownProblem.clear();
    comboBox.setTooltip ({});
    // A path from a project or preset may be anything: only an absolute one names a folder.
    const bool absolute = juce::File::isAbsolutePath (path);
    listFolder (absolute ? juce::File (path).getParentDirectory() : juce::File());

    int index = absolute ? impulseFiles.indexOf (juce::File (path)) : -1;
    // The file counts as missing when the path is relative, or when it is absolute but neither
    // listed nor an existing file.
    shownFileMissing = !absolute || (index < 0 && !juce::File (path).existsAsFile());
    if (index < 0 && !shownFileMissing)
    {
        // Present but left out of the listing (hidden, or past the listing's limit): list it too.
        const juce::File file (path);
        impulseFiles.add (file);
        comboBox.addItem (fileDisplayName (file.getFullPathName()), impulseFiles.size());
        index = impulseFiles.size() - 1;
    }
    // A missing file has index -1, which leaves nothing selected.
    comboBox.setSelectedItemIndex (index, juce::dontSendNotification);
    // chosenFile follows the shown path, so a step starts from it.
    chosenFile = absolute ? juce::File (path) : juce::File();
    updateArrows();
    setImpulseLoaded (true);
    // Runs after setImpulseLoaded, so the problem check sees impulseLoaded as true.
    updateLoadProblem();
}

void Impulse::listFolder (const juce::File& folder)
{
    FileMenuTree tree;
    // An empty File means no folder: the tree stays empty and the box is emptied.
    if (folder != juce::File())
        FolderScanner (FolderScanner::Limits{ 0, maxListedEntries })
            .scan (folder, impulseFileExtension, false, tree);
    FileMenu::fillFileMenu (comboBox, tree);
    // The rest of the code treats a position in impulseFiles as the matching combo item index.
    impulseFiles = juce::Array<juce::File> (tree.files.data(), (int) tree.files.size());
}

void Impulse::updateLoadProblem()
{
    juce::String problem;
    if (impulseLoaded && shownPath.isNotEmpty())
    {
        // A missing file is reported here; otherwise the processor's own load problem is used. The
        // text stays empty while nothing is loaded.
        problem = shownFileMissing ? juce::String ("file not found") : processor.getImpulseLoadProblem();
    }
    // An unchanged problem touches nothing, so the timer's polling does not reset the box on every
    // tick.
    if (problem == shownProblem)
        return;

    shownProblem = problem;
    comboBox.setTooltip (problem.isNotEmpty() ? "Not loaded: " + problem : juce::String());
    showPlayingEntry();
}

void Impulse::showPlayingEntry()
{
    if (shownProblem.isNotEmpty())
    {
        // The display name and notLoadedMark are shown as free text, with no item selected.
        comboBox.setText (fileDisplayName (shownPath) + notLoadedMark, juce::dontSendNotification);
    }
    else
    {
        // Selects the entry for the processor's current path, or nothing (-1) if that path is not
        // listed.
        comboBox.setSelectedItemIndex (indexOfCurrentPath(), juce::dontSendNotification);
    }
}

void Impulse::timerCallback()
{
    // While loaded, the timer only polls for load problems; the hover text matters only while the
    // list is empty.
    if (impulseLoaded)
        updateLoadProblem();
    // A modal component (the chooser, a message) swallows the mouse's exit from the box, whose
    // hover text would then stay after it has closed with the pointer elsewhere.
    else if (hoverTextShown() != comboBox.isMouseOver (true))
        refreshHover();
}

bool Impulse::hoverTextShown() const
{
    // The hover text counts as shown exactly when the empty-box text is the second of the list
    // texts.
    return comboBox.getTextWhenNothingSelected() == impulseListTexts[1];
}

int Impulse::indexOfCurrentPath()
{
    const auto path = processor.getImpulsePath();
    // A relative path matches no listed file.
    if (!juce::File::isAbsolutePath (path))
        return -1;
    return impulseFiles.indexOf (juce::File (path));
}

int Impulse::getChosenIndex() const
{
    return impulseFiles.indexOf (chosenFile);
}

int Impulse::getShownIndex()
{
    // "(not loaded)" is a text of its own: the entry it names is the one that plays.
    const int selected = comboBox.getSelectedItemIndex();
    // With the free text shown, the selection is -1, so the index of the path that plays is used
    // instead.
    return selected >= 0 ? selected : indexOfCurrentPath();
}

void Impulse::updateArrows()
{
    FileMenu::updateArrows (*arrows[0], *arrows[1], getShownIndex(), comboBox.getNumItems());
}

int Impulse::stepOrigin (int direction)
{
    // A refused neighbour in the direction of the step is stepped over: the step goes on from it.
    const int shown = getShownIndex();
    // For example, shown 3 and chosen 4 (a refused file): a forward step starts from 4 and goes to
    // 5, while a backward step starts from 3 and goes to 2.
    const int chosen = chosenFile != juce::File() ? getChosenIndex() : -1;
    if (shown < 0)
        return chosen;
    return chosen >= 0 && chosen == shown + direction ? chosen : shown;
}

void Impulse::selectPrevious()
{
    // Clamped at 0 here and at the last item in selectNext.
    step (juce::jmax (0, stepOrigin (-1) - 1));
}

void Impulse::selectNext()
{
    step (juce::jmin (stepOrigin (1) + 1, comboBox.getNumItems() - 1));
}

void Impulse::step (int index)
{
    // A different index, or one outside the list, is selected with an async notification, so
    // comboChanged loads it later.
    if (index != comboBox.getSelectedItemIndex() || !juce::isPositiveAndBelow (index, impulseFiles.size()))
    {
        comboBox.setSelectedItemIndex (index, juce::sendNotificationAsync);
        return;
    }
    // The entry shown is the one that plays: stepping onto it loads nothing new.
    chosenFile = impulseFiles[index];
    updateArrows();
}

void Impulse::comboChanged()
{
    const int index = comboBox.getSelectedItemIndex();
    const bool listed = juce::isPositiveAndBelow (index, impulseFiles.size());
    // An index outside the list gives an empty path.
    const auto path = listed ? impulseFiles[index].getFullPathName() : juce::String();
    if (listed)
        chosenFile = impulseFiles[index];
    // onLoadFile may destroy this list, so the safe pointer is checked before any member is used.
    juce::Component::SafePointer<Impulse> safeThis (this);
    if (onLoadFile)
        onLoadFile (path);
    if (safeThis == nullptr)
        return;
    // Refused: the box, and the arrows with it, go back to what plays; the refused entry stays
    // the chosen one, so that the next step the same way goes past it.
    if (listed && processor.getImpulsePath() != path)
        showPlayingEntry();
    // After a load or a refusal, the arrows follow the entry now shown.
    updateArrows();
}

void Impulse::loadButtonClicked()
{
    // If an impulse is loaded, the path is cleared, the editor is told and the flags are raised;
    // the list is cleared in any case.
    if (processor.getImpulsePath().isNotEmpty())
    {
        processor.setImpulsePath ({});
        if (onUnloaded)
            onUnloaded();
        auto& flags = processor.getChangeFlags();
        ChangeFlags::raise (flags.refreshAll);
        ChangeFlags::raise (flags.impulsePathChanged);
    }
    clear();
}

void Impulse::pressed()
{
    // A press opens the chooser only while nothing is loaded.
    if (!impulseLoaded)
        openChooser();
}

void Impulse::openChooser()
{
    juce::File start = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // The first non-empty path decides: the last chosen path, then the current one. A relative
    // path stops the search but leaves the start in the documents folder.
    for (const auto& candidate : { processor.getLastImpulsePath(), processor.getImpulsePath() })
    {
        if (candidate.isNotEmpty())
        {
            if (juce::File::isAbsolutePath (candidate))
                start = juce::File (candidate);
            break;
        }
    }

    // Held in a member so it stays alive while the async dialog is open; the destructor resets it.
    fileChooser = std::make_unique<juce::FileChooser> (impulseChooserTitle, start,
                                                       juce::String (wildcardPrefix) + impulseFileExtension,
                                                       true, false, nullptr);
    juce::Component::SafePointer<Impulse> safeThis (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode
                                  | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis] (const juce::FileChooser& chooser)
                              {
                                  const auto result = chooser.getResult();
                                  // A cancelled dialog gives an empty file name; a list already
                                  // destroyed is also skipped.
                                  if (safeThis == nullptr || result.getFileName().isEmpty())
                                      return;
                                  const auto path = result.getFullPathName();
                                  if (safeThis->onLoadFile)
                                      safeThis->onLoadFile (path);
                                  // Checked again because onLoadFile may destroy the list; the
                                  // path is remembered even if the load was refused.
                                  if (safeThis != nullptr)
                                      safeThis->processor.setLastImpulsePath (path);
                              });
}

void Impulse::refreshHover()
{
    // The repaint makes the new text show at once.
    comboBox.setTextWhenNothingSelected (impulseListTexts[comboBox.isMouseOver (true) ? 1 : 0]);
    comboBox.repaint();
}

void Impulse::resized()
{
    layoutComboWithButtons (comboBox, *arrows[0], *arrows[1]);
    const auto box = comboBox.getBounds();
    // The load button sits inset in the box, with its width capped at loadButtonMaxWidth less both
    // insets and clamped to zero.
    loadButton->setBounds (
        box.getX() + loadButtonInset, box.getY() + loadButtonInset,
        juce::jmax (0, juce::jmin (box.getWidth(), loadButtonMaxWidth) - 2 * loadButtonInset),
        juce::jmax (0, box.getHeight() - 2 * loadButtonInset));

    // The box's text stays between the load button and the arrows (the label starts 1 in).
    lookAndFeel.textInsets =
        juce::BorderSize<int> (0, juce::jmax (0, loadButton->getRight() - box.getX() + textGap - 1), 0,
                               juce::jmax (0, box.getRight() - arrows[0]->getX() + textGap - 1));
    // Lays the box out again, so positionComboBoxText applies the new insets.
    comboBox.resized();
}
} // namespace Torvel::List
