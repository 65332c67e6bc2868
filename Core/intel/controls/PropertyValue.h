// The value that a client hands to put_Property.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <cstdint>
#include <string>

#include "platform/Text.h"
#include "settings/TextConversion.h"

namespace ZELAPOIntelDSP_Utils {

inline bool IsInteger(const VARIANT& value) noexcept { return value.vt == VT_I4 || value.vt == VT_I8; }

// Of an integer. A 64-bit one gives its low half as a number, but counts whole as a switch.
inline int32_t NumberOf(const VARIANT& value) noexcept {
  return value.vt == VT_I8 ? static_cast<int32_t>(value.llVal) : value.lVal;
}
inline int32_t EnableOf(const VARIANT& value) noexcept {
  return value.vt == VT_I8 ? value.llVal != 0 : value.lVal != 0;
}

// Of a VT_BSTR.
inline std::string NarrowTextOf(const VARIANT& value) { return WStringToString(TextOf(value.bstrVal)); }

}  // namespace ZELAPOIntelDSP_Utils
