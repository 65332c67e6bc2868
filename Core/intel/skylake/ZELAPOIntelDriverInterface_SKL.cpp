#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <vector>

#include "intel/skylake/TopologySearch.h"
#include "platform/Text.h"

namespace {

constexpr HRESULT kNothingToReport = static_cast<HRESULT>(0xC0000001);  // STATUS_UNSUCCESSFUL
constexpr size_t kMaxModules = 256;  // Far above any firmware's; it bounds what a wrong size can make us allocate.
constexpr const char* kSearchSite = "ZELAPOIntelDriverInterface_SKL::ActivateIKsControls";

constinit SklParameterData g_answer;

KsReply Send(IKsControl& control, const SklPropertyRequest& request, std::span<std::byte> data) noexcept {
  return SendKsProperty(control, request, HeaderLength(request.property), data);
}

// CoUninitialize unloads COM libraries, in no promised order and even while their objects are held. The process-wide
// instance is still held then, and calls its control when it is replaced or this module is unloaded.
void PinLibraryOf(IUnknown& object) noexcept {
  const auto* virtualTable = *reinterpret_cast<const wchar_t* const*>(&object);
  HMODULE library = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN, virtualTable, &library);
}

struct ModuleList {
  SklModuleListHeader header;
  std::vector<SklModuleEntry> entries;  // Those that arrived whole, whatever the header counts.
};

bool ReadModuleList(IKsControl& waveFilter, const SklPropertyRequest& request, ModuleList& list) {
  const KsReply needed = Send(waveFilter, request, {});
  if (FAILED(needed.result)) return false;
  std::vector<std::byte> bytes(
      std::min<size_t>(needed.returned, sizeof(list.header) + kMaxModules * sizeof(SklModuleEntry)));
  const KsReply reply = Send(waveFilter, request, bytes);
  const size_t returned = std::min<size_t>(reply.returned, bytes.size());
  if (FAILED(reply.result) || returned < sizeof(list.header)) return false;

  std::memcpy(&list.header, bytes.data(), sizeof(list.header));
  list.entries.resize(std::min<size_t>(list.header.count, (returned - sizeof(list.header)) / sizeof(SklModuleEntry)));
  const std::span entries = std::as_writable_bytes(std::span(list.entries));
  std::ranges::copy(std::span(bytes).subspan(sizeof(list.header), entries.size()), entries.begin());
  return true;
}

std::string ModuleTypeName(SklModuleType type) {
  switch (type) {
    case SklModuleType::kSfx:
      return "SFX";
    case SklModuleType::kMfx:
      return "MFX";
    case SklModuleType::kEfx:
      return "EFX";
  }
  return "Unknown module type";
}

std::string HexText(uint8_t value) {
  std::array<char, 2> digits{};
  return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr};
}

void LogTransfer(const DebugLogSite& site, uint32_t id, std::span<const std::byte> data, HRESULT status) noexcept {
  DebugPrintW(site, L"ParameterId=0x%x, buffer=0x%x, buffer_size=%d, status=0x%x\n", id, data.data(), data.size(),
              status);
  ZELAPOIntelDriverInterface_SKL::DumpBuffer(data);
}

// Copies the answer that the shared buffer has just received, unless it cannot be what was asked for.
bool TakeAnswer(const DebugLogSite& site, const KsReply& reply, std::span<std::byte> data,
                size_t leastLength) noexcept {
  const size_t length = g_answer.length;
  if (FAILED(reply.result) || reply.returned == 0 || length > data.size() || length < leastLength) {
    DebugPrintA(site, "Warning: Get param failed.\n");
    return false;
  }
  const size_t returned = std::clamp<size_t>(reply.returned, sizeof(g_answer.length), sizeof(g_answer));
  if (length > returned - sizeof(g_answer.length)) {
    DebugPrintA(site, "Error: memcpy_s() failed.\n");
    return false;
  }
  std::copy_n(g_answer.bytes.begin(), length, data.begin());
  return true;
}

}  // namespace

