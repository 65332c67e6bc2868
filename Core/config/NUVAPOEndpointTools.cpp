#include "config/NUVAPOEndpointTools.h"

#include "config/PolicyConfig.h"
#include "platform/ComApartment.h"
#include "settings/SystemLookup.h"

namespace {

constexpr PROPERTYKEY kDisableSystemEffects = {
    {0x1DA5D803, 0xD492, 0x4EDD, {0x8C, 0x23, 0xE0, 0xC0, 0xFF, 0xEE, 0x7F, 0x0E}}, 5};

struct NUVAPODeviceEntry {
  CComPtr<IMMDevice> device;
  uint8_t flow = NUVAPOEndpointInfo::kRender;
  bool active = false;
};

// The list ends at the first call that fails.
std::vector<NUVAPODeviceEntry> ListRenderDevices() {
  CComPtr<IMMDeviceEnumerator> enumerator;
  CComPtr<IMMDeviceCollection> collection;
  UINT count = 0;
  if (FAILED(CreateDeviceEnumerator(enumerator)) ||
      FAILED(enumerator->EnumAudioEndpoints(eRender, DEVICE_STATEMASK_ALL, collection.Put())) ||
      FAILED(collection->GetCount(&count))) {
    return {};
  }

  std::vector<NUVAPODeviceEntry> entries;
  for (UINT index = 0; index < count; ++index) {
    NUVAPODeviceEntry entry;
    DWORD state = 0;
    if (FAILED(collection->Item(index, entry.device.Put())) || FAILED(entry.device->GetState(&state))) break;
    entry.active = state == DEVICE_STATE_ACTIVE;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

bool NUVAPOEndpointTools::EnumerateEndpoints(std::vector<NUVAPOEndpointInfo>& endpoints) const {
  endpoints.clear();
  for (const NUVAPODeviceEntry& entry : ListRenderDevices()) {
    NUVAPOEndpointInfo record;
    if (entry.active && record.Init(entry.device.Get(), entry.flow)) endpoints.push_back(std::move(record));
  }
  return !endpoints.empty();
}

bool NUVAPOEndpointTools::SetDefaultEndpoint(const NUVAPOEndpointInfo& endpoint) const noexcept {
  CComPtr<IPolicyConfig> policy;
  return SUCCEEDED(CoCreateInstance(kPolicyConfigClass, nullptr, CLSCTX_ALL, kPolicyConfigInterface,
                                    reinterpret_cast<void**>(policy.Put()))) &&
         SUCCEEDED(policy->SetDefaultEndpoint(endpoint.deviceId.c_str(), eConsole));
}

bool NUVAPOEndpointTools::GetDefaultEndpoint(NUVAPOEndpointInfo& endpoint) const {
  CComPtr<IMMDeviceEnumerator> enumerator;
  CComPtr<IMMDevice> device;
  return SUCCEEDED(CreateDeviceEnumerator(enumerator)) &&
         SUCCEEDED(enumerator->GetDefaultAudioEndpoint(eRender, eMultimedia, device.Put())) &&
         endpoint.Init(device.Get(), NUVAPOEndpointInfo::kRender);
}

void NUVAPOEndpointTools::AddListener(INUVAPOEndpointListener* listener) {
  std::unique_lock lock(m_listenersLock);
  // On the service's own thread a restart would wait for itself.
  if (!m_listeners.empty() && m_workerId != GetCurrentThreadId()) {
    lock.unlock();
    StartNotifications();
    lock.lock();
  }
  m_listeners[listener] = true;
}

void NUVAPOEndpointTools::RemoveListener(INUVAPOEndpointListener* listener) {
  const std::scoped_lock lock(m_listenersLock);
  m_listeners[listener] = false;
}

bool NUVAPOEndpointTools::StartNotifications() noexcept {
  const std::scoped_lock lock(m_serviceLock);
  StopNotifications();
  if (!m_deviceEvent) m_deviceEvent = MakeEvent(EventReset::kAuto);
  if (!m_propertyEvent) m_propertyEvent = MakeEvent(EventReset::kAuto);
  CComPtr<IMMDeviceEnumerator> enumerator;
  return SUCCEEDED(CreateDeviceEnumerator(enumerator)) && m_deviceEvent && m_propertyEvent &&
         SUCCEEDED(enumerator->RegisterEndpointNotificationCallback(this)) && m_thread.Start(this);
}

bool NUVAPOEndpointTools::StopNotifications() noexcept {
  const std::scoped_lock lock(m_serviceLock);
  m_thread.Stop(NUVThreadBasic::kDefaultWait);
  CComPtr<IMMDeviceEnumerator> enumerator;
  return SUCCEEDED(CreateDeviceEnumerator(enumerator)) &&
         SUCCEEDED(enumerator->UnregisterEndpointNotificationCallback(this));
}

void NUVAPOEndpointTools::FireEndpointEvent(EndpointEvent code) {
  const std::scoped_lock lock(m_listenersLock);
  for (const auto& [listener, enabled] : m_listeners) {
    if (listener && enabled) listener->OnEndpointEvent(code);
  }
}

HRESULT NUVAPOEndpointTools::QueryInterface(REFIID iid, void** out) noexcept {
  if (!out) return E_NOINTERFACE;
  const bool known = iid == __uuidof(IUnknown) || iid == __uuidof(IMMNotificationClient);
  *out = known ? static_cast<IMMNotificationClient*>(this) : nullptr;
  return known ? S_OK : E_NOINTERFACE;
}

HRESULT NUVAPOEndpointTools::OnDeviceStateChanged(LPCWSTR /*deviceId*/, DWORD newState) noexcept {
  const ComApartment apartment(COINIT_APARTMENTTHREADED);
  switch (newState) {
    case DEVICE_STATE_ACTIVE:
      PostDeviceEvent(EndpointEvent::kBecameActive);
      break;
    case DEVICE_STATE_DISABLED:
    case DEVICE_STATE_NOTPRESENT:
    case DEVICE_STATE_UNPLUGGED:
      PostDeviceEvent(EndpointEvent::kBecameInactive);
      break;
  }
  return S_OK;
}

HRESULT NUVAPOEndpointTools::OnDefaultDeviceChanged(EDataFlow /*flow*/, ERole /*role*/, LPCWSTR /*deviceId*/) noexcept {
  PostDeviceEvent(EndpointEvent::kDefaultChanged);
  return S_OK;
}

HRESULT NUVAPOEndpointTools::OnPropertyValueChanged(LPCWSTR /*deviceId*/, PROPERTYKEY key) noexcept {
  if (key.fmtid == kDisableSystemEffects.fmtid && key.pid == kDisableSystemEffects.pid) SetEvent(m_propertyEvent.get());
  return S_OK;
}

void NUVAPOEndpointTools::PostDeviceEvent(EndpointEvent code) noexcept {
  m_pendingCode = code;
  SetEvent(m_deviceEvent.get());
}

bool NUVAPOEndpointTools::Run(NUVThreadBasic& /*runner*/, HANDLE stopEvent) {
  m_workerId = GetCurrentThreadId();
  const HANDLE events[] = {stopEvent, m_deviceEvent.get(), m_propertyEvent.get()};
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(std::size(events), events, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0 + 1) {
      if (const EndpointEvent code = m_pendingCode; code != EndpointEvent::kNone) FireEndpointEvent(code);
    } else if (woken == WAIT_OBJECT_0 + 2) {
      FireEndpointEvent(EndpointEvent::kSystemEffectsChanged);
    } else {
      m_workerId = 0;
      return woken == WAIT_OBJECT_0;  // A wait that failed would fail again at once.
    }
  }
}
