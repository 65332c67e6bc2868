// One channel's parametric-EQ controls (see controls/PeqControls.h) as the cascade of its AEQ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dspmath/BiquadBands.h"
#include "intel/controls/ControlValueMap.h"

namespace ZELAPOIntelDSP_SKL {

// Raises an IntelException for a channel with more bands than the AEQ has sections.
void VerifyPeqBandCount(const ControlValueMap& controls, std::string_view channel);

// Raises an IntelException for a channel without bands, and for a band that lacks its frequency, Q factor or gain.
std::vector<int32_t> BuildAT3DPeqBuffer(const ControlValueMap& controls, std::string_view channel);
void ReadPeqBands_AT3D(const ControlValueMap& controls, std::vector<BiquadBand>& bands, std::string_view channel);
// The packed cascade, then zeros up to the length of the largest one. All zeros when the design fails.
std::vector<int32_t> BuildPeqCoefficientWords(std::span<const BiquadBand> bands);

}  // namespace ZELAPOIntelDSP_SKL
