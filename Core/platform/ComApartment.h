// A thread's membership of a COM apartment, for the length of a scope.
#pragma once

#include <windows.h>

#include <objbase.h>

class ComApartment {
 public:
  explicit ComApartment(COINIT model) noexcept : m_joined(SUCCEEDED(CoInitializeEx(nullptr, model))) {}
  ~ComApartment() {
    if (m_joined) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool m_joined;  // False on a thread that is already in an apartment of the other model.
};
