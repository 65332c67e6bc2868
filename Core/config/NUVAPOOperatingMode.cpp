#include "config/NUVAPOOperatingMode.h"

NUVAPOOperatingMode::NUVAPOOperatingMode(NUVKTLValueList publicControls, NUVKTLValueList privateControls,
                                         NUVAPOChainDefinition chains, bool autoMic)
    : m_publicControls(std::move(publicControls)),
      m_privateControls(std::move(privateControls)),
      m_allControls(m_publicControls),
      m_chains(std::move(chains)),
      m_autoMic(autoMic) {
  m_key.ReadFrom(m_privateControls);
  m_privateControls.RemoveNames({m_key.mode.name, m_key.speaker.name});
  m_allControls.Merge(m_privateControls, MergeMode::kOverwriteAndAdd);
}
