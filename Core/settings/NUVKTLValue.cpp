#include "settings/NUVKTLValue.h"

#include <cmath>
#include <limits>
#include <optional>

#include "settings/TextConversion.h"
#include "settings/TypedValue.h"

namespace {

constexpr int32_t kNoNumber = -1;
constexpr float kInt32Limit = 2147483648.0f;

std::optional<int32_t> Truncate(float number) {
  if (number >= -kInt32Limit && number < kInt32Limit) return static_cast<int32_t>(number);
  return std::nullopt;
}

// A float that is whole to within its own precision. Anything between -1 and 1 counts as 0.
std::optional<int32_t> ParseWholeFloat(std::string_view text) {
  const std::optional<float> number = ParseFloat(text);
  if (!number || *number == -kInt32Limit) return std::nullopt;
  const float whole = std::trunc(*number);
  if (whole != 0 && std::abs(*number / whole - 1) > std::numeric_limits<float>::epsilon()) return std::nullopt;
  return Truncate(whole);
}

std::optional<int32_t> TextToInt(std::string_view text) {
  if (text == "Enabled") return 1;
  if (text == "Disabled") return 0;
  return text.find('.') == std::string_view::npos ? ParseInteger(text) : ParseWholeFloat(text);
}

}  // namespace

void NUVKTLValue::SetWString(std::wstring_view text) {
  std::string narrow = WStringToString(text);
  if (!narrow.empty()) SetString(std::move(narrow));
}

std::string NUVKTLValue::GetString() const {
  std::string text;
  ControlValueToString(value, text);
  return text;
}

std::wstring NUVKTLValue::GetWString() const { return StringToWString(GetString()); }

int32_t NUVKTLValue::GetInt() const {
  if (const auto* text = boost::any_cast<std::string>(&value)) return TextToInt(*text).value_or(kNoNumber);
  if (const auto* real = boost::any_cast<float>(&value)) return Truncate(*real).value_or(kNoNumber);
  int32_t number = kNoNumber;
  VisitAs<long, int>(value, [&](int32_t held) { number = held; });
  return number;
}

float NUVKTLValue::GetFloat() const {
  if (const auto* text = boost::any_cast<std::string>(&value)) return ParseFloat(*text).value_or(kNoNumber);
  float number = kNoNumber;
  VisitAs<long, int, float>(value, [&](auto held) { number = static_cast<float>(held); });
  return number;
}

std::wstring NUVKTLValue::GetWName() const { return StringToWString(name); }

std::string NUVKTLValue::GetControlName() const {
  const size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}
