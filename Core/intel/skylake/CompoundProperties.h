// The properties that do more than convert their value into one field. Properties.cpp gives them their names.
#pragma once

#include <cstdint>

#include "intel/skylake/PropertyWrite.h"

namespace ZELAPOIntelDSP_SKL {

using PropertyWriter = HRESULT(const PropertyWrite& write);

// Switches the module too.
PropertyWriter WriteProcessEnable;

// Level mixes. A level can do without its maximum, but the maximum and the boost need the level.
PropertyWriter WriteLvhdLevel;
PropertyWriter WriteLvhdLevelFactor;  // the maximum or the boost split
PropertyWriter WriteLvhdBoostEnable;
PropertyWriter WriteDefinitionLevel;
PropertyWriter WriteDefinitionMaxLevel;

// Speech glimmer lives in two blocks. The second is written even when the first fails; the first failure is the result.
PropertyWriter WriteSgEnable;
PropertyWriter WriteSgLevel;
PropertyWriter WriteSgMaxLevel;

// These send a custom filter ahead of their block when it is going to ask for one.
PropertyWriter WriteSpeakerAudioSize;
PropertyWriter WriteSpeakerAnalysisSize;
PropertyWriter WriteCustomSpeakerSize;  // the audio or the analysis one
PropertyWriter WriteSpaceHpfCutoff;     // the option or the custom frequency

// The gain is in tenths of a decibel and is clamped to the band's range. E_INVALIDARG for a band outside 0..4.
HRESULT SetGEQBandGain(ZELAPOIntelDriverInterface_SKL& driver, int32_t band, int16_t gain, bool setDefault) noexcept;

}  // namespace ZELAPOIntelDSP_SKL
