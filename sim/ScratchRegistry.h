// Replaces a predefined registry key, for this process only, by an empty key that is deleted afterwards. Test
// programs thus run side by side, need no rights and leave nothing behind.
#pragma once

#include <string>

#include "platform/CRegKey.h"

namespace sim {

class ScratchRegistry {
 public:
  explicit ScratchRegistry(HKEY predefined = HKEY_LOCAL_MACHINE);
  // Shares the scratch key of another process, which stays its owner.
  ScratchRegistry(HKEY predefined, const std::wstring& name);
  ~ScratchRegistry();

  const std::wstring& Name() const { return m_name; }

  // The key at that path below the predefined one, with all rights; created when it is missing.
  CRegKey Key(const std::wstring& path) const;
  bool HasKey(const std::wstring& path) const;
  void DeleteKey(const std::wstring& path) const;

 private:
  HKEY m_predefined;
  std::wstring m_name;
  bool m_owned = false;
  CRegKey m_software;
  CRegKey m_root;
};

}  // namespace sim
