// The properties that an endpoint's configuration had when the enumerator was made, in byte order of their names.
// An enumerator that a client creates directly has none.
#pragma once

#include "com/NUVCOMEndpointInfo.h"
#include "settings/NUVKTLValueList.h"

class CNUVAPOConfigEnumerator final : public ComObject<InterlockedCount, INUVAPOConfigEnumerator> {
 public:
  static HRESULT Create(CNUVCOMEndpointInfo* endpoint, CComPtr<CNUVAPOConfigEnumerator>& out) noexcept {
    return endpoint ? CreateComObject(out, endpoint) : E_INVALIDARG;
  }

  explicit CNUVAPOConfigEnumerator(CNUVCOMEndpointInfo* endpoint = nullptr);

  HRESULT STDMETHODCALLTYPE Next(INUVAPOConfigProperty** out) noexcept override;
  HRESULT STDMETHODCALLTYPE get_ConfigProperty(BSTR key, INUVAPOConfigProperty** out) noexcept override;

 private:
  const NUVKTLValueList m_properties;
  NUVKTLValueList::const_iterator m_cursor = m_properties.begin();
  CComPtr<CNUVCOMEndpointInfo> m_endpoint;
};
