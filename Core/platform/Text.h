// Text comparisons that ignore ASCII case. The C runtime's own follow its locale, which belongs to the host process.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

template <typename Char>
constexpr Char ToLowerAscii(Char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

inline std::wstring ToUpperAscii(std::wstring text) {
  for (wchar_t& c : text) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return text;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) noexcept {
  return std::ranges::equal(a, b, {}, ToLowerAscii<char>, ToLowerAscii<char>);
}

inline bool EqualsNoCase(std::wstring_view a, std::wstring_view b) noexcept {
  return std::ranges::equal(a, b, {}, ToLowerAscii<wchar_t>, ToLowerAscii<wchar_t>);
}

inline bool LessNoCase(std::string_view a, std::string_view b) noexcept {
  const auto rank = [](char c) { return static_cast<unsigned char>(ToLowerAscii(c)); };
  return std::ranges::lexicographical_compare(a, b, {}, rank, rank);
}

// A terminated text from outside, a BSTR for instance; null counts as empty.
template <typename Char>
constexpr std::basic_string_view<Char> TextOf(const Char* text) noexcept {
  return text ? std::basic_string_view<Char>(text) : std::basic_string_view<Char>();
}

// The text in a buffer that need not hold a terminator.
template <typename Char>
constexpr std::basic_string_view<Char> TextWithin(const Char* buffer, size_t size) noexcept {
  return {buffer, std::find(buffer, buffer + size, Char{})};
}
