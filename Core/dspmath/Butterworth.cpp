// Everything here is float arithmetic, and the order of its operations decides the last bits of the packed words.
#include "dspmath/Butterworth.h"

#include <cmath>
#include <numbers>

#include "dspmath/FixedPoint.h"
#include "dspmath/SectionPacking.h"
#include "dspmath/SectionScaling.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Both zeros lie at half the sample rate in a low-pass and at 0 Hz in a high-pass.
float ZeroSign(ButterworthType type) { return type == ButterworthType::kLowPass ? 1.0f : -1.0f; }

// k is the pre-warped cutoff of the bilinear transform.
BiquadSection FirstOrderSection(ButterworthType type, float k) {
  const float b0 = (type == ButterworthType::kLowPass ? k : 1.0f) / (k + 1);
  return {.b0 = b0, .b1 = b0 * ZeroSign(type), .a1 = -((k - 1) / (k + 1))};
}

BiquadSection SecondOrderSection(ButterworthType type, float k, float poleAngle) {
  const float h = k * k;
  const float g = (k * 2) * k - 2;
  const float l = (static_cast<float>(std::cos(double{poleAngle})) * 2) * k;
  const float m = (1 - l) + h;
  const float b0 = (type == ButterworthType::kLowPass ? h : 1.0f) / m;
  return {b0, b0 * 2 * ZeroSign(type), b0, -(g / m), -(((l + 1) + h) / m)};
}

DspStatus Design(ButterworthType type, int32_t order, int32_t sampleRate, float cutoff, std::span<float> cascade) {
  if (order < 0 || ReachesNyquist(cutoff, sampleRate) || cascade.size() < CascadeFloatCount(SectionCount(order))) {
    return DspStatus::kBadArgument;
  }
  const float w = (cutoff * kPi) / static_cast<float>(sampleRate);
  const auto k = static_cast<float>(std::tan(double{w}));

  size_t sections = 0;
  if (order % 2 != 0) WriteSection(cascade, sections++, FirstOrderSection(type, k));
  for (int64_t i = 0; i < order / 2; ++i) {
    const float poleAngle = (static_cast<float>(order + 2 * i + 1) * kPi) / (static_cast<float>(order) * 2);
    WriteSection(cascade, sections++, SecondOrderSection(type, k, poleAngle));
  }
  WriteGain(cascade, sections, 1.0f);
  return DspStatus::kOk;
}

// The scaled cascade, inside the work buffer. It is empty when the design fails.
std::span<const float> DesignScaled(ButterworthType type, int32_t order, int32_t sampleRate, float cutoff,
                                    std::span<std::byte> work) {
  if (type != ButterworthType::kLowPass && type != ButterworthType::kHighPass) return {};
  const size_t sections = SectionCount(order);
  const auto space = DesignWorkspace::In(work, sections);
  if (!space || Design(type, order, sampleRate, cutoff, space->cascade) != DspStatus::kOk ||
      ScaleSectionsByL1Norm(space->cascade, sections, space->scratch) != DspStatus::kOk) {
    return {};
  }
  return space->cascade;
}

}  // namespace

DspStatus DesignButterworthLowPass(int32_t order, int32_t sampleRate, float cutoff, std::span<float> cascade) {
  return Design(ButterworthType::kLowPass, order, sampleRate, cutoff, cascade);
}

DspStatus DesignButterworthHighPass(int32_t order, int32_t sampleRate, float cutoff, std::span<float> cascade) {
  return Design(ButterworthType::kHighPass, order, sampleRate, cutoff, cascade);
}

DspStatus DesignButterworthInt32(float cutoff, int32_t order, int32_t sampleRate, ButterworthType type,
                                 std::span<int32_t> block, std::span<std::byte> work) {
  const auto cascade = DesignScaled(type, order, sampleRate, cutoff, work);
  return cascade.empty() ? DspStatus::kBadArgument : PackSectionsInt32(order, cascade, block);
}

DspStatus DesignButterworthInt16(float cutoff, int32_t order, int32_t sampleRate, ButterworthType type,
                                 std::span<int16_t> block, std::span<std::byte> work) {
  const auto cascade = DesignScaled(type, order, sampleRate, cutoff, work);
  if (cascade.empty() || PackSectionsInt16(order, cascade, block) != DspStatus::kOk) return DspStatus::kBadArgument;

  // Rounding b0 and b1 apart would move the double zero, and a high-pass would leak 0 Hz.
  constexpr size_t kB0 = 1;
  constexpr size_t kB1 = 2;
  const size_t firstSecondOrder = order % 2 != 0 ? 1 : 0;
  for (size_t i = firstSecondOrder; i < SectionCount(order); ++i) {
    const auto words = block.subspan(i * kSectionWords, kSectionWords);
    words[kB1] = RoundAndSaturate<int16_t>(words[kB0] * 2.0 * ZeroSign(type));
  }
  return DspStatus::kOk;
}
