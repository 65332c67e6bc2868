// The base of the module's COM classes: IUnknown with reference counting and aggregation, and the lock that keeps
// the module loaded.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include <atomic>
#include <utility>

#include "platform/CComPtr.h"
#include "platform/Guarded.h"
#include "platform/InterfaceTrace.h"

// The number of live objects plus the locks that clients hold through IClassFactory::LockServer.
class ModuleLock {
 public:
  ModuleLock() noexcept { Lock(); }
  ~ModuleLock() { Unlock(); }
  ModuleLock(const ModuleLock&) = delete;
  ModuleLock& operator=(const ModuleLock&) = delete;

  // Both return the new count.
  static long Lock() noexcept;
  static long Unlock() noexcept;
  static long Count() noexcept;
};

using PlainCount = ULONG;                     // For classes of the "Apartment" threading model.
using InterlockedCount = std::atomic<ULONG>;  // For classes of the "Both" threading model.

// Implements IUnknown for a class with one virtual table. Interface is the newest of its family; Bases are the
// older ones that it extends:
//
//   class CControl final : public ComObject<PlainCount, IControl2, IControl> {
//    public:
//     CControl() noexcept : ComObject("CControl") {}
//
// Objects are made by CreateComObject and die with their last reference.
template <typename Count, typename Interface, typename... Bases>
class ComObject : public Interface {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept final {
    return m_controller->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept final { return m_controller->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() noexcept final { return m_controller->Release(); }

  // A class hides this with a step of its construction that can fail with a result.
  HRESULT FinalConstruct() noexcept { return S_OK; }

  // Makes a new object part of an aggregate; from then on its interfaces count and answer for the outer object.
  void JoinAggregate(IUnknown* outer) noexcept { m_controller = outer; }

  // The object's own IUnknown, which controls its life whether or not it is aggregated.
  IUnknown* InnerUnknown() noexcept { return &m_inner; }

 protected:
  explicit ComObject(const char* className) noexcept : m_trace(this, className) {}
  virtual ~ComObject() = default;

 private:
  class Inner final : public IUnknown {
   public:
    explicit Inner(ComObject& object) noexcept : m_object(object) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
      if (!out) return E_POINTER;
      IUnknown* found = Find(iid);
      *out = found;
      if (!found) return E_NOINTERFACE;
      found->AddRef();
      return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() noexcept override {
      m_object.m_trace.OnAddRef();
      return ++m_count;
    }

    ULONG STDMETHODCALLTYPE Release() noexcept override {
      m_object.m_trace.OnRelease();
      const ULONG count = --m_count;
      if (count == 0) delete &m_object;
      return count;
    }

   private:
    IUnknown* Find(REFIID iid) noexcept {
      // On its own, an object's identity is the pointer that its clients hold.
      if (iid == __uuidof(IUnknown)) return m_object.m_controller == this ? static_cast<IUnknown*>(&m_object) : this;
      return iid == __uuidof(Interface) || (... || (iid == __uuidof(Bases))) ? &m_object : nullptr;
    }

    ComObject& m_object;
    Count m_count = 0;
  };

  ModuleLock m_moduleLock;
  InterfaceTrace m_trace;
  Inner m_inner{*this};
  IUnknown* m_controller = &m_inner;
};

// Constructs a T from the arguments and runs its FinalConstruct. On failure the object is gone and out is empty.
template <typename T, typename... Arguments>
HRESULT CreateComObject(CComPtr<T>& out, Arguments&&... arguments) noexcept {
  out.Reset();
  return Guarded([&] {
    CComPtr<T> object(new T(std::forward<Arguments>(arguments)...));
    const HRESULT result = object->FinalConstruct();
    if (FAILED(result)) return result;
    out = std::move(object);
    return S_OK;
  });
}

// The same, followed by the object's Init with the arguments.
template <typename T, typename... Arguments>
HRESULT CreateAndInit(CComPtr<T>& out, Arguments&&... arguments) noexcept {
  HRESULT result = CreateComObject(out);
  if (SUCCEEDED(result)) result = Guarded([&] { return out->Init(std::forward<Arguments>(arguments)...); });
  if (FAILED(result)) out.Reset();
  return result;
}

// What a parent's method does to hand out a child: T::Create(arguments..., object), then the request for the client's
// interface. A child that cannot be handed out is gone again, and out is null.
template <typename T, typename Interface, typename... Arguments>
HRESULT HandOutNew(Interface** out, Arguments&&... arguments) noexcept {
  if (out) *out = nullptr;  // A null one is refused by the request.
  return Guarded([&] {
    CComPtr<T> object;
    const HRESULT result = T::Create(std::forward<Arguments>(arguments)..., object);
    return FAILED(result) ? result : object.QueryInterface(out);
  });
}
