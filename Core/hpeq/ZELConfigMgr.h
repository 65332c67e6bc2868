// The source of headphone-EQ profile names: the external manager when it is installed, else the built-in tables. The
// choice is made once; the tables do not stand in for a manager that fails.
#pragma once

#include "hpeq/ZELConfigMorvaDLLModule.h"

class ZELConfigMgr {
 public:
  // The name belongs to its source: copy it at once.
  int32_t GetHeadphoneNameByIndex(const char* configName, int32_t sampleRate, int32_t index,
                                  const char** name) const noexcept;

 private:
  ZELConfigMorvaDLLModule m_dllModule;
};
