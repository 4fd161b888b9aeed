#include "gui/panels/ImpulseList.h"

#include "gui/common/ComboLayout.h"
#include "gui/common/EditorConstants.h"
#include "gui/icons/IconButtons.h"
#include "gui/presets/FileMenu.h"
#include "plugin/AppInfo.h"
#include "plugin/presets/FolderScanner.h"

namespace Torvel::List
{
using AppInfo::impulseFileExtension;
using AppInfo::wildcardPrefix;
using shared::editor::impulseChooserTitle;
using shared::editor::impulseListTexts;

void Impulse::LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (1, 1, box.getWidth() - 2, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void Impulse::LookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box,
                                                                juce::Label& label)
{
    // The label would take the click that has to reach the list (it opens the chooser).
    label.setInterceptsMouseClicks (false, false);

    auto colour = findColour (juce::PopupMenu::textColourId);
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
    for (auto* arrow : arrows)
        addChildComponent (arrow);

    loadButton = std::make_unique<Torvel::Button::Load>();
    loadButton->setLookAndFeel (&lookAndFeel);
    loadButton->onClick = [this] { loadButtonClicked(); };
    addAndMakeVisible (*loadButton);

    setImpulseLoaded (false);
}

Impulse::~Impulse()
{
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
    if (auto* parent = getParentComponent())
        if (auto* resample = parent->findChildWithID (resampleButtonId))
            resample->setVisible (loaded);

    if (loaded)
        startTimerHz (problemCheckHz);
    else
        stopTimer();
}

void Impulse::clear()
{
    comboBox.clear (juce::sendNotificationAsync);
    impulseFiles.clear();
    shownPath.clear();
    shownProblem.clear();
    comboBox.setTooltip ({});
    setImpulseLoaded (false);
}

void Impulse::showImpulsePath (const juce::String& path)
{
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
    shownFileMissing = !absolute || (index < 0 && !juce::File (path).existsAsFile());
    if (index < 0 && !shownFileMissing)
    {
        // Present but left out of the listing (hidden, or past the listing's limit): list it too.
        const juce::File file (path);
        impulseFiles.add (file);
        comboBox.addItem (file.getFileNameWithoutExtension(), impulseFiles.size());
        index = impulseFiles.size() - 1;
    }
    comboBox.setSelectedItemIndex (index, juce::dontSendNotification);
    FileMenu::updateArrows (*arrows[0], *arrows[1], index, comboBox.getNumItems());
    setImpulseLoaded (true);
    updateLoadProblem();
}

void Impulse::listFolder (const juce::File& folder)
{
    FileMenuTree tree;
    if (folder != juce::File())
        FolderScanner (FolderScanner::Limits{ 0, maxListedEntries })
            .scan (folder, impulseFileExtension, false, tree);
    FileMenu::fillFileMenu (comboBox, tree);
    impulseFiles = juce::Array<juce::File> (tree.files.data(), (int) tree.files.size());
}

void Impulse::updateLoadProblem()
{
    juce::String problem;
    if (impulseLoaded && shownPath.isNotEmpty())
    {
        problem = shownFileMissing ? juce::String ("file not found") : processor.getImpulseLoadProblem();
    }
    if (problem == shownProblem)
        return;

    shownProblem = problem;
    if (problem.isNotEmpty())
    {
        const auto name = shownPath.fromLastOccurrenceOf ("/", false, false)
                              .fromLastOccurrenceOf ("\\", false, false)
                              .upToLastOccurrenceOf (".", false, false);
        comboBox.setText (name + notLoadedMark, juce::dontSendNotification);
        comboBox.setTooltip ("Not loaded: " + problem);
    }
    else
    {
        comboBox.setSelectedItemIndex (indexOfCurrentPath(), juce::dontSendNotification);
        comboBox.setTooltip ({});
    }
}

void Impulse::timerCallback()
{
    updateLoadProblem();
}

int Impulse::indexOfCurrentPath()
{
    const auto path = processor.getImpulsePath();
    if (!juce::File::isAbsolutePath (path))
        return -1;
    return impulseFiles.indexOf (juce::File (path));
}

void Impulse::selectPrevious()
{
    comboBox.setSelectedItemIndex (juce::jmax (0, indexOfCurrentPath() - 1), juce::sendNotificationAsync);
}

void Impulse::selectNext()
{
    comboBox.setSelectedItemIndex (juce::jmin (indexOfCurrentPath() + 1, comboBox.getNumItems() - 1),
                                   juce::sendNotificationAsync);
}

void Impulse::comboChanged()
{
    const int index = comboBox.getSelectedItemIndex();
    const auto path = juce::isPositiveAndBelow (index, impulseFiles.size())
                          ? impulseFiles[index].getFullPathName()
                          : juce::String();
    if (onLoadFile)
        onLoadFile (path);
    FileMenu::updateArrows (*arrows[0], *arrows[1], index, comboBox.getNumItems());
}

void Impulse::loadButtonClicked()
{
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
    if (!impulseLoaded)
        openChooser();
}

void Impulse::openChooser()
{
    juce::File start = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    for (const auto& candidate : { processor.getLastImpulsePath(), processor.getImpulsePath() })
    {
        if (candidate.isNotEmpty())
        {
            if (juce::File::isAbsolutePath (candidate))
                start = juce::File (candidate);
            break;
        }
    }

    fileChooser = std::make_unique<juce::FileChooser> (impulseChooserTitle, start,
                                                       juce::String (wildcardPrefix) + impulseFileExtension,
                                                       true, false, nullptr);
    juce::Component::SafePointer<Impulse> safeThis (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode
                                  | juce::FileBrowserComponent::canSelectFiles,
                              [safeThis] (const juce::FileChooser& chooser)
                              {
                                  const auto result = chooser.getResult();
                                  if (safeThis == nullptr || result.getFileName().isEmpty())
                                      return;
                                  const auto path = result.getFullPathName();
                                  if (safeThis->onLoadFile)
                                      safeThis->onLoadFile (path);
                                  if (safeThis != nullptr)
                                      safeThis->processor.setLastImpulsePath (path);
                              });
}

void Impulse::resized()
{
    layoutComboWithButtons (comboBox, *arrows[0], *arrows[1]);
    const auto box = comboBox.getBounds();
    loadButton->setBounds (
        box.getX() + loadButtonInset, box.getY() + loadButtonInset,
        juce::jmax (0, juce::jmin (box.getWidth(), loadButtonMaxWidth) - 2 * loadButtonInset),
        juce::jmax (0, box.getHeight() - 2 * loadButtonInset));
}
} // namespace Torvel::List
