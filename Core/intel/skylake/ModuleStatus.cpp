/*
 * Reads and sets the two switches that decide whether the DSP processes. The module's switch has
 * its own driver request, while the other is a field of the AT3D block, so a change reads the
 * whole block, alters that one field and writes it back. The getter reports enabled only when both
 * are on, and the setter succeeds only when both were set.
 */
#include "intel/skylake/ModuleStatus.h"

#include "intel/controls/IntelLog.h"
#include "intel/skylake/ParameterBlocks.h"
#include "intel/skylake/StatusLine.h"

namespace ZELAPOIntelDSP_SKL {
namespace {

std::string SwitchLine(const std::string& heading, bool enabled) {
  return heading + (enabled ? "Enabled\n" : "Disabled\n");
}

}  // namespace

HRESULT SetPPModuleStatus(ZELAPOIntelDriverInterface_SKL& driver, bool enable, bool setDefault) {
  constexpr const char* kFunction = "ZELAPOIntelDSP_SKL::SetPPModuleStatus";
  DebugPrintA(IntelSite(kFunction), "Setting PP Module status to: %d\n", enable);
  HRESULT status = E_FAIL;
  ShowtOpStatus(driver.SetStatus(status, enable, setDefault), "SetStatus", kFunction);
  return status;
}

HRESULT GetProcessEnable(ZELAPOIntelDriverInterface_SKL& driver, bool& enabled, bool setDefault) {
  HRESULT status = E_FAIL;
  uint8_t moduleEnabled = 0;
  // The caller's enabled flag is left as it was on this return, and also when the block cannot be
  // read.
  if (!driver.GetStatus(status, moduleEnabled, setDefault)) return status;
  PrintToHost(FAILED(status) ? "ERROR: failed to get status from PP Module.\n"
                             : SwitchLine("OK: PP Module Status: ", moduleEnabled));

  At3dBlock block;
  status = driver.ReadWholeBlock(block, setDefault);
  if (FAILED(status)) {
    PrintToHost("Error: failed to get AT3D FW status.\n");
    return status;
  }
  PrintToHost(SwitchLine("OK: PP FW Status: ", block.processEnable));
  enabled = moduleEnabled && block.processEnable;
  return status;
}

HRESULT SetProcessEnable(ZELAPOIntelDriverInterface_SKL& driver, int32_t enable, bool setDefault) {
  At3dBlock block;
  HRESULT blockStatus = driver.ReadWholeBlock(block, setDefault);
  if (SUCCEEDED(blockStatus)) {
    block.processEnable = enable;
    blockStatus = driver.WriteBlock(block, setDefault);
  }
  // Runs even when the block could not be read or written, so one failure does not hold back the
  // other switch.
  const HRESULT moduleStatus = SetPPModuleStatus(driver, enable != 0, setDefault);
  return SUCCEEDED(blockStatus) && SUCCEEDED(moduleStatus) ? S_OK : E_FAIL;
}

}  // namespace ZELAPOIntelDSP_SKL
