// The limit of a Broadwell request, and how a parameter request reports the driver's verdict. The rest of the driver
// client is tested through the DLL, in tests/module.
#include <gmock/gmock.h>

#include "tests/intel/BroadwellClient.h"

namespace {

TEST_F(BroadwellClient, LengthBeyondThePayloadFailsWithoutARequest) {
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

TEST_F(BroadwellClient, ParameterRequestThatGoesThroughIsTrueWhateverTheStatus) {
  std::vector<std::byte> block(12);
  for (const int32_t refusal : {-1, 1}) {
    driver.SetRefusal(refusal);
    driver.Faults().From(0, sim::Fault::kRefuse);
    int32_t status = 0;
    EXPECT_TRUE(client.SetParameter(status, BrwParameter::kLevelwise, block, false));
    EXPECT_EQ(status, refusal);
    status = 0;
    EXPECT_TRUE(client.GetParameter(status, BrwParameter::kLevelwise, block, false));
    EXPECT_EQ(status, refusal);
  }

  driver.Faults().From(0, sim::Fault::kFail);
  int32_t status = 5;
  EXPECT_FALSE(client.SetParameter(status, BrwParameter::kLevelwise, block, false));
  EXPECT_EQ(status, 0);
}

}  // namespace
