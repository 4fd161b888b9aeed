// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <string>
#include <vector>

// A JACK client for host tests: plays a prepared mono signal on two outputs and records two
// inputs, sample-locked to the server's clock. Its frame counter is the test's clock: waits
// are for audio frames, so a loaded machine only makes the test slower, never wrong.
class JackRiffClient
{
public:
    JackRiffClient() = default;
    ~JackRiffClient();

    JackRiffClient (const JackRiffClient&) = delete;
    JackRiffClient& operator= (const JackRiffClient&) = delete;

    /** Connects to the named server (never starts one). */
    bool open (const std::string& serverName, const std::string& clientName);

    /** The signal to play, then silence; recording space for as many frames plus extra. */
    void prepare (std::vector<float> signal, size_t extraFrames);

    bool activate();
    void deactivate();
    void close();

    bool connect (const std::string& source, const std::string& destination);
    bool hasPort (const std::string& name) const;
    std::string portName (const char* shortName) const;

    int sampleRate() const;
    size_t frames() const noexcept { return framesDone.load (std::memory_order_acquire); }

    /** Recorded input channel (0 or 1); read after deactivate(). */
    const std::vector<float>& recorded (int channel) const { return record[channel & 1]; }

private:
    static int processCallback (jack_nframes_t n, void* self);
    void process (jack_nframes_t n);

    jack_client_t* client = nullptr;
    jack_port_t* outputs[2]{};
    jack_port_t* inputs[2]{};
    std::vector<float> play;
    std::vector<float> record[2];
    std::atomic<size_t> framesDone{ 0 };
    bool active = false;
};
