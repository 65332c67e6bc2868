/*
 * Designs filters for frequencies given in hertz at the DSP's sample rate and returns their words
 * by value. Both speaker variants share one helper that zeroes a work buffer, runs the design and
 * logs a failure. They differ only in what they do with the words of a failed design.
 */
#include "intel/controls/CustomFilters.h"

#include <cstddef>

#include "dspmath/Butterworth.h"
#include "dspmath/SpeakerBassFilter.h"
#include "intel/controls/IntelLog.h"

namespace ZELAPOIntelDSP_Utils {
namespace {

bool DesignSpeakerWords(int32_t audioSize, int32_t analysisSize, SpeakerFilterWords& words) {
  std::array<std::byte, kSpeakerWorkBufferSize> work{};
  if (DesignSpeakerBassFilter(static_cast<float>(audioSize), static_cast<float>(analysisSize), kDspSampleRate, words,
                              work) == DspStatus::kOk) {
    return true;
  }
  DebugPrintA(IntelSite("ZELAPOIntelDSP_Utils::DesignCustomSpeakerFilter"),
              "Warning: cannot design a speaker filter for %d Hz and %d Hz\n", audioSize, analysisSize);
  return false;
}

}  // namespace

SpeakerFilterWords DesignCustomSpeakerFilter(int32_t audioSize, int32_t analysisSize) {
  SpeakerFilterWords words{};
  // The result is ignored on purpose: whatever the design wrote before it failed is returned.
  DesignSpeakerWords(audioSize, analysisSize, words);
  return words;
}

SpeakerFilterWords DesignWholeSpeakerFilter(int32_t audioSize, int32_t analysisSize) {
  SpeakerFilterWords words{};
  // A failed design may have filled part of `words`, so a fresh zeroed array is returned in its
  // place.
  return DesignSpeakerWords(audioSize, analysisSize, words) ? words : SpeakerFilterWords{};
}

SpaceHPFWords DesignCustomSpaceHPF(int32_t cutoff) {
  constexpr int32_t kOrder = 2;
  SpaceHPFWords words{};
  // An order of 2 needs one second-order section, hence the 1; a higher kOrder would need a larger
  // buffer and more words.
  std::array<std::byte, WorkBufferSize(1)> work{};
  if (DesignButterworthInt32(static_cast<float>(cutoff), kOrder, kDspSampleRate, ButterworthType::kHighPass, words,
                             work) != DspStatus::kOk) {
    DebugPrintA(IntelSite("ZELAPOIntelDSP_Utils::DesignCustomSpaceHPF"),
                "Warning: cannot design a space high-pass for %d Hz\n", cutoff);
  }
  return words;
}

}  // namespace ZELAPOIntelDSP_Utils
