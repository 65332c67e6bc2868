// Follows the blocks and BSTRs that qmcnt32.dll allocates, from the first instruction of each load, and can refuse
// them. One at a time in a process.
#pragma once

#include <list>
#include <set>

#include "platform/Locks.h"
#include "sim/ImportRedirect.h"
#include "tests/endurance/LoadHook.h"

class DllHeap {
 public:
  // Says whether to refuse a request. The depth of the stack at the request tells most callers apart.
  using Refusal = std::function<bool(uintptr_t stackDepth)>;

  DllHeap();

  size_t Blocks() const;
  // For the requests of the calling thread; null grants them all.
  void Refuse(Refusal refusal);

 private:
  void Redirect(HMODULE dll);
  template <typename Allocate>
  static auto Request(Allocate allocate);
  static void Forget(const void* block);

  static void* Malloc(size_t size);
  static void* Calloc(size_t count, size_t size);
  static void Free(void* block);
  static BSTR WINAPI AllocString(const wchar_t* text);
  static void WINAPI FreeString(BSTR text);

  mutable SlimLock m_lock;
  std::set<const void*> m_blocks;
  Refusal m_refusal;
  DWORD m_refusedThread = 0;

  sim::ImportRedirect m_clientFrees{sim::ThisProgram(), "SysFreeString", FreeString};
  std::list<sim::ImportRedirect> m_redirects;
  LoadHook m_hook{[this](HMODULE dll) { Redirect(dll); }};
};
