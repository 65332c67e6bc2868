#include "sim/Device.h"

#include <algorithm>

namespace sim {
namespace {

auto HasKey(const PROPERTYKEY& key) {
  return [key](const Device::Property& property) {
    return property.key.fmtid == key.fmtid && property.key.pid == key.pid;
  };
}

class PropertyStore : public Object<IPropertyStore> {
 public:
  explicit PropertyStore(std::shared_ptr<Device> device) : m_device(std::move(device)) {}

  HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override {
    if (HRESULT planned = m_device->Enter(__func__)) return planned;
    *count = m_device->Properties().size();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetAt(DWORD index, PROPERTYKEY* key) override {
    if (HRESULT planned = m_device->Enter(__func__)) return planned;
    const auto properties = m_device->Properties();
    if (index >= properties.size()) return E_INVALIDARG;
    *key = properties[index].key;
    return S_OK;
  }

  // As in Windows, a key that the store lacks is a success with VT_EMPTY.
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override {
    *value = {};
    if (HRESULT planned = m_device->Enter(__func__)) return planned;
    const auto properties = m_device->Properties();
    const auto found = std::ranges::find_if(properties, HasKey(key));
    if (found == properties.end()) return S_OK;
    if (const auto* text = std::get_if<std::wstring>(&found->value)) {
      value->vt = VT_LPWSTR;
      return HandOut(*text, &value->pwszVal);
    }
    value->vt = VT_UI4;
    value->ulVal = std::get<uint32_t>(found->value);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY, REFPROPVARIANT) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE Commit() override { return STG_E_ACCESSDENIED; }

 private:
  std::shared_ptr<Device> m_device;
};

}  // namespace

void Device::SetProperty(const PROPERTYKEY& key, PropertyValue value) {
  const std::scoped_lock lock(m_lock);
  const auto found = std::ranges::find_if(m_properties, HasKey(key));
  if (found != m_properties.end()) {
    found->value = std::move(value);
  } else {
    m_properties.push_back({key, std::move(value)});
  }
}

std::vector<Device::Property> Device::Properties() const {
  const std::scoped_lock lock(m_lock);
  return m_properties;
}

void Device::OnActivate(REFIID iid, Activator activator) {
  const std::scoped_lock lock(m_lock);
  std::erase_if(m_activators, [&](const auto& entry) { return entry.first == iid; });
  m_activators.emplace_back(iid, std::move(activator));
}

Device::Activator Device::FindActivator(REFIID iid) const {
  const std::scoped_lock lock(m_lock);
  const auto found = std::ranges::find_if(m_activators, [&](const auto& entry) { return entry.first == iid; });
  return found == m_activators.end() ? nullptr : found->second;
}

HRESULT Device::QueryInterface(REFIID iid, void** out) {
  if (m_flow || iid != __uuidof(IMMEndpoint)) return Object::QueryInterface(iid, out);
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT Device::Activate(REFIID iid, DWORD, PROPVARIANT*, void** out) {
  *out = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  const Activator activator = FindActivator(iid);
  return activator ? activator(iid, out) : E_NOINTERFACE;
}

HRESULT Device::OpenPropertyStore(DWORD access, IPropertyStore** store) {
  *store = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  if (access != STGM_READ) return E_ACCESSDENIED;
  return HandOut(std::make_shared<PropertyStore>(std::static_pointer_cast<Device>(shared_from_this())), store);
}

HRESULT Device::GetId(wchar_t** id) {
  *id = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  return HandOut(m_id, id);
}

HRESULT Device::GetState(DWORD* state) {
  if (HRESULT planned = Enter(__func__)) return planned;
  *state = m_state;
  return S_OK;
}

HRESULT Device::GetDataFlow(EDataFlow* flow) {
  if (HRESULT planned = Enter(__func__)) return planned;
  *flow = m_flow.value();
  return S_OK;
}

}  // namespace sim
