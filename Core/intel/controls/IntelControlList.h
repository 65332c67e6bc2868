// The controls that an Intel object remembers: what its last WriteControls sent to a Skylake DSP, under the properties
// written since. A property whose field depends on several controls finds the others here.
#pragma once

#include "intel/controls/ControlValueMap.h"
#include "settings/NUVKTLValueList.h"

class IntelControlList {
 public:
  void ClearControls() noexcept { m_controls.clear(); }
  void ReplaceValueMap(const ControlValueMap& map) {
    ClearControls();
    for (const auto& [name, value] : map) SetControlValue(value);
  }
  // It replaces an earlier value of its name.
  void SetControlValue(const NUVKTLValue& value) { m_controls.SetValue(value); }

  ControlValueMap ValueMap() const { return ZELAPOIntelDSP_Utils::BuildValueMap(m_controls); }

 private:
  NUVKTLValueList m_controls;
};
