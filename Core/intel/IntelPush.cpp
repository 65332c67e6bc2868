/*
 * Sends control values to the audio DSP, either from a preset file (ProcessConfigFile) or from a
 * client's operating mode (WriteControls). Both gather the values into a map and hand it to the
 * code for the DSP kind at hand. The Broadwell path runs a series of Process functions, while a
 * full Skylake push also reads the parameters back and compares them with what was sent. The
 * change event is signalled only after the push has returned S_OK.
 */
#include <exception>
#include <optional>

#include "config/NUVAPOConfigurationFile.h"
#include "config/PublicControls.h"
#include "intel/ZELAPOIntelDSP.h"
#include "intel/broadwell/BrwControls.h"
#include "intel/broadwell/BrwFilters.h"
#include "intel/controls/IntelLog.h"
#include "intel/skylake/BlockSetters.h"
#include "intel/skylake/FilterPath.h"
#include "intel/skylake/ModuleStatus.h"
#include "intel/skylake/ReadBack.h"
#include "intel/skylake/StatusLine.h"
#include "platform/Text.h"
#include "settings/TextConversion.h"

using ZELAPOIntelDSP_Utils::BuildValueMap;

namespace {

constexpr char kPushLabel[] = "CZELAPOIntelDSP::SetControlParams";
constexpr char kModeLabel[] = "CZELAPOIntelDSP::WriteControls";

// The technology names with which WriteControls sends filters only.
constexpr std::wstring_view kHpfName = L"HPF";

// The match is exact, case included. No value means that the name does not ask for the parametric
// EQ alone.
std::optional<ZELAPOIntelDSP_BRW::PeqChannels> PeqChannelsNamed(std::wstring_view techName) {
  using enum ZELAPOIntelDSP_BRW::PeqChannels;
  if (techName == L"PEQLEFT") return kLeft;
  if (techName == L"PEQRIGHT") return kRight;
  if (techName == L"PEQALL") return kBoth;
  return std::nullopt;
}

HRESULT ReadPublicControls(INUVOperatingMode& mode, NUVKTLValueList& controls) {
  return ForEachPublicControl(mode, [&](std::wstring_view name, long value) {
    // An empty name stands for a parameter that was not recognised; it is logged and skipped, and
    // the remaining ones are still collected.
    if (name.empty()) {
      DebugPrintA(IntelSite(kModeLabel), "Warning: the last parameter is unrecognized by KTL.\n");
    } else {
      controls.SetValue({WStringToString(name), value});
    }
  });
}

// Reports no outcome, so on this path SetControlParams returns S_OK unless something throws.
void PushBroadwellFile(const NUVAPOIntelDriverInterface_BRW& driver, const ControlValueMap& map, bool setDefault) {
  using namespace ZELAPOIntelDSP_BRW;
  DebugPrintW(IntelSite(kPushLabel), L"Processing OPLSNX DSP controls ...\n");
  ProcessHPFAndPEQControls(driver, map, setDefault);
  ProcessGlobalControls(driver, map, setDefault);
  ProcessLevelwiseControls(driver, map, setDefault);
  ProcessQSHDControls(driver, map, setDefault);
  ProcessHLControls(driver, map, setDefault);
}

// The technology name decides how much is sent. "PEQLEFT" sends the left EQ and nothing else, and
// here a refusal becomes E_FAIL; "HPF" stops after the high-pass filter; any other name, the empty
// one included, sends the whole mode.
HRESULT PushBroadwellMode(const NUVAPOIntelDriverInterface_BRW& driver, const ControlValueMap& map,
                          std::wstring_view techName, bool setDefault) {
  using namespace ZELAPOIntelDSP_BRW;
  if (const std::optional<PeqChannels> channels = PeqChannelsNamed(techName)) {
    return ProcessPEQControls(driver, map, setDefault, *channels) ? S_OK : E_FAIL;
  }
  ProcessHPFControls(driver, map, setDefault);
  if (techName == kHpfName) return S_OK;

  ProcessLevelwiseControls(driver, map, setDefault);
  ProcessHLControls(driver, map, setDefault);
  ProcessQSHDControls(driver, map, setDefault);
  ProcessGlobalControls(driver, map, setDefault);
  ProcessPEQControls(driver, map, setDefault, PeqChannels::kBoth);  // In a whole mode, a refusal is only logged.
  return S_OK;
}

// Every step runs, whatever became of those before. Any failure sets the sign bit of the result.
HRESULT SendSkylakeBlocks(ZELAPOIntelDriverInterface_SKL& driver, ZELAPOIntelDSP_SKL::AT3DParameterImage& sent,
                          const ControlValueMap& map, bool setDefault) {
  using namespace ZELAPOIntelDSP_SKL;
  constexpr BlockSetter* kSetters[] = {
      SetAT3DControls,     SetAT3DLwisHDControls, SetAT3DVoxluceControls, SetAT3DCommonControls,
      SetAT3DRC3DControls, SetAT3DWRHPControls,   SetAT3DGEQControls,     SetAT3DToneControls,
      SetAT3DAEQControls,  SetAT3DMvolControls,   SetAT3DHdLmtControls,   SetAT3DAdvGainControls,
  };
  HRESULT result = S_OK;
  // OR keeps the failure bit but blends the codes: E_FAIL (0x80004005) with E_INVALIDARG
  // (0x80070057) gives 0x80074057. Test the result with FAILED and do not compare it with a
  // particular code.
  for (BlockSetter* const setter : kSetters) result |= setter(driver, sent, map, setDefault);
  result |= SetAT3DHPFAEQControls(driver, map, setDefault);
  // Comes after the table of setters because it reads processEnable from the image that was passed
  // to them.
  return result | SetPPModuleStatus(driver, sent.processEnable != 0, setDefault);
}

HRESULT PushSkylake(ZELAPOIntelDriverInterface_SKL& driver, SharedDrivers& drivers, const ControlValueMap& map,
                    bool setDefault) {
  using namespace ZELAPOIntelDSP_SKL;
  AT3DParameterImage& sent = drivers.SentImage();
  AT3DParameterImage& readBack = drivers.ReadBackImage();
  // The images belong to the shared drivers, so both are cleared to keep values from an earlier
  // push out of the comparison.
  sent = readBack = {};

  DebugPrintW(IntelSite(kPushLabel), L"Sending AT3D parameters to DSP \n");
  if (const HRESULT result = SendSkylakeBlocks(driver, sent, map, setDefault); FAILED(result)) {
    DebugPrintA(IntelSite(kPushLabel), "Error: failed to set AT3D parameters\n");
    return result;
  }
  // Reading back starts only when every block was sent without failure; the comparison then
  // decides the final result.
  if (const HRESULT result = GetAT3DParameters(driver, readBack); FAILED(result)) {
    DebugPrintA(IntelSite(kPushLabel), "Error: failed to get AT3D parameters\n");
    return result;
  }
  return VerifyAT3DParameters(sent, readBack);
}

}  // namespace

