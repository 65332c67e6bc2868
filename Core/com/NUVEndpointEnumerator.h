// The active render endpoints whose configuration loads, as they were when the enumerator was made.
#pragma once

#include <vector>

#include "com/NUVAPOSystem.h"
#include "config/NUVAPOEndpointInfo.h"

class CNUVEndpointEnumerator final : public ComObject<PlainCount, INUVEndpointEnumerator> {
 public:
  static HRESULT CreateEnumerator(CNUVAPOSystem& system, CComPtr<CNUVEndpointEnumerator>& out) noexcept;

  explicit CNUVEndpointEnumerator(CNUVAPOSystem& system) noexcept
      : ComObject("CNUVEndpointEnumerator"), m_system(&system) {}
  HRESULT FinalConstruct();

  HRESULT STDMETHODCALLTYPE Next(INUVEndpointInfo** out) noexcept override;
  HRESULT STDMETHODCALLTYPE Reset() noexcept override;
  HRESULT STDMETHODCALLTYPE GetEndpointFromDevice(BSTR deviceId, INUVEndpointInfo** out) noexcept override;

 private:
  HRESULT HandOut(const NUVAPOEndpointInfo& record, INUVEndpointInfo** out) const;

  std::vector<NUVAPOEndpointInfo> m_endpoints;
  size_t m_cursor = 0;
  CComPtr<CNUVAPOSystem> m_system;
};
