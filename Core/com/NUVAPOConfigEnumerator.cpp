#include "com/NUVAPOConfigEnumerator.h"

#include "com/NUVAPOConfigProperty.h"
#include "platform/Text.h"

CNUVAPOConfigEnumerator::CNUVAPOConfigEnumerator(CNUVCOMEndpointInfo* endpoint)
    : ComObject("CNUVAPOConfigEnumerator"),
      m_properties(endpoint ? endpoint->Configuration().GetProperties() : NUVKTLValueList()),
      m_endpoint(endpoint) {}

HRESULT CNUVAPOConfigEnumerator::Next(INUVAPOConfigProperty** out) noexcept {
  if (!out) return E_POINTER;
  if (m_cursor == m_properties.end()) return S_FALSE;
  const HRESULT result = HandOutNew<CNUVAPOConfigProperty>(out, m_cursor->second);
  if (SUCCEEDED(result)) ++m_cursor;
  return result;
}

HRESULT CNUVAPOConfigEnumerator::get_ConfigProperty(BSTR key, INUVAPOConfigProperty** out) noexcept {
  if (!key) return E_POINTER;
  // A null out-pointer is refused only when there is something to hand out.
  if (out) *out = nullptr;
  return Guarded([&] {
    for (const auto& [name, property] : m_properties) {
      if (EqualsNoCase(property.GetWName(), key)) return HandOutNew<CNUVAPOConfigProperty>(out, property);
    }
    return E_INVALIDARG;
  });
}
