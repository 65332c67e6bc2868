// The Core Audio device enumerator, with the devices that it knows and the notifications that it sends.
#pragma once

#include <array>

#include "sim/Device.h"

namespace sim {

// Fail() and Calls() also cover the methods of its collections, and "CoCreateInstance".
class AudioStack : public Object<IMMDeviceEnumerator> {
 public:
  // The first active render endpoint becomes the default for every role.
  void Add(std::shared_ptr<Device> device);
  // Adds a device that is no endpoint.
  Device& AddDevice(const std::wstring& id);

  // These notify the registered clients, on the calling thread.
  void SetState(Device& device, DWORD state);
  HRESULT SetDefault(const std::wstring& id, ERole role);
  void NotifyPropertyChanged(const Device& device, const PROPERTYKEY& key);
  void Notify(const std::function<void(IMMNotificationClient&)>& notification);

  // Of the render endpoints; empty when there is none.
  std::wstring DefaultId(ERole role) const;
  size_t NotificationClients() const;

  HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow flow, DWORD states, IMMDeviceCollection** out) override;
  HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** out) override;
  HRESULT STDMETHODCALLTYPE GetDevice(const wchar_t* id, IMMDevice** out) override;
  HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient* client) override;
  HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient* client) override;

 private:
  std::shared_ptr<Device> Find(const std::wstring& id) const;

  mutable SlimLock m_lock;
  std::vector<std::shared_ptr<Device>> m_devices;
  std::array<std::wstring, ERole_enum_count> m_defaultIds;

  // Held during a notification, so that a client is never called once it is unregistered.
  mutable CriticalSection m_clientLock;
  std::vector<IMMNotificationClient*> m_clients;  // Windows takes no reference either.
};

}  // namespace sim
