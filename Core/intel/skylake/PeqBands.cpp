/*
 * Turns one channel's PEQ controls into the coefficient words for its AEQ. BuildAT3DPeqBuffer
 * reads the bands, refuses an empty list and has BuildPeqCoefficientWords design the cascade. The
 * upper limit is checked apart, in VerifyPeqBandCount, which the builder does not call.
 */
#include "intel/skylake/PeqBands.h"

#include <string>

#include "intel/controls/CustomFilters.h"
#include "intel/controls/IntelException.h"
#include "intel/controls/IntelLog.h"
#include "intel/controls/PeqControls.h"
#include "intel/skylake/FilterBlocks.h"

namespace ZELAPOIntelDSP_SKL {

using namespace ZELAPOIntelDSP_Utils;

namespace {

constexpr size_t kMaxBands = SectionCount(kMaxAeqOrder);
constexpr std::string_view kTechnology = "AT3D-";

}  // namespace

void VerifyPeqBandCount(const ControlValueMap& controls, std::string_view channel) {
  if (CountPeqBands(controls, kTechnology, channel) > kMaxBands) {
    throw IntelException("VerifyPeqBandCount()", "too many bands on channel " + std::string(channel));
  }
}

std::vector<int32_t> BuildAT3DPeqBuffer(const ControlValueMap& controls, std::string_view channel) {
  std::vector<BiquadBand> bands;
  ReadPeqBands_AT3D(controls, bands, channel);
  if (bands.empty()) throw IntelException("BuildAT3DPeqBuffer()", "no band on channel " + std::string(channel));
  return BuildPeqCoefficientWords(bands);
}

void ReadPeqBands_AT3D(const ControlValueMap& controls, std::vector<BiquadBand>& bands, std::string_view channel) {
  bands = ReadPeqBands(controls, kTechnology, channel);
}

std::vector<int32_t> BuildPeqCoefficientWords(std::span<const BiquadBand> bands) {
  // Sized for the most bands the AEQ takes and zeroed by the vector, so every channel gives the
  // same length and a shorter cascade leaves zeros behind it. The work buffer follows the actual
  // count.
  std::vector<int32_t> words(BlockWordCount(kMaxBands));
  std::vector<std::byte> work(WorkBufferSize(bands.size()));
  if (DesignBiquadBandsInt32({bands, kDspSampleRate}, words, work) != DspStatus::kOk) {
    DebugPrintA(IntelSite("BuildPeqCoefficientWords"), "Warning: PEQ design failed, sending zeros\n");
  }
  return words;
}

}  // namespace ZELAPOIntelDSP_SKL
