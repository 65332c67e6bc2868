#include "settings/TextConversion.h"

#include <oleauto.h>

#include <algorithm>

#include "platform/Guarded.h"
#include "platform/Text.h"

std::wstring StringToWString(std::string_view text) {
  text = TextWithin(text.data(), text.size());
  std::wstring wide(text.size(), L'\0');
  std::ranges::transform(text, wide.begin(), [](unsigned char c) { return wchar_t{c}; });
  return wide;
}

std::string WStringToString(std::wstring_view text) {
  text = TextWithin(text.data(), text.size());
  if (std::ranges::any_of(text, [](wchar_t c) { return c > 0xFF; })) return {};
  std::string narrow(text.size(), '\0');
  std::ranges::transform(text, narrow.begin(), [](wchar_t c) { return static_cast<char>(c); });
  return narrow;
}

bool NarrowToWide(const char* text, std::wstring& out) {
  out = StringToWString(TextOf(text));
  return !out.empty();
}

bool WideToNarrowString(const wchar_t* text, std::string& out) {
  out = WStringToString(TextOf(text));
  return !out.empty();
}

HRESULT StringToBSTR(std::string_view text, BSTR* out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  return Guarded([&] { return WStringToBSTR(StringToWString(text), out); });
}

HRESULT WStringToBSTR(const std::wstring& text, BSTR* out) noexcept {
  if (!out) return E_POINTER;
  *out = SysAllocString(text.c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

bool WStringEqualsBSTR(std::wstring_view text, BSTR other) noexcept { return text == TextOf(other); }
