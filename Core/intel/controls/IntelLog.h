// The log site of the Intel bridge, whose lines bear one file name wherever they come from:
//
//   DebugPrintA(IntelSite("ZELAPOIntelDSP_SKL::SetPPModuleStatus"), "Setting PP Module status to: %d\n", enable);
#pragma once

#include <cstdint>

#include "settings/DebugLog.h"

constexpr DebugLogSite IntelSite(const char* function, int32_t line = __builtin_LINE()) noexcept {
  return {function, "ZELAPOIntelDSP", line};
}
