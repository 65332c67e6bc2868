// An endpoint's stored switches that hold for all its modes, kept in the registry value "NuvApoGlobal". Unlike a
// mode's settings, it keeps stored names that it does not know.
#pragma once

#include "config/NUVAPOPublicSettings.h"

inline constexpr char kProcessEnableControl[] = "VANT3-Process Enable";
inline constexpr char kMicMonitorEnableControl[] = "VANT3-Mic Monitor Enable";

void GetGlobalSettingsLocation(const NUVAPOEndpointInfo& endpoint, std::wstring& keyPath, std::wstring& valueName);

class NUVAPOGlobalSettings final : public NUVAPOPublicSettings {
 public:
  NUVAPOGlobalSettings() : NUVAPOPublicSettings(SettingsValue::Refresh::kAllNames) {}

  // Lays the defaults and then the stored values over what the object holds; drops the callback.
  bool Init(const NUVAPOEndpointInfo& endpoint);
  // Global settings belong to no mode.
  bool Init(const NUVAPOEndpointInfo& /*endpoint*/, const NUVAPOOperatingMode& /*mode*/) override { return false; }
};
