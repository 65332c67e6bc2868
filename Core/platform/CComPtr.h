// The owner of one reference on a COM object.
#pragma once

#include <windows.h>

#include <concepts>
#include <cstddef>
#include <utility>

template <typename T>
class CComPtr {
 public:
  constexpr CComPtr() noexcept = default;
  constexpr CComPtr(std::nullptr_t) noexcept {}
  // Takes a reference of its own.
  CComPtr(T* object) noexcept : m_object(object) {
    if (m_object) m_object->AddRef();
  }
  CComPtr(const CComPtr& other) noexcept : CComPtr(other.m_object) {}
  CComPtr(CComPtr&& other) noexcept : m_object(other.Detach()) {}
  template <std::derived_from<T> Derived>
  CComPtr(CComPtr<Derived> other) noexcept : m_object(other.Detach()) {}
  ~CComPtr() { Reset(); }

  CComPtr& operator=(CComPtr other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }

  // Takes over the caller's reference.
  static CComPtr Adopt(T* object) noexcept {
    CComPtr owner;
    owner.m_object = object;
    return owner;
  }

  T* Get() const noexcept { return m_object; }
  T* operator->() const noexcept { return m_object; }
  T& operator*() const noexcept { return *m_object; }
  explicit operator bool() const noexcept { return m_object != nullptr; }

  void Reset() noexcept {
    if (T* object = Detach()) object->Release();
  }

  // Hands the reference to the caller.
  T* Detach() noexcept { return std::exchange(m_object, nullptr); }

  // Empties this pointer and gives its place to a call that fills it: Next(p.Put()), or IID_PPV_ARGS(p.Put()).
  T** Put() noexcept {
    Reset();
    return &m_object;
  }

  template <typename Interface>
  HRESULT QueryInterface(Interface** out) const noexcept {
    return m_object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(out));
  }

 private:
  T* m_object = nullptr;
};
