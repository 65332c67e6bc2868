// The levels that depend on several controls. A push and a property write compute them alike.
//
// `written` names the control that a property write has just stored. The log lists only the others.
#pragma once

#include <cstdint>
#include <string_view>

#include "intel/controls/ControlValueMap.h"
#include "intel/controls/LevelMix.h"
#include "settings/DebugLog.h"

namespace ZELAPOIntelDSP_SKL {

// The names of two controls in percent.
struct LevelControls {
  const char* level;
  const char* maxLevel;
};

inline constexpr LevelControls kLvhdLevel{"AT3D-LVHD Level", "AT3D-LVHD Max Level"};
inline constexpr LevelControls kDefinitionLevel{"AT3D-Definition Level", "AT3D-Definition Max Level"};
inline constexpr LevelControls kSgLevel{"AT3D-SG Level", "AT3D-SG Max Level"};

// The level scaled by its maximum. Raises an IntelException when either control is missing.
ZELAPOIntelDSP_Utils::LevelMix ScaledLevel(const LevelControls& names, const ControlValueMap& controls,
                                           std::string_view written = {});
// The LVHD level follows the boost too. Missing boost controls are only logged.
ZELAPOIntelDSP_Utils::LevelMix WithLvhdBoost(ZELAPOIntelDSP_Utils::LevelMix mix, const DebugLogSite& site,
                                             const ControlValueMap& controls, std::string_view written = {});

int16_t ToQ15(const ZELAPOIntelDSP_Utils::LevelMix& mix);

}  // namespace ZELAPOIntelDSP_SKL
