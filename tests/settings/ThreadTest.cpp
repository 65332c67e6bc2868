/*
 * Checks what a thread's exit code says about its worker and whether one runner can be started
 * repeatedly.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/settings/Support.h"

namespace {

TEST(Thread, TheExitCodeTellsHowTheWorkerEnded) {
  // Returning true gives 1. Returning false and throwing give the same code, so the exit code
  // can't tell them apart.
  const std::pair<bool (*)(HANDLE), DWORD> cases[] = {
      {[](HANDLE stop) { return WaitForSingleObject(stop, INFINITE) == WAIT_OBJECT_0; }, 1},
      {[](HANDLE) { return false; }, 0xFFFFFFFF},
      {[](HANDLE) -> bool { throw std::runtime_error("from the worker"); }, 0xFFFFFFFF},
  };
  for (const auto& [body, exitCode] : cases) {
    Worker worker(body);
    ASSERT_TRUE(NUVThreadBasic().Start(&worker));  // The runner's destructor stops it.
    EXPECT_EQ(worker.ExitCode(), exitCode);
  }
}

TEST(Thread, StartsAfreshAfterAStopButNeedsItsWorkerAgain) {
  // Resets itself after one wait, so the second round can't pass on the signal of the first.
  const UniqueHandle looked = MakeEvent(EventReset::kAuto);
  Worker worker([&](HANDLE stop) {
    const bool stoppedAlready = WaitForSingleObject(stop, 0) == WAIT_OBJECT_0;
    SetEvent(looked.get());
    return !stoppedAlready;
  });
  NUVThreadBasic runner;
  for (int round = 0; round < 2; ++round) {
    // Also tried in the second round, where a runner that remembered its previous worker would
    // wrongly start.
    EXPECT_FALSE(runner.Start(nullptr));
    ASSERT_TRUE(runner.Start(&worker));
    ASSERT_TRUE(Await(looked));
    runner.Stop(INFINITE);
    EXPECT_EQ(worker.ExitCode(), 1u);
  }
}

}  // namespace
