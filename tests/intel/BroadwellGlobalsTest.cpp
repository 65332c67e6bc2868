// What the writer of the Broadwell global parameters reports. What it sends is tested through the DLL, in tests/module.
#include <exception>

#include <gmock/gmock.h>

#include "intel/broadwell/BrwControls.h"
#include "tests/intel/BroadwellClient.h"

namespace {

TEST_F(BroadwellClient, GlobalControlsAreNonZeroOnceAllSevenWentThroughWhateverTheDspSaid) {
  NUVKTLValueList controls;
  for (const char* name : {"OPALSN-Process Enable", "OPALSN-QSHD Input Gain", "OPALSN-QSHD Output Gain",
                           "OPALSN-Bypass Gain", "OPALSN-Headroom Gain", "OPALSN-HPF Enable", "OPALSN-AEQ Enable"}) {
    controls.SetValue({name, 1L});
  }
  const ControlValueMap map = ZELAPOIntelDSP_Utils::BuildValueMap(controls);

  driver.ClearRequests();
  driver.Faults().From(0, sim::Fault::kRefuse);
  EXPECT_NE(ZELAPOIntelDSP_BRW::ProcessGlobalControls(client, map, false), 0);
  EXPECT_EQ(driver.Trace(), "0 1 2 3 4 5 6");

  driver.Faults().At(6, sim::Fault::kFail);
  EXPECT_THROW(ZELAPOIntelDSP_BRW::ProcessGlobalControls(client, map, false), std::exception);
}

}  // namespace
