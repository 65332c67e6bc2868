// What the simulated MorvaManagerLib.dll does. Both compilers read this file, and one of them has no headers.
#pragma once

namespace sim {

struct MorvaTable {
  bool hasManager;
  int factoryCalls;
  void* context;
  int (*answer)(void* context, const char* configuration, int rate, int index, const char** name, const char* key);
};

}  // namespace sim
