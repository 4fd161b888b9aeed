// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/AudioChannelList.h"

#include "gui/devices/ChannelChoice.h"

namespace Torvel
{
namespace
{
    juce::String captionFor (AudioChannelList::Direction direction)
    {
        // The caption names which side of the device the list shows.
        return direction == AudioChannelList::Direction::input ? TRANS ("Input Channels")
                                                               : TRANS ("Output Channels");
    }

    juce::String emptyTextFor (AudioChannelList::Direction direction)
    {
        // Shown when the list has no rows, such as when no device is open.
        return direction == AudioChannelList::Direction::input ? TRANS ("(no audio input channels found)")
                                                               : TRANS ("(no audio output channels found)");
    }
} // namespace

AudioChannelList::AudioChannelList (const AudioDeviceSetupDetails& setupDetails, Direction listed)
    : TickListBox (captionFor (listed), juce::Justification::centredRight, emptyTextFor (listed))
    , details (setupDetails)
    , direction (listed)
{
    // The names are read before the list becomes its own model, so the rows are ready the first
    // time the list asks for them.
    refresh();
    setModel (this);
    setOutlineThickness (1);
}

void AudioChannelList::refresh()
{
    // Cleared first, so with no open device the list ends empty and shows its empty text.
    rowNames.clear();

    if (auto* device = details.manager->getCurrentAudioDevice())
    {
        const bool inputs = direction == Direction::input;
        const auto names = inputs ? device->getInputChannelNames() : device->getOutputChannelNames();
        // In pairs, row r stands for channels 2r and 2r + 1, as paintListBoxItem and togglePair
        // read them.
        rowNames = details.useStereoPairs ? channelchoice::namesInPairs (names) : names;
    }

    updateContent();
    repaint();
}

int AudioChannelList::getBestHeight (int maxHeight)
{
    const int rowHeight = getRowHeight();
    // Row height 22 and maxHeight 100 show 4 of 10 rows; a single row still gets room for 2, as
    // does a maxHeight below two rows.
    const int rowsShown = juce::jlimit (2, juce::jmax (2, maxHeight / rowHeight), getNumRows());
    // The outline is counted at the top and at the bottom.
    return rowsShown * rowHeight + 2 * getOutlineThickness();
}

int AudioChannelList::getNumRows()
{
    return rowNames.size();
}

// The reference points into the setup passed in, so a change only reaches the device once that
// setup is handed back to the manager.
juce::BigInteger& AudioChannelList::channelsIn (juce::AudioDeviceManager::AudioDeviceSetup& setup) const
{
    return direction == Direction::input ? setup.inputChannels : setup.outputChannels;
}

void AudioChannelList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // Rows beyond the names read in the last refresh are left unpainted.
    if (!juce::isPositiveAndBelow (row, rowNames.size()))
        return;

    g.fillAll (findColour (juce::ListBox::backgroundColourId));

    // The setup is read again at each paint, so the ticks follow channel changes made anywhere.
    auto setup = details.manager->getAudioDeviceSetup();
    const auto& channels = channelsIn (setup);
    // A pair shows as ticked when either of its two channels is on.
    const bool on = details.useStereoPairs ? (channels[2 * row] || channels[2 * row + 1]) : channels[row];
    drawTickedRow (g, rowNames[row], on, width, height);
}

void AudioChannelList::toggleRow (int row)
{
    if (!juce::isPositiveAndBelow (row, rowNames.size()))
        return;

    auto setup = details.manager->getAudioDeviceSetup();
    const bool inputs = direction == Direction::input;
    // In pairs the limits are halved further down, so a maximum of 5 output channels allows 2
    // pairs.
    const int fewest = inputs ? details.minNumInputChannels : details.minNumOutputChannels;
    const int most = inputs ? details.maxNumInputChannels : details.maxNumOutputChannels;

    // Once chosen by hand, the channels are no longer the device's defaults.
    (inputs ? setup.useDefaultInputChannels : setup.useDefaultOutputChannels) = false;

    if (details.useStereoPairs)
        channelchoice::togglePair (channelsIn (setup), row, fewest / 2, most / 2);
    else
        channelchoice::toggle (channelsIn (setup), row, fewest, most);

    // The changed copy goes back to the manager, passed as a choice made by the user.
    details.manager->setAudioDeviceSetup (setup, true);
}
} // namespace Torvel
