#include "plugin/ParameterTable.h"

#include "plugin/ChoiceLists.h"

#include <cstring>
#include <iterator>

namespace
{
using K = ParameterKind;
using D = Destination;

#define CHOICES(list) choices::list, (int) std::size (choices::list)
#define NO_CHOICES nullptr, 0

constexpr HostParameterSpec table[numHostParameters] = {
    { "DCel_000000", "onBypass", K::Bool, 1.0f, NO_CHOICES, D::Processor, -1, false, routeFlagNone },
    { "DCel_000010", "inputChannel", K::Choice, 0.0f, CHOICES (inputChannel), D::Processor, -1, false,
      routeFlagNone },
    { "DCel_000020", "inputVolume", K::Float, 0.5f, NO_CHOICES, D::Processor, -1, false, routeFlagNone },
    { "DCel_000030", "gateOn", K::Bool, 0.0f, NO_CHOICES, D::Gate, 0, false, routeFlagNone },
    { "DCel_000040", "gateThr", K::Float, 0.1152f, NO_CHOICES, D::Gate, 2, false, routeFlagNone },
    { "DCel_000050", "gateAtt", K::Float, 0.052f, NO_CHOICES, D::Gate, 3, false, routeFlagNone },
    { "DCel_000060", "gateDec", K::Float, 0.244f, NO_CHOICES, D::Gate, 4, false, routeFlagNone },
    { "DCel_000070", "oversampling", K::Choice, 0.0f, CHOICES (oversampling), D::Amplifiers, 17, false,
      routeFlagNone },
    { "DCel_000080", "ampOn", K::Bool, 1.0f, NO_CHOICES, D::Amplifiers, 0, false, routeFlagNone },
    { "DCel_000090", "ampType", K::Choice, 2.0f, CHOICES (ampType), D::Processor, -1, false, routeFlagNone },
    { "DCel_000100", "ampChannel", K::Choice, 2.0f, CHOICES (ampChannel), D::Amplifiers, 1, false,
      routeFlagNone },
    { "DCel_000110", "ampModOn", K::Bool, 1.0f, NO_CHOICES, D::Amplifiers, 2, false, routeFlagNone },
    { "DCel_000120", "ampGain", K::Float, 0.654f, NO_CHOICES, D::Amplifiers, 3, false, routeFlagNone },
    { "DCel_000130", "ampLow", K::Float, 0.0f, NO_CHOICES, D::Amplifiers, 4, false, routeFlagNone },
    { "DCel_000140", "ampMid", K::Float, 0.162f, NO_CHOICES, D::Amplifiers, 5, false, routeFlagNone },
    { "DCel_000150", "ampHigh", K::Float, 0.679f, NO_CHOICES, D::Amplifiers, 6, false, routeFlagNone },
    { "DCel_000160", "ampPresence", K::Float, 0.506f, NO_CHOICES, D::Amplifiers, 7, false, routeFlagNone },
    { "DCel_000170", "ampMaster", K::Float, 0.507f, NO_CHOICES, D::Amplifiers, 8, false, routeFlagNone },
    { "DCel_000180", "ampEQOn", K::Bool, 1.0f, NO_CHOICES, D::Amplifiers, 9, false, routeFlagNone },
    { "DCel_000181", "ampEQFreqLevel80", K::Float, 0.758f, NO_CHOICES, D::Amplifiers, 10, false,
      routeFlagNone },
    { "DCel_000182", "ampEQFreqLevel320", K::Float, 0.484f, NO_CHOICES, D::Amplifiers, 11, false,
      routeFlagNone },
    { "DCel_000183", "ampEQFreqLevel750", K::Float, 0.285f, NO_CHOICES, D::Amplifiers, 12, false,
      routeFlagNone },
    { "DCel_000184", "ampEQFreqLevel2200", K::Float, 0.509f, NO_CHOICES, D::Amplifiers, 13, false,
      routeFlagNone },
    { "DCel_000185", "ampEQFreqLevel6600", K::Float, 0.683f, NO_CHOICES, D::Amplifiers, 14, false,
      routeFlagNone },
    { "DCel_000210", "ampBias", K::Float, 0.5f, NO_CHOICES, D::Amplifiers, 15, false, routeFlagNone },
    { "DCel_000220", "ampSag", K::Float, 0.0f, NO_CHOICES, D::Amplifiers, 16, false, routeFlagNone },
    { "DCel_000230", "stereoCabIrOn", K::Bool, 0.0f, NO_CHOICES, D::Cabinet, 1, false, routeFlagStereoCab },
    { "DCel_000240", "cabOnA", K::Bool, 1.0f, NO_CHOICES, D::Cabinet, 2, false, routeFlagCabinetA },
    { "DCel_000250", "cabTypeA", K::Choice, 4.0f, CHOICES (cabType), D::Cabinet, 3, false,
      routeFlagCabinetA },
    { "DCel_000260", "micTypeA", K::Choice, 0.0f, CHOICES (micType), D::Cabinet, 4, false, routeFlagMicA },
    { "DCel_000270", "micPhaseOnA", K::Bool, 0.0f, NO_CHOICES, D::Cabinet, 5, false, routeFlagNone },
    { "DCel_000280", "micAngledOnA", K::Bool, 0.0f, NO_CHOICES, D::Cabinet, 6, false, routeFlagMicA },
    { "DCel_000290", "micAxisA", K::Float, 0.89684f, NO_CHOICES, D::Cabinet, 7, true, routeFlagNone },
    { "DCel_000300", "micDistanceA", K::Float, 0.0f, NO_CHOICES, D::Cabinet, 8, false, routeFlagNone },
    { "DCel_000310", "micPanningA", K::Float, 0.5f, NO_CHOICES, D::Cabinet, 9, false, routeFlagNone },
    { "DCel_000320", "micVolumeA", K::Float, 0.5f, NO_CHOICES, D::Cabinet, 10, false, routeFlagNone },
    { "DCel_000330", "cabOnB", K::Bool, 1.0f, NO_CHOICES, D::Cabinet, 11, false, routeFlagCabinetB },
    { "DCel_000340", "cabTypeB", K::Choice, 4.0f, CHOICES (cabType), D::Cabinet, 12, false,
      routeFlagCabinetB },
    { "DCel_000350", "micTypeB", K::Choice, 5.0f, CHOICES (micType), D::Cabinet, 13, false, routeFlagMicB },
    { "DCel_000360", "micPhaseOnB", K::Bool, 0.0f, NO_CHOICES, D::Cabinet, 14, false, routeFlagNone },
    { "DCel_000370", "micAngledOnB", K::Bool, 0.0f, NO_CHOICES, D::Cabinet, 15, false, routeFlagMicB },
    { "DCel_000380", "micAxisB", K::Float, 0.40233f, NO_CHOICES, D::Cabinet, 16, true, routeFlagNone },
    { "DCel_000390", "micDistanceB", K::Float, 0.50385f, NO_CHOICES, D::Cabinet, 17, false, routeFlagNone },
    { "DCel_000400", "micPanningB", K::Float, 0.5f, NO_CHOICES, D::Cabinet, 18, false, routeFlagNone },
    { "DCel_000410", "micVolumeB", K::Float, 0.5f, NO_CHOICES, D::Cabinet, 19, false, routeFlagNone },
    { "DCel_000420", "micMixAB", K::Float, 0.5f, NO_CHOICES, D::Cabinet, 20, false, routeFlagNone },
    { "DCel_000430", "autoIrResampleOn", K::Bool, 0.0f, NO_CHOICES, D::ImpulseLoader, 0, false,
      routeFlagNone },
    { "DCel_000440", "outputFilterOn", K::Bool, 0.0f, NO_CHOICES, D::OutputFilter, 0, false, routeFlagNone },
    { "DCel_000450", "outputHighpass", K::Float, 0.389f, NO_CHOICES, D::OutputFilter, 1, false,
      routeFlagNone },
    { "DCel_000460", "outputLowpass", K::Float, 1.0f, NO_CHOICES, D::OutputFilter, 2, false, routeFlagNone },
    { "DCel_000470", "outputVolume", K::Float, 0.5f, NO_CHOICES, D::Processor, -1, false, routeFlagNone },
    { "DCel_000480", "limiterOn", K::Bool, 0.0f, NO_CHOICES, D::Limiter, 0, false, routeFlagNone },
};

#undef CHOICES
#undef NO_CHOICES
} // namespace

const HostParameterSpec& hostParameterSpec (int index) noexcept
{
    return table[index];
}

int hostIndexOfName (const char* name) noexcept
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < numHostParameters; ++i)
        if (std::strcmp (table[i].name, name) == 0)
            return i;
    return -1;
}
