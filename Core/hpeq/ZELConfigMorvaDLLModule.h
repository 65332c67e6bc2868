// The optional profile-manager library, MorvaManagerLib.dll in the APO data folder, and the object that it serves.
#pragma once

#include "hpeq/ProfileStatus.h"
#include "platform/Handles.h"

class ZELConfigMorvaDLLModule {
 public:
  ZELConfigMorvaDLLModule();

  // True when the library has a factory, even if that gave no manager.
  bool IsLoaded() const noexcept { return m_library != nullptr; }
  void Unload() noexcept;

  int32_t GetHeadphoneNameByIndex(const char* configName, int32_t sampleRate, int32_t index,
                                  const char** name) const noexcept;

 private:
  struct MorvaManager;

  MorvaManager* m_externalManager = nullptr;  // The library's own; it offers no way to release it.
  UniqueLibrary m_library;
};
