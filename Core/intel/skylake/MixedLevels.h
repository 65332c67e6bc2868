// The levels that depend on several controls. A push and a property write compute them alike.
#pragma once

#include <cstdint>

#include "intel/controls/ControlValueMap.h"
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

// The level scaled by its maximum, in Q15. Raises an IntelException when either control is missing.
int16_t ScaledLevel(const LevelControls& names, const ControlValueMap& controls);
// The same for the LVHD level, which also follows the boost. Missing boost controls are only logged.
int16_t BoostedLvhdLevel(const DebugLogSite& site, const ControlValueMap& controls);

}  // namespace ZELAPOIntelDSP_SKL
