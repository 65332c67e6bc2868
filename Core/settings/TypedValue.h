// The dynamically typed value of properties and controls: the types that it may hold and their text forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/any.hpp>

using ByteVector = std::vector<char>;
using UnsignedByteVector = std::vector<unsigned char>;

// Calls visit with the held value when that is one of Types, and tells whether it was.
template <typename... Types, typename Visitor>
bool VisitAs(const boost::any& value, Visitor&& visit) {
  const auto visitIfHeld = [&](const auto* held) {
    if (held) visit(*held);
    return held != nullptr;
  };
  return (visitIfHeld(boost::any_cast<Types>(&value)) || ...);
}

// The same over every type that the module knows. long and int are distinct types of the same size.
template <typename Visitor>
bool VisitKnown(const boost::any& value, Visitor&& visit) {
  return VisitAs<std::string, long, int, short, float, double, bool, std::wstring, ByteVector, UnsignedByteVector>(
      value, visit);
}

// Numbers are decimal, floats with 9 and doubles with 17 digits; bytes are upper-case hexadecimal. False, with an
// empty text, for an empty value or an unknown type.
bool AnyToString(const boost::any& value, std::string& out);
bool AnyToWString(const boost::any& value, std::wstring& out);

// Only long, int, float and narrow strings have a text as control values. True when the text is not empty.
bool ControlValueToString(const boost::any& value, std::string& out);

// The whole text as a decimal number with an optional sign; no blanks.
std::optional<int32_t> ParseInteger(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
