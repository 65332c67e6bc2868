#include "config/NUVAPOGlobalSettings.h"

void GetGlobalSettingsLocation(const NUVAPOEndpointInfo& endpoint, std::wstring& keyPath, std::wstring& valueName) {
  keyPath = endpoint.settingsKeyPath;
  valueName = L"NuvApoGlobal";
}

bool NUVAPOGlobalSettings::Init(const NUVAPOEndpointInfo& endpoint) {
  SetCallback(nullptr);
  std::wstring keyPath;
  std::wstring valueName;
  GetGlobalSettingsLocation(endpoint, keyPath, valueName);
  const NUVKTLValueList defaults = {{kProcessEnableControl, 1L}, {kMicMonitorEnableControl, 0L}};
  return Bind(keyPath, valueName, defaults, defaults);
}
