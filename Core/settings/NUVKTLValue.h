// One named control value, and the rules by which it reads as a text or a number. Values from configuration files
// and stored settings hold narrow strings; values made from numbers hold long.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <boost/any.hpp>

struct NUVKTLValue {
  NUVKTLValue() = default;
  NUVKTLValue(std::string valueName, std::string text) : name(std::move(valueName)), value(std::move(text)) {}
  NUVKTLValue(std::string valueName, long number) : name(std::move(valueName)), value(number) {}

  void SetString(std::string text) { value = std::move(text); }
  // Keeps the old value when the text narrows to nothing.
  void SetWString(std::wstring_view text);

  // Empty for a type without a text form.
  std::string GetString() const;
  std::wstring GetWString() const;
  // -1 for anything but a whole number within int32; "Enabled" is 1 and "Disabled" is 0.
  int32_t GetInt() const;
  // -1 for anything but a number.
  float GetFloat() const;

  std::wstring GetWName() const;
  // The name without a prefix such as "MFX:".
  std::string GetControlName() const;

  bool IsValue(std::string_view text) const { return GetString() == text; }
  bool IsValueCStr(const char* text) const { return IsValue(text); }
  // Compares texts, so the number 5 equals the text "5".
  bool operator==(const NUVKTLValue& other) const { return name == other.name && IsValue(other.GetString()); }

  std::string name = "Unnamed";
  boost::any value = 0L;
};
