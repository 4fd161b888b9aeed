// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every stage class of the amplifier models does in update(): compute its network
// for its settings into stack arrays and hand it to its filter base.

/** Computes network (settings..., den, num) and installs it in stage. */
template <class Stage, typename Network, typename... Settings>
inline void installNetwork (Stage& stage, Network network, Settings... settings)
{
    double den[Stage::order + 1], num[Stage::order + 1];
    network (settings..., den, num);
    stage.setAnalogCoefficients (den, num);
}

/** A stage whose response never changes; it installs its network at every rate change. */
template <class Base, void (*network) (double*, double*) noexcept>
class FixedStage : public Base
{
public:
    void update() override { installNetwork (*this, network); }
};
