#include "settings/TypedValue.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>

#include <boost/lexical_cast.hpp>

#include "settings/TextConversion.h"

// Floating-point texts go through <charconv>. lexical_cast would use streams for them, and those switch the locale of
// the host's C runtime back and forth, under every one of its threads.

namespace {

std::string ToText(std::integral auto number) { return boost::lexical_cast<std::string>(number); }

template <std::floating_point Number>
std::string ToText(Number number) {
  char text[32];
  constexpr int kDigits = std::numeric_limits<Number>::max_digits10;
  return {text, std::to_chars(text, std::end(text), double{number}, std::chars_format::general, kDigits).ptr};
}

template <typename Byte>
std::string ToText(const std::vector<Byte>& bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const Byte byte : bytes) {
    text += kDigits[(byte >> 4) & 0xF];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::string ToText(const std::string& text) { return text; }
std::string ToText(const std::wstring& text) { return WStringToString(text); }

}  // namespace

bool AnyToString(const boost::any& value, std::string& out) {
  out.clear();
  return VisitKnown(value, [&](const auto& held) { out = ToText(held); });
}

bool AnyToWString(const boost::any& value, std::wstring& out) {
  if (const auto* wide = boost::any_cast<std::wstring>(&value)) {
    out = *wide;
    return true;
  }
  std::string narrow;
  const bool known = AnyToString(value, narrow);
  out = StringToWString(narrow);
  return known;
}

bool ControlValueToString(const boost::any& value, std::string& out) {
  out.clear();
  VisitAs<std::string, long, int, float>(value, [&](const auto& held) { out = ToText(held); });
  return !out.empty();
}

std::optional<int32_t> ParseInteger(std::string_view text) {
  int32_t number = 0;
  if (text.empty() || !boost::conversion::try_lexical_convert(text.data(), text.size(), number)) return std::nullopt;
  return number;
}

std::optional<float> ParseFloat(std::string_view text) {
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  float number = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
  return number;
}
