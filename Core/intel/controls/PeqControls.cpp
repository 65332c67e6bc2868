/*
 * Gathers one channel's equalizer bands from a mode's controls. CountPeqBands finds how many bands
 * there are, then ReadPeqBands reads each one under the same name prefix and scales its Q and gain
 * from control steps.
 */
#include "intel/controls/PeqControls.h"

#include <string>
#include <utility>

#include "intel/controls/FieldSetters.h"

namespace ZELAPOIntelDSP_Utils {
namespace {

// A Q control of 150 therefore means a Q of 1.5.
constexpr float kStepsPerQ = 100;

constexpr std::pair<const char*, BandType> kBandTypes[] = {
    {"Traditional", BandType::kSymmetricPeaking},
    {"Low Shelf", BandType::kLowShelf},
    {"High Shelf", BandType::kHighShelf},
};
constexpr BandType kUnknownBandType{10};

std::string BandPrefix(std::string_view technology, std::string_view channel, size_t band) {
  return std::string(technology) + "PEQ " + std::string(channel) + " Band " + std::to_string(band) + " ";
}

float ReadFloat(const std::string& name, const ControlValueMap& map) {
  float value = 0;
  SetFloatValue(name.c_str(), map, value, 1);
  return value;
}

BandType ReadBandType(const std::string& name, const ControlValueMap& map, std::string_view technology) {
  const NUVKTLValue* control = FindControl(name, map);
  if (!control) return kUnknownBandType;
  for (const auto& [option, type] : kBandTypes) {
    // Either form will do: the text with the technology in front, such as "AT3D-Low Shelf", or the
    // number of the BandType itself.
    if (control->IsValue(std::string(technology) + option) || BandType{control->GetInt()} == type) return type;
  }
  return kUnknownBandType;
}

}  // namespace

// With Enable controls for bands 0, 1 and 3 the count is 2, because the search stops at the gap.
size_t CountPeqBands(const ControlValueMap& map, std::string_view technology, std::string_view channel) {
  size_t count = 0;
  while (ControlExists(BandPrefix(technology, channel, count) + "Enable", map)) ++count;
  return count;
}

std::vector<BiquadBand> ReadPeqBands(const ControlValueMap& map, std::string_view technology,
                                     std::string_view channel) {
  std::vector<BiquadBand> bands;
  // The size of the vector is also the number of the next band, so each pass must add exactly one.
  for (const size_t count = CountPeqBands(map, technology, channel); bands.size() < count;) {
    const std::string prefix = BandPrefix(technology, channel, bands.size());
    bands.push_back({.type = ReadBandType(prefix + "Type", map, technology),
                     .frequency = ReadFloat(prefix + "Frequency", map),
                     .q = ReadFloat(prefix + "Q Factor", map) / kStepsPerQ,
                     .gainDb = ReadFloat(prefix + "Gain", map) / kStepsPerDb});
  }
  return bands;
}

}  // namespace ZELAPOIntelDSP_Utils
