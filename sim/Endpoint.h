// An audio endpoint: its device, and what Windows and the effect's installer keep for it in the registry.
#pragma once

#include "sim/Device.h"
#include "sim/ScratchFolder.h"
#include "sim/ScratchRegistry.h"

namespace sim {

struct EndpointDescription {
  std::wstring name = L"Speakers";
  std::wstring adapter = L"Simulated Audio";
  // Written to a file of the endpoint's own, which its Properties key then names. Empty: no file and no such value.
  std::string configXml{};
  EDataFlow flow = eRender;
  DWORD state = DEVICE_STATE_ACTIVE;
  // In the Properties key and in the property store, unless it is empty.
  std::wstring hardwareId{};
  std::optional<Device::PropertyValue> formFactor{};  // An EndpointFormFactor, or a value of another type.
  // Empty: one in Windows' form, which depends only on the flow and on how many endpoints were added before.
  std::wstring id{};
  bool hasKeys = true;
};

class Endpoint : public Device {
 public:
  Endpoint(const EndpointDescription& description, int number, const ScratchRegistry& registry,
           const ScratchFolder& files);

  // The last part of the id, in upper case and with its braces.
  std::wstring Guid() const;
  const std::wstring& ConfigPath() const { return m_configPath; }

  // Paths below HKEY_LOCAL_MACHINE. The settings are at theirs unless a property names another.
  std::wstring PropertiesPath() const { return KeyPath() + L"\\Properties"; }
  std::wstring FxPropertiesPath() const { return KeyPath() + L"\\FxProperties"; }
  std::wstring SettingsPath() const { return L"Software\\ZAV Ivaz\\APO\\" + Guid(); }

  // Each creates its key when it is missing.
  CRegKey PropertiesKey() const { return m_registry.Key(PropertiesPath()); }
  CRegKey FxPropertiesKey() const { return m_registry.Key(FxPropertiesPath()); }
  CRegKey SettingsKey() const { return m_registry.Key(SettingsPath()); }

 private:
  std::wstring KeyPath() const;
  void WriteKeys(const EndpointDescription& description) const;

  const ScratchRegistry& m_registry;
  std::wstring m_configPath;
};

}  // namespace sim
