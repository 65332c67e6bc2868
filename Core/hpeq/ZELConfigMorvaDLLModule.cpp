/*
 * Loads the optional manager library once, on construction, and forwards look-ups to the object
 * that its factory returns. If the folder, the library or the factory is absent, the module stays
 * unloaded.
 */
#include "hpeq/ZELConfigMorvaDLLModule.h"

#include "config/ApoLocations.h"
#include "settings/DebugLog.h"

namespace {

constexpr char kKeyName[] = "ZElapoClientKHQProcessingEnabled";

}  // namespace

// An object from Microsoft's compiler. Its one operation that we use is cdecl, so the object is the first argument
// on the stack.
struct ZELConfigMorvaDLLModule::MorvaManager {
  // Mirrors the library's binary layout: the four pointers only hold places so that the call goes
  // through the fifth slot. Their number, and the order and types of the parameters, must match
  // the library.
  struct VirtualTable {
    const void* unused[4];
    int32_t(__cdecl* GetHeadphoneNameByIndex)(MorvaManager* self, const char* configName, int32_t sampleRate,
                                              int32_t index, const char** name, const char* keyName);
  };
  const VirtualTable* table;
};

ZELConfigMorvaDLLModule::ZELConfigMorvaDLLModule() {
  const std::wstring folder = GetApoDataFolder();
  // With an empty folder the path would start with a backslash and name the root of the current
  // drive.
  if (folder.empty()) return;
  UniqueLibrary library(LoadLibraryW((folder + L"\\MorvaManagerLib.dll").c_str()));
  if (!library) return;
  const auto create = FindExport<MorvaManager*()>(library.get(), "create_MorvaManager");
  // The local handle releases the library on this return; only a library with a factory reaches
  // m_library.
  if (!create) return;
  m_externalManager = create();
  m_library = std::move(library);
}

void ZELConfigMorvaDLLModule::Unload() noexcept {
  // The manager lives in the library, so the pointer is dropped before the library goes.
  m_externalManager = nullptr;
  m_library.reset();
}

int32_t ZELConfigMorvaDLLModule::GetHeadphoneNameByIndex(const char* configName, int32_t sampleRate, int32_t index,
                                                         const char** name) const noexcept {
  int32_t status = kProfileUnknown;
  if (MorvaManager* manager = m_externalManager) {
    status = manager->table->GetHeadphoneNameByIndex(manager, configName, sampleRate, index, name, kKeyName);
  }
  if (status != kProfileFound) {
    DebugPrintA("ZELConfigMorvaDLLModule::GetHeadphoneNameByIndex",
                "ERROR: ZELConfigMorvaDLLModule::GetHeadphoneNameByIndex failed for hpEQ=%d,  sample rate=%d\n", index,
                sampleRate);
  }
  return status;
}
