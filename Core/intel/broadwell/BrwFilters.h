// Writes the high-pass filter and the parametric equaliser of a Broadwell DSP.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "dspmath/BiquadBands.h"
#include "intel/broadwell/BrwCoefficients.h"
#include "intel/broadwell/NUVAPOIntelDriverInterface_BRW.h"
#include "intel/controls/ControlValueMap.h"

namespace ZELAPOIntelDSP_BRW {

enum class PeqChannels : int32_t { kLeft = 0, kRight = 1, kBoth = 2 };

// Throws a std::exception for a missing control, an impossible order and a block that is not accepted.
void ProcessHPFControls(const NUVAPOIntelDriverInterface_BRW& driver, const ControlValueMap& map, bool setDefault);

// Left before right. False when a block was not accepted; the other is tried all the same. Throws a std::exception
// for a band that lacks a control.
bool ProcessPEQControls(const NUVAPOIntelDriverInterface_BRW& driver, const ControlValueMap& map, bool setDefault,
                        PeqChannels channels);

// Both of the above, as far as each gets; their failures are only logged.
void ProcessHPFAndPEQControls(const NUVAPOIntelDriverInterface_BRW& driver, const ControlValueMap& map,
                              bool setDefault);

struct ClientPeq {
  BrwParameter type{};
  BrwPEQCoefficients block;
};

// The two halves of IZELAPOIntelDSP2::SetPEQ. The first checks the arguments, of which `channel` is a ZELChannel or any
// other number, and throws only std::bad_alloc. For the second, `driver` is null without a Broadwell DSP.
HRESULT DesignClientPeq(uint32_t channel, SAFEARRAY* gainsInDb, SAFEARRAY* q, SAFEARRAY* frequencies, ClientPeq& peq);
HRESULT SendClientPeq(const NUVAPOIntelDriverInterface_BRW* driver, const ClientPeq& peq, bool setDefault);

// `channel` is "Left" or "Right".
std::vector<BiquadBand> ReadPeqBands_OPALSN(const ControlValueMap& map, std::string_view channel);
BrwPEQCoefficients BuildBrwPeqBuffer(const ControlValueMap& map, std::string_view channel);

}  // namespace ZELAPOIntelDSP_BRW
