// The limit of a Broadwell request. The rest of the driver client is tested through the DLL, in tests/module.
#include <gmock/gmock.h>

#include "intel/broadwell/NUVAPOIntelDriverInterface_BRW.h"
#include "sim/BroadwellDriver.h"
#include "sim/Machine.h"

namespace {

TEST(BroadwellDriverClient, LengthBeyondThePayloadFailsWithoutARequest) {
  sim::Machine machine;
  const auto& driver = machine.AddDriver<sim::BroadwellDriver>();
  HRESULT opened = E_FAIL;
  const NUVAPOIntelDriverInterface_BRW client(opened, 9);
  ASSERT_EQ(opened, S_OK);

  int32_t status = 0;
  std::vector<std::byte> data(64001);
  EXPECT_FALSE(client.SetParameter(status, BrwParameter::kQshd, data, false));
  EXPECT_FALSE(client.GetParameter(status, BrwParameter::kQshd, data, false));
  EXPECT_THAT(driver.Complaints(), testing::IsEmpty());

  // One byte less is for the driver to judge.
  data.pop_back();
  client.SetParameter(status, BrwParameter::kQshd, data, false);
  client.GetParameter(status, BrwParameter::kQshd, data, false);
  EXPECT_THAT(driver.Complaints(), testing::ElementsAre("parameter length", "parameter length"));
}

}  // namespace
