// An endpoint's XML configuration: its properties, its operating modes and the default among them.
#pragma once

#include <qmcnt32.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/NUVAPOOperatingMode.h"

struct ConfigElement;

// Where the effect runs. kPreBlue reads a mode's "chain" elements, any other the "chain_v2" elements of its name.
enum class ApoLocation : int32_t { kPreBlue = 0, kSfx = 1, kMfx = 2, kEfx = 3 };

const wchar_t* GetApoLocationName(ApoLocation location) noexcept;

// Each "properties" element and each dropped mode sets the status; the last of them decides.
enum class ConfigStatus : int32_t {
  kLoaded = 0,
  kEmptyProperties = 2,
  kModeDropped = 3,
  kNoDocument = 6,  // Also for a document in which nothing sets the status.
};

class NUVAPOConfigurationFile {
 public:
  // Shared, so that whoever holds a mode keeps it across the next Load.
  using ModeList = std::vector<std::shared_ptr<const NUVAPOOperatingMode>>;

  // The filter is a NUVAPOEndpointConfig; any other number selects no mode. After a failure the lists are filled as
  // far as the file went, and the default key is the one from before.
  ConfigStatus Load(const std::wstring& path, int32_t selectorFilter, ApoLocation location);

  const ModeList& GetOperatingModes() const noexcept { return m_modes; }
  const NUVAPOOperatingModeKey& GetDefaultModeKey() const noexcept { return m_defaultModeKey; }
  const NUVKTLValueList& GetProperties() const noexcept { return m_properties; }
  const std::wstring& GetProductName() const noexcept { return m_productName; }
  int32_t GetSelectorFilter() const noexcept { return m_selectorFilter; }

  // Both copy the last mode that matches, and are true when it is the only one.
  bool GetMode(const NUVAPOOperatingModeKey& key, NUVAPOOperatingMode& out) const;
  // Prefers the other auto-microphone modes of the key's speaker type to the key's own mode.
  bool GetModeAutoMic(const NUVAPOOperatingModeKey& key, NUVAPOOperatingMode& out) const;

 private:
  ConfigStatus ReadRoot(const ConfigElement& root, ApoLocation location);
  ConfigStatus ReadProperties(const ConfigElement& element);
  bool SetDefaultMode();

  NUVKTLValueList m_properties;
  std::wstring m_productName;
  ModeList m_modes;
  NUVAPOOperatingModeKey m_defaultModeKey;
  int32_t m_selectorFilter = kNUVAPO_EPCfg_None;
};
