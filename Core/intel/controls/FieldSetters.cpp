/*
 * Turns the numeric and gain controls of a value map into fields of a parameter block. A typical
 * setter looks its control up, converts the number with the shared fixed-point helpers, stores the
 * word and logs it. Lookups that must succeed go through RequireControl, which throws before the
 * field is touched. Gains first pass through ReadGain or ReadIntensity, which prefer a companion
 * control holding the factor itself.
 */
#include "intel/controls/FieldSetters.h"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "dspmath/FixedPoint.h"
#include "intel/controls/IntelLog.h"
#include "intel/controls/LeadingNumber.h"

namespace ZELAPOIntelDSP_Utils {
namespace {

constexpr char kWordLine[] = "%s = %d (0x%x)\n";
constexpr char kGainLine[] = "%s = %f (.1dB) = 0x%x\n";

// Nothing means that there is no companion. One that exists but does not begin with a number
// counts as 0, so the decibel control is not consulted then.
std::optional<double> FloatCompanion(const char* name, const ControlValueMap& map) {
  const NUVKTLValue* companion = FindControl(std::string(name) + " Float", map);
  if (!companion) return std::nullopt;
  return LeadingNumber<double>(companion->GetString()).value_or(0);
}

struct Gain {
  double given;  // as its control holds it, for the log
  float factor;
};

Gain ReadGain(const char* name, const ControlValueMap& map, int32_t stepsPerDb) {
  // With a companion the control called `name` is not looked up at all, so it may be missing.
  if (const std::optional<double> factor = FloatCompanion(name, map)) return {*factor, static_cast<float>(*factor)};
  const int32_t level = RequireControl(name, map, "Can't find dB value").GetInt();
  return {static_cast<double>(level), DbToFactor(level, stepsPerDb)};
}

// With 10 steps per dB, -60 is -6 dB and gives about 0.501, while 50 is a percentage and gives
// 0.5. A level of 0 counts as 0 percent, hence silence and not unity gain.
double ReadIntensity(const char* name, const ControlValueMap& map, int32_t stepsPerDb) {
  if (const std::optional<double> factor = FloatCompanion(name, map)) return *factor;
  const int32_t level = RequireControl(name, map, "SetDbValue() failed, can't find value in control list.").GetInt();
  return level < 0 ? DbToFactor(level, stepsPerDb) : PercentToFraction(level);
}

}  // namespace

void SetIntegerValue(const char* name, const ControlValueMap& map, int32_t& field) {
  field = RequireControl(name, map, "Can't find integer value.").GetInt();
  DebugPrintA(IntelSite("ZELAPOIntelDSP_Utils::SetIntegerValue"), kWordLine, name, field, field);
}

void SetBoolField(const char* name, const ControlValueMap& map, int32_t& field) {
  const NUVKTLValue& control = RequireControl(name, map, std::string("Can't find bool control: ") + name);
  const std::string text = control.GetString();
  DebugPrintA(IntelSite("ZELAPOIntelDSP_Utils::SetBoolField"), "%s = %s\n", name, text.c_str());
  const int32_t value = control.GetInt();  // It reads "Enabled" and "Disabled" too.
  // The check comes before the store, so an illegal value leaves the field unchanged.
  if (value != 0 && value != 1) throw IntelException(name, std::string("Illegal bool value: ") + name + " = " + text);
  field = value;
}

void SetPercentValue(const char* name, const ControlValueMap& map, int16_t& field, int32_t intBits) {
  // With one integer bit, 50 becomes 0.5 and is stored as 16384; 100 would be 32768 and saturates
  // to 32767.
  ToFixed16(PercentToFraction(RequireControl(name, map, "Can't find int value.").GetInt()), intBits, field);
  DebugPrintA(IntelSite("ZELAPOIntelDSP_Utils::SetPercentValue"), kWordLine, name, field, field);
}

void SetFloatValue(const char* name, const ControlValueMap& map, float& field, float divisor) {
  // The control is read as an integer and converted before the division, so the fraction survives:
  // 15 with a divisor of 10 gives 1.5.
  field = static_cast<float>(RequireControl(name, map, "Can't find float value.").GetInt()) / divisor;
  DebugPrintA(IntelSite("ZELAPOIntelDSP_Utils::SetFloatValue"), "%s = %f (0x%x)\n", name, field,
              std::bit_cast<uint32_t>(field));
}

bool SetGainValue_Float(const char* name, const ControlValueMap& map, int16_t& field, float factor) {
  constexpr char kLabel[] = "ZELAPOIntelDSP_Utils::SetGainValue_Float";
  const NUVKTLValue* control = FindControl(name, map);
  if (!control) {
    DebugPrintA(IntelSite(kLabel), "Warning: can't find gain value for [%s]\n", name);
    // The field keeps its earlier value here, so a caller that needs a default must set it
    // beforehand or act on the result.
    return false;
  }
  // Truncating first leaves RoundAndSaturate nothing to round, only the range to enforce: 2.9
  // becomes 2, and 40000 becomes 32767.
  field = RoundAndSaturate<int16_t>(std::trunc(control->GetFloat() * factor));
  DebugPrintA(IntelSite(kLabel), "OK: %s = %d (0x%x)\n", name, field, field);
  return true;
}

void SetDbValue(const char* name, const ControlValueMap& map, int16_t& field, int32_t stepsPerDb, int32_t intBits) {
  const Gain gain = ReadGain(name, map, stepsPerDb);
  // A level of -60 in tenths of a decibel is a factor of about 0.5012, which with one integer bit
  // is stored as 16423.
  ToFixed16(gain.factor, intBits, field);
  DebugPrintA(IntelSite("ZELAPOIntelDSP_Utils::SetDbValue"), kGainLine, name, gain.given, field);
}

void SetDbValue32(const char* name, const ControlValueMap& map, int32_t& field, int32_t stepsPerDb, int32_t intBits) {
  const Gain gain = ReadGain(name, map, stepsPerDb);
  ToFixed32(gain.factor, intBits, field);
  DebugPrintA(IntelSite("ZELAPOIntelDSP_Utils::SetDbValue"), kGainLine, name, gain.given, field);
}

void SetLwisHDLevelIntensity(const char* name, const ControlValueMap& map, int32_t& field, int32_t stepsPerDb,
                             int32_t intBits) {
  ToFixed32(ReadIntensity(name, map, stepsPerDb), intBits, field);
  DebugPrintA(IntelSite("ZELAPOIntelDSP_Utils::SetLwisHDLevelIntensity"), kWordLine, name, field, field);
}

void SetVoxlucentProcessGain(const char* name, const ControlValueMap& map, int32_t& field, int32_t stepsPerDb) {
  constexpr double kLargestFactor = 3.0;
  constexpr double kLargestWord = 0x60000000;
  const Gain gain = ReadGain(name, map, stepsPerDb);
  // 3.0 maps to 0x60000000, so a factor of 1.0 gives 0x20000000, which is 1 in Q29.
  const double word = double{gain.factor} / kLargestFactor * kLargestWord;
  // Converting a double outside the range of int32_t is undefined, so the size is tested first. A
  // factor of 4.0 gives 2^31 and fails the test; so does a NaN, since its comparison is false.
  field = std::abs(word) < 0x1p31 ? static_cast<int32_t>(word) : std::numeric_limits<int32_t>::min();
  DebugPrintA(IntelSite("ZELAPOIntelDSP_Utils::SetVoxlucentProcessGain"), kGainLine, name, gain.given, field);
}

}  // namespace ZELAPOIntelDSP_Utils
