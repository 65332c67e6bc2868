// One Core Audio device: an endpoint, or a filter of an audio driver that is reached by its id alone.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>

#include <atomic>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "sim/Object.h"

namespace sim {

// Fail() and Calls() also cover the methods of the device's property store.
class Device : public Object<IMMDevice, IMMEndpoint> {
 public:
  using Activator = std::function<HRESULT(REFIID iid, void** out)>;
  using PropertyValue = std::variant<uint32_t, std::wstring>;  // VT_UI4, VT_LPWSTR
  struct Property {
    PROPERTYKEY key;
    PropertyValue value;
  };

  // A device without a flow is no endpoint.
  Device(std::wstring id, std::optional<EDataFlow> flow, DWORD state)
      : m_id(std::move(id)), m_flow(flow), m_state(state) {}

  const std::wstring& Id() const { return m_id; }
  std::optional<EDataFlow> Flow() const { return m_flow; }
  DWORD State() const { return m_state; }

  // The property store lists its values in the order in which they were first set.
  void SetProperty(const PROPERTYKEY& key, PropertyValue value);
  std::vector<Property> Properties() const;

  // Decides what Activate gives for the interface, in place of any earlier decision.
  void OnActivate(REFIID iid, Activator activator);
  template <std::derived_from<ObjectBase> T>
  void OnActivate(REFIID iid, std::shared_ptr<T> object) {
    OnActivate(iid, [object](REFIID asked, void** out) { return object->QueryInterface(asked, out); });
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD context, PROPVARIANT* parameters, void** out) override;
  HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD access, IPropertyStore** store) override;
  HRESULT STDMETHODCALLTYPE GetId(wchar_t** id) override;
  HRESULT STDMETHODCALLTYPE GetState(DWORD* state) override;
  HRESULT STDMETHODCALLTYPE GetDataFlow(EDataFlow* flow) override;

 private:
  friend class AudioStack;  // Changes the state, since it has to announce that.

  Activator FindActivator(REFIID iid) const;

  const std::wstring m_id;
  const std::optional<EDataFlow> m_flow;
  std::atomic<DWORD> m_state;
  mutable SlimLock m_lock;
  std::vector<Property> m_properties;
  std::vector<std::pair<IID, Activator>> m_activators;
};

}  // namespace sim
