// From real numbers to the words of a DSP. Every rounded word of every bridge goes through RoundAndSaturate.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

template <typename Word>
concept DspWord = std::same_as<Word, int16_t> || std::same_as<Word, int32_t>;

template <DspWord Word>
inline constexpr int kWordBits = std::numeric_limits<Word>::digits + 1;

// Rounds half away from zero and saturates to the word's range. NaN gives 0.
template <DspWord Word>
constexpr Word RoundAndSaturate(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
  using Limits = std::numeric_limits<Word>;
  return static_cast<Word>(std::clamp<double>(rounded, Limits::min(), Limits::max()));
}

// The word of value * 2^fractionBits: ToFixed<int16_t>(x, 15) is Q15. Scaling by a power of two is exact, so for a
// float it makes no difference whether the product is taken in single or in double precision.
template <DspWord Word>
Word ToFixed(double value, int fractionBits) {
  return RoundAndSaturate<Word>(std::ldexp(value, fractionBits));
}

// The amplitude factor of a level, all in double precision.
inline double DbToLinear(double decibels) { return std::pow(10.0, decibels / 20.0); }
