#include "sim/AudioStack.h"

#include <algorithm>

#include "platform/Text.h"

namespace sim {
namespace {

constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070490);

class Collection : public Object<IMMDeviceCollection> {
 public:
  Collection(std::shared_ptr<ObjectBase> stack, std::vector<std::shared_ptr<Device>> devices)
      : m_stack(std::move(stack)), m_devices(std::move(devices)) {}

  HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override {
    if (HRESULT planned = m_stack->Enter(__func__)) return planned;
    *count = m_devices.size();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Item(UINT index, IMMDevice** out) override {
    *out = nullptr;
    if (HRESULT planned = m_stack->Enter(__func__)) return planned;
    return index < m_devices.size() ? HandOut(m_devices[index], out) : E_INVALIDARG;
  }

 private:
  std::shared_ptr<ObjectBase> m_stack;
  std::vector<std::shared_ptr<Device>> m_devices;
};

}  // namespace

void AudioStack::Add(std::shared_ptr<Device> device) {
  const std::scoped_lock lock(m_lock);
  if (m_defaultIds[eConsole].empty() && device->Flow() == eRender && device->State() == DEVICE_STATE_ACTIVE) {
    m_defaultIds.fill(device->Id());
  }
  m_devices.push_back(std::move(device));
}

Device& AudioStack::AddDevice(const std::wstring& id) {
  const auto device = std::make_shared<Device>(id, std::nullopt, DEVICE_STATE_ACTIVE);
  Add(device);
  return *device;
}

void AudioStack::SetState(Device& device, DWORD state) {
  device.m_state = state;
  Notify([&](IMMNotificationClient& client) { client.OnDeviceStateChanged(device.Id().c_str(), state); });
}

HRESULT AudioStack::SetDefault(const std::wstring& id, ERole role) {
  const auto device = Find(id);
  if (!device || device->Flow() != eRender) return kNotFound;
  {
    const std::scoped_lock lock(m_lock);
    m_defaultIds.at(role) = device->Id();
  }
  Notify([&](IMMNotificationClient& client) { client.OnDefaultDeviceChanged(eRender, role, id.c_str()); });
  return S_OK;
}

void AudioStack::NotifyPropertyChanged(const Device& device, const PROPERTYKEY& key) {
  Notify([&](IMMNotificationClient& client) { client.OnPropertyValueChanged(device.Id().c_str(), key); });
}

void AudioStack::Notify(const std::function<void(IMMNotificationClient&)>& notification) {
  const std::scoped_lock lock(m_clientLock);
  for (IMMNotificationClient* client : std::vector(m_clients)) notification(*client);
}

std::wstring AudioStack::DefaultId(ERole role) const {
  const std::scoped_lock lock(m_lock);
  return m_defaultIds.at(role);
}

size_t AudioStack::NotificationClients() const {
  const std::scoped_lock lock(m_clientLock);
  return m_clients.size();
}

std::shared_ptr<Device> AudioStack::Find(const std::wstring& id) const {
  const std::scoped_lock lock(m_lock);
  const auto found =
      std::ranges::find_if(m_devices, [&](const auto& device) { return EqualsNoCase(device->Id(), id); });
  return found == m_devices.end() ? nullptr : *found;
}

HRESULT AudioStack::EnumAudioEndpoints(EDataFlow flow, DWORD states, IMMDeviceCollection** out) {
  *out = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  const std::scoped_lock lock(m_lock);
  std::vector<std::shared_ptr<Device>> listed;
  std::ranges::copy_if(m_devices, std::back_inserter(listed), [&](const auto& device) {
    return device->Flow() && (flow == eAll || device->Flow() == flow) && (device->State() & states);
  });
  return HandOut(std::make_shared<Collection>(shared_from_this(), std::move(listed)), out);
}

HRESULT AudioStack::GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** out) {
  *out = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  const auto device = flow == eRender ? Find(DefaultId(role)) : nullptr;
  return device ? HandOut(device, out) : kNotFound;
}

HRESULT AudioStack::GetDevice(const wchar_t* id, IMMDevice** out) {
  *out = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  if (!id) return E_POINTER;
  const auto device = Find(id);
  return device ? HandOut(device, out) : kNotFound;
}

HRESULT AudioStack::RegisterEndpointNotificationCallback(IMMNotificationClient* client) {
  if (HRESULT planned = Enter(__func__)) return planned;
  const std::scoped_lock lock(m_clientLock);
  m_clients.push_back(client);
  return S_OK;
}

HRESULT AudioStack::UnregisterEndpointNotificationCallback(IMMNotificationClient* client) {
  if (HRESULT planned = Enter(__func__)) return planned;
  const std::scoped_lock lock(m_clientLock);
  const auto found = std::ranges::find(m_clients, client);
  if (found == m_clients.end()) return kNotFound;
  m_clients.erase(found);
  return S_OK;
}

}  // namespace sim
