/*
 * Turns percent controls into the Q15 word of a block. ScaledLevel starts a LevelMix from a level
 * and its maximum, WithLvhdBoost adds the boost's switch and split to a copy, and ToQ15 converts
 * the result at the end. A missing level raises to the caller, while missing boost controls are
 * logged and the mix goes on.
 */
#include "intel/skylake/MixedLevels.h"

#include "intel/controls/FieldSetters.h"
#include "intel/skylake/OptionalControls.h"
#include "intel/skylake/ParameterBlocks.h"

namespace ZELAPOIntelDSP_SKL {

using namespace ZELAPOIntelDSP_Utils;

namespace {

using FieldSetter = void(const char* name, const ControlValueMap& controls, int32_t& field);

int32_t Read(FieldSetter& setter, const char* name, const ControlValueMap& controls, std::string_view written) {
  // Compares the text, not the pointers. The control just stored is taken straight from the map,
  // past the setter and its log line.
  if (name == written) return controls.at(name).GetInt();
  int32_t value = 0;
  setter(name, controls, value);
  return value;
}

}  // namespace

LevelMix ScaledLevel(const LevelControls& names, const ControlValueMap& controls, std::string_view written) {
  LevelMix mix;
  mix.SetBase(PercentToFraction(Read(SetIntegerValue, names.level, controls, written)));
  mix.SetScale(PercentToFraction(Read(SetIntegerValue, names.maxLevel, controls, written)));
  return mix;
}

LevelMix WithLvhdBoost(LevelMix mix, const DebugLogSite& site, const ControlValueMap& controls,
                       std::string_view written) {
  // The switch has no effect until there is a split.
  TryControls(site, L"MSG: LVHD Boost Enable or  LVHD Boost Split is not found %S\n", [&] {
    mix.SetFlag(Read(SetBoolField, "AT3D-LVHD Boost Enable", controls, written));
    mix.SetWeight(PercentToFraction(Read(SetIntegerValue, "AT3D-LVHD Boost Split", controls, written)));
  });
  return mix;
}

int16_t ToQ15(const LevelMix& mix) {
  int16_t word = 0;
  ToFixed16(mix.Result(), kQ15, word);
  return word;
}

}  // namespace ZELAPOIntelDSP_SKL
