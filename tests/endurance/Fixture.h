// The fixture of the endurance tests: the DLL, watched from its first instruction, on a machine with one kind of DSP.
// Every test ends with an unload that must leave no block of memory and no thread behind.
#pragma once

#include "tests/endurance/Bridge.h"
#include "tests/endurance/DllHeap.h"

// A base of its own, so that it is there before the DLL is loaded and after it is unloaded.
class WatchedDll {
 protected:
  WatchedDll();
  ~WatchedDll();

  // Of the threads that the DLL has started since the last call: how many, and how many of them still run.
  struct Threads {
    int started = 0;
    int running = 0;
  };
  static Threads TakeThreads();

  DllHeap heap;

 private:
  std::list<sim::ImportRedirect> m_redirects;
  LoadHook m_hook;
};

class EnduranceTest : protected WatchedDll, public ModuleTest, public testing::WithParamInterface<BridgeKind> {
 public:
  using ModuleTest::dll;
  using ModuleTest::machine;

  // An endpoint with the bridge's DSP. Its modes are "Music", which is the bridge's, and "Voice".
  sim::Endpoint& AddEndpoint();
  // A file for ProcessConfigFile.
  std::wstring DspFile(const ControlTexts& controls);
  bool IsIntel() const { return GetParam() != BridgeKind::kQualcomm; }

  // The log and the drivers keep all that they are sent until this is called.
  void Forget();

  const std::unique_ptr<Bridge> bridge = Bridge::Install(GetParam(), machine);

 protected:
  EnduranceTest();

 private:
  int m_files = 0;
};

inline const auto kEveryBridge = testing::Values(BridgeKind::kBroadwell, BridgeKind::kSkylake, BridgeKind::kQualcomm);

inline std::wstring Widen(const std::string& text) { return {text.begin(), text.end()}; }
