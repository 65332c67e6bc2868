// The controls from which the parameter blocks of an Intel DSP are filled, by their exact name.
#pragma once

#include <string>
#include <string_view>

#include "settings/NUVKTLValueList.h"

using ControlValueMap = NUVKTLValueList::Map;

namespace ZELAPOIntelDSP_Utils {

// A name in both lists keeps the value of the first.
ControlValueMap BuildValueMap(const NUVKTLValueList& first, const NUVKTLValueList& second = {});
// A name that the map already holds keeps its value.
void AppendControlsToValueMap(const NUVKTLValueList& list, ControlValueMap& map);

bool ControlExists(std::string_view name, const ControlValueMap& map);
// Null when the control is missing.
const NUVKTLValue* FindControl(std::string_view name, const ControlValueMap& map);
// Raises IntelException(name, whenMissing).
const NUVKTLValue& RequireControl(const char* name, const ControlValueMap& map, const std::string& whenMissing);
// Raises an IntelException when the control is missing.
std::string GetStringValue(const char* name, const ControlValueMap& map);

}  // namespace ZELAPOIntelDSP_Utils
