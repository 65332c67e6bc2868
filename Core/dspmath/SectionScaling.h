// Scales a cascade's numerators so that no signal inside it can overflow the DSP's fixed-point arithmetic.
#pragma once

#include <cstddef>
#include <span>

#include "dspmath/Cascade.h"
#include "dspmath/DspStatus.h"

inline constexpr size_t kScalingBlockLength = 128;

// Per section two states and three norms; and one block each for the output and the two states.
constexpr size_t ScalingScratchFloatCount(size_t sections) {
  return SizeForSections(sections, 5, 3 * kScalingBlockLength);
}

// Runs an impulse through the cascade, divides each numerator by the growth of the L1 norm in its section, and stores
// the last norm as the cascade's gain. Gives kBadArgument and leaves the cascade as it is when a span is too small,
// or when the response is zero, is not finite or does not die away.
DspStatus ScaleSectionsByL1Norm(std::span<float> cascade, size_t sections, std::span<float> scratch);

// The sum of the magnitudes, added in index order.
float SumAbs128(std::span<const float, kScalingBlockLength> samples);
