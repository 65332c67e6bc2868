// Finds the machine's audio endpoints, reads and sets the default one, and tells listeners when they change. Callers
// need COM initialised on their thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "config/NUVAPOEndpointInfo.h"
#include "platform/Locks.h"
#include "settings/NUVThreadBasic.h"

enum class EndpointEvent : int32_t {
  kDefaultChanged = 0,
  kBecameInactive = 1,
  kBecameActive = 2,
  kSystemEffectsChanged = 3,
  kNone = 4,  // Never passed to a listener.
};

class INUVAPOEndpointListener {
 public:
  virtual ~INUVAPOEndpointListener() = default;
  // On the service's thread. A listener may add and remove listeners, but not start or stop the service.
  virtual void OnEndpointEvent(EndpointEvent code) = 0;
};

// Its life is its owner's: references on it are not counted.
class NUVAPOEndpointTools final : public IMMNotificationClient, public INUVThreadBasicWorker {
 public:
  NUVAPOEndpointTools() = default;
  ~NUVAPOEndpointTools() override { StopNotifications(); }

  // The active render endpoints whose records load; true when there is one.
  bool EnumerateEndpoints(std::vector<NUVAPOEndpointInfo>& endpoints) const;
  bool SetDefaultEndpoint(const NUVAPOEndpointInfo& endpoint) const noexcept;
  bool GetDefaultEndpoint(NUVAPOEndpointInfo& endpoint) const;

  // Restarts the service, unless this is the first listener that the object hears of.
  void AddListener(INUVAPOEndpointListener* listener);
  // Waits for a call to the listener that another thread has under way.
  void RemoveListener(INUVAPOEndpointListener* listener);
  bool StartNotifications() noexcept;
  bool StopNotifications() noexcept;
  void FireEndpointEvent(EndpointEvent code);

  // Core Audio calls these on its own threads.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }
  HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR deviceId, DWORD newState) noexcept override;
  HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR /*deviceId*/) noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR /*deviceId*/) noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR deviceId) noexcept override;
  HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR deviceId, PROPERTYKEY key) noexcept override;

 private:
  bool Run(NUVThreadBasic& runner, HANDLE stopEvent) override;
  void PostDeviceEvent(EndpointEvent code) noexcept;

  CriticalSection m_listenersLock;  // Held while listeners are told, and so never while waiting for the thread.
  std::map<INUVAPOEndpointListener*, bool> m_listeners;  // Whether each is enabled. Entries are never erased.

  CriticalSection m_serviceLock;  // Serialises starting and stopping.
  UniqueHandle m_deviceEvent;
  UniqueHandle m_propertyEvent;
  std::atomic<EndpointEvent> m_pendingCode = EndpointEvent::kNone;  // Of two quick changes, the later is reported.
  std::atomic<DWORD> m_workerId = 0;
  NUVThreadBasic m_thread;
};