ZELAPOIntelDriverInterface_SKL::ZELAPOIntelDriverInterface_SKL(HRESULT& result, HANDLE event, std::wstring deviceId)
    : m_deviceId(std::move(deviceId)) {
  result = ActivateIKsControls(event);
}

void ZELAPOIntelDriverInterface_SKL::Abandon() noexcept {
  m_control.Detach();
  static_cast<void>(m_event.release());
}

HRESULT ZELAPOIntelDriverInterface_SKL::ActivateIKsControls(HANDLE event) {
  const HRESULT result = SearchTopology(
      m_deviceId, m_searchLog, [this](IKsControl& waveFilter, uint32_t pin) { return ProbePin(waveFilter, pin); });
  if (FAILED(result)) return result;

  if (!event) {
    DebugPrintA(kSearchSite, "Warning: Event handle not opened.  Skipping event register.\n");
  } else if (!AdoptEvent(event)) {
    DebugPrintA(kSearchSite, "Error: RegisterModuleEvent() failed! \n");
    return E_FAIL;
  }
  DebugPrintA(kSearchSite, "--- OK: Matching GUID found! SST PP module is active and ready. ---\n");
  return S_OK;
}

bool ZELAPOIntelDriverInterface_SKL::ProbePin(IKsControl& waveFilter, uint32_t pin) {
  m_pin = pin;
  m_searchLog += "Using pin id: " + std::to_string(pin) + "\n";
  if (!CheckApiVersion(waveFilter) || !FindModule(waveFilter)) return false;
  PinLibraryOf(waveFilter);
  m_control = &waveFilter;
  return true;
}

bool ZELAPOIntelDriverInterface_SKL::CheckApiVersion(IKsControl& waveFilter) {
  SklApiAnswer answer;
  const KsReply reply =
      Send(waveFilter, MakeRequest(SklProperty::kApiVersion, SklDirection::kGet), WritableBytesOf(answer));
  // The version and the feature word are reported together, so an answer without either tells nothing.
  m_versionKnown = SUCCEEDED(reply.result) && reply.returned >= sizeof(answer);
  if (!m_versionKnown) {
    DebugPrintA(kSearchSite, "Error Failed to retrieve version!");
    return false;
  }
  m_apiAnswer = answer;

  const bool matches = answer.version == kSklApiVersion;
  m_searchLog += matches ? "OK: API Version matched: 0x" : "Error: API Version mismatch: 0x";
  m_searchLog += HexText(answer.version) + "\n";
  PrintSearchLog();
  return matches;
}

bool ZELAPOIntelDriverInterface_SKL::FindModule(IKsControl& waveFilter) {
  ModuleList list;
  if (!ReadModuleList(waveFilter, MakeRequest(SklProperty::kModuleList, SklDirection::kGet), list)) return false;
  m_searchLog += "Modules count: " + std::to_string(list.header.count) +
                 ", modules size: " + std::to_string(list.header.size) + "\n";
  PrintSearchLog();

  for (const SklModuleEntry& entry : list.entries) {
    m_moduleFound = true;
    m_moduleName = TextWithin(entry.name.data(), entry.name.size());
    m_moduleVersion = TextWithin(entry.version.data(), entry.version.size());
    m_searchLog +=
        "}, type " + ModuleTypeName(entry.type) + ", version " + m_moduleVersion + ", name " + m_moduleName + "\n";
    PrintSearchLog();
    if (entry.id == kSklModuleId) {
      m_moduleType = entry.type;
      return true;
    }
  }
  return false;
}

// The caller may close its handle before this instance goes, and the driver wants a valid one to unregister.
bool ZELAPOIntelDriverInterface_SKL::AdoptEvent(HANDLE event) noexcept {
  HANDLE process = GetCurrentProcess();
  HANDLE duplicate = nullptr;
  if (!DuplicateHandle(process, event, process, &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS)) return false;
  UniqueHandle owner(duplicate);
  if (FAILED(RegisterModuleEvent(duplicate))) return false;
  m_event = std::move(owner);
  return true;
}

void ZELAPOIntelDriverInterface_SKL::PrintSearchLog() const noexcept {
  DebugPrintA(kSearchSite, "%s", m_searchLog.c_str());
}

