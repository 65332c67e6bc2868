/*
 * Checks that NUVThreadBasic::Stop forcibly ends a worker that does not react, and that the
 * worker's exit code is then 0xFFFFFFFF.
 */
#include <gtest/gtest.h>

#include "tests/settings/Support.h"

namespace {

TEST(Thread, AWorkerThatIgnoresTheStopEventIsEndedAfterFiveSeconds) {
  const UniqueHandle parked = MakeEvent(EventReset::kManual);
  const UniqueHandle never = MakeEvent(EventReset::kManual);
  // Signals parked, then blocks on an event that nobody sets.
  Worker worker([&](HANDLE) { return SignalObjectAndWait(parked.get(), never.get(), INFINITE, FALSE) == 0; });
  NUVThreadBasic runner;
  ASSERT_TRUE(runner.Start(&worker));
  ASSERT_TRUE(Await(parked));

  const ULONGLONG start = GetTickCount64();
  runner.Stop(0);
  EXPECT_GE(GetTickCount64() - start, 4900u);  // The tick count is coarse.
  EXPECT_EQ(worker.ExitCode(), 0xFFFFFFFF);
}

}  // namespace
