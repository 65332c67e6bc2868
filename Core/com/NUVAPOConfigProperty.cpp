#include "com/NUVAPOConfigProperty.h"

#include "settings/TextConversion.h"

HRESULT CNUVAPOConfigProperty::get_Key(BSTR* key) noexcept { return StringToBSTR(m_property.name, key); }

HRESULT CNUVAPOConfigProperty::get_Value(BSTR* value) noexcept {
  if (!value) return E_POINTER;
  *value = nullptr;  // Forming the text may run out of memory too.
  return Guarded([&] { return StringToBSTR(m_property.GetString(), value); });
}
