// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/FixedStage.h"
#include "amps/common/filters/ModSZBaseRamped.h"
#include "amps/common/filters/SZBaseImmediate.h"

// The linear networks of amplifier model A between its tubes. Each network is a function
// that writes its analog transfer function (ascending powers of s) for the given settings,
// so the other models can reuse a response; each stage class holds only its settings and
// hands its network to the filter base in update().
namespace mbmvc1
{
// Fixed networks.
void preFirstTube (double* den, double* num) noexcept;     // second order
void preSecondTube (double* den, double* num) noexcept;    // first order
void preFourthTube (double* den, double* num) noexcept;    // first order
void sendLevel (double* den, double* num) noexcept;        // first order
void output (double* den, double* num) noexcept;           // first order
void prePhaseInverter (double* den, double* num) noexcept; // third order
void postPresence (double* den, double* num) noexcept;     // second order

// Networks that follow a knob or switch.
void toneStack (float low, float mid, float high, double* den, double* num) noexcept; // third order
void gain (int channel, float gain, double* den, double* num) noexcept;               // second order
void postSecondTube (int channel, double* den, double* num) noexcept;                 // second order
void masterBold (int mode, float master, double* den, double* num) noexcept;          // first order
void postFourthTube (int channel, double* den, double* num) noexcept;                 // second order
/** The presence network for a pot resistance (ohms); fourth order. */
void presenceForPot (double Rp, double* den, double* num) noexcept;
void presence (float presence, double* den, double* num) noexcept;
} // namespace mbmvc1

class MBMVC1PreFirstTubeStage final : public FixedStage<SZBase2s, mbmvc1::preFirstTube>
{
};
class MBMVC1PreSecondTubeStage final : public FixedStage<SZBase1s, mbmvc1::preSecondTube>
{
};
class MBMVC1PreFourthTubeStage final : public FixedStage<SZBase1s, mbmvc1::preFourthTube>
{
};
class MBMVC1SendLevelStage final : public FixedStage<SZBase1s, mbmvc1::sendLevel>
{
};
class MBMVC1OutputStage final : public FixedStage<SZBase1s, mbmvc1::output>
{
};
class MBMVC1PrePhaseInverterTubeStage final : public FixedStage<SZBase3s, mbmvc1::prePhaseInverter>
{
};
class MBMVC1PostPresenceStage final : public FixedStage<SZBase2s, mbmvc1::postPresence>
{
};

// Settings of the knob stages are plain fields: the owners set them on the audio thread at
// the start of a block (or while nothing processes) and call update() right after.

class MBMVC1ToneStackStage final : public ModSZBase3y
{
public:
    void setLow (float v) noexcept { low = v; }
    void setMid (float v) noexcept { mid = v; }
    void setHigh (float v) noexcept { high = v; }
    void update() override;

private:
    float low = 0.0f, mid = 0.0f, high = 0.0f;
};

class MBMVC1GainStage final : public ModSZBase2y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void setGain (float v) noexcept { gain = v; }
    void update() override;

private:
    int channel = 0;
    float gain = 0.0f;
};

class MBMVC1PostSecondTubeStage final : public ModSZBase2y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void update() override;

private:
    int channel = 0;
};

class MBMVC1MasterBoldStage final : public ModSZBase1y
{
public:
    void setMode (int m) noexcept { mode = m; }
    void setMaster (float v) noexcept { master = v; }
    void update() override;

private:
    int mode = 0;
    float master = 0.0f;
};

class MBMVC1PostFourthTubeStage final : public ModSZBase2y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void update() override;

private:
    int channel = 0;
};

class MBMVC1PresenceStage final : public ModSZBase4y
{
public:
    void setPresence (float v) noexcept { presence = v; }
    void update() override;

private:
    float presence = 0.0f;
};
