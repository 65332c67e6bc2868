#include "qualcomm/QCControlValues.h"

#include "dspmath/FixedPoint.h"

namespace {

constexpr int32_t kGainOff = -999;

// Rounded to single precision, which decides the last bits of a Q23 word.
float GainFactor(int32_t decibels) noexcept {
  return decibels == kGainOff ? 0.0f : static_cast<float>(DbToLinear(decibels));
}

}  // namespace

int32_t QCControlValues::Value(std::wstring_view name) const noexcept {
  const auto found = m_values.find(name);
  return found == m_values.end() ? 0 : found->second;
}

float QCControlValues::Unsigned(std::wstring_view name) const noexcept {
  return static_cast<float>(static_cast<uint32_t>(Value(name)));
}

int16_t QCControlValues::GainQ15(std::wstring_view name) const noexcept {
  return ToFixed<int16_t>(GainFactor(Value(name)), 15);
}

int16_t QCControlValues::GainQ13(std::wstring_view name) const noexcept {
  return ToFixed<int16_t>(GainFactor(Value(name)), 13);
}

int32_t QCControlValues::GainQ23(std::wstring_view name) const noexcept {
  return ToFixed<int32_t>(GainFactor(Value(name)), 23);
}

int16_t QCControlValues::PercentQ15(std::wstring_view name) const noexcept {
  return ToFixed<int16_t>(Hundredths(name), 15);
}
