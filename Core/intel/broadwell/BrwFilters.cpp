/*
 * Turns high-pass and equaliser controls, or the arrays of bands that a client passes, into
 * coefficient blocks and sends them to the DSP. A control map goes through
 * ProcessHPFAndPEQControls, which runs the high-pass step and then the equaliser step. A client's
 * arrays take two calls instead: DesignClientPeq checks them and fills a ClientPeq without
 * touching a driver, and SendClientPeq delivers it. Both routes end in IsAccepted, and no state is
 * kept here between calls.
 */
#include "intel/broadwell/BrwFilters.h"

#include <qmcnt32.h>

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "intel/broadwell/FailureOf.h"
#include "intel/controls/FieldSetters.h"
#include "intel/controls/IntelLog.h"
#include "intel/controls/PeqControls.h"
#include "platform/CComSafeArray.h"

namespace ZELAPOIntelDSP_BRW {
namespace {

using namespace ZELAPOIntelDSP_Utils;
using Driver = NUVAPOIntelDriverInterface_BRW;

constexpr const char* kHpfLabel = "ZELAPOIntelDSP_BRW::ProcessHPFControls";

struct PeqChannel {
  PeqChannels selector;
  BrwParameter type;
  const char* inControls;
  const char* inLog;
};

// The order of the rows is the order of sending.
constexpr PeqChannel kPeqChannels[] = {
    {PeqChannels::kLeft, BrwParameter::kPeqLeft, "Left", "left"},
    {PeqChannels::kRight, BrwParameter::kPeqRight, "Right", "right"},
};

// A true result from SetParameter means only that the request was delivered. The DSP's verdict is
// in the status, and anything but zero, positive numbers too, counts as a refusal.
template <typename Word>
bool IsAccepted(const Driver& driver, BrwParameter type, const std::vector<Word>& block, bool setDefault) {
  int32_t status = 0;
  return driver.SetParameter(status, type, std::as_bytes(std::span(block)), setDefault) && status == 0;
}

// The plain name wins. Only when reading it throws is the alias tried, such as "MFX:OPALSN-HPF
// Order" for "OPALSN-HPF Order"; if that throws as well, the exception goes to the caller.
int32_t ReadIntegerOrMfx(const char* name, const ControlValueMap& map) {
  int32_t number = 0;
  if (const auto failure = FailureOf([&] { SetIntegerValue(name, map, number); })) {
    const std::string alias = std::string("MFX:") + name;
    SetIntegerValue(alias.c_str(), map, number);
    DebugPrintW(IntelSite(kHpfLabel), L"Trying %S instead: %S", alias.c_str(), failure->c_str());
  }
  return number;
}

// False stands for a refused or undelivered block. What the building of the block throws passes
// through to the caller.
bool SendPeq(const Driver& driver, const ControlValueMap& map, bool setDefault, const PeqChannel& channel) {
  constexpr const char* kLabel = "ZELAPOIntelDSP_BRW::ProcessPEQControls";
  const BrwPEQCoefficients block = BuildBrwPeqBuffer(map, channel.inControls);
  if (!IsAccepted(driver, channel.type, block, setDefault)) {
    DebugPrintA(IntelSite(kLabel), "Setting of %s PEQ parameters failed, error %d\n", channel.inLog, GetLastError());
    return false;
  }
  DebugPrintA(IntelSite(kLabel), "Setting of %s PEQ succeeded, status 0x%x. Buffer size = %d\n", channel.inLog, 0,
              std::span(block).size_bytes());
  return true;
}

// A client's bands: shelves at both ends and peaks between them. A single band is a high shelf.
HRESULT ReadClientBands(SAFEARRAY* gainArray, SAFEARRAY* qArray, SAFEARRAY* frequencyArray,
                        std::vector<BiquadBand>& bands) {
  CComSafeArray<float, VT_R4> gains;
  CComSafeArray<float, VT_R4> qs;
  CComSafeArray<int32_t, VT_I4> frequencies;
  // The braced list makes all three Attach calls, in this order, before the first result is looked
  // at.
  for (const HRESULT result : {gains.Attach(gainArray), qs.Attach(qArray), frequencies.Attach(frequencyArray)}) {
    if (FAILED(result)) return result;
  }

  const size_t count = gains.Elements().size();
  // One index runs through all three arrays below, so their lengths must agree.
  if (qs.Elements().size() != count || frequencies.Elements().size() != count) return E_INVALIDARG;
  // Empty arrays are no error at this point. TryDesignPeq gets the empty list and decides.
  if (count == 0) return S_OK;
  if (gains.GetLowerBound() != 0 || qs.GetLowerBound() != 0 || frequencies.GetLowerBound() != 0) return E_INVALIDARG;
  if (!IsSendableBandCount(count)) return E_INVALIDARG;

  for (size_t i = 0; i < count; ++i) {
    bands.push_back({.frequency = static_cast<float>(frequencies.Elements()[i]),
                     .q = qs.Elements()[i],
                     .gainDb = gains.Elements()[i]});
  }
  // Keep this order: with a single band, front() and back() are the same element and the later
  // assignment decides its type. Both calls need at least one band, which the return for a zero
  // count ensures.
  bands.front().type = BandType::kLowShelf;
  bands.back().type = BandType::kHighShelf;
  return S_OK;
}

}  // namespace

void ProcessHPFControls(const Driver& driver, const ControlValueMap& map, bool setDefault) {
  constexpr const char* kFailed = "Unable to set HPF coefficients.";
  const int32_t order = ReadIntegerOrMfx("OPALSN-HPF Order", map);
  // Read even when a built-in filter is selected below, so a missing frequency ends the push in
  // either case.
  const int32_t frequency = ReadIntegerOrMfx("OPALSN-HPF Frequency", map);
  if (!IsSendableHpfOrder(order)) throw IntelException("HPF", kFailed);

  const NUVKTLValue* builtIn = FindControl("OPALSN-HPF Filter Cfg", map);
  const BrwHPFCoefficients block = builtIn ? BuiltInHpf(order, builtIn->GetString()) : DesignHpf(order, frequency);
  if (!IsAccepted(driver, BrwParameter::kHpfCoefficients, block, setDefault)) throw IntelException("HPF", kFailed);
  DebugPrintA(IntelSite(kHpfLabel), "Setting of HPF coefficients returned status 0x%x\n", 0);
}

bool ProcessPEQControls(const Driver& driver, const ControlValueMap& map, bool setDefault, PeqChannels channels) {
  bool accepted = true;
  for (const PeqChannel& channel : kPeqChannels) {
    if (channels != channel.selector && channels != PeqChannels::kBoth) continue;
    // A refusal lets the loop go on, but a throw ends it: if the left bands cannot be read, the
    // right block is not sent.
    if (!SendPeq(driver, map, setDefault, channel)) accepted = false;
  }
  return accepted;
}

void ProcessHPFAndPEQControls(const Driver& driver, const ControlValueMap& map, bool setDefault) {
  constexpr const char* kLabel = "ZELAPOIntelDSP_BRW::ProcessHPFAndPEQControls";
  if (const auto failure = FailureOf([&] { ProcessHPFControls(driver, map, setDefault); })) {
    DebugPrintA(IntelSite(kLabel), "ProcessHPFControls() failed: %s\n", failure->c_str());
  }
  // The returned bool is dropped because SendPeq has already logged a refusal.
  if (const auto failure = FailureOf([&] { ProcessPEQControls(driver, map, setDefault, PeqChannels::kBoth); })) {
    DebugPrintA(IntelSite(kLabel), "ProcessPEQControls() failed: %s\n", failure->c_str());
  }
}

HRESULT DesignClientPeq(uint32_t channel, SAFEARRAY* gainsInDb, SAFEARRAY* q, SAFEARRAY* frequencies, ClientPeq& peq) {
  if (channel > uint32_t{kZELAPO_ChannelCount}) return E_INVALIDARG;
  std::vector<BiquadBand> bands;
  if (const HRESULT result = ReadClientBands(gainsInDb, q, frequencies, bands); FAILED(result)) return result;
  // The caller's `peq` is assigned only after the design has succeeded, so a failing call leaves
  // it as it was.
  std::optional<BrwPEQCoefficients> block = TryDesignPeq(bands);
  if (!block) return E_INVALIDARG;

  // kZELAPO_ChannelCount means the right channel too, not both.
  peq = {channel == uint32_t{kZELAPO_Left} ? BrwParameter::kPeqLeft : BrwParameter::kPeqRight, std::move(*block)};
  return S_OK;
}

HRESULT SendClientPeq(const Driver* driver, const ClientPeq& peq, bool setDefault) {
  constexpr const char* kLabel = "CZELAPOIntelDSP::SetPEQ";
  // The null test must stay first, as the call after it dereferences the driver.
  if (!driver || !IsAccepted(*driver, peq.type, peq.block, setDefault)) {
    DebugPrintA(IntelSite(kLabel), "Unable to set PEQ.");
    return E_FAIL;
  }
  DebugPrintA(IntelSite(kLabel), "Setting of PEQ succeeded, status 0x%x\n", 0);
  return S_OK;
}

std::vector<BiquadBand> ReadPeqBands_OPALSN(const ControlValueMap& map, std::string_view channel) {
  return ReadPeqBands(map, "OPALSN-", channel);
}

BrwPEQCoefficients BuildBrwPeqBuffer(const ControlValueMap& map, std::string_view channel) {
  // This control's name holds no channel, so left and right get the same built-in block, and the
  // band controls are not read.
  if (const NUVKTLValue* builtIn = FindControl("OPALSN-Filter Cfg", map)) return BuiltInPeq(builtIn->GetString());
  return BuildPeqCoefficientBuffer(ReadPeqBands_OPALSN(map, channel));
}

}  // namespace ZELAPOIntelDSP_BRW
