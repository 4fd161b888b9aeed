#include "amps/common/tubes/TransformerSS.h"

#include "amps/common/tubes/TableRates.h"

namespace
{
constexpr float initialRate = 44100.0f;
}

TransformerSS::TransformerSS()
{
    name = "DspBase";
    curve.store (&transformer::curveForRate (initialRate), std::memory_order_release);
    clearState();
    initCoefficients();
}

void TransformerSS::update()
{
    const float rate = tablerates::effectiveRate (sampleRate, factorIndex);
    if (rate == effectiveRate)
        return;
    effectiveRate = rate;
    curve.store (&transformer::curveForRate (rate), std::memory_order_release);
}

void TransformerSS::processDrive (double* a, double* b) noexcept
{
    *a = *b = stepLeft (*a, *b);
}

void TransformerSS::processDriveStereo (double* aLeft, double* bLeft, double* aRight, double* bRight) noexcept
{
    *aLeft = *bLeft = stepLeft (*aLeft, *bLeft);
    *aRight = *bRight = stepRight (*aRight, *bRight);
}

double TransformerSS::stepLeft (double a, double b) noexcept
{
    return step (*curve.load (std::memory_order_acquire), stateLeft, a, b);
}

double TransformerSS::stepRight (double a, double b) noexcept
{
    return step (*curve.load (std::memory_order_acquire), stateRight, a, b);
}
