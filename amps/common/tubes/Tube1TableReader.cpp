#include "amps/common/tubes/Tube1TableReader.h"

#include "amps/common/tubes/TableRates.h"

void Tube1TableReader::update()
{
    effectiveRate = tablerates::effectiveRate (sampleRate, factorIndex);
}
