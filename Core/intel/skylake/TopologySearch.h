// Finds the pins that may carry an endpoint's post-processing, by walking the device topology against the signal flow:
//
//   wave filter: pins -> ... -> connector ==> codec filter: connector -> selectors ... -> connector ==> endpoint
//
// A filter on the way names the pin where it can (the offload pin); where one cannot, every software connector of the
// wave filter with a signal path from the last connector reached is a candidate.
#pragma once

#include <windows.h>

#include <devicetopology.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// True ends the search.
using PinProbe = std::function<bool(IKsControl& waveFilter, uint32_t pin)>;

// Offers the probe the candidate pins, in ascending order, of each active render endpoint whose id begins with deviceId
// in any letter case. S_OK when it took one, E_FAIL when it took none, or the failure to list or open an endpoint.
// Selectors on the way are switched to the path walked. Progress is appended to log.
HRESULT SearchTopology(std::wstring_view deviceId, std::string& log, const PinProbe& probe);
