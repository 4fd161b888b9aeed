#include "amps/common/tubes/TubePP1SagBias.h"

#include "amps/common/tubes/TableRates.h"

#include <algorithm>
#include <cmath>

TubePP1SagBias::TubePP1SagBias()
{
    attack = release = smoothingFor (sampleRate, attackSeconds);
    envelopeFilter.setSampleRate (sampleRate);
    TubePP1SagBias::clearState();
    TubePP1SagBias::initCoefficients();
}

float TubePP1SagBias::smoothingFor (float rate, float seconds) noexcept
{
    return 1.0f - std::exp (-1.0f / (rate * seconds));
}

void TubePP1SagBias::setSampleRate (float rate)
{
    sampleRate = rate;
    attack = release = smoothingFor (rate, attackSeconds);
    envelopeFilter.setSampleRate (rate);
    envelopeFilter.setCutoff (envelopeCutoff);
    envelopeFilter.update();
}

void TubePP1SagBias::clearState()
{
    peakLeft = peakRight = 0.0;
    smoothedLeft = smoothedRight = 0.0;
    envelopeFilter.clearState();
}

void TubePP1SagBias::initCoefficients()
{
    envelopeFilter.initCoefficients();
    envelopeFilter.setCutoff (envelopeCutoff);
}

void TubePP1SagBias::update()
{
    const float rate = tablerates::effectiveRate (sampleRate, factorIndex);
    attack = smoothingFor (rate, attackSeconds);
    release = smoothingFor (rate, releaseSeconds);
    envelopeFilter.setSampleRate (rate);
    envelopeFilter.setCutoff (envelopeCutoff);
    envelopeFilter.update();
    effectiveRate = rate;
}

void TubePP1SagBias::processPairMono (double* a, double* b) noexcept
{
    const double c = std::max (envelopeInput (*a), envelopeInput (*b));
    follow (c, peakLeft, smoothedLeft);
    double env = smoothedLeft;
    envelopeFilter.processMono (&env);
    const double shift = env + (double) gridOffset + (double) getBiasVoltage();
    *a += shift;
    *b += shift;
    readTable (a);
    readTable (b);
}

void TubePP1SagBias::processPairStereo (double* aLeft, double* aRight, double* bLeft, double* bRight) noexcept
{
    follow (std::max (envelopeInput (*aLeft), envelopeInput (*bLeft)), peakLeft, smoothedLeft);
    follow (std::max (envelopeInput (*aRight), envelopeInput (*bRight)), peakRight, smoothedRight);
    double envLeft = smoothedLeft, envRight = smoothedRight;
    envelopeFilter.processStereo (&envLeft, &envRight);
    const double shiftLeft = envLeft + (double) gridOffset + (double) getBiasVoltage();
    const double shiftRight = envRight + (double) gridOffset + (double) getBiasVoltage();
    *aLeft += shiftLeft;
    *bLeft += shiftLeft;
    *aRight += shiftRight;
    *bRight += shiftRight;
    readTable (aLeft);
    readTable (bLeft);
    readTable (aRight);
    readTable (bRight);
}
