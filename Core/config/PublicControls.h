// The walk over an operating mode's public controls, as every DSP bridge makes it: through COM, because the mode
// object may be a client's own.
#pragma once

#include <qmcnt32.h>

#include <functional>
#include <string_view>

using PublicControlVisitor = std::function<void(std::wstring_view name, long value)>;

// Visits each control with its DisplayValue and Value. A control that the catalogue lacks is visited with an empty
// name, and its value is of no use. The walk ends with the failure when a control or a named control's value cannot be
// had, so that no bridge pushes half a mode; otherwise the result is that of the request for the enumerator.
HRESULT ForEachPublicControl(INUVOperatingMode& mode, const PublicControlVisitor& visit);
