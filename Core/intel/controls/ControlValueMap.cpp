/*
 * Merges control lists into one map keyed by name and looks controls up in it, leniently with a
 * null pointer or strictly with an exception.
 */
#include "intel/controls/ControlValueMap.h"

#include "intel/controls/IntelException.h"

namespace ZELAPOIntelDSP_Utils {

ControlValueMap BuildValueMap(const NUVKTLValueList& first, const NUVKTLValueList& second) {
  ControlValueMap map;
  AppendControlsToValueMap(first, map);
  // The order of the two calls decides which list wins; swapping them would let `second` override
  // `first`.
  AppendControlsToValueMap(second, map);
  return map;
}

void AppendControlsToValueMap(const NUVKTLValueList& list, ControlValueMap& map) {
  // insert skips a key that is already present, where an assignment would overwrite it.
  map.insert(list.begin(), list.end());
}

bool ControlExists(std::string_view name, const ControlValueMap& map) { return map.contains(name); }

const NUVKTLValue* FindControl(std::string_view name, const ControlValueMap& map) {
  const auto found = map.find(name);
  // The pointer refers into the map, so it must not be used after the map or this entry is gone.
  return found == map.end() ? nullptr : &found->second;
}

const NUVKTLValue& RequireControl(const char* name, const ControlValueMap& map, const std::string& whenMissing) {
  const NUVKTLValue* control = FindControl(name, map);
  if (!control) throw IntelException(name, whenMissing);
  return *control;
}

std::string GetStringValue(const char* name, const ControlValueMap& map) {
  return RequireControl(name, map, "Can't find control in value map.").GetString();
}

}  // namespace ZELAPOIntelDSP_Utils
