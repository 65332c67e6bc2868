// An endpoint's current operating mode, kept in the registry value "NuvApoCurrOpMode". Any thread may use it.
#pragma once

#include <string>

#include "config/NUVAPOEndpointInfo.h"
#include "config/NUVAPOOperatingModeKey.h"
#include "config/SettingsValue.h"
#include "settings/NUVPropertySetThreadsafe.h"

void GetCurrentModeLocation(const NUVAPOEndpointInfo& endpoint, std::wstring& keyPath, std::wstring& valueName);

class INUVAPOModeSelectorCallback {
 public:
  virtual ~INUVAPOModeSelectorCallback() = default;
  // Once for each of the key's values that changed, under the selector's locks. It may get and set the mode, but not
  // the callback.
  virtual void OnCurrentModeChanged() = 0;
};

class NUVAPOModeSelector final : private INUVPropertySetNotify {
 public:
  NUVAPOModeSelector();
  ~NUVAPOModeSelector() override { SetCallback(nullptr); }

  // The initial key holds while none is stored. False when the endpoint's settings key cannot be opened.
  bool Init(const NUVAPOEndpointInfo& endpoint, const NUVAPOOperatingModeKey& initial);

  // True when it was stored; the selector holds the key in any case.
  bool SetCurrentMode(const NUVAPOOperatingModeKey& key);
  // True for a valid stored key. When the stored value is missing or damaged, out is the key held before.
  bool GetCurrentMode(NUVAPOOperatingModeKey& out);
  bool DeleteCurrentMode();

  // Not owned. While there is one, the stored value is watched.
  bool SetCallback(INUVAPOModeSelectorCallback* callback);

 private:
  void OnPropertyChanged(NUVPropertySet& set, const NUVProperty& property) override;
  void MergeStored(bool addMissing);

  // In the order in which they are taken; the set's own lock comes before m_lock.
  SlimLock m_subscriptionLock;  // Serialises SetCallback.
  CriticalSection m_dataLock;   // Makes one step of each operation on the key's two values.
  CriticalSection m_lock;       // Guards the callback.

  INUVAPOModeSelectorCallback* m_callback = nullptr;
  NUVPropertySetThreadsafe m_currentSet;
  SettingsValue m_stored;
};
