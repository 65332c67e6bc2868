#include "config/NUVAPOProcessInfo.h"

#include <algorithm>

#include "config/NUVAPOProcessLibrary.h"
#include "platform/Text.h"

namespace {

template <typename Descriptor>
void AppendControls(const Descriptor* descriptors, int32_t count, void (NUVKTLControlInfo::*fill)(const Descriptor&),
                    std::vector<NUVKTLControlInfo>& controls) {
  if (!descriptors) return;
  for (int32_t i = 0; i < count; ++i) {
    if (descriptors[i].name) (controls.emplace_back().*fill)(descriptors[i]);
  }
}

// A count belongs to the array of the same call: a process may hand out an array with a count of 0.
void AppendControlsOf(INUVTechProcess& process, std::vector<NUVKTLControlInfo>& controls) {
  const NUVTechControlDescriptor* plain = nullptr;
  if (const int32_t count = process.GetControls(&plain); count != 0) {
    AppendControls(plain, count, &NUVKTLControlInfo::SetFromDescriptor, controls);
    return;
  }
  const NUVTechControlDescriptorEx* extended = nullptr;
  const int32_t count = process.GetControlsEx(&extended);
  AppendControls(extended, count, &NUVKTLControlInfo::SetFromDescriptorEx, controls);
}

}  // namespace

NUVAPOProcessInfo::NUVAPOProcessInfo(const wchar_t* folder) {
  NUVAPOProcessLibrary library(TextOf(folder));
  m_processNames = library.GetProcessNames();
  for (const std::string& name : m_processNames) {
    if (library.CreateProcess(name)) AppendControlsOf(*library.GetProcess(), m_controls);
  }
  std::ranges::sort(m_controls, LessNoCase, &NUVKTLControlInfo::name);
}

bool NUVAPOProcessInfo::FindControl(const NUVKTLValue& value, NUVKTLControlInfo& out) const {
  const NUVKTLControlInfo* found = FindControl(value);
  if (found) out = *found;
  return found != nullptr;
}

const NUVKTLControlInfo* NUVAPOProcessInfo::FindControl(const NUVKTLValue& value) const {
  const std::string name = value.GetControlName();
  const auto found = std::ranges::lower_bound(m_controls, name, LessNoCase, &NUVKTLControlInfo::name);
  return found == m_controls.end() || !EqualsNoCase(found->name, name) ? nullptr : &*found;
}
