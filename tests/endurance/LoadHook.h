// Calls a function whenever qmcnt32.dll is loaded: after its imports are bound, and before any of its code runs.
#pragma once

#include <windows.h>

#include <functional>

class LoadHook {
 public:
  explicit LoadHook(std::function<void(HMODULE)> onLoad);
  ~LoadHook();
  LoadHook(const LoadHook&) = delete;
  LoadHook& operator=(const LoadHook&) = delete;

 private:
  struct Notification;
  static void CALLBACK Notify(ULONG reason, const Notification* notification, LoadHook* self);

  std::function<void(HMODULE)> m_onLoad;
  void* m_cookie = nullptr;
};
