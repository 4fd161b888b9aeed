// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/FixedStage.h"
#include "amps/common/filters/ModSZBaseRamped.h"
#include "amps/common/filters/SZBaseImmediate.h"
#include "amps/mbmvc1/MBMVC1Stages.h"

// The linear networks of amplifier model C: six triode stages with a parallel branch after
// the second. The channel acts late in the chain (after the fifth tube, at the sixth tube's
// input, on the send level) and on the power amp's presence network; the mode switch
// brightens the fourth tube's input.
namespace mbmvc3
{
// Fixed networks.
void preFirstTube (double* den, double* num) noexcept;     // first order
void postToneStack (double* den, double* num) noexcept;    // first order
void preSecondTube (double* den, double* num) noexcept;    // first order
void postSecondTube (double* den, double* num) noexcept;   // second order
void preThirdTube (double* den, double* num) noexcept;     // first order
void postThirdTube (double* den, double* num) noexcept;    // second order
void postFourthTube (double* den, double* num) noexcept;   // second order
void prePhaseInverter (double* den, double* num) noexcept; // third order
void postPresence (double* den, double* num) noexcept;     // second order

// Networks that follow a knob or switch.
void toneStack (float low, float mid, float high, double* den, double* num) noexcept; // third order
void gain (float gain, double* den, double* num) noexcept;                            // second order
void preFourthTube (int mode, double* den, double* num) noexcept;                     // first order
void postFifthTube (int channel, double* den, double* num) noexcept;                  // second order
void preSixthTube (int channel, double* den, double* num) noexcept;                   // first order
void master (float master, double* den, double* num) noexcept;                        // first order
void sendLevel (int channel, double* den, double* num) noexcept;                      // first order
void presence (int channel, float presence, double* den, double* num) noexcept;       // fourth order
} // namespace mbmvc3

class MBMVC3PreFirstTubeStage final : public FixedStage<SZBase1s, mbmvc3::preFirstTube>
{
};
class MBMVC3PostToneStackStage final : public FixedStage<SZBase1s, mbmvc3::postToneStack>
{
};
class MBMVC3PreSecondTubeStage final : public FixedStage<SZBase1s, mbmvc3::preSecondTube>
{
};
class MBMVC3PostSecondTubeStage final : public FixedStage<SZBase2s, mbmvc3::postSecondTube>
{
};
class MBMVC3PreThirdTubeStage final : public FixedStage<SZBase1s, mbmvc3::preThirdTube>
{
};
class MBMVC3PostThirdTubeStage final : public FixedStage<SZBase2s, mbmvc3::postThirdTube>
{
};
class MBMVC3PostFourthTubeStage final : public FixedStage<SZBase2s, mbmvc3::postFourthTube>
{
};
class MBMVC3OutputStage final : public FixedStage<SZBase1s, mbmvc1::output>
{
};
class MBMVC3PrePhaseInverterTubeStage final : public FixedStage<SZBase3s, mbmvc3::prePhaseInverter>
{
};
class MBMVC3PostPresenceStage final : public FixedStage<SZBase2s, mbmvc3::postPresence>
{
};

// Settings are plain fields: the owners set them on the audio thread at block start (or
// while nothing processes) and call update() right after.

class MBMVC3ToneStackStage final : public ModSZBase3y
{
public:
    void setLow (float v) noexcept { low = v; }
    void setMid (float v) noexcept { mid = v; }
    void setHigh (float v) noexcept { high = v; }
    void update() override;

private:
    float low = 0.0f, mid = 0.0f, high = 0.0f;
};

class MBMVC3GainStage final : public ModSZBase2y
{
public:
    void setGain (float v) noexcept { gain = v; }
    void update() override;

private:
    float gain = 0.0f;
};

class MBMVC3PreFourthTubeBrightStage final : public ModSZBase1y
{
public:
    void setMode (int m) noexcept { mode = m; }
    void update() override;

private:
    int mode = 0;
};

class MBMVC3PostFifthTubeStage final : public ModSZBase2y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void update() override;

private:
    int channel = 0;
};

class MBMVC3PreSixthTubeStage final : public ModSZBase1y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void update() override;

private:
    int channel = 0;
};

class MBMVC3MasterStage final : public ModSZBase1y
{
public:
    void setMaster (float v) noexcept { master = v; }
    void update() override;

private:
    float master = 0.0f;
};

/** Immediate, yet it follows the channel: its owner calls update() after a channel change
    and the new corner holds from the next sample. */
class MBMVC3SendLevelStage final : public SZBase1s
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void update() override;

private:
    int channel = 0;
};

class MBMVC3PresenceStage final : public ModSZBase4y
{
public:
    void setPresence (float v) noexcept { presence = v; }
    void setChannel (int c) noexcept { channel = c; }
    void update() override;

private:
    float presence = 0.0f;
    int channel = 0;
};
