// What a host that runs for weeks would run out of.
#include "tests/endurance/MainRoad.h"

namespace {

// GetProcessHandleCount answers 0 under Wine. Handles are multiples of 4, and low ones are used first.
int OpenHandles() {
  int count = 0;
  DWORD flags = 0;
  for (uintptr_t handle = 4; handle < 0x800; handle += 4) {
    count += GetHandleInformation(reinterpret_cast<HANDLE>(handle), &flags);
  }
  return count;
}

int FreeTlsIndexes() {
  std::vector<DWORD> taken;
  for (DWORD index = 0; (index = TlsAlloc()) != TLS_OUT_OF_INDEXES;) taken.push_back(index);
  for (const DWORD index : taken) TlsFree(index);
  return std::ssize(taken);
}

// The COM allocator's blocks are among them.
int ProcessHeapBlocks() {
  int count = 0;
  HeapLock(GetProcessHeap());
  for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(GetProcessHeap(), &entry);) {
    count += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0;
  }
  HeapUnlock(GetProcessHeap());
  return count;
}

class Cycles : public EnduranceTest {
 protected:
  static constexpr int kCycles = 3;

  // The first cycle may fill caches, and no later one may add to them.
  void ExpectNoGrowth(const std::function<void()>& cycle) {
    cycle();
    const auto first = Usage();
    const int processBlocks = ProcessHeapBlocks();
    for (int i = 0; i < kCycles; ++i) cycle();
    EXPECT_EQ(Usage(), first);
    // Windows keeps blocks of its own there, but not one more for each cycle.
    EXPECT_LT(ProcessHeapBlocks() - processBlocks, kCycles);
  }

  void Travel() {
    road.Travel();
    EXPECT_EQ(dll.CanUnloadNow(), S_OK);
    EXPECT_THAT(TakeThreads(), testing::FieldsAre(1, 0));
    EXPECT_EQ(machine.Technology().LiveProcesses(), 0);
  }

  MainRoad road{*this};

 private:
  std::map<std::string, int> Usage() {
    return {
        {"blocks of the DLL", heap.Blocks()},          {"handles", OpenHandles()},
        {"free TLS indexes", FreeTlsIndexes()},        {"simulated objects", sim::LiveObjects()},
        {"references to them", sim::OpenReferences()}, {"device lists", machine.Interfaces().OpenLists()},
    };
  }
};

TEST_P(Cycles, OfUseLeaveNothingBehind) {
  ExpectNoGrowth([&] { Travel(); });
}

TEST_P(Cycles, OfLoadingAndUnloadingLeaveNothingBehind) {
  ExpectNoGrowth([&] {
    Travel();
    // The runtime sets much up at its first exception.
    heap.Refuse([](uintptr_t) { return true; });
    EXPECT_THROW(dll.System(), std::runtime_error);
    heap.Refuse(nullptr);
    Reload();
  });
}

INSTANTIATE_TEST_SUITE_P(, Cycles, kEveryBridge, testing::PrintToStringParamName());

}  // namespace
