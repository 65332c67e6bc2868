#include "dspmath/SectionScaling.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinBlocks = 11;
// Rounding can keep a stable section ringing for ever. The slowest known design that does settle needs 15113 blocks.
constexpr int kMaxBlocks = 32768;
constexpr double kSilence = 1.28e-10;  // L1 sum of one block

// The impulse response of a cascade, block by block, with the L1 norms of each section's output and states.
class ImpulseResponse {
 public:
  ImpulseResponse(std::span<const float> cascade, size_t sections, std::span<float> scratch)
      : m_cascade(cascade),
        m_sections(sections),
        m_states(scratch.first(kStates * sections)),
        m_output(scratch.subspan(m_states.size()).first<kScalingBlockLength>()),
        m_s0(scratch.subspan(m_states.size() + kScalingBlockLength).first<kScalingBlockLength>()),
        m_s1(scratch.subspan(m_states.size() + 2 * kScalingBlockLength).first<kScalingBlockLength>()),
        m_norms(scratch.subspan(m_states.size() + 3 * kScalingBlockLength, kNorms * sections)) {
    std::ranges::fill(m_states, 0.0f);
    std::ranges::fill(m_norms, 0.0f);
  }

  // False when the response grows without bound or does not die away.
  bool RunUntilSilent() {
    for (int block = 1; block <= kMaxBlocks; ++block) {
      std::ranges::fill(m_output, 0.0f);
      if (block == 1) m_output[0] = 1.0f;
      for (size_t i = 0; i < m_sections; ++i) RunSection(i);

      if (!std::ranges::all_of(m_norms, [](float norm) { return std::isfinite(norm); })) return false;
      if (block >= kMinBlocks && SumAbs128(m_output) <= kSilence) return true;
    }
    return false;
  }

  float Norm(size_t section) const { return std::ranges::max(m_norms.subspan(kNorms * section, kNorms)); }

 private:
  static constexpr size_t kStates = 2;
  static constexpr size_t kNorms = 3;
  using Block = std::span<float, kScalingBlockLength>;

  // Transposed direct form II. The order of the float operations decides the last bits of the packed words.
  void RunSection(size_t index) {
    const auto [b0, b1, b2, a1, a2] = ReadSection(m_cascade, index);
    const auto states = m_states.subspan(kStates * index, kStates);
    float s0 = states[0];
    float s1 = states[1];
    for (size_t n = 0; n < kScalingBlockLength; ++n) {
      const float x = m_output[n];
      const float y = s0 + x * b0;
      s0 = (y * a1 + x * b1) + s1;
      s1 = x * b2 + a2 * y;
      m_output[n] = y;
      m_s0[n] = s0;
      m_s1[n] = s1;
    }
    states[0] = s0;
    states[1] = s1;

    const auto norms = m_norms.subspan(kNorms * index, kNorms);
    norms[0] += SumAbs128(m_output);
    norms[1] += SumAbs128(m_s0);
    norms[2] += SumAbs128(m_s1);
  }

  std::span<const float> m_cascade;
  size_t m_sections;
  std::span<float> m_states;
  Block m_output;
  Block m_s0;
  Block m_s1;
  std::span<float> m_norms;
};

}  // namespace

DspStatus ScaleSectionsByL1Norm(std::span<float> cascade, size_t sections, std::span<float> scratch) {
  if (cascade.size() < CascadeFloatCount(sections) || scratch.size() < ScalingScratchFloatCount(sections)) {
    return DspStatus::kBadArgument;
  }
  if (sections == 0) return DspStatus::kOk;

  ImpulseResponse response(cascade, sections, scratch);
  if (!response.RunUntilSilent()) return DspStatus::kBadArgument;
  for (size_t i = 0; i < sections; ++i) {
    if (response.Norm(i) == 0) return DspStatus::kBadArgument;
  }

  float previousNorm = 1.0f;
  for (size_t i = 0; i < sections; ++i) {
    const float growth = response.Norm(i) / previousNorm;
    const auto [b0, b1, b2, a1, a2] = ReadSection(cascade, i);
    WriteSection(cascade, i, {b0 / growth, b1 / growth, b2 / growth, a1, a2});
    previousNorm = response.Norm(i);
  }
  WriteGain(cascade, sections, previousNorm);
  return DspStatus::kOk;
}

float SumAbs128(std::span<const float, kScalingBlockLength> samples) {
  float sum = 0;
  for (const float sample : samples) sum += std::fabs(sample);
  return sum;
}
