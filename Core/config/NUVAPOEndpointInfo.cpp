#include "config/NUVAPOEndpointInfo.h"

#include "config/ApoLocations.h"
#include "platform/PropVariant.h"
#include "platform/Text.h"
#include "settings/NUVPropertySetRegistry.h"
#include "settings/SystemLookup.h"

namespace {

struct TextProperty {
  const wchar_t* name;
  std::wstring NUVAPOEndpointInfo::*field;
};

// Read from the Properties key and, while still empty, from the extra key.
constexpr TextProperty kTextProperties[] = {
    {L"{7A8B74C8-FA66-4460-8542-D6119C59E9D4},0", &NUVAPOEndpointInfo::settingsKeyPath},
    {L"{7A8B74C8-FA66-4460-8542-D6119C59E9D4},2", &NUVAPOEndpointInfo::configPath},
    {L"{b3f8fa53-0004-438e-9003-51a46e139bfc},6", &NUVAPOEndpointInfo::interfaceText},
    {L"{a45c254e-df1c-4efd-8020-67d146a850e0},2", &NUVAPOEndpointInfo::deviceDescription},
};
constexpr wchar_t kExtraKeyProperty[] = L"{7A8B74C8-FA66-4460-8542-D6119C59E9D4},5";

constexpr const wchar_t* kEffectProperties[NUVAPOEndpointInfo::kEffectCount] = {
    L"{d04e05a6-594b-4fb6-a80d-01af5eed7d1d},1",
    L"{d04e05a6-594b-4fb6-a80d-01af5eed7d1d},5",
    L"{d04e05a6-594b-4fb6-a80d-01af5eed7d1d},6",
    L"{d04e05a6-594b-4fb6-a80d-01af5eed7d1d},7",
};

void TakeProperties(const NUVPropertySet& values, NUVAPOEndpointInfo& record) {
  for (const auto& [name, field] : kTextProperties) values.GetWStringProperty(name, record.*field);
  values.GetWStringProperty(kExtraKeyProperty, record.extraKeyPath);
  record.friendlyName = record.interfaceText + L' ' + record.deviceDescription;
}

void TakeEffects(const NUVPropertySet& values, NUVAPOEndpointInfo& record) {
  for (size_t i = 0; i < record.effectClsids.size(); ++i) {
    std::wstring text;
    values.GetWStringProperty(kEffectProperties[i], text);
    record.effectClsids[i].Parse(text);
  }
}

void TakeMissingProperties(const NUVPropertySet& values, NUVAPOEndpointInfo& record) {
  for (const auto& [name, field] : kTextProperties) {
    if ((record.*field).empty()) values.GetWStringProperty(name, record.*field);
  }
}

// False for a key that opens but whose values cannot all be read.
bool ReadValues(const CRegKey& key, NUVPropertySet& values) {
  NUVPropertySetRegistry registry;
  registry.SetPropertySet(&values);
  return registry.SetKey(key.Get()) && registry.LoadValues();
}

// Known before the keys are read.
struct Defaults {
  std::wstring settingsKeyPath;
  std::wstring dataFolder;
  std::wstring configPath;
};

void ChooseRenderConfig(NUVAPOEndpointInfo& record, const Defaults& defaults) {
  if (record.configPath == defaults.configPath) {
    const std::wstring presets = record.GetPresetsFilePath();
    if (!presets.empty() && FileExists(presets)) record.configPath = presets;
  }
  if (record.configPath == defaults.dataFolder + L"\\qmconfig.xml" && !FileExists(record.configPath)) {
    const bool windows7 = IsWindowsVersion(6, 1, 0, 0, /*orGreater=*/false);
    record.configPath = defaults.dataFolder + (windows7 ? L"\\qmconfig_WIN7.xml" : L"\\qmconfig_WIN81.xml");
  }
}

void ApplyDefaults(NUVAPOEndpointInfo& record, const Defaults& defaults) {
  if (record.settingsKeyPath.empty()) record.settingsKeyPath = defaults.settingsKeyPath;
  if (record.configPath.empty()) record.configPath = defaults.configPath;
  if (record.flow != NUVAPOEndpointInfo::kCapture) ChooseRenderConfig(record, defaults);
}

std::wstring GetEndpointKeyPath(const NUVAPOEndpointInfo& record) {
  const std::wstring root = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\";
  return root + (record.flow == NUVAPOEndpointInfo::kCapture ? L"Capture\\" : L"Render\\") + record.endpointGuid.text;
}

std::wstring FindSubsystemId(IMMDevice& device) {
  constexpr std::wstring_view kMarker = L"SUBSYS_";
  constexpr size_t kIdLength = 8;

  CComPtr<IPropertyStore> store;
  DWORD count = 0;
  if (FAILED(device.OpenPropertyStore(STGM_READ, store.Put())) || !store || FAILED(store->GetCount(&count))) return {};
  std::wstring id;
  for (DWORD index = 0; index < count && id.empty(); ++index) {
    PROPERTYKEY key{};
    PropVariant value;
    if (FAILED(store->GetAt(index, &key)) || FAILED(store->GetValue(key, value.Put()))) continue;
    if (value->vt != VT_LPWSTR) continue;
    const std::wstring text = ToUpperAscii(std::wstring(TextOf(value->pwszVal)));
    if (const size_t at = text.find(kMarker); at != std::wstring::npos) {
      id = text.substr(at + kMarker.size(), kIdLength);
    }
  }
  return id;
}

}  // namespace

