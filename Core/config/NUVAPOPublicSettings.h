// The stored values of one operating mode's public controls, kept in the registry value that bears the mode's name.
// Any thread may use it.
#pragma once

#include <string>

#include "config/NUVAPOEndpointInfo.h"
#include "config/NUVAPOOperatingMode.h"
#include "config/SettingsValue.h"

void GetModeSettingsLocation(const NUVAPOEndpointInfo& endpoint, const NUVAPOOperatingMode& mode, std::wstring& keyPath,
                             std::wstring& valueName);

class NUVAPOPublicSettings;

class INUVAPOSettingsCallback {
 public:
  virtual ~INUVAPOSettingsCallback() = default;
  // Under the object's locks. It may read and write controls, but not call Init or SetCallback.
  virtual void OnControlChanged(NUVAPOPublicSettings& settings, const NUVKTLValue& value) = 0;
};

class NUVAPOPublicSettings : private INUVPropertySetNotify {
 public:
  NUVAPOPublicSettings() : NUVAPOPublicSettings(SettingsValue::Refresh::kExistingNames) {}
  ~NUVAPOPublicSettings() override { SetCallback(nullptr); }

  // Starts from the mode's public controls and lays their stored values over them; drops the callback. False when the
  // endpoint's settings key cannot be opened: then no write is stored and every read is false.
  virtual bool Init(const NUVAPOEndpointInfo& endpoint, const NUVAPOOperatingMode& mode);

  // Both keep what others have stored for the remaining controls, and are true when the result was stored.
  bool WriteControl(const NUVKTLValue& value);        // Only a control that the object has, in any letter case.
  bool WriteControls(const NUVKTLValueList& values);  // Any names.
  // Stores the current values again; the defaults themselves do not reach the registry.
  bool WriteDefaults();

  // Both are true when a stored value was found. A list that is not empty only has its own values updated.
  bool ReadControls(NUVKTLValueList& out, bool clearFirst);
  // The list becomes the defaults, whatever is stored.
  bool ReadControlsWithDefaults(NUVKTLValueList& out, bool clearFirst);

  // Not owned. While there is one, the stored value is watched.
  bool SetCallback(INUVAPOSettingsCallback* callback);
  bool DeleteValue();

 protected:
  // Says which stored names Init and the writes take over.
  explicit NUVAPOPublicSettings(SettingsValue::Refresh refresh);

  // Lays the controls, and then their stored values, over what the object holds.
  bool Bind(const std::wstring& keyPath, const std::wstring& valueName, const NUVKTLValueList& controls,
            const NUVKTLValueList& defaults);

 private:
  void OnPropertyChanged(NUVPropertySet& set, const NUVProperty& property) override;
  bool Reload() { return m_stored.MergeInto(m_boundSet, /*addMissing=*/false); }

  // In the order in which they are taken.
  SlimLock m_subscriptionLock;     // Serialises SetCallback.
  CriticalSection m_dataLock;      // Guards the sets, the list and the key, against the watcher too.
  CriticalSection m_callbackLock;  // Guards the callback.

  // Reading the blob that the current values would be stored as changes nothing that anyone sees, for no name is
  // held twice and the owner listens for changes made only. It is what a reload usually finds, and comparing costs
  // far less than reading.
  class BoundSet final : public NUVPropertySet {
   public:
    void MergeAllPropertiesBinary(std::span<const uint8_t> blob, bool overwriteExisting, bool addMissing) override {
      if (!IsStoredAs(blob)) NUVPropertySet::MergeAllPropertiesBinary(blob, overwriteExisting, addMissing);
    }
  };

  const SettingsValue::Refresh m_refresh;
  INUVAPOSettingsCallback* m_callback = nullptr;
  BoundSet m_boundSet;           // The current values.
  NUVPropertySet m_defaultsSet;  // Only WriteDefaults fills it.
  NUVKTLValueList m_defaults;
  SettingsValue m_stored;
};
