// SPDX-License-Identifier: GPL-3.0-or-later
#include "JackRiffClient.h"

#include <algorithm>

JackRiffClient::~JackRiffClient()
{
    close();
}

// Closes any earlier client first. JackNoStartServer makes this fail when the named server is not
// running. If a port fails to register, the client stays open until close().
bool JackRiffClient::open (const std::string& serverName, const std::string& clientName)
{
    close();
    jack_status_t status{};
    client = jack_client_open (clientName.c_str(), (jack_options_t) (JackNoStartServer | JackServerName),
                               &status, serverName.c_str());
    if (client == nullptr)
        return false;
    const char* outNames[] = { "out_1", "out_2" };
    const char* inNames[] = { "in_1", "in_2" };
    for (int ch = 0; ch < 2; ++ch)
    {
        outputs[ch] = jack_port_register (client, outNames[ch], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        inputs[ch] = jack_port_register (client, inNames[ch], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (outputs[ch] == nullptr || inputs[ch] == nullptr)
            return false;
    }
    // Passes this object as the callback's user data, so the client must be closed before
    // destruction, which the destructor does.
    return jack_set_process_callback (client, processCallback, this) == 0;
}

// Call while deactivated: process() reads play and record from the audio thread without locking.
// For example, 480000 signal frames plus 48000 extra gives 528000 recorded frames per channel.
void JackRiffClient::prepare (std::vector<float> signal, size_t extraFrames)
{
    play = std::move (signal);
    for (auto& r : record)
        r.assign (play.size() + extraFrames, 0.0f);
    framesDone.store (0);
}

bool JackRiffClient::activate()
{
    // Fails without an open client, and then leaves active false.
    active = client != nullptr && jack_activate (client) == 0;
    return active;
}

void JackRiffClient::deactivate()
{
    if (active)
        jack_deactivate (client);
    active = false;
}

void JackRiffClient::close()
{
    deactivate();
    if (client != nullptr)
        jack_client_close (client);
    client = nullptr;
}

bool JackRiffClient::connect (const std::string& source, const std::string& destination)
{
    return client != nullptr && jack_connect (client, source.c_str(), destination.c_str()) == 0;
}

bool JackRiffClient::hasPort (const std::string& name) const
{
    return client != nullptr && jack_port_by_name (client, name.c_str()) != nullptr;
}

// For example, "riff:out_1" for a client named riff.
std::string JackRiffClient::portName (const char* shortName) const
{
    return client != nullptr ? std::string (jack_get_client_name (client)) + ":" + shortName : std::string();
}

int JackRiffClient::sampleRate() const
{
    return client != nullptr ? (int) jack_get_sample_rate (client) : 0;
}

int JackRiffClient::processCallback (jack_nframes_t n, void* self)
{
    static_cast<JackRiffClient*> (self)->process (n);
    return 0;
}

// k counts frames since prepare(): with start 512 and n 256, frames 512 to 767 are written. Past
// the signal it plays zeros, and past the record buffer the input is dropped.
void JackRiffClient::process (jack_nframes_t n)
{
    const size_t start = framesDone.load (std::memory_order_relaxed);
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (outputs[ch], n));
        const auto* in = static_cast<const float*> (jack_port_get_buffer (inputs[ch], n));
        for (jack_nframes_t i = 0; i < n; ++i)
        {
            const size_t k = start + i;
            out[i] = k < play.size() ? play[k] : 0.0f;
            if (k < record[ch].size())
                record[ch][k] = in[i];
        }
    }
    // The release store pairs with the acquire in frames(), so samples up to that frame are
    // visible to the reader. Only the audio thread writes the counter, so the relaxed load is
    // enough.
    framesDone.store (start + n, std::memory_order_release);
}
