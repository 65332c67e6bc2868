/*
 * Supplies the fixed filter records that a type number selects. The AEQ presets are neutral
 * cascades and FIRs computed at compile time, while the high-pass ones are designed on first use
 * for three sample rates. A record only refers to its coefficients, so every array behind one has
 * static storage; a plain local array would be gone once the preset function returned.
 */
#include "intel/skylake/FilterPresets.h"

#include <array>
#include <span>

#include "dspmath/Butterworth.h"
#include "dspmath/FixedPoint.h"
#include "dspmath/SectionPacking.h"
#include "dspmath/SectionScaling.h"

namespace ZELAPOIntelDSP_SKL {
namespace {

// Stores the shift and, behind it, 1.0 at that shift. A shift of 1 leaves no room for 1.0 and gets the nearest word.
constexpr void WriteUnity(std::span<int32_t> words, int32_t shift) {
  // The word is 2 to the power of 32 - shift: a shift of 2 gives 1073741824, and a shift of 1
  // gives 2147483648, which saturates to 2147483647.
  words[0] = shift;
  words[1] = RoundAndSaturate<int32_t>(static_cast<double>(int64_t{1} << (32 - shift)));
}

// One section for each shift in the list. Only a section's shift and the word behind it are set,
// the others stay zero, and the last two words are the shift and gain of the whole cascade.
template <size_t sections>
constexpr auto NeutralCascade(const int32_t (&shifts)[sections], int32_t gainShift) {
  std::array<int32_t, BlockWordCount(sections)> words{};
  for (size_t i = 0; i < sections; ++i) WriteUnity(std::span(words).subspan(i * kSectionWords), shifts[i]);
  WriteUnity(std::span(words).last(2), gainShift);
  return words;
}

// The order is one less than the taps: 57 taps give order 56 and 60 words. Only the first tap is
// set, so there is no delay. It takes at least 2 taps, as order 0 has no words.
template <int32_t taps>
constexpr auto NeutralFir(int32_t shift, int32_t gainShift) {
  std::array<int32_t, FirWordCount(taps - 1)> words{};
  WriteUnity(words, shift);
  WriteUnity(std::span(words).last(2), gainShift);
  return words;
}

constexpr auto kUnitySection = NeutralCascade({2}, 2);

// Both channels get the same filters.
FilterControlRecord AeqPreset(std::span<const int32_t> cascade, std::span<const int32_t> fir = {}) {
  // The division drops the closing shift and gain, so a cascade of three sections gives order 6.
  const auto order = static_cast<int32_t>(2 * (cascade.size() / kSectionWords));
  // For 50 taps the array has 53 words, which gives order 49.
  const int32_t firOrder = fir.empty() ? kNoFir : static_cast<int32_t>(fir.size() - kFirExtraWords);
  return {.aeqEnable = 1,
          .leftAeqOrder = order,
          .leftFirOrder = firOrder,
          .leftAeqCoefficients = cascade,
          .leftFirCoefficients = fir,
          .rightAeqOrder = order,
          .rightFirOrder = firOrder,
          .rightAeqCoefficients = cascade,
          .rightFirCoefficients = fir};
}

class HpfPreset {
 public:
  explicit HpfPreset(float cutoff)
      : m_at32000(Design(cutoff, 32000)), m_at44100(Design(cutoff, 44100)), m_at48000(Design(cutoff, 48000)) {}

  // The record refers to this object's arrays, so the preset has to outlive it.
  FilterControlRecord Record(int32_t rateCode) const {
    const Words& words = rateCode == 32 ? m_at32000 : rateCode == 44 ? m_at44100 : m_at48000;
    return {.hpfEnable = 1, .hpfOrder = kOrder, .hpfKind = kHighPassKind, .hpfCoefficients = words};
  }

 private:
  static constexpr int32_t kOrder = 6;
  static constexpr size_t kSections = SectionCount(kOrder);
  using Words = std::array<int32_t, BlockWordCount(kSections)>;

  // The designer puts the most resonant section first; here it comes last.
  static Words Design(float cutoff, int32_t sampleRate) {
    std::array<float, CascadeFloatCount(kSections)> designed{};
    DesignButterworthHighPass(kOrder, sampleRate, cutoff, designed);
    // The sections are read from the untouched original: with three of them, places 0, 1 and 2
    // take sections 2, 1 and 0. Reversing in place would overwrite section 0 before it is read.
    auto cascade = designed;
    for (size_t i = 0; i < kSections; ++i) WriteSection(cascade, i, ReadSection(designed, kSections - 1 - i));

    std::array<float, ScalingScratchFloatCount(kSections)> scratch{};
    // Scaling follows the reordering, so it works on the sections in the order in which they are
    // sent, and comes before they are packed into integers.
    ScaleSectionsByL1Norm(cascade, kSections, scratch);
    Words words{};
    PackSectionsInt32(kOrder, cascade, words);
    return words;
  }

  Words m_at32000;
  Words m_at44100;
  Words m_at48000;
};

}  // namespace

FilterControlRecord GetFilterPreset(int32_t type, int32_t rateCode) {
  constexpr std::array kPresets = {GetFilterPreset_Default, GetFilterPreset_IirOnly, GetFilterPreset_IirFir,
                                   GetFilterPreset_Fir50,   GetFilterPreset_Fir257,  GetFilterPreset_HpfA,
                                   GetFilterPreset_HpfB};
  // A negative type turns into a huge index, so one comparison catches both ends: -1 and 7 both
  // give the default.
  const auto index = static_cast<size_t>(type);
  return kPresets[index < kPresets.size() ? index : 0](rateCode);
}

FilterControlRecord GetFilterPreset_Default(int32_t /*rateCode*/) { return {}; }

FilterControlRecord GetFilterPreset_IirOnly(int32_t /*rateCode*/) {
  static constexpr auto kCascade = NeutralCascade({1, 1, 2}, 2);
  return AeqPreset(kCascade);
}

FilterControlRecord GetFilterPreset_IirFir(int32_t /*rateCode*/) {
  static constexpr auto kCascade = NeutralCascade({2, 2, 2, 2}, 4);
  static constexpr auto kFir = NeutralFir<57>(1, 2);
  return AeqPreset(kCascade, kFir);
}

FilterControlRecord GetFilterPreset_Fir50(int32_t /*rateCode*/) {
  static constexpr auto kFir = NeutralFir<50>(2, 2);
  return AeqPreset(kUnitySection, kFir);
}

// 257 taps make order 256, which is kMaxFirOrder, the longest FIR that the block accepts.
FilterControlRecord GetFilterPreset_Fir257(int32_t /*rateCode*/) {
  static constexpr auto kFir = NeutralFir<257>(2, 2);
  return AeqPreset(kUnitySection, kFir);
}

FilterControlRecord GetFilterPreset_HpfA(int32_t rateCode) {
  // Built once, on the first call, for all three rates; later calls only pick an array.
  static const HpfPreset kPreset(60);
  return kPreset.Record(rateCode);
}

FilterControlRecord GetFilterPreset_HpfB(int32_t rateCode) {
  static const HpfPreset kPreset(100);
  return kPreset.Record(rateCode);
}

}  // namespace ZELAPOIntelDSP_SKL
