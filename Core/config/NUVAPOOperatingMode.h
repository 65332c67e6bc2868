// One named set of control values for an endpoint's effect, as its configuration file declares it.
#pragma once

#include "config/NUVAPOChainDefinition.h"
#include "config/NUVAPOOperatingModeKey.h"

class NUVAPOOperatingMode {
 public:
  NUVAPOOperatingMode() = default;
  // Takes the key's two values out of the private controls. The key is invalid when one is missing there.
  NUVAPOOperatingMode(NUVKTLValueList publicControls, NUVKTLValueList privateControls,
                      NUVAPOChainDefinition chains = {}, bool autoMic = false);

  const NUVAPOOperatingModeKey& GetKey() const noexcept { return m_key; }
  // What clients see and change.
  const NUVKTLValueList& GetPublicControls() const noexcept { return m_publicControls; }
  const NUVKTLValueList& GetPrivateControls() const noexcept { return m_privateControls; }
  // The public controls with the private ones laid over them.
  const NUVKTLValueList& GetAllControls() const noexcept { return m_allControls; }
  const NUVAPOChainDefinition& GetChains() const noexcept { return m_chains; }
  bool IsAutoMic() const noexcept { return m_autoMic; }

 private:
  NUVAPOOperatingModeKey m_key;
  NUVKTLValueList m_publicControls;
  NUVKTLValueList m_privateControls;
  NUVKTLValueList m_allControls;
  NUVAPOChainDefinition m_chains;
  bool m_autoMic = false;
};
