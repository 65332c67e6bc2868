// Reading controls that a mode need not have.
#pragma once

#include "intel/controls/IntelException.h"
#include "settings/DebugLog.h"

namespace ZELAPOIntelDSP_SKL {

// False when `read` meets a control that is missing or unusable. `whenMissing` is then logged, with the reason as its
// one argument (%S).
template <typename Read>
bool TryControls(const DebugLogSite& site, const wchar_t* whenMissing, Read&& read) {
  try {
    read();
    return true;
  } catch (const ZELAPOIntelDSP_Utils::IntelException& exception) {
    DebugPrintW(site, whenMissing, exception.what());
    return false;
  }
}

}  // namespace ZELAPOIntelDSP_SKL
