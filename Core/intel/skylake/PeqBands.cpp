#include "intel/skylake/PeqBands.h"

#include <string>
#include <utility>

#include "intel/controls/CustomFilters.h"
#include "intel/controls/FieldSetters.h"
#include "intel/controls/IntelLog.h"
#include "intel/skylake/FilterBlocks.h"

namespace ZELAPOIntelDSP_SKL {

using namespace ZELAPOIntelDSP_Utils;

namespace {

constexpr size_t kMaxBands = SectionCount(kMaxAeqOrder);

std::string BandPrefix(std::string_view channel, size_t band) {
  return "AT3D-PEQ " + std::string(channel) + " Band " + std::to_string(band) + " ";
}

size_t CountBands(const ControlValueMap& controls, std::string_view channel) {
  size_t count = 0;
  while (ControlExists(BandPrefix(channel, count) + "Enable", controls)) ++count;
  return count;
}

float ReadFloat(const std::string& name, const ControlValueMap& controls) {
  float value = 0;
  SetFloatValue(name.c_str(), controls, value, 1);
  return value;
}

BandType ReadBandType(const std::string& name, const ControlValueMap& controls) {
  constexpr std::pair<std::string_view, BandType> kTypes[] = {{"AT3D-Traditional", BandType::kSymmetricPeaking},
                                                              {"AT3D-Low Shelf", BandType::kLowShelf},
                                                              {"AT3D-High Shelf", BandType::kHighShelf}};
  constexpr BandType kUnknown{10};
  if (const NUVKTLValue* value = FindControl(name, controls)) {
    for (const auto& [text, type] : kTypes) {
      if (value->IsValue(text) || BandType{value->GetInt()} == type) return type;
    }
  }
  return kUnknown;
}

}  // namespace

void VerifyPeqBandCount(const ControlValueMap& controls, std::string_view channel) {
  if (CountBands(controls, channel) > kMaxBands) {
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
  bands.clear();
  for (const size_t count = CountBands(controls, channel); bands.size() < count;) {
    const std::string prefix = BandPrefix(channel, bands.size());
    bands.push_back({.type = ReadBandType(prefix + "Type", controls),
                     .frequency = ReadFloat(prefix + "Frequency", controls),
                     .q = ReadFloat(prefix + "Q Factor", controls) / 100,
                     .gainDb = ReadFloat(prefix + "Gain", controls) / kStepsPerDb});
  }
}

std::vector<int32_t> BuildPeqCoefficientWords(std::span<const BiquadBand> bands) {
  std::vector<int32_t> words(BlockWordCount(kMaxBands));
  std::vector<std::byte> work(WorkBufferSize(bands.size()));
  if (DesignBiquadBandsInt32({bands, kDspSampleRate}, words, work) != DspStatus::kOk) {
    DebugPrintA(IntelSite("BuildPeqCoefficientWords"), "Warning: PEQ design failed, sending zeros\n");
  }
  return words;
}

}  // namespace ZELAPOIntelDSP_SKL
