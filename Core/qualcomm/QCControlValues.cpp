#include "qualcomm/QCControlValues.h"

#include <cmath>

#include "dspmath/FixedPoint.h"

namespace {

constexpr int32_t kGainOff = -999;

float GainFactor(int32_t decibels) noexcept {
  return decibels == kGainOff ? 0.0f : static_cast<float>(DbToLinear(decibels));
}

// This DSP's words are rounded in single precision, the half included. From 2^23 on a float holds whole numbers only,
// so the half carries an odd Q23 word of a gain between 0 and 6 dB up to the even one above it.
template <DspWord Word>
Word ToSingleFixed(float value, int fractionBits) noexcept {
  const float scaled = std::ldexp(value, fractionBits);
  const float rounded = value >= 0 ? scaled + 0.5f : scaled - 0.5f;
  return RoundAndSaturate<Word>(std::trunc(rounded));  // Whole already, so this only saturates.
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
  return ToSingleFixed<int16_t>(GainFactor(Value(name)), 15);
}

int16_t QCControlValues::GainQ13(std::wstring_view name) const noexcept {
  return ToSingleFixed<int16_t>(GainFactor(Value(name)), 13);
}

int32_t QCControlValues::GainQ23(std::wstring_view name) const noexcept {
  return ToSingleFixed<int32_t>(GainFactor(Value(name)), 23);
}

int16_t QCControlValues::PercentQ15(std::wstring_view name) const noexcept {
  return ToSingleFixed<int16_t>(Hundredths(name), 15);
}
