/*
 * Turns the text or number of a mode's option controls into the integer codes that the DSP fields
 * hold. Most setters go through one of two helpers. SetOpenOption tries a text table and then
 * converts the control's own number, while SetLenientOption logs a bad value and carries on; in
 * both, a missing control still raises an exception. SetQSHDInputModeControl stands apart: a
 * number is an index into a list of masks, and a name goes to SetQSHDInputMode, which only logs a
 * failed lookup.
 */
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "intel/controls/FieldSetters.h"
#include "intel/controls/IntelLog.h"
#include "intel/controls/LeadingNumber.h"

namespace ZELAPOIntelDSP_Utils {
namespace {

constexpr char kMissingOption[] = "Can't find enum value.";
constexpr char kNoSpeakerSize[] = "Can't get LV speaker size";

// Options arrive as names from a configuration file and as numbers from an operating mode. The length tells which.
bool IsOptionName(const std::string& text) { return text.size() > 3; }

void LogOption(const DebugLogSite& site, const char* name, int32_t field) {
  DebugPrintA(site, "%s = %d (0x%x)\n", name, field, field);
}

// An option whose every value means something.
struct OpenOption {
  DebugLogSite site;
  const TextTable& table;
  // Receives the control's number after its text matched no row, so it has to give a field value
  // for every int32_t.
  int32_t (*whenUnlisted)(int32_t number);
  const char* lineWhenMissing;
};

int32_t SameNumber(int32_t number) { return number; }

// A missing control and an unlisted text raise the same exception type. The handler therefore
// looks for the control again to tell them apart: if it is there, its number decides the field.
void SetOpenOption(const char* name, const ControlValueMap& map, int32_t& field, const OpenOption& option) {
  try {
    SetEnumValue(name, map, field, option.table);
  } catch (const IntelException& error) {
    const NUVKTLValue* control = FindControl(name, map);
    if (!control) {
      DebugPrintA(option.site, option.lineWhenMissing, error.what());
      // Passes on the original exception; the field is unchanged and the closing log line is not
      // printed.
      throw;
    }
    field = option.whenUnlisted(control->GetInt());
  }
  LogOption(option.site, name, field);
}

// An option for which only a missing control is an error: whatever else `store` raises is merely logged.
struct LenientOption {
  DebugLogSite site;
  const char* errorLine;
  const char* whenMissing;
  // SetLVSizeStr sets this so that an unlisted size becomes the custom one.
  std::optional<int32_t> whenUnlisted = std::nullopt;  // Without it the field stays as it is.
};

// `store` gets the control's text and writes the field itself. Only an IntelException is handled
// here; any other type passes straight through to the caller.
template <typename Store>
void SetLenientOption(const char* name, const ControlValueMap& map, int32_t& field, const LenientOption& option,
                      Store&& store) {
  try {
    store(GetStringValue(name, map));
  } catch (const IntelException& error) {
    DebugPrintA(option.site, option.errorLine, error.what());
    // Raises from inside the handler when the control is missing, so neither the fallback nor the
    // closing log line is reached in that case.
    RequireControl(name, map, option.whenMissing);
    field = option.whenUnlisted.value_or(field);
  }
  LogOption(option.site, name, field);
}

// Raises instead of returning a marker, so a caller that assigns the result keeps its old field
// value when the text is not listed.
int32_t LookUp(const TextTable& table, const std::string& text, const char* name, const std::string& whenUnlisted) {
  const std::optional<int32_t> value = table.Find(text);
  if (!value) throw IntelException(name, whenUnlisted);
  return *value;
}

}  // namespace

// The strict form, without a fallback to the control's number: a missing control and an unlisted
// text both raise, and the field changes only on success.
void SetEnumValue(const char* name, const ControlValueMap& map, int32_t& field, const TextTable& table) {
  field = LookUp(table, RequireControl(name, map, kMissingOption).GetString(), name, "Specified enum is invalid.");
}

void SetNUV3DMode(const char* name, const ControlValueMap& map, int32_t& field) {
  SetOpenOption(name, map, field,
                {IntelSite("ZELAPOIntelDSP_Utils::SetNUV3DMode"), NUV3DModeTable, SameNumber,
                 "Processing NUV3DMode contrains Long Values error: %s\n"});
}

void SetLVHDMode(const char* name, const ControlValueMap& map, int32_t& field) {
  SetOpenOption(name, map, field,
                {IntelSite("ZELAPOIntelDSP_Utils::SetLVHDMode"), LVHDModeTable, SameNumber,
                 "Processing LVHD Mode contrains Long Values error: %s\n"});
}

// An unlisted number acts as a switch, not as a decoder code: 0 gives kWRDecoderCinema (1), and
// any other number, even 1, gives kWRDecoderMusic (4).
void SetWRHPDecoderMode(const char* name, const ControlValueMap& map, int32_t& field) {
  SetOpenOption(name, map, field,
                {IntelSite("ZELAPOIntelDSP_Utils::SetWRHPDecoderMode"), WRHPDecoderModeTable,
                 [](int32_t number) { return number != 0 ? kWRDecoderMusic : kWRDecoderCinema; },
                 "Processing WRHP Mode contrains error: %s\n"});
}

// Whatever the table does not list becomes kCustomFrequency. WriteSpaceHpfCutoff looks for that
// code to decide whether to send a custom filter.
void SetQSHDSpaceHPF(const char* name, const ControlValueMap& map, int32_t& field) {
  SetOpenOption(name, map, field,
                {IntelSite("ZELAPOIntelDSP_Utils::SetQSHDSpaceHPF"), SpaceHPFCutoffTable,
                 [](int32_t) { return kCustomFrequency; },
                 "Processing NUVSpaceHPFCutton Freq contrains Long Values error: %s\n"});
}

void SetMainTechStr_AT3D(const char* name, const ControlValueMap& map, int32_t& field) {
  constexpr LenientOption kOption{IntelSite("ZELAPOIntelDSP_Utils::SetMainTechStr_AT3D"), "Error: %s\n",
                                  "Cannot find [AT3D-Main Tech] control."};
  // A name must be in the table, or the field keeps its value. A short text is read as a number
  // without a range check, so "3" gives 3, and one without a leading number gives 0.
  SetLenientOption(name, map, field, kOption, [&](const std::string& text) {
    field = IsOptionName(text) ? LookUp(MainTechTable, text, name, "Main tech index not found: " + text)
                               : LeadingNumber<int32_t>(text).value_or(0);
  });
}

void SetFilterTypeStr_AT3D(const char* name, const ControlValueMap& map, int32_t& field) {
  constexpr LenientOption kOption{IntelSite("ZELAPOIntelDSP_Utils::SetFilterTypeStr_AT3D"),
                                  "Error processing [AT3D-Custom Filter Type]: %s\n",
                                  "Cannot find [AT3D-Custom Filter Type] control."};
  SetLenientOption(name, map, field, kOption, [&](const std::string& text) {
    // A short text is no error here: the field keeps its value, which is still logged.
    if (!IsOptionName(text)) return;
    field = LookUp(FilterTypeTable, text, name, "Cannot find valid [AT3D-Custom Filter Type] value.");
  });
}

void SetLVSizeStr(const char* name, const ControlValueMap& map, int32_t& field) {
  constexpr LenientOption kOption{IntelSite("ZELAPOIntelDSP_Utils::SetLVSizeStr"), "%s\n", kMissingOption,
                                  kCustomFrequency};
  // A short text is taken as a frequency: 100 gives code 2, while 90 is not in the list, raises,
  // and ends as kCustomFrequency through the fallback.
  SetLenientOption(name, map, field, kOption, [&](const std::string& text) {
    field = IsOptionName(text) ? LookUp(SpeakerSizeTable, text, name, kNoSpeakerSize)
                               : GetLVSpeakerSizeFromHz(name, map, field);
  });
}

// Only an exact frequency matches; nothing is rounded to a neighbour. The field is written only
// after a match.
int32_t GetLVSpeakerSizeFromHz(const char* name, const ControlValueMap& map, int32_t& field) {
  constexpr std::array kSizes{40, 60, 100, 120, 150, 200, 250, 300, 400};
  const auto found = std::ranges::find(kSizes, RequireControl(name, map, kNoSpeakerSize).GetInt());
  if (found == kSizes.end()) throw IntelException(name, "Invalid Lowvane size specified.");
  // The position in kSizes is the code, so 150 gives 4. Reordering the list or inserting a size
  // would change the codes.
  field = found - kSizes.begin();
  return field;
}

void SetQSHDInputModeControl(const char* name, const ControlValueMap& map, int32_t& field) {
  const std::string text = GetStringValue(name, map);
  if (IsOptionName(text)) return SetQSHDInputMode(text, field);

  const std::optional<int32_t> index = LeadingNumber<int32_t>(text);
  // This is not an IntelException, so handlers for that type alone, like those in the helpers
  // above, do not catch it.
  if (!index) throw std::invalid_argument("Input mode is not a number: " + text);
  // The list has 21 masks, so 0 to 20 pass. The test for a negative index has to come before the
  // cast to size_t, which would turn -1 into a huge index.
  if (*index < 0 || *index >= std::ssize(InputModeMaskByIndex)) {
    throw IntelException(name, "Input mode index out of range: " + text);
  }
  field = InputModeMaskByIndex[static_cast<size_t>(*index)];
}

// The mode text also serves as the name in the exception and in the log. An unlisted mode leaves
// the field as it was, and the caller learns of it only from the log.
void SetQSHDInputMode(const std::string& mode, int32_t& field) {
  constexpr DebugLogSite kSite = IntelSite("ZELAPOIntelDSP_Utils::SetQSHDInputMode");
  try {
    field = LookUp(InputModeTable, mode, mode.c_str(), "Cannot find in mapping table");
    LogOption(kSite, mode.c_str(), field);
  } catch (const IntelException& error) {
    DebugPrintA(kSite, "error: %s\n", error.what());
  }
}

}  // namespace ZELAPOIntelDSP_Utils
