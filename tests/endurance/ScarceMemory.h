// The fixture that repeats a piece of work with the DLL's requests for memory refused in turn. The work has to fail
// with a result or be done whole, and no block may be lost on the way.
#pragma once

#include <set>

#include "tests/endurance/MainRoad.h"

enum class Shortage {
  kEachRequest,  // Each request alone.
  // A push makes thousands of requests, nearly all in loops. So only the first of those that have the same depth of
  // stack, and the same before them.
  kEachCaller,
  kLastingFromEachCaller,  // Likewise, and every request after it.
};

class ScarceMemory : public EnduranceTest {
 protected:
  // Repeats the work, each time with the next shortage, until it gets through without one.
  void Starve(Shortage shortage, const std::function<void()>& work) {
    std::set<std::pair<uintptr_t, uintptr_t>> tried;
    for (bool refused = true; refused && !HasFailure();) {
      SCOPED_TRACE(tried.size());
      refused = false;
      heap.Refuse([&, number = 0u, previous = 0u](uintptr_t depth) mutable {
        if (refused) return shortage == Shortage::kLastingFromEachCaller;
        const auto caller = std::pair(std::exchange(previous, depth), depth);
        return refused = tried.insert(shortage == Shortage::kEachRequest ? std::pair(number++, 0u) : caller).second;
      });
      try {
        work();
      } catch (const std::runtime_error& failure) {
        EXPECT_TRUE(refused) << failure.what();
        EXPECT_THAT(failure.what(), isExpected);
      }
      heap.Refuse(nullptr);
    }
    EXPECT_FALSE(tried.empty());
  }

  testing::Matcher<std::string> isExpected = testing::EndsWith("0x8007000E");
};
