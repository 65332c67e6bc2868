// The coefficient blocks of a Broadwell DSP, designed for 48000 Hz or built in.
//
// A design that fails is logged and leaves zeros where its words belong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dspmath/BiquadBands.h"
#include "intel/broadwell/BrwBlocks.h"

// The order as an int32, a packed cascade of int16 words (see dspmath/Cascade.h), and one reserved word.
using BrwHPFCoefficients = std::vector<int16_t>;

// The number of bands and a packed cascade, all int32.
using BrwPEQCoefficients = std::vector<int32_t>;

namespace ZELAPOIntelDSP_BRW {

// Whether the block of such a filter fits a request. Ask before building one: the size comes from outside.
bool IsSendableHpfOrder(int32_t order);
bool IsSendableBandCount(size_t bands);

// The frequency is in hertz. A `configuration` is "Default" or any other text.
BrwHPFCoefficients DesignHpf(int32_t order, int32_t frequency);
BrwHPFCoefficients BuiltInHpf(int32_t order, std::string_view configuration);

BrwPEQCoefficients BuildPeqCoefficientBuffer(std::span<const BiquadBand> bands);
// The same, but nothing when the design fails.
std::optional<BrwPEQCoefficients> TryDesignPeq(std::span<const BiquadBand> bands);
BrwPEQCoefficients BuiltInPeq(std::string_view configuration);

BrwSpeakerFilterBlock BuiltInSpeakerFilter();
BrwSpaceHPFBlock BuiltInSpaceHpf();

}  // namespace ZELAPOIntelDSP_BRW
