#include "config/NUVAPOConfigurationFile.h"

#include "config/ConfigDocument.h"
#include "platform/Text.h"
#include "settings/DebugLog.h"
#include "settings/TextConversion.h"

namespace {

bool IsTrue(std::string_view attribute) { return EqualsNoCase(attribute, "true"); }

void ReadControl(const ConfigElement& element, NUVKTLValueList& list) {
  const std::string_view name = element.Attribute("name");
  if (!name.empty() && !element.text.empty()) list.SetValue({std::string(name), element.text});
}

int32_t ReadChannelMask(std::string_view attribute) {
  return attribute.empty() ? kAnyChannelLayout : ParseChannelMaskList(StringToWString(attribute));
}

NUVAPOChainEntry ReadChain(const ConfigElement& element) {
  NUVAPOChainEntry chain;
  chain.isRender = !EqualsNoCase(element.Attribute("type"), "capture");
  chain.inputMask = ReadChannelMask(element.Attribute("input"));
  chain.outputMask = ReadChannelMask(element.Attribute("output"));
  for (const ConfigElement& child : element.children) {
    if (child.Is("control")) {
      ReadControl(child, chain.controls);
    } else if (child.Is("process") && !child.Attribute("tech_id").empty()) {
      chain.processes.push_back({std::string(child.Attribute("tech_id")), std::string(child.Attribute("instance_id")),
                                 std::string(child.Attribute("hook"))});
    }
  }
  return chain;
}

bool IsChainAt(const ConfigElement& element, ApoLocation location) {
  if (location == ApoLocation::kPreBlue) return element.Is("chain");
  return element.Is("chain_v2") && StringToWString(element.Attribute("position")) == GetApoLocationName(location);
}

bool IsSelected(const ConfigElement& mode, int32_t selectorFilter) {
  const std::string_view selector = mode.Attribute("selector");
  if (selector.empty()) return selectorFilter == kNUVAPO_EPCfg_None;
  return selectorFilter == kNUVAPO_EPCfg_DSP && EqualsNoCase(selector, "dsp");
}

std::shared_ptr<const NUVAPOOperatingMode> ReadMode(const ConfigElement& element, ApoLocation location) {
  NUVKTLValueList publicControls;
  NUVKTLValueList privateControls;
  std::vector<NUVAPOChainEntry> chains;
  for (const ConfigElement& child : element.children) {
    if (child.Is("control")) {
      ReadControl(child, IsTrue(child.Attribute("public")) ? publicControls : privateControls);
    } else if (IsChainAt(child, location)) {
      NUVAPOChainEntry chain = ReadChain(child);
      if (!chain.processes.empty()) chains.push_back(std::move(chain));
    }
  }
  return std::make_shared<NUVAPOOperatingMode>(std::move(publicControls), std::move(privateControls),
                                               NUVAPOChainDefinition(std::move(chains)),
                                               IsTrue(element.Attribute("auto_mic")));
}

// Copies the last mode that matches and returns the number of them.
template <typename Predicate>
size_t CopyMatches(const NUVAPOConfigurationFile::ModeList& modes, NUVAPOOperatingMode& out, Predicate matches) {
  size_t count = 0;
  for (const auto& mode : modes) {
    if (!matches(*mode)) continue;
    out = *mode;
    ++count;
  }
  return count;
}

}  // namespace

const wchar_t* GetApoLocationName(ApoLocation location) noexcept {
  static constexpr const wchar_t* kNames[] = {L"PreBlue", L"SFX", L"MFX", L"EFX"};
  const auto index = static_cast<size_t>(location);
  return index < std::size(kNames) ? kNames[index] : L"Invalid APO location!";
}

ConfigStatus NUVAPOConfigurationFile::Load(const std::wstring& path, int32_t selectorFilter, ApoLocation location) {
  m_selectorFilter = selectorFilter;
  m_productName.clear();
  m_properties.clear();
  m_modes.clear();

  const std::shared_ptr<const ConfigDocument> document = LoadConfigDocument(path);
  DebugPrintW("NUVAPOConfigurationFile::Load", L"pXML->load %d\n", document ? 1 : 0);
  if (!document) return ConfigStatus::kNoDocument;

  const ConfigElement* root = document->root ? &*document->root : nullptr;
  DebugPrintW("NUVAPOConfigurationFile::Load", L"pXML->get_documentElement 0x%p\n", root);
  return root && root->Is("nuv_configuration") ? ReadRoot(*root, location) : ConfigStatus::kNoDocument;
}

ConfigStatus NUVAPOConfigurationFile::ReadRoot(const ConfigElement& root, ApoLocation location) {
  ConfigStatus status = ConfigStatus::kNoDocument;
  for (const ConfigElement& element : root.children) {
    if (element.Is("properties")) {
      status = ReadProperties(element);
    } else if (element.Is("operating_mode") && IsSelected(element, m_selectorFilter)) {
      auto mode = ReadMode(element, location);
      if (mode->GetKey().IsValid()) {
        m_modes.push_back(std::move(mode));
      } else {
        status = ConfigStatus::kModeDropped;
      }
    }
  }
  if (status == ConfigStatus::kLoaded) SetDefaultMode();
  return status;
}

ConfigStatus NUVAPOConfigurationFile::ReadProperties(const ConfigElement& element) {
  m_properties.clear();
  for (const ConfigElement& child : element.children) {
    if (child.Is("control")) ReadControl(child, m_properties);
  }
  if (const NUVKTLValue* product = m_properties.FindConst("Product Name")) m_productName = product->GetWString();
  return element.hasChildNodes ? ConfigStatus::kLoaded : ConfigStatus::kEmptyProperties;
}

bool NUVAPOConfigurationFile::SetDefaultMode() {
  if (m_defaultModeKey.ReadFrom(m_properties)) return true;
  if (m_modes.empty()) {
    DebugPrintW("NUVAPOConfigurationFile::SetDefaultMode", L"SetDefaultMode returning false...no modes available.\n");
    return false;
  }
  m_defaultModeKey = m_modes.front()->GetKey();
  return true;
}

bool NUVAPOConfigurationFile::GetMode(const NUVAPOOperatingModeKey& key, NUVAPOOperatingMode& out) const {
  const NUVAPOOperatingModeKey wanted = key;  // It may be the key of out.
  return CopyMatches(m_modes, out, [&](const NUVAPOOperatingMode& mode) { return mode.GetKey() == wanted; }) == 1;
}

bool NUVAPOConfigurationFile::GetModeAutoMic(const NUVAPOOperatingModeKey& key, NUVAPOOperatingMode& out) const {
  const NUVAPOOperatingModeKey wanted = key;
  const auto isOwn = [&](const NUVAPOOperatingMode& mode) { return mode.GetKey() == wanted; };
  const size_t others = CopyMatches(m_modes, out, [&](const NUVAPOOperatingMode& mode) {
    return mode.IsAutoMic() && !isOwn(mode) && mode.GetKey().speaker == wanted.speaker;
  });
  return others > 0 ? others == 1 : CopyMatches(m_modes, out, isOwn) > 0;
}
