#include "sim/Endpoint.h"

#include "platform/Text.h"

namespace sim {
namespace {

constexpr PROPERTYKEY kDescription = {{0xa45c254e, 0xdf1c, 0x4efd, {0x80, 0x20, 0x67, 0xd1, 0x46, 0xa8, 0x50, 0xe0}},
                                      2};
constexpr PROPERTYKEY kHardwareId = {{0xb3f8fa53, 0x0004, 0x438e, {0x90, 0x03, 0x51, 0xa4, 0x6e, 0x13, 0x9b, 0xfc}}, 2};
constexpr PROPERTYKEY kFormFactor = {{0x1da5d803, 0xd492, 0x4edd, {0x8c, 0x23, 0xe0, 0xc0, 0xff, 0xee, 0x7f, 0x0e}}, 0};

std::wstring IdOf(const EndpointDescription& description, int number) {
  if (!description.id.empty()) return description.id;
  return std::wstring(description.flow == eRender ? L"{0.0.0.00000000}" : L"{0.0.1.00000000}") +
         L".{5ad1c0de-7e57-4a0d-b10c-a0d10000" + std::to_wstring(10000 + number).substr(1) + L"}";
}

}  // namespace

Endpoint::Endpoint(const EndpointDescription& description, int number, const ScratchRegistry& registry,
                   const ScratchFolder& files)
    : Device(IdOf(description, number), description.flow, description.state), m_registry(registry) {
  SetProperty(kDescription, description.name);
  if (description.formFactor) SetProperty(kFormFactor, *description.formFactor);
  if (!description.hardwareId.empty()) SetProperty(kHardwareId, description.hardwareId);
  if (!description.configXml.empty()) {
    m_configPath = files.Write(L"endpoint" + std::to_wstring(number) + L".xml", description.configXml);
  }
  if (description.hasKeys) WriteKeys(description);
}

std::wstring Endpoint::Guid() const { return ToUpperAscii(Id().substr(Id().rfind(L'.') + 1)); }

std::wstring Endpoint::KeyPath() const {
  return std::wstring(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\") +
         (Flow() == eRender ? L"Render\\" : L"Capture\\") + Guid();
}

void Endpoint::WriteKeys(const EndpointDescription& description) const {
  const std::pair<const wchar_t*, std::wstring> values[] = {
      {L"{a45c254e-df1c-4efd-8020-67d146a850e0},2", description.name},
      {L"{b3f8fa53-0004-438e-9003-51a46e139bfc},6", description.adapter},
      {L"{b3f8fa53-0004-438e-9003-51a46e139bfc},2", description.hardwareId},
      {L"{7A8B74C8-FA66-4460-8542-D6119C59E9D4},2", m_configPath},
  };
  const CRegKey properties = PropertiesKey();
  for (const auto& [name, text] : values) {
    if (!text.empty()) properties.SetText(name, text);
  }
  FxPropertiesKey();
}

}  // namespace sim
