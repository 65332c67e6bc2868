#include "intel/skylake/MixedLevels.h"

#include "intel/controls/FieldSetters.h"
#include "intel/controls/LevelMix.h"
#include "intel/skylake/OptionalControls.h"
#include "intel/skylake/ParameterBlocks.h"

namespace ZELAPOIntelDSP_SKL {

using namespace ZELAPOIntelDSP_Utils;

namespace {

float ReadFraction(const char* name, const ControlValueMap& controls) {
  int32_t percent = 0;
  SetIntegerValue(name, controls, percent);
  return PercentToFraction(percent);
}

LevelMix ReadMix(const LevelControls& names, const ControlValueMap& controls) {
  LevelMix mix;
  mix.SetBase(ReadFraction(names.level, controls));
  mix.SetScale(ReadFraction(names.maxLevel, controls));
  return mix;
}

int16_t ToWord(const LevelMix& mix) {
  int16_t word = 0;
  ToFixed16(mix.Result(), kQ15, word);
  return word;
}

}  // namespace

int16_t ScaledLevel(const LevelControls& names, const ControlValueMap& controls) {
  return ToWord(ReadMix(names, controls));
}

int16_t BoostedLvhdLevel(const DebugLogSite& site, const ControlValueMap& controls) {
  LevelMix mix = ReadMix(kLvhdLevel, controls);
  TryControls(site, L"MSG: LVHD Boost Enable or  LVHD Boost Split is not found %S\n", [&] {
    int32_t boost = 0;
    SetBoolField("AT3D-LVHD Boost Enable", controls, boost);
    mix.SetWeight(ReadFraction("AT3D-LVHD Boost Split", controls));
    mix.SetFlag(boost);
  });
  return ToWord(mix);
}

}  // namespace ZELAPOIntelDSP_SKL
