// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/irloader/NewAmpIRLoader.h"

#include "dsp/common/ParameterDecoding.h"
#include "dsp/framework/ModuleParameterTable.h"
#include "dsp/irloader/IRResampler.h"
#include "dsp/irloader/NewAmpIRLoaderParameters.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr ModuleParameterTable parameterTable (impulseLoaderParameters::specs);
constexpr int pathIndex = 0;

// Interpolation reads three samples past the last position.
constexpr int interpolationReach = 4;

constexpr double twoPi = 6.283185307179586476925;
constexpr double windowBase = 0.54;
constexpr double windowDepth = 0.46;
} // namespace

NewAmpIRLoader::NewAmpIRLoader()
{
    name = "IRLoader 3";
    initialiseParameters (parameterTable.size());
    clearState();
    initCoefficients();
    convolution.reset();
    // Off until the first commit, so an unprepared module passes audio through.
    crossfade.setOn (false);
    crossfade.commit (sampleRate);
}

NewAmpIRLoader::~NewAmpIRLoader() = default;

void NewAmpIRLoader::setBackgroundWorker (BackgroundWorker* newWorker)
{
    loadJob.setWorker (newWorker);
}

void NewAmpIRLoader::setSampleRate (float rate)
{
    ModuleModel::setSampleRate (rate);
    hostRate.store (rate);
    convolution.setSampleRate (rate);
}

void NewAmpIRLoader::reset()
{
    clearState();
    initCoefficients();
    convolution.reset();
}

void NewAmpIRLoader::clearState()
{
    convolution.clearState();
}

void NewAmpIRLoader::initCoefficients()
{
    impulseChannels.store (1, std::memory_order_release);
    impulseLoaded.store (false, std::memory_order_release);
}

void NewAmpIRLoader::update()
{
    reloadImpulseResponse();
}

void NewAmpIRLoader::processMono (float* samples, int numSamples)
{
    growForBlock (numSamples);
    crossfade.processMono (samples, numSamples,
                           [this] (float* x, int n)
                           {
                               // Taken after the fade request, so a fade-in that a load asked for starts with
                               // the impulse that load published, at once; one that is heard crossfades.
                               convolution.takeOver (crossfade.wetGain() > 0.0f);
                               convolution.processMono (x, n);
                           });
}

void NewAmpIRLoader::processStereo (float* left, float* right, int numSamples)
{
    growForBlock (numSamples);
    crossfade.processStereo (left, right, numSamples,
                             [this] (float* l, float* r, int n)
                             {
                                 convolution.takeOver (crossfade.wetGain() > 0.0f);
                                 convolution.processStereo (l, r, n);
                             });
}

void NewAmpIRLoader::setParameter (int index, float value)
{
    if (!storeParameter (index, value))
        return;
    if (index == impulseLoaderParameters::autoResample)
        autoResample.store (decode::isOn (value), std::memory_order_release);
}

void NewAmpIRLoader::parameterChanged (int index)
{
    if (index == impulseLoaderParameters::autoResample)
        loadImpulseResponseFile();
}

float NewAmpIRLoader::getParameterDefault (int index)
{
    return parameterTable.defaultOf (index);
}

const char* NewAmpIRLoader::getParameterName (int index)
{
    return parameterTable.nameOf (index);
}

void NewAmpIRLoader::setMaxBlockSize (int numSamples, bool reallocate)
{
    maxBlockSize = numSamples;
    allocateBuffers (numSamples, reallocate);
}

void NewAmpIRLoader::allocateBuffers (int numSamples, bool reallocate)
{
    crossfade.allocate (numSamples, reallocate);
}

void NewAmpIRLoader::commitParameters()
{
    // A synchronisation runs while no block is processed, so the file loads here, on the
    // calling thread (after any load under way), worker or not: the module starts in its
    // final state, convolving from the first sample, without a fade.
    if (hasPath.load (std::memory_order_acquire))
        loadJob.runNow();
    else
        reloadImpulseResponse();
    crossfade.commit (sampleRate);
}

void NewAmpIRLoader::setTextParameter (int index, juce::String text)
{
    if (index != pathIndex)
        return;
    const std::lock_guard<std::mutex> lock (settingsLock);
    hasPath.store (text.isNotEmpty(), std::memory_order_release);
    path = std::move (text);
}

void NewAmpIRLoader::textParameterChanged (int index)
{
    if (index == pathIndex)
        reloadImpulseResponse();
}

juce::String NewAmpIRLoader::getTextParameter (int index)
{
    if (index != pathIndex)
        return {};
    const std::lock_guard<std::mutex> lock (settingsLock);
    return path;
}

juce::String NewAmpIRLoader::getTextParameterName (int index)
{
    return index == pathIndex ? juce::String ("irPathText") : juce::String();
}

juce::String NewAmpIRLoader::getTextParameterDefault (int)
{
    return {};
}

bool NewAmpIRLoader::setImpulsePath (const char* utf8Path)
{
    setTextParameter (pathIndex, juce::String::fromUTF8 (utf8Path != nullptr ? utf8Path : ""));
    return true;
}