HRESULT ZELAPOIntelDriverInterface_SKL::RegisterModuleEvent(HANDLE event) noexcept {
  if (!m_control) return E_FAIL;
  static_assert(sizeof(event) == 4);
  return Send(*m_control, MakeRequest(SklProperty::kRegisterEvent, SklDirection::kSet), WritableBytesOf(event)).result;
}

void ZELAPOIntelDriverInterface_SKL::UnregisterEvent() noexcept {
  if (!m_control || !m_event) return;
  HANDLE event = m_event.get();
  const KsReply reply =
      Send(*m_control, MakeRequest(SklProperty::kUnregisterEvent, SklDirection::kSet), WritableBytesOf(event));
  DebugPrintW("ZELAPOIntelDriverInterface_SKL::UnregisterEvent", L"Unregister module event, hr=0x%x\n", reply.result);
}

bool ZELAPOIntelDriverInterface_SKL::GetAPIVersion(HRESULT& status, uint8_t& version, uint8_t& feature) const noexcept {
  constexpr const char* kSite = "ZELAPOIntelDriverInterface_SKL::GetAPIVersion";
  if (!m_versionKnown) {
    status = kNothingToReport;
    DebugPrintW(kSite, L"Error: Get API version failed\n");
    return false;
  }
  status = S_OK;
  version = m_apiAnswer.version;
  feature = m_apiAnswer.features[0];
  DebugPrintW(kSite, L"SST Driver API: status=0x%x, version=0x%x, feature=0x%x\n", status, version, feature);
  return true;
}

bool ZELAPOIntelDriverInterface_SKL::GetModuleInfo(HRESULT& status, std::string& name, std::string& version) const {
  constexpr const char* kSite = "ZELAPOIntelDriverInterface_SKL::GetModuleInfo";
  if (m_moduleName.empty()) {
    status = kNothingToReport;
    DebugPrintW(kSite,
                m_moduleFound ? L"Error, module name is empty. \n" : L"Sorry, no PP module found on this system.\n");
    return false;
  }
  name = m_moduleName;
  version = m_moduleVersion;
  status = S_OK;
  DebugPrintW(kSite, L" 0x%x, %S, %S\n", status, name.c_str(), version.c_str());
  return true;
}

bool ZELAPOIntelDriverInterface_SKL::GetStatus(HRESULT& status, uint8_t& enabled, bool setDefault) noexcept {
  constexpr const char* kSite = "ZELAPOIntelDriverInterface_SKL::GetStatus";
  if (!BeginRequest(status, kSite)) return false;
  uint8_t answer = 0;
  const KsReply reply =
      Send(*m_control, MakeRequest(SklProperty::kEnabled, SklDirection::kGet, setDefault), WritableBytesOf(answer));
  status = SUCCEEDED(reply.result) && reply.returned == 0 ? E_FAIL : reply.result;  // A success that returned no byte.
  DebugPrintW(kSite, L"ParameterId=0x%x, buffer=0x%x, buffer_size=%d, hr=0x%x\n", 0, &answer, sizeof(answer), status);
  DumpBuffer(WritableBytesOf(answer));
  if (FAILED(status)) {
    DebugPrintA(kSite, "Error: get statust failed, hr=0x%x\n", status);
    return false;
  }
  enabled = answer;
  DebugPrintA(kSite, "OK: status=0x%x, enabled=%d\n", status, enabled);
  return true;
}

bool ZELAPOIntelDriverInterface_SKL::SetStatus(HRESULT& status, uint8_t enabled, bool setDefault) noexcept {
  constexpr const char* kSite = "ZELAPOIntelDriverInterface_SKL::SetStatus";
  if (!BeginRequest(status, kSite)) return false;
  status =
      Send(*m_control, MakeRequest(SklProperty::kEnabled, SklDirection::kSet, setDefault), WritableBytesOf(enabled))
          .result;
  LogTransfer(kSite, 0, WritableBytesOf(enabled), status);
  if (FAILED(status)) {
    DebugPrintW(kSite, L"Error: Set status failed\n");
    return false;
  }
  DebugPrintW(kSite, L"OK, status=0x%x\n", status);
  return true;
}

