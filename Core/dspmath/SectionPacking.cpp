#include "dspmath/SectionPacking.h"

#include <algorithm>
#include <cmath>

#include "dspmath/FixedPoint.h"

namespace {

float Log10Float(double value) { return static_cast<float>(std::log10(value)); }

// The integer bits, sign included, that hold a magnitude. An exact power of two needs one more than those below it.
// The float logarithm is part of the format: near a power of two, frexp would choose another shift.
template <DspWord Word>
Word ShiftFor(float magnitude) {
  if (magnitude == 0) return 0;
  const float bits = Log10Float(magnitude) / Log10Float(2.0) + 1.0f;
  const float shift = bits == std::trunc(bits) ? bits + 1.0f : CeilFloat(bits);
  return RoundAndSaturate<Word>(std::max(shift, 0.0f));
}

// Writes the shift that the values share, and then their words.
template <DspWord Word>
void PackGroup(std::span<const float> values, std::span<Word> words) {
  float largest = 0;
  for (const float value : values) largest = std::max(largest, std::fabs(value));

  const Word shift = ShiftFor<Word>(largest);
  const int fractionBits = kWordBits<Word> - shift;
  words[0] = shift;
  for (size_t i = 0; i < values.size(); ++i) {
    words[1 + i] = fractionBits >= 0 ? ToFixed<Word>(values[i], fractionBits) : Word{0};
  }
}

template <DspWord Word>
DspStatus PackSections(int32_t order, std::span<const float> cascade, std::span<Word> block) {
  const size_t sections = SectionCount(order);
  if (order < 0 || cascade.size() < CascadeFloatCount(sections) || block.size() < BlockWordCount(sections)) {
    return DspStatus::kBadArgument;
  }
  for (size_t i = 0; i < sections; ++i) {
    PackGroup(cascade.subspan(i * kSectionFloats, kSectionFloats), block.subspan(i * kSectionWords));
  }
  PackGroup(cascade.subspan(sections * kSectionFloats, 1), block.subspan(sections * kSectionWords));
  return DspStatus::kOk;
}

}  // namespace

DspStatus PackSectionsInt32(int32_t order, std::span<const float> cascade, std::span<int32_t> block) {
  return PackSections(order, cascade, block);
}

DspStatus PackSectionsInt16(int32_t order, std::span<const float> cascade, std::span<int16_t> block) {
  return PackSections(order, cascade, block);
}

float CeilFloat(float value) { return static_cast<float>(std::ceil(static_cast<double>(value))); }
