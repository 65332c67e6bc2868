// The fixed filter sets that "AT3D-Custom Filter Type" names. Their coefficients live as long as the module.
//
// A rate code of 32 stands for 32000 Hz, 44 for 44100 Hz and any other for 48000 Hz. The four AEQ presets exercise the
// DSP's filter shapes and pass the signal unchanged, so they are the same at every rate.
#pragma once

#include <cstdint>

#include "intel/skylake/FilterBlocks.h"

namespace ZELAPOIntelDSP_SKL {

inline constexpr int32_t kRateCode48000 = 48;

// By the numbers of FilterTypeTable; any other gives the default.
FilterControlRecord GetFilterPreset(int32_t type, int32_t rateCode);

FilterControlRecord GetFilterPreset_Default(int32_t rateCode);  // no filter at all
FilterControlRecord GetFilterPreset_IirOnly(int32_t rateCode);  // three sections
FilterControlRecord GetFilterPreset_IirFir(int32_t rateCode);   // four sections and 57 taps
FilterControlRecord GetFilterPreset_Fir50(int32_t rateCode);    // one section and 50 taps
FilterControlRecord GetFilterPreset_Fir257(int32_t rateCode);   // one section and 257 taps
FilterControlRecord GetFilterPreset_HpfA(int32_t rateCode);     // sixth-order Butterworth high-pass at 60 Hz
FilterControlRecord GetFilterPreset_HpfB(int32_t rateCode);     // the same at 100 Hz

}  // namespace ZELAPOIntelDSP_SKL
