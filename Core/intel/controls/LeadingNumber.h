// Reads the decimal number with which a text begins, as atoi and atof do, but whatever the host's locale.
#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <limits>
#include <optional>
#include <string_view>

namespace ZELAPOIntelDSP_Utils {

// Nothing when there is no number, or an integer that does not fit.
template <typename Number>
std::optional<Number> LeadingNumber(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.find_first_of("0123456789.") != 0) return std::nullopt;  // from_chars would take "inf" or a second sign.

  Number number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (std::floating_point<Number> && error == std::errc::result_out_of_range) {
    const bool negativeExponent = std::find(text.data(), end, '-') != end;
    number = negativeExponent ? 0 : std::numeric_limits<Number>::infinity();
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return negative ? -number : number;
}

}  // namespace ZELAPOIntelDSP_Utils
