// A read-only copy of one property of a configuration file. It depends on no other object.
#pragma once

#include <qmcnt32.h>

#include "platform/ComObject.h"
#include "settings/NUVKTLValue.h"

class CNUVAPOConfigProperty final : public ComObject<InterlockedCount, INUVAPOConfigProperty> {
 public:
  static HRESULT Create(const NUVKTLValue& property, CComPtr<CNUVAPOConfigProperty>& out) noexcept {
    return CreateComObject(out, property);
  }

  // One that a client creates directly has an empty key and an empty value.
  explicit CNUVAPOConfigProperty(NUVKTLValue property = {"", ""})
      : ComObject("CNUVAPOConfigProperty"), m_property(std::move(property)) {}

  HRESULT STDMETHODCALLTYPE get_Key(BSTR* key) noexcept override;
  HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) noexcept override;

 private:
  const NUVKTLValue m_property;
};
