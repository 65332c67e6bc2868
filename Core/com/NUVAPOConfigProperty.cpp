#include "com/NUVAPOConfigProperty.h"

#include "settings/TextConversion.h"

HRESULT CNUVAPOConfigProperty::get_Key(BSTR* key) noexcept { return StringToBSTR(m_property.name, key); }

HRESULT CNUVAPOConfigProperty::get_Value(BSTR* value) noexcept {
  return Guarded([&] { return StringToBSTR(m_property.GetString(), value); });
}
