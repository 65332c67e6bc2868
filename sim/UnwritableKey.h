// Takes the right to write away from a registry key, for the length of a scope. Handles opened earlier keep theirs.
#pragma once

#include "platform/CRegKey.h"

namespace sim {

class UnwritableKey {
 public:
  // The handle needs all rights, as those of ScratchRegistry have.
  explicit UnwritableKey(CRegKey key);
  ~UnwritableKey();

 private:
  CRegKey m_key;
};

}  // namespace sim
