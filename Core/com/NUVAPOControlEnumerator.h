// The public controls of a mode, its private ones or both, in byte order of their names.
#pragma once

#include "com/NUVCOMOperatingMode.h"

class CNUVAPOControlEnumerator final
    : public ComObject<PlainCount, INUVAPOControlEnumerator2, INUVAPOControlEnumerator> {
 public:
  // The type is an NUVAPOControlType.
  static HRESULT Create(uint32_t type, CNUVOperatingMode& mode, CComPtr<CNUVAPOControlEnumerator>& out) noexcept;
  HRESULT Init(uint32_t type, CNUVOperatingMode& mode) noexcept;

  CNUVAPOControlEnumerator() noexcept : ComObject("CNUVAPOControlEnumerator") {}

  HRESULT STDMETHODCALLTYPE Next(INUVAPOControl** out) noexcept override;
  HRESULT STDMETHODCALLTYPE GetControlFromName(BSTR name, INUVAPOControl** out) noexcept override;

 private:
  const NUVKTLValueList* m_controls = nullptr;  // One of the lists of m_mode, which never change.
  NUVKTLValueList::const_iterator m_cursor;
  CComPtr<CNUVOperatingMode> m_mode;
};
