// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// Device types of our own for the device selector's tests: no sound hardware involved.
namespace devicetest
{
using namespace juce;

/** A device that opens and "plays" without a callback thread. */
class QuietDevice : public AudioIODevice
{
public:
    // Whatever withControlPanel says is what hasControlPanel reports. QuietType::createDevice
    // always passes true, so a selector shows a CONTROL PANEL button.
    QuietDevice (const String& name, const String& typeName, bool withControlPanel)
        : AudioIODevice (name, typeName)
        , controlPanel (withControlPanel)
    {
    }
    StringArray getOutputChannelNames() override { return { "Out 1", "Out 2" }; }
    StringArray getInputChannelNames() override { return { "In 1", "In 2" }; }
    Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    Array<int> getAvailableBufferSizes() override { return { 256, 512 }; }
    int getDefaultBufferSize() override { return 256; }
    // Opening always succeeds, returning an empty error, and records the requested channel masks.
    // A rate or size of zero or less falls back to 48000 Hz and 256 samples.
    String open (const BigInteger& ins, const BigInteger& outs, double rate, int size) override
    {
        inputs = ins;
        outputs = outs;
        sampleRate = rate > 0 ? rate : 48000.0;
        bufferSize = size > 0 ? size : 256;
        isOpenNow = true;
        return {};
    }
    void close() override { isOpenNow = false; }
    bool isOpen() override { return isOpenNow; }
    // Calls audioDeviceAboutToStart at once on the caller's thread. No thread is started, so the
    // callback never receives audio blocks.
    void start (AudioIODeviceCallback* cb) override
    {
        callback = cb;
        if (callback != nullptr)
            callback->audioDeviceAboutToStart (this);
    }
    // Notifies the callback only if one is set, then clears it, so a second stop notifies no one.
    void stop() override
    {
        if (callback != nullptr)
            callback->audioDeviceStopped();
        callback = nullptr;
    }
    // "Playing" just means a callback is currently held.
    bool isPlaying() override { return callback != nullptr; }
    String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    BigInteger getActiveOutputChannels() const override { return outputs; }
    BigInteger getActiveInputChannels() const override { return inputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
    bool hasControlPanel() const override { return controlPanel; }

private:
    bool controlPanel;
    BigInteger inputs, outputs;
    // Initial values match the defaults open falls back to.
    double sampleRate = 48000.0;
    int bufferSize = 256;
    bool isOpenNow = false;
    AudioIODeviceCallback* callback = nullptr;
};

// A device type with exactly one device per list.
class QuietType : public AudioIODeviceType
{
public:
    QuietType (const String& name, bool separateInputsAndOutputs)
        : AudioIODeviceType (name)
        , separate (separateInputsAndOutputs)
    {
    }
    // The names are fixed, so there is nothing to scan.
    void scanForDevices() override {}
    StringArray getDeviceNames (bool wantInputNames) const override
    {
        // A separate type names its input and output devices differently. A duplex type returns
        // the same single name for both lists.
        return { separate ? (wantInputNames ? "Quiet In" : "Quiet Out") : "Quiet Duplex" };
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    // Each list has one device, and an open device is always it.
    int getIndexOfDevice (AudioIODevice* device, bool) const override { return device == nullptr ? -1 : 0; }
    bool hasSeparateInputsAndOutputs() const override { return separate; }
    // Uses the output name if given, else the input name, else the type's output device name. For
    // example, opening "Quiet In" alone on a separate type gives a device named "Quiet In".
    AudioIODevice* createDevice (const String& outputName, const String& inputName) override
    {
        const auto name = outputName.isNotEmpty() ? outputName : inputName;
        return new QuietDevice (name.isNotEmpty() ? name : getDeviceNames (false)[0], getTypeName(), true);
    }

private:
    bool separate;
};

} // namespace devicetest
