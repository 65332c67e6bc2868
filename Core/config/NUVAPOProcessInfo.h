// The control catalogue: the range, scale and option names of every control that the technology library describes.
// Once built it is only read.
#pragma once

#include <string>
#include <vector>

#include "settings/NUVKTLControlInfo.h"
#include "settings/NUVKTLValue.h"

class NUVAPOProcessInfo {
 public:
  // Loads the library from the folder (see NUVAPOProcessLibrary; null counts as empty), reads it and unloads it. What
  // cannot be had is missing from the catalogue; nothing is reported.
  explicit NUVAPOProcessInfo(const wchar_t* folder);

  // By the value's name without its prefix, ignoring case. A miss leaves out untouched.
  bool FindControl(const NUVKTLValue& value, NUVKTLControlInfo& out) const;
  // The same without a copy; null for a miss. The description lasts as long as the catalogue.
  const NUVKTLControlInfo* FindControl(const NUVKTLValue& value) const;

 private:
  std::vector<std::string> m_processNames;
  std::vector<NUVKTLControlInfo> m_controls;  // Sorted by name, ignoring case.
};