void NewAmpIRLoader::reloadImpulseResponse()
{
    if (hasPath.load (std::memory_order_acquire))
    {
        loadImpulseResponseFile();
        return;
    }

    // No path: fade out without loading; the impulse in use stays for the fade.
    const std::lock_guard<std::mutex> lock (settingsLock);
    requestGeneration.fetch_add (1, std::memory_order_acq_rel);
    loadFailed.store (false, std::memory_order_release);
    crossfade.setOn (false);
    crossfade.requestUpdate();
}

void NewAmpIRLoader::loadImpulseResponseFile()
{
    requestLoad();
}

void NewAmpIRLoader::requestLoad()
{
    // Lock-free: the host may deliver "autoResampleOn" on the audio thread.
    requestGeneration.fetch_add (1, std::memory_order_acq_rel);
    loadJob.request();
}

void NewAmpIRLoader::runLoad()
{
    std::string pathText;
    bool resample;
    float rate;
    unsigned generation;
    {
        const std::lock_guard<std::mutex> lock (settingsLock);
        generation = requestGeneration.load (std::memory_order_acquire);
        pathText = path.toStdString();
        resample = autoResample.load();
        rate = hostRate.load();
    }
    if (pathText.empty())
        return;

    BuiltImpulse built;
    const bool ok =
        buildImpulse (pathText.c_str(), resample, (int) rate, convolution.getImpulseLength(), built);
    // A path that cannot be read convolves with silence: the module stays on while a path is
    // set, so a missing impulse is heard as missing, not as the raw signal suddenly in its place.
    const float silence = 0.0f;
    if (ok)
        convolution.stage (built.left.data(), built.right.data(), built.length());
    else
        convolution.stage (&silence, &silence, 1);

    const std::lock_guard<std::mutex> lock (settingsLock);
    // A request made since this load began has its own run coming (or switched off).
    if (generation != requestGeneration.load (std::memory_order_acquire))
        return;
    convolution.publish();
    if (ok)
        impulseChannels.store (built.channels, std::memory_order_release);
    lastStatus.store (built.status, std::memory_order_release);
    impulseLoaded.store (ok, std::memory_order_release);
    loadFailed.store (!ok, std::memory_order_release);
    crossfade.setOn (true);
    crossfade.requestUpdate();
}

bool NewAmpIRLoader::buildImpulse (const char* utf8Path, bool resample, int hostRate, int maxLength,
                                   BuiltImpulse& out)
{
    out = BuiltImpulse();
    WavFileReader reader;
    if (!reader.probe (utf8Path))
    {
        out.status = reader.getStatus();
        return false;
    }

    // Read only what the impulse can use: a resampled output sample j needs input up to
    // j x step + 3, and the low-pass runs forwards, so later input changes nothing.
    const int fileRate = reader.getSampleRate();
    resample = resample && hostRate > 0;
    const double step = resample ? (double) fileRate / (double) hostRate : 1.0;
    const auto frameLimit = (int64_t) std::ceil ((double) maxLength * step) + interpolationReach;
    if (!reader.read (utf8Path, frameLimit))
    {
        out.status = reader.getStatus();
        return false;
    }
    out.status = reader.getStatus();

    const int channels = reader.getNumChannels();
    const int frames = reader.getNumSamples() / channels;
    const double* samples = reader.getSamples();
    const bool stereo = channels >= 2;

    // A file of three or more channels gives its first two.
    std::vector<double> sources[2];
    for (int c = 0; c < (stereo ? 2 : 1); ++c)
    {
        auto& source = sources[c];
        source.resize ((size_t) frames);
        for (int i = 0; i < frames; ++i)
            source[(size_t) i] = samples[(size_t) i * (size_t) channels + (size_t) c];
        if (resample)
        {
            IRResampler resampler (source.data(), frames, fileRate, hostRate);
            const double* resampled = resampler.getResampled();
            source.assign (resampled, resampled + resampler.getOutputLength());
        }
    }
    reader.release();

    const int length = std::min ((int) sources[0].size(), std::max (maxLength, 0));
    if (length <= 0)
    {
        out.status = WavFileReader::Status::noSamples;
        return false;
    }

    out.channels = stereo ? 2 : 1;
    out.left.assign (sources[0].begin(), sources[0].begin() + length);
    if (stereo)
        out.right.assign (sources[1].begin(), sources[1].begin() + length);
    applyPeakWindow (out.left.data(), stereo ? out.right.data() : nullptr, length);
    if (!stereo)
        out.right = out.left;
    return true;
}

void NewAmpIRLoader::applyPeakWindow (float* left, float* right, int length)
{
    if (length <= 0)
        return;

    int peak = 0;
    float largest = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        const float magnitude =
            right != nullptr ? std::max (std::abs (left[i]), std::abs (right[i])) : std::abs (left[i]);
        if (magnitude > largest)
        {
            largest = magnitude;
            peak = i;
        }
    }

    // A Hamming-type cosine that is 1 at the peak and 0.08 at the last tap. With the peak on
    // the last tap there is nothing to fall over, so the impulse stays as it is.
    const int period = 2 * (length - peak) - 2;
    if (period == 0)
        return;
    for (int j = 0; j < length; ++j)
    {
        const auto w =
            (float) (windowBase
                     - windowDepth
                           * std::cos (twoPi * (double) (j + length - 2 * peak - 1) / (double) period));
        left[j] *= w;
        if (right != nullptr)
            right[j] *= w;
    }
}
