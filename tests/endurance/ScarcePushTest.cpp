// The three bridges when memory runs out.
#include "tests/endurance/ScarceMemory.h"

namespace {

using testing::AnyOf;
using testing::EndsWith;

TEST_P(ScarceMemory, NeverLeavesAPushThatSucceedsIncomplete) {
  MainRoad road(*this);
  road.Travel();
  for (const MainRoad::Step& step : road.ObjectSteps()) road.Take(step);
  // The Intel object answers E_ABORT for any exception in a push, and E_FAIL for a block or a DSP that it gave up.
  if (IsIntel()) isExpected = AnyOf(isExpected, EndsWith("0x80004004"), EndsWith("0x80004005"));
  for (const MainRoad::Step& step : road.BridgeSteps()) {
    SCOPED_TRACE(step.name);
    Starve(Shortage::kEachCaller, [&] { road.Take(step); });
  }
}

INSTANTIATE_TEST_SUITE_P(, ScarceMemory, kEveryBridge, testing::PrintToStringParamName());

}  // namespace
