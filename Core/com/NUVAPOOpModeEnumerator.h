// The operating modes that an endpoint had when the enumerator was made, in the order of its configuration file.
#pragma once

#include "com/NUVCOMEndpointInfo.h"

class CNUVAPOOpModeEnumerator final : public ComObject<PlainCount, INUVAPOOpModeEnumerator> {
 public:
  static HRESULT Create(CNUVCOMEndpointInfo& endpoint, CComPtr<CNUVAPOOpModeEnumerator>& out) noexcept {
    return CreateComObject(out, endpoint);
  }

  explicit CNUVAPOOpModeEnumerator(CNUVCOMEndpointInfo& endpoint);

  HRESULT STDMETHODCALLTYPE Next(INUVOperatingMode** out) noexcept override;

 private:
  NUVAPOConfigurationFile::ModeList m_modes;
  size_t m_cursor = 0;
  CComPtr<CNUVCOMEndpointInfo> m_endpoint;
};
