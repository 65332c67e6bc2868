// A global value behind a lock. It is made at its first use, so declaring one costs nothing while the module loads.
#pragma once

#include <utility>

#include "platform/Locks.h"

template <typename T>
class ProcessWide {
 public:
  constexpr explicit ProcessWide(SlimLock& lock) noexcept : m_lock(lock) {}

  // An exiting process ends its other threads wherever they are. One that held the lock may have left the value half
  // changed, and then it is better left alone.
  ~ProcessWide() {
    if (!m_lock.try_lock()) return;
    delete std::exchange(m_value, nullptr);
    m_lock.unlock();
  }

  // Calls use with the value, under the lock, which is not recursive.
  template <typename Use>
  auto With(Use&& use) {
    const std::scoped_lock lock(m_lock);
    if (!m_value) m_value = new T();
    return use(*m_value);
  }

 private:
  SlimLock& m_lock;
  T* m_value = nullptr;
};
