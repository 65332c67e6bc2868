// The DLL on the threads of its host.
#include <array>
#include <thread>

#include "tests/endurance/MainRoad.h"

namespace {

using client::Require;

class HostThreads : public EnduranceTest {
 protected:
  static constexpr int kThreads = 4;
  static constexpr int kRounds = 3;

  static int Marker(int thread, int round) { return 10 * (thread + 1) + round; }

  void Work(int thread, int round, const sim::Endpoint& own) {
    const ComApartment apartment(COINIT_APARTMENTTHREADED);
    const auto endpoint = Open(own);
    const auto mode = CurrentModeOf(endpoint);
    const auto control = ControlOf(mode, bridge->marker.c_str());
    if (round > 0) {
      EXPECT_EQ(ValueOf(control), Marker(thread, round - 1));
    }
    Require(control->put_Value(Marker(thread, round)), "put_Value");
    const auto dsp = bridge->Open(endpoint, thread);

    // All the others have opened their DSPs too when the pushes begin, whatever the scheduler does.
    SetEvent(opened[thread].get());
    for (const UniqueHandle& event : opened) WaitForSingleObject(event.get(), INFINITE);
    Require(bridge->Push(dsp, *mode), "WriteControls");
    // An incomplete mode has the DLL throw and catch, which needs data of each thread's own.
    bridge->Push(dsp, *ModesOf(endpoint).at(1));
  }

  std::array<UniqueHandle, kThreads> opened;  // This toolchain's std::barrier can miss a wake-up.
};

TEST_P(HostThreads, InApartmentsOfTheirOwnEachReachTheirOwnEndpoint) {
  std::vector<const sim::Endpoint*> endpoints;
  for (int thread = 0; thread < kThreads; ++thread) endpoints.push_back(&AddEndpoint());

  for (int round = 0; round < kRounds; ++round) {
    for (UniqueHandle& event : opened) event = MakeEvent(EventReset::kManual);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([&, thread] {
        EXPECT_NO_THROW(Work(thread, round, *endpoints[thread]));
        SetEvent(opened[thread].get());
      });
    }
    for (std::thread& thread : threads) thread.join();
  }

  for (int thread = 0; thread < kThreads; ++thread) {
    std::vector<int> expected;
    for (int round = 0; round < kRounds; ++round) expected.push_back(Marker(thread, round));
    std::vector<int> received = bridge->Markers(thread);
    if (GetParam() == BridgeKind::kBroadwell) {  // Its endpoints share the DSP.
      std::erase_if(received, [&](int marker) { return marker / 10 != thread + 1; });
    }
    EXPECT_EQ(received, expected) << "endpoint " << thread;
  }
}

// Wine gives every thread at least 1 MB, so the stack is painted and looked at afterwards.
[[gnu::noinline]] size_t StackUsedBy(const std::function<void()>& work) {
  constexpr size_t kPainted = 256 << 10;
  constexpr uint8_t kPaint = 0xA5;
  const auto paint = []() __attribute__((noinline)) {
    volatile uint8_t area[kPainted];
    for (volatile uint8_t& byte : area) byte = kPaint;
    return reinterpret_cast<uintptr_t>(area);
  };
  const auto* area = reinterpret_cast<const volatile uint8_t*>(paint());
  work();
  size_t untouched = 0;
  while (untouched < kPainted && area[untouched] == kPaint) ++untouched;
  return kPainted - untouched;
}

TEST_P(HostThreads, NeedLessThan128KilobytesOfStack) {
  MainRoad road(*this);
  EXPECT_THAT(StackUsedBy([&] { road.Travel(); }), testing::Lt(128u << 10));
}

INSTANTIATE_TEST_SUITE_P(, HostThreads, kEveryBridge, testing::PrintToStringParamName());

}  // namespace