bool NUVAPOGuidString::Parse(const std::wstring& guidText) {
  std::wstring upperCase = ToUpperAscii(guidText);  // Before the reset: the argument may be this record's text.
  Reset();
  GUID parsed{};
  // Without the brace, CLSIDFromString would look the text up as a ProgID.
  if (!upperCase.starts_with(L'{') || FAILED(CLSIDFromString(upperCase.c_str(), &parsed))) return false;
  value = parsed;
  text = std::move(upperCase);
  return true;
}

void NUVAPOGuidString::Reset() noexcept {
  value = {};
  text.clear();
}

bool NUVAPOEndpointInfo::Init(IMMDevice* endpointDevice, int32_t dataFlow) {
  CComPtr<IMMDevice> reference(endpointDevice);  // Before the clearing: this record may hold the only other one.
  Clear();
  device = std::move(reference);
  flow = dataFlow;
  return Load();
}

bool NUVAPOEndpointInfo::Load() {
  if (!device) return false;
  deviceId = GetDeviceId(device.Get());
  endpointGuid.Parse(deviceId.substr(deviceId.rfind(L'.') + 1));
  const Defaults defaults = {L"Software\\ZAV Ivaz\\APO\\" + endpointGuid.text, GetApoDataFolder(),
                             GetDefaultConfigPath()};

  bool anyRead = false;
  // A missing key is skipped; false ends the filling.
  const auto pass = [&](const std::wstring& path, auto take) {
    CRegKey key;
    if (path.empty() || key.Open(HKEY_LOCAL_MACHINE, path, KEY_QUERY_VALUE | KEY_WOW64_64KEY) != ERROR_SUCCESS) {
      return true;
    }
    NUVPropertySet values;
    if (!ReadValues(key, values)) return false;
    take(values, *this);
    anyRead = true;
    return true;
  };
  if (pass(GetPropertiesKeyPath(), TakeProperties) && pass(GetFxPropertiesKeyPath(), TakeEffects) &&
      pass(extraKeyPath, TakeMissingProperties)) {
    ApplyDefaults(*this, defaults);
    EnsureTechLibraryPathValue(settingsKeyPath);
  }
  return anyRead;
}

std::wstring NUVAPOEndpointInfo::GetPropertiesKeyPath() const { return GetEndpointKeyPath(*this) + L"\\Properties"; }

std::wstring NUVAPOEndpointInfo::GetFxPropertiesKeyPath() const {
  return GetEndpointKeyPath(*this) + L"\\FxProperties";
}

std::wstring NUVAPOEndpointInfo::GetSubsystemId() {
  if (subsystemId.empty() && device) subsystemId = FindSubsystemId(*device);
  return subsystemId;
}

std::wstring NUVAPOEndpointInfo::GetPresetsFilePath() {
  const std::wstring id = GetSubsystemId();
  if (id.empty()) return {};
  // Mode and endpoint effects came with Windows 8.1.
  const bool windows81 = effectClsids[kModeEffect].value != GUID{} || effectClsids[kEndpointEffect].value != GUID{};
  return GetApoDataFolder() + L"\\presets_" + id + (windows81 ? L"_81.xml" : L".xml");
}