HRESULT CZELAPOIntelDSP::SetControlParams(const ControlValueMap& map, bool setDefault) const {
  // PushMode calls this method while its own SharedDrivers is alive, so a second one on the same
  // thread must be possible.
  SharedDrivers drivers;
  if (m_dspKind == IntelDspKind::kSkylake) return PushSkylake(Skylake(drivers), drivers, map, setDefault);
  if (m_dspKind == IntelDspKind::kBroadwell) {
    PushBroadwellFile(drivers.Broadwell(), map, setDefault);
  } else {
    // An unsupported kind is only logged; the caller still gets S_OK.
    DebugPrintA(IntelSite(kPushLabel), "Error: Unsupported DSP type\n");
  }
  return S_OK;
}

HRESULT CZELAPOIntelDSP::ProcessConfigFile(BSTR fileName, BSTR* errorText, LONG setDefault) noexcept {
  constexpr char kLabel[] = "CZELAPOIntelDSP::ProcessConfigFile";
  if (!fileName) return E_POINTER;
  return Guarded([&] {
    NUVAPOConfigurationFile file;
    NUVAPOOperatingMode mode;
    if (file.Load(fileName, kNUVAPO_EPCfg_DSP, ApoLocation::kEfx) != ConfigStatus::kLoaded) return E_FAIL;
    if (!file.GetMode(file.GetDefaultModeKey(), mode)) return E_FAIL;

    // Reached only once the file and its default mode have been read, so a bad file returns before
    // the current controls are cleared.
    ClearControls();
    // A file supplies private as well as public controls, whereas WriteControls passes on public
    // ones only.
    const ControlValueMap map = BuildValueMap(mode.GetPrivateControls(), mode.GetPublicControls());
    try {
      // Any code but S_OK ends here, even a success code such as S_FALSE, and then no event is
      // signalled.
      if (const HRESULT result = SetControlParams(map, setDefault != 0); result != S_OK) return result;
    } catch (const std::exception& error) {
      // The text is optional and the client must free it. Failing to make it does not change the
      // E_ABORT below.
      if (errorText) StringToBSTR(error.what(), errorText);
      DebugPrintA(IntelSite(kLabel), "Error: setting controls from preset file failed. %s\n", error.what());
      return E_ABORT;
    }
    DebugPrintW(IntelSite(kLabel), L"call SetZELDSPControlChangeEvent()");
    SetZELDSPControlChangeEvent();
    return S_OK;
  });
}

HRESULT CZELAPOIntelDSP::WriteControls(INUVOperatingMode* mode, BSTR techName, LONG setDefault) noexcept {
  if (!mode) return E_POINTER;
  return Guarded([&] {
    try {
      // A mode without recognised controls pushes nothing, yet if reading it gave S_OK the event
      // is still signalled.
      if (const HRESULT result = PushMode(*mode, TextOf(techName), setDefault != 0); result != S_OK) return result;
    } catch (const std::exception& error) {
      DebugPrintA(IntelSite(kModeLabel), "Error: %s\n", error.what());
      return E_ABORT;
    }
    DebugPrintW(IntelSite(kModeLabel), L"Operating Mode change successful\n");
    SetZELDSPControlChangeEvent();
    return S_OK;
  });
}

// Reads the mode, clears the old controls and sends the new ones, in that order, so a mode that is
// unreadable or empty leaves the old controls in place.
HRESULT CZELAPOIntelDSP::PushMode(INUVOperatingMode& mode, std::wstring_view techName, bool setDefault) {
  NUVKTLValueList controls;
  const HRESULT result = ReadPublicControls(mode, controls);  // Before the lock: the mode may be a client's own.
  if (FAILED(result) || controls.empty()) return result;

  ClearControls();
  // Without a DSP the work ends after the clearing, before the shared drivers are taken.
  if (m_dspKind == IntelDspKind::kNone) return result;

  const ControlValueMap map = BuildValueMap(controls);
  SharedDrivers drivers;
  if (m_dspKind == IntelDspKind::kBroadwell) return PushBroadwellMode(drivers.Broadwell(), map, techName, setDefault);

  ReplaceValueMap(map);
  // All four filter names lead to the same Skylake call, which is not told the channel. This short
  // path skips the other blocks, the reading back and the comparison that SetControlParams would
  // run.
  const bool filtersOnly = techName == kHpfName || PeqChannelsNamed(techName);
  return filtersOnly ? ZELAPOIntelDSP_SKL::SetAT3DHPFAEQControls(Skylake(drivers), map, setDefault)
                     : SetControlParams(map, setDefault);
}
