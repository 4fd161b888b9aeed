// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/FixedStage.h"
#include "amps/common/filters/ModSZBaseRamped.h"
#include "amps/common/filters/SZBaseImmediate.h"
#include "amps/mbmvc1/MBMVC1Stages.h"

// The linear networks of amplifier model B. More of them follow the channel than in model
// A: the three first tube inputs, the gain, the tone stack (a fourth-order network on the
// clean channel), the network after it and the master. Several fixed networks are model A's.
namespace mbmvc2
{
// Networks that follow a knob or switch.
void preFirstTube (int channel, int mode, double* den, double* num) noexcept; // first order
void gain (int channel, float gain, double* den, double* num) noexcept;       // second order
void preSecondTube (int channel, double* den, double* num) noexcept;          // first order
void toneStack (int channel, float low, float mid, float high, double* den,
                double* num) noexcept;                                      // fourth order
void postToneStack (int channel, double* den, double* num) noexcept;        // second order
void preThirdTube (int channel, double* den, double* num) noexcept;         // first order
void preFourthTube (int mode, double* den, double* num) noexcept;           // first order
void master (int channel, float master, double* den, double* num) noexcept; // second order
void presence (float presence, double* den, double* num) noexcept;          // fourth order

// Fixed network of its own: model A's coupling after its second tube on channel 1.
void postThirdTube (double* den, double* num) noexcept; // second order
} // namespace mbmvc2

class MBMVC2PostThirdTubeStage final : public FixedStage<SZBase2s, mbmvc2::postThirdTube>
{
};
class MBMVC2SendLevelStage final : public FixedStage<SZBase1s, mbmvc1::sendLevel>
{
};
class MBMVC2OutputStage final : public FixedStage<SZBase1s, mbmvc1::output>
{
};
class MBMVC2PrePhaseInverterTubeStage final : public FixedStage<SZBase3s, mbmvc1::prePhaseInverter>
{
};
class MBMVC2PostPresenceStage final : public FixedStage<SZBase2s, mbmvc1::postPresence>
{
};

// Settings are plain fields: the owners set them on the audio thread at block start (or
// while nothing processes) and call update() right after.

class MBMVC2PreFirstTubeThickStage final : public ModSZBase1y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void setMode (int m) noexcept { mode = m; }
    void update() override;

private:
    int channel = 0, mode = 0;
};

class MBMVC2GainStage final : public ModSZBase2y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void setGain (float v) noexcept { gain = v; }
    void update() override;

private:
    int channel = 0;
    float gain = 0.0f;
};

class MBMVC2PreSecondTubeStage final : public ModSZBase1y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void update() override;

private:
    int channel = 0;
};

class MBMVC2ToneStackStage final : public ModSZBase4y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void setLow (float v) noexcept { low = v; }
    void setMid (float v) noexcept { mid = v; }
    void setHigh (float v) noexcept { high = v; }
    void update() override;

private:
    int channel = 0;
    float low = 0.0f, mid = 0.0f, high = 0.0f;
};

class MBMVC2PostToneStackStage final : public ModSZBase2y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void update() override;

private:
    int channel = 0;
};

class MBMVC2PreThirdTubeStage final : public ModSZBase1y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void update() override;

private:
    int channel = 0;
};

class MBMVC2PreFourthTubeThickStage final : public ModSZBase1y
{
public:
    void setMode (int m) noexcept { mode = m; }
    void update() override;

private:
    int mode = 0;
};

class MBMVC2MasterStage final : public ModSZBase2y
{
public:
    void setChannel (int c) noexcept { channel = c; }
    void setMaster (float v) noexcept { master = v; }
    void update() override;

private:
    int channel = 0;
    float master = 0.0f;
};

class MBMVC2PresenceStage final : public ModSZBase4y
{
public:
    void setPresence (float v) noexcept { presence = v; }
    void update() override;

private:
    float presence = 0.0f;
};
