#include "com/NUVAPOOpModeEnumerator.h"

#include "com/NUVCOMOperatingMode.h"

CNUVAPOOpModeEnumerator::CNUVAPOOpModeEnumerator(CNUVCOMEndpointInfo& endpoint)
    : ComObject("CNUVAPOOpModeEnumerator"),
      m_modes(endpoint.Configuration().GetOperatingModes()),
      m_endpoint(&endpoint) {}

HRESULT CNUVAPOOpModeEnumerator::Next(INUVOperatingMode** out) noexcept {
  if (m_cursor == m_modes.size()) return S_FALSE;
  // The cursor moves on whatever happens, also for a null out-pointer.
  return HandOutNew<CNUVOperatingMode>(out, *m_endpoint, m_modes[m_cursor++]);
}
