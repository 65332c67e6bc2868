// The record of one audio endpoint: its device, and what Windows' registry says about it and its effect. Records are
// copied freely; each copy holds a reference on the device.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/CComPtr.h"

struct NUVAPOGuidString {
  // Takes the braced form only. A failure leaves both fields cleared.
  bool Parse(const std::wstring& guidText);
  void Reset() noexcept;

  GUID value{};
  std::wstring text;  // In upper case, with the braces.
};

struct NUVAPOEndpointInfo {
  static constexpr int32_t kCapture = 0;
  static constexpr int32_t kRender = 1;

  // Positions in effectClsids.
  enum Effect { kPreMixEffect, kStreamEffect, kModeEffect, kEndpointEffect, kEffectCount };

  void Clear() noexcept { *this = {}; }
  bool Init(IMMDevice* endpointDevice, int32_t dataFlow);
  // Fills the record from the device and the registry, and creates the endpoint's settings key. True when at least one
  // key was read. A key with an unreadable value ends the filling where it is.
  bool Load();

  // Below HKEY_LOCAL_MACHINE.
  std::wstring GetPropertiesKeyPath() const;
  std::wstring GetFxPropertiesKeyPath() const;

  // Both are empty when no property of the device names a subsystem.
  std::wstring GetSubsystemId();
  std::wstring GetPresetsFilePath();

  CComPtr<IMMDevice> device;
  NUVAPOGuidString endpointGuid;  // The last part of the device id.
  std::wstring deviceId;
  int32_t flow = kRender;
  std::wstring extraKeyPath;  // Supplies what the Properties key lacks.
  std::wstring friendlyName;
  std::wstring settingsKeyPath;  // Below HKEY_LOCAL_MACHINE.
  std::wstring configPath;
  std::wstring subsystemId;  // Cached by GetSubsystemId.
  std::wstring interfaceText;
  std::wstring deviceDescription;
  std::array<NUVAPOGuidString, kEffectCount> effectClsids;
};
