// The two forms of a cascade of second-order sections, and their sizes.
//
//   float cascade:  per section b0 b1 b2 a1 a2,        then gain
//   packed block:   per section shift b0 b1 b2 a1 a2,  then shift gain
//
// The DSP reads a word of W bits as word / 2^(W - shift).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

// The denominator is stored negated: y = b0 x + b1 x[-1] + b2 x[-2] + a1 y[-1] + a2 y[-2].
struct BiquadSection {
  float b0 = 0;
  float b1 = 0;
  float b2 = 0;
  float a1 = 0;
  float a2 = 0;
};

inline constexpr size_t kSectionFloats = 5;
inline constexpr size_t kSectionWords = 6;

// An odd order takes a whole section for its first-order part. A negative order has no sections.
constexpr size_t SectionCount(int32_t order) { return order > 0 ? (static_cast<size_t>(order) + 1) / 2 : 0; }

// Orders come from configuration files, so a size stops at SIZE_MAX instead of wrapping round to a small one.
constexpr size_t SizeForSections(size_t sections, size_t perSection, size_t fixed) {
  return sections > (SIZE_MAX - fixed) / perSection ? SIZE_MAX : sections * perSection + fixed;
}

constexpr size_t CascadeFloatCount(size_t sections) { return SizeForSections(sections, kSectionFloats, 1); }
constexpr size_t BlockWordCount(size_t sections) { return SizeForSections(sections, kSectionWords, 2); }

// A design needs a frequency below half the sample rate, and that half is rounded down to whole hertz.
constexpr bool ReachesNyquist(float frequency, int32_t sampleRate) {
  const int32_t half = sampleRate / 2;
  return frequency >= static_cast<float>(half);
}

inline BiquadSection ReadSection(std::span<const float> cascade, size_t index) {
  const auto floats = cascade.subspan(index * kSectionFloats, kSectionFloats);
  return {floats[0], floats[1], floats[2], floats[3], floats[4]};
}

inline void WriteSection(std::span<float> cascade, size_t index, const BiquadSection& section) {
  std::ranges::copy(std::bit_cast<std::array<float, kSectionFloats>>(section),
                    cascade.subspan(index * kSectionFloats, kSectionFloats).begin());
}

inline void WriteGain(std::span<float> cascade, size_t sections, float gain) {
  cascade[sections * kSectionFloats] = gain;
}
