// Win32 locks in the shape that std::scoped_lock expects.
#pragma once

#include <windows.h>

#include <mutex>

#include "platform/Guarded.h"

// A recursive lock.
class CriticalSection {
 public:
  CriticalSection() {
    if (!InitializeCriticalSectionAndSpinCount(&m_section, 0)) throw CAtlException(LastErrorAsResult());
  }
  ~CriticalSection() { DeleteCriticalSection(&m_section); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void lock() noexcept { EnterCriticalSection(&m_section); }
  void unlock() noexcept { LeaveCriticalSection(&m_section); }

 private:
  CRITICAL_SECTION m_section;
};

// A lock that is not recursive. It needs neither set-up nor clean-up, so a global one is usable during the whole
// of the module's loading and unloading.
class SlimLock {
 public:
  constexpr SlimLock() = default;
  SlimLock(const SlimLock&) = delete;
  SlimLock& operator=(const SlimLock&) = delete;

  void lock() noexcept { AcquireSRWLockExclusive(&m_lock); }
  bool try_lock() noexcept { return TryAcquireSRWLockExclusive(&m_lock); }
  void unlock() noexcept { ReleaseSRWLockExclusive(&m_lock); }

 private:
  SRWLOCK m_lock = SRWLOCK_INIT;
};
