/*
 * Reads and changes single DSP controls by name, over a driver that the caller passes in.
 * GetProperty finds its row in kReadables and returns the number that the row's function fetches.
 * PutProperty tries the level offsets, then kWritables, then the enable offsets, and hands a
 * Change to the function it picks. A global parameter is written directly, while a field of a
 * block needs the whole block read, altered and written back with the same setDefault. Text
 * controls also go through the caller's IntelControlList, from which the setters read them.
 */
#include "intel/broadwell/BrwProperties.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "intel/controls/CustomFilters.h"
#include "intel/controls/FieldSetters.h"
#include "intel/controls/IntelLog.h"
#include "intel/controls/PropertyValue.h"
#include "platform/CComBSTR.h"

namespace ZELAPOIntelDSP_BRW {
namespace {

using namespace ZELAPOIntelDSP_Utils;
using Driver = NUVAPOIntelDriverInterface_BRW;
using Levelwise = BrwLevelwiseControls;
using Limiter = BrwHardLimiterControls;
using Qshd = BrwQSHDControls;

// From a property's number to its word

int32_t Number(int32_t number) { return number; }
// Used in both directions, so that any non-zero number, such as -1, becomes 1.
int32_t Enable(int32_t number) { return number != 0; }

// The number of integer bits must be that of the field or parameter written. The default serves
// the global gains and the LKFS field, while the limiter's output gain names its own.
template <int32_t kIntBits = kBrwFractionIntBits>
int16_t Gain16(int32_t tenthsOfDb) {
  int16_t word = 0;
  DbToFixed16(tenthsOfDb, word, kStepsPerDb, kIntBits);
  return word;
}

// There is no default format here, so a use has to name the one its field has.
template <int32_t kIntBits>
int32_t Gain32(int32_t tenthsOfDb) {
  int32_t word = 0;
  DbToFixed32(tenthsOfDb, word, kStepsPerDb, kIntBits);
  return word;
}

// Unlike in a push, a negative intensity is a percentage too.
int32_t Intensity(int32_t percent) {
  int32_t word = 0;
  ToFixed32(PercentToFraction(percent), kBrwFractionIntBits, word);
  return word;
}

// Reading

struct Readable {
  std::wstring_view name;
  // The result tells only whether the request was delivered; the DSP's verdict comes back in
  // `status`, and GetProperty checks both.
  bool (*read)(const Driver& driver, bool setDefault, int32_t& status, int32_t& number);
};

template <BrwParameter kType>
bool GetGlobalEnable(const Driver& driver, bool setDefault, int32_t& status, int32_t& number) {
  const bool delivered = driver.GetValue(status, kType, number, setDefault);
  number = Enable(number);
  return delivered;
}

// The field and the conversion are template arguments, so that each table row is a plain function
// pointer. Levels keep the default Number and come back as the raw word: one that stands at 50
// percent reads as 16384 in Q15, not as 50.
template <auto kField, auto kConvert = Number>
bool GetQshdField(const Driver& driver, bool setDefault, int32_t& status, int32_t& number) {
  Qshd block;
  const bool delivered = driver.GetQSHDControls(status, block, setDefault);
  number = kConvert(block.*kField);
  return delivered;
}

constexpr Readable kReadables[] = {
    {L"OPALSN-AEQ Enable", GetGlobalEnable<BrwParameter::kAeqEnable>},
    {L"OPALSN-Process Enable", GetGlobalEnable<BrwParameter::kProcessEnable>},
    {L"OPALSN-LVHD Enable", GetQshdField<&Qshd::lvhdEnable, Enable>},
    {L"OPALSN-LVHD Level", GetQshdField<&Qshd::lvhdLevel>},
    {L"OPALSN-SG Level", GetQshdField<&Qshd::sgLevel>},
    {L"OPALSN-Definition Level", GetQshdField<&Qshd::definitionLevel>},
    {L"OPALSN-WUXHDX Focus Level", GetQshdField<&Qshd::focusLevel>},
    {L"OPALSN-WUXHDX NUV3D Space Level", GetQshdField<&Qshd::spaceLevel>},
    {L"OPALSN-WUXHDX NUV3D Center Level", GetQshdField<&Qshd::centerLevel>},
};

// Writing. Every function here is true when the DSP accepted all its requests.

constexpr const char* kPutLabel = "CZELAPOIntelDSP::put_Property_BRW";

// The arguments of one PutProperty call, bundled so that all rows of kWritables share one function
// type. Its references are good only during that call; the name is a narrow copy of its own.
struct Change {
  const Driver& driver;
  IntelControlList& controls;
  std::string name;
  const VARIANT& value;
  bool setDefault;
};

// Block::kType ties the struct to its parameter, so the two cannot be mixed up. A non-zero status
// fails the read, since callers write the block back and must not start from a refused answer.
template <typename Block>
bool Read(const Change& change, Block& block) {
  int32_t status = 0;
  if (change.driver.GetValue(status, Block::kType, block, change.setDefault) && status == 0) return true;
  if (std::is_same_v<Block, Qshd>) {
    DebugPrintA(IntelSite(kPutLabel), "Unable to read QSHD parameters, %d 0x%x.\n", GetLastError(), status);
  }
  return false;
}

template <typename Value>
bool Write(const Driver& driver, BrwParameter type, const Value& value, bool setDefault) {
  int32_t status = 0;
  return driver.SetValue(status, type, value, setDefault) && status == 0;
}

template <typename Block>
bool Write(const Change& change, const Block& block) {
  return Write(change.driver, Block::kType, block, change.setDefault);
}

// No read comes first, because the value is the whole parameter. The return type of kConvert is
// the type handed to SetValue: int16_t for the gains, int32_t for the enables.
template <BrwParameter kType, auto kConvert>
bool Global(const Change& change) {
  return Write(change.driver, kType, kConvert(NumberOf(change.value)), change.setDefault);
}

// Word is deduced from the field and from the value, so a conversion whose result differs in type
// from the field does not compile.
template <typename Block, typename Word>
bool WriteField(const Change& change, Word Block::*field, Word word) {
  Block block;
  if (!Read(change, block)) return false;
  block.*field = word;
  return Write(change, block);
}

// The block's type, and with it the parameter to read and write, follows from the member pointer
// alone.
template <auto kField, auto kConvert>
bool Field(const Change& change) {
  return WriteField(change, kField, kConvert(NumberOf(change.value)));
}

template <auto kField, auto kSetter>
bool Option(const Change& change) {
  Qshd block;
  if (!Read(change, block)) return false;
  // The setter looks the text up by name, so it must be in the list first. It is stored only after
  // the block was read, but it stays there if the setter throws or the write is refused.
  change.controls.SetControlValue({change.name, NarrowTextOf(change.value)});
  kSetter(change.name.c_str(), change.controls.ValueMap(), block.*kField);
  return Write(change, block);
}

// Unlike in a push, a short text is no index.
void SetInputModeByName(const char* name, const ControlValueMap& map, int32_t& field) {
  SetQSHDInputMode(GetStringValue(name, map), field);
}

bool SpaceHpfCutoff(const Change& change) {
  Qshd block;
  if (!Read(change, block)) return false;
  const int32_t frequency = NumberOf(change.value);
  // The setter wants a map, so one with this single entry is built. The caller's control list is
  // not changed, unlike in Option.
  SetQSHDSpaceHPF(change.name.c_str(), BuildValueMap({{change.name, frequency}}), block.spaceHpfCutoff);
  // The block must not select a custom filter that the DSP has not taken.
  if (block.spaceHpfCutoff == kCustomFrequency && !Write(change, BrwSpaceHPFBlock{DesignCustomSpaceHPF(frequency)})) {
    return false;
  }
  return Write(change, block);
}

// The offset comes from GetQSHDLevelOffset or GetQSHDEnableOffset, so a field of that type lies there.
template <typename Word>
bool ReadAndReplace(const Change& change, int32_t offset, Word word, Qshd& block) {
  if (!Read(change, block)) return false;
  Word& field = *std::launder(reinterpret_cast<Word*>(reinterpret_cast<std::byte*>(&block) + offset));
  DebugPrintA(IntelSite(kPutLabel), "Read status successfully, cur value = %d.\n", field);
  // Changes the local copy only; the caller still has to send the block. Word decides how many
  // bytes are replaced: two for a level, four for an enable.
  field = word;
  return true;
}

bool QshdLevel(const Change& change, int32_t offset) {
  const int32_t percent = NumberOf(change.value);
  DebugPrintA(IntelSite(kPutLabel), "Setting level to %d%%\n", percent);
  int16_t level = 0;
  // For example, 25 percent becomes the fraction 0.25, which is 8192 as a Q15 word.
  ToFixed16(PercentToFraction(percent), kBrwFractionIntBits, level);

  Qshd block;
  int32_t status = 0;
  if (!ReadAndReplace(change, offset, level, block)) return false;
  if (!change.driver.SetQSHDControls(status, block, change.setDefault)) return false;
  DebugPrintA(IntelSite(kPutLabel), "\n InteDSP: QSHD Level Control %d\n", percent);
  // An undelivered request has returned above without this log line. A delivered one is logged
  // even when the DSP refuses it, and the status then decides the result.
  return status == 0;
}

bool QshdEnable(const Change& change, int32_t offset) {
  const int32_t number = NumberOf(change.value);
  Qshd block;
  if (!ReadAndReplace(change, offset, Enable(number), block)) return false;
  const bool accepted = Write(change, block);
  // Logs the client's own number, whatever the outcome; the block got 0 or 1.
  DebugPrintA(IntelSite(kPutLabel), "QSHD Enable Controls %d\n", number);
  return accepted;
}

struct Writable {
  std::string_view name;
  // PutProperty compares this with the VARIANT's type before it calls `write`, so the functions
  // convert a value of the type their row names.
  VARTYPE type;
  bool (*write)(const Change& change);
  bool hasEffectForms = false;  // also answers to its name behind "MFX:" or "EFX:"
};

constexpr bool kEffectForms = true;
constexpr std::string_view kDelayLength = "OPALSN-Hard Limiter Delay Len";

// Besides the levels and the enables of the QSHD block, which are found by their offset.
constexpr Writable kWritables[] = {
    {"OPALSN-AEQ Enable", VT_I4, Global<BrwParameter::kAeqEnable, Enable>},
    {"OPALSN-HPF Enable", VT_I4, Global<BrwParameter::kHpfEnable, Enable>, kEffectForms},
    {"OPALSN-QSHD Input Gain", VT_I4, Global<BrwParameter::kInputGain, Gain16<>>},
    {"OPALSN-QSHD Output Gain", VT_I4, Global<BrwParameter::kOutputGain, Gain16<>>},
    {"OPALSN-Bypass Gain", VT_I4, Global<BrwParameter::kBypassGain, Gain16<>>},
    {"OPALSN-Headroom Gain", VT_I4, Global<BrwParameter::kHeadroomGain, Gain16<>>, kEffectForms},
    {kDelayLength, VT_I4, Field<&Limiter::delayLength, Number>},
    {"OPALSN-Hard Limiter Boost Gain", VT_I4, Field<&Limiter::boostGain, Gain32<Limiter::kBoostGainIntBits>>,
     kEffectForms},
    {"OPALSN-Hard Limiter Output Gain", VT_I4, Field<&Limiter::outputGain, Gain16<Limiter::kOutputGainIntBits>>,
     kEffectForms},
    {"OPALSN-Hard Limiter Enable", VT_I4, Field<&Limiter::enable, Enable>, kEffectForms},
    {"OPALSN-LVHD Speaker Analysis Size", VT_BSTR, Option<&Qshd::speakerAnalysisSize, SetLVSizeStr>},
    {"OPALSN-LVHD Speaker Audio Size", VT_BSTR, Option<&Qshd::speakerAudioSize, SetLVSizeStr>},
    {"OPALSN-QSHD Input Mode", VT_BSTR, Option<&Qshd::inputMode, SetInputModeByName>},
    {"OPALSN-LVHD Mode", VT_BSTR, Option<&Qshd::lvhdMode, SetLVHDMode>},
    {"OPALSN-Space HPF Custom Freq", VT_I4, SpaceHpfCutoff},
    {"OPALSN-WUXHDX NUV3D Mode", VT_BSTR, Option<&Qshd::nuv3dMode, SetNUV3DMode>},
    {"OPALSN-LwisHD Level Intensity", VT_I4, Field<&Levelwise::levelIntensity, Intensity>},
    {"OPALSN-LwisHD LKFS", VT_I4, Field<&Levelwise::lkfs, Gain16<>>},
    {"OPALSN-LwisHD Enable", VT_I4, Field<&Levelwise::enable, Enable>, kEffectForms},
};

const Writable* FindWritable(std::string_view name) {
  const bool isEffectForm = name.starts_with("MFX:") || name.starts_with("EFX:");
  if (isEffectForm) name.remove_prefix(name.find(':') + 1);
  // A prefix is stripped once, then checked against the row: "MFX:OPALSN-HPF Enable" finds its
  // row, but "MFX:OPALSN-AEQ Enable" gives null because that row has no effect forms.
  const Writable* row = std::ranges::find(kWritables, name, &Writable::name);
  return row != std::end(kWritables) && (!isEffectForm || row->hasEffectForms) ? row : nullptr;
}

HRESULT ResultOf(bool accepted) { return accepted ? S_OK : E_FAIL; }

}  // namespace

HRESULT GetProperty(const Driver& driver, const wchar_t* name, bool setDefault, VARIANT& value) {
  const Readable* row = std::ranges::find(kReadables, TextOf(name), &Readable::name);
  int32_t status = 0;
  int32_t number = 0;
  // The test for the end of the table must come before the call through `row`.
  if (row == std::end(kReadables) || !row->read(driver, setDefault, status, number)) return E_NOTIMPL;
  if (status != 0) return E_FAIL;
  // The caller's VARIANT is touched only once the read has succeeded.
  value.vt = VT_I4;
  value.lVal = number;
  return S_OK;
}

HRESULT PutProperty(const Driver& driver, IntelControlList& controls, const wchar_t* name, bool setDefault,
                    const VARIANT& value) {
  if (!name) return S_OK;
  const CComBSTR key(name);  // Clients pass plain texts too, and the offset tables need a length prefix.
  if (!key.Get()) return E_OUTOFMEMORY;
  const Change change{driver, controls, WStringToString(name), value, setDefault};

  if (const int32_t offset = GetQSHDLevelOffset(key.Get()); offset != kNoOffset) {
    // Levels take whatever IsInteger accepts, whereas the table rows and the enables below insist
    // on one exact type.
    if (IsInteger(value)) return ResultOf(QshdLevel(change, offset));
    DebugPrintA(IntelSite(kPutLabel), "Variant specified unsupported type %d\n", value.vt);
    return E_INVALIDARG;
  }
  // Searched before the enable offsets, so a name that both know is handled by its row.
  if (const Writable* row = FindWritable(change.name)) {
    if (row->name == kDelayLength) {
      DebugPrintA(IntelSite(kPutLabel), "\n InteDSP: Setting OPALSN-Hard Limiter Delay Len %d\n", NumberOf(value));
    }
    return value.vt == row->type ? ResultOf(row->write(change)) : E_INVALIDARG;
  }
  if (const int32_t offset = GetQSHDEnableOffset(key.Get()); offset != kNoOffset) {
    return value.vt == VT_I4 ? ResultOf(QshdEnable(change, offset)) : E_INVALIDARG;
  }
  // Clients rely on a control that this DSP lacks being no error.
  return S_OK;
}

HRESULT SetProcessEnable(const Driver& driver, bool enable, bool setDefault) {
  // Widened to int32_t because the enables are sent as 32-bit words, as in the table above.
  return ResultOf(Write(driver, BrwParameter::kProcessEnable, int32_t{enable}, setDefault));
}

}  // namespace ZELAPOIntelDSP_BRW
