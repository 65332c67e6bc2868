// The public control values of one operating mode by display name, and their conversions to the DSP's words.
// A control that is missing reads as 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class QCControlValues {
 public:
  void Store(std::wstring_view name, int32_t value) { m_values.insert_or_assign(std::wstring(name), value); }
  void Clear() noexcept { m_values.clear(); }
  bool IsEmpty() const noexcept { return m_values.empty(); }

  bool Has(std::wstring_view name) const noexcept { return m_values.contains(name); }
  int32_t Value(std::wstring_view name) const noexcept;
  bool IsSet(std::wstring_view name) const noexcept { return Value(name) != 0; }
  // For controls that have no sign: a negative value is a very large one.
  float Unsigned(std::wstring_view name) const noexcept;
  float Hundredths(std::wstring_view name) const noexcept { return Unsigned(name) / 100.0f; }

  // Gains are whole decibels; -999 is off.
  int16_t GainQ15(std::wstring_view name) const noexcept;
  int16_t GainQ13(std::wstring_view name) const noexcept;
  int32_t GainQ23(std::wstring_view name) const noexcept;
  int16_t PercentQ15(std::wstring_view name) const noexcept;

 private:
  std::map<std::wstring, int32_t, std::less<>> m_values;
};
