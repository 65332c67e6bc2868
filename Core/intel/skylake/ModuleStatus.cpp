#include "intel/skylake/ModuleStatus.h"

#include "intel/controls/IntelLog.h"
#include "intel/skylake/StatusLine.h"

namespace ZELAPOIntelDSP_SKL {

HRESULT SetPPModuleStatus(ZELAPOIntelDriverInterface_SKL& driver, bool enable, bool setDefault) {
  constexpr const char* kFunction = "ZELAPOIntelDSP_SKL::SetPPModuleStatus";
  DebugPrintA(IntelSite(kFunction), "Setting PP Module status to: %d\n", enable);
  HRESULT status = E_FAIL;
  ShowtOpStatus(driver.SetStatus(status, enable, setDefault), "SetStatus", kFunction);
  return status;
}

}  // namespace ZELAPOIntelDSP_SKL
