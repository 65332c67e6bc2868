// The endpoint object's headset detectors.
#include <algorithm>

#include "com/NUVCOMEndpointInfo.h"
#include "platform/Text.h"
#include "settings/DebugLog.h"

namespace {

constexpr const wchar_t* kHardwareIdValue = L"{b3f8fa53-0004-438e-9003-51a46e139bfc},2";
constexpr size_t kMaxHardwareIdBytes = 256 * sizeof(wchar_t);

constexpr const char* kConexantLabel = "CNUVCOMEndpointInfo::IsConexantConnected";
constexpr const wchar_t* kConexantStateValue = L"{b3f8fa53-0004-438e-9003-51a46e139bfc},27";
constexpr size_t kMaxConexantStateBytes = 128;

constexpr const wchar_t* kRealtekStateValues[] = {L"{3BA0CD54-830F-4551-A6EB-F3EAB68E3700},1",
                                                  L"{3BA0CD54-830F-4551-A6EB-F3EAB68E3700},4"};

// The start of a serialised PROPVARIANT.
struct ConexantState {
  uint8_t type;  // VT_BOOL
  uint8_t unused[7];
  VARIANT_BOOL jackIsEmpty;
};
static_assert(sizeof(ConexantState) == 10);

// Empty when it does not open.
CRegKey OpenForReading(const std::wstring& path) noexcept {
  CRegKey key;
  key.Open(HKEY_LOCAL_MACHINE, path, KEY_QUERY_VALUE | KEY_WOW64_64KEY);
  return key;
}

bool ReadConexantState(const CRegKey& properties, LONG& connected) {
  const std::optional<RegistryValue> value = properties.Query(kConexantStateValue);
  if (!value || value->type != REG_BINARY || value->data.size() > kMaxConexantStateBytes) {
    DebugPrintW(kConexantLabel, L"Can't get headset info buffer\n");
    return false;
  }
  DebugPrintW(kConexantLabel, L"Got headset info buffer\n");

  ConexantState state{};
  if (value->data.size() < sizeof(state)) return false;
  std::copy_n(value->data.begin(), sizeof(state), reinterpret_cast<uint8_t*>(&state));
  if (state.type != VT_BOOL) return false;
  connected = state.jackIsEmpty != VARIANT_TRUE;
  DebugPrintW(kConexantLabel, L"Found Conexant headset key, connected: %d\n", connected);
  return true;
}

}  // namespace

HRESULT CNUVCOMEndpointInfo::get_HeadsetConnected(LONG* connected) noexcept {
  if (!connected) return E_POINTER;
  *connected = 0;
  return Guarded([&] {
    for (HeadsetDetection& detection : m_detectors) {
      if (detection.vendorChecked && !detection.vendorMatches) continue;
      if ((this->*detection.detector)(*connected, detection)) return S_OK;
    }
    return S_FALSE;
  });
}

bool CNUVCOMEndpointInfo::IsConexantConnected(LONG& connected, HeadsetDetection& detection) const {
  const CRegKey properties = OpenForReading(GetRenderKeyPath() + L"\\Properties");
  const bool answered =
      properties && IsVendor(properties, L"VEN_14F1", detection) && ReadConexantState(properties, connected);
  DebugPrintW(kConexantLabel, L"IsConexantConnected returning %d, headset: %d\n", answered, connected);
  return answered;
}

bool CNUVCOMEndpointInfo::IsIDTConnected(LONG& connected, HeadsetDetection& detection) const {
  if (!IsVendor(OpenForReading(GetRenderKeyPath() + L"\\Properties"), L"VEN_111D", detection)) return false;
  const CRegKey state = OpenForReading(L"Software\\IDT\\State");
  const std::optional<uint32_t> headphones = state ? state.QueryNumber(L"HP") : std::nullopt;
  if (headphones) connected = *headphones != 0;
  return headphones.has_value();
}

bool CNUVCOMEndpointInfo::IsRealtekConnected(LONG& connected, HeadsetDetection& detection) const {
  if (!detection.vendorChecked) {
    IsVendor(OpenForReading(GetRenderKeyPath() + L"\\Properties"), L"VEN_10EC", detection);
    detection.vendorChecked = true;  // Unlike the others, this one does not retry a key that failed to open.
  }
  if (!detection.vendorMatches) return false;
  const CRegKey effects = OpenForReading(GetRenderKeyPath() + L"\\FxProperties");
  connected = effects && std::ranges::any_of(kRealtekStateValues, [&](const wchar_t* name) {
                return effects.QueryNumber(name).value_or(0) != 0;
              });
  return true;
}

bool CNUVCOMEndpointInfo::IsVendor(const CRegKey& properties, std::wstring_view vendor, HeadsetDetection& detection) {
  if (properties && !detection.vendorChecked) {
    detection.vendorMatches = ContainsVendorID(properties, vendor);
    detection.vendorChecked = true;
  }
  return detection.vendorMatches;
}

bool CNUVCOMEndpointInfo::ContainsVendorID(const CRegKey& properties, std::wstring_view vendor) {
  const std::optional<RegistryValue> value = properties.Query(kHardwareIdValue);
  if (!value || value->data.size() > kMaxHardwareIdBytes) return false;
  const std::wstring hardwareId = value->Text();
  DebugPrintW("CNUVCOMEndpointInfo::ContainsVendorID", L"Read VID buffer: %s\n", hardwareId.c_str());
  return ToUpperAscii(hardwareId).find(vendor) != std::wstring::npos;
}

std::wstring CNUVCOMEndpointInfo::GetRenderKeyPath() const {
  return L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Render\\" + m_record.endpointGuid.text;
}