HRESULT ZELAPOIntelDriverInterface_SKL::IsModuleInstantiated(uint8_t& instantiated) noexcept {
  instantiated = 0;
  if (!m_control) return E_FAIL;
  uint8_t answer = 0;
  const KsReply reply =
      Send(*m_control, MakeRequest(SklProperty::kInstantiated, SklDirection::kGet), WritableBytesOf(answer));
  if (FAILED(reply.result)) return reply.result;
  if (reply.returned == 0) return E_FAIL;  // The driver said nothing, which is no "not instantiated".
  instantiated = answer;
  return reply.result;
}

bool ZELAPOIntelDriverInterface_SKL::ReadParameter(HRESULT& status, uint32_t id, std::span<std::byte> data,
                                                   size_t leastLength, bool setDefault) noexcept {
  constexpr const char* kSite = "ZELAPOIntelDriverInterface_SKL::GetParameter";
  if (!BeginRequest(status, kSite)) return false;
  g_answer.length = 0;  // An answer too short to hold a length must not inherit the one before.
  const KsReply reply = Send(*m_control, MakeRequest(SklProperty::kParameter, SklDirection::kGet, setDefault, id),
                             WritableBytesOf(g_answer));
  const bool taken = TakeAnswer(kSite, reply, data, leastLength);
  // Most callers look at the status alone, and would write back a block that they never received.
  status = taken || FAILED(reply.result) ? reply.result : E_FAIL;
  LogTransfer(kSite, id, data, status);
  return taken;
}

bool ZELAPOIntelDriverInterface_SKL::SetParameter(HRESULT& status, uint32_t id, std::span<const std::byte> data,
                                                  bool setDefault) noexcept {
  constexpr const char* kSite = "ZELAPOIntelDriverInterface_SKL::SetParameter";
  status = E_FAIL;
  if (!m_control) {
    DebugPrintW(kSite, L"Error: PP Module not activated.  Cannot set parameters to codec driver.  Status=0x%x\n",
                status);
    return false;
  }
  SklParameterData parameter;
  if (data.size() <= parameter.bytes.size()) {
    parameter.length = static_cast<uint32_t>(data.size());
    std::ranges::copy(data, parameter.bytes.begin());
    status = Send(*m_control, MakeRequest(SklProperty::kParameter, SklDirection::kSet, setDefault, id),
                  WritableBytesOf(parameter))
                 .result;
  }
  LogTransfer(kSite, id, data, status);
  if (FAILED(status)) DebugPrintW(kSite, L"Error: Set param failed.\n");
  return SUCCEEDED(status);
}

void ZELAPOIntelDriverInterface_SKL::DumpBuffer(std::span<const std::byte> bytes) noexcept {
  constexpr std::string_view kDigits = "0123456789abcdef";
  constexpr size_t kMaxBytes = 8192;  // The logger cuts its line before this.
  std::array<char, 2 * kMaxBytes + 1> text;
  auto end = text.begin();
  for (const std::byte value : bytes.first(std::min(bytes.size(), kMaxBytes))) {
    *end++ = kDigits[std::to_integer<size_t>(value) / 16];
    *end++ = kDigits[std::to_integer<size_t>(value) % 16];
  }
  *end = '\0';
  DebugPrintA("ZELAPOIntelDriverInterface_SKL::DumpBuffer", "\n(%d bytes): [%s]\n", bytes.size(), text.data());
}

SklPropertyRequest ZELAPOIntelDriverInterface_SKL::MakeRequest(SklProperty property, SklDirection direction,
                                                               bool setDefault, uint32_t parameterId) const noexcept {
  return {.property = property,
          .direction = direction,
          .pin = m_pin,
          .moduleType = m_moduleType,
          .parameterId = parameterId,
          .setDefault = setDefault};
}

bool ZELAPOIntelDriverInterface_SKL::BeginRequest(HRESULT& status, const DebugLogSite& site) const noexcept {
  status = E_FAIL;
  if (!m_control) DebugPrintW(site, L"Error: SKL driver handle is null. Is SST active? Status=0x%x\n", status);
  return IsActive();
}
