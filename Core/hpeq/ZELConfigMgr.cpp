/*
 * Routes a profile look-up to the external manager's library or to the built-in tables, and logs
 * the source and the outcome. The status goes back unchanged, so callers should compare it with
 * kProfileFound instead of expecting a fixed set of failures.
 */
#include "hpeq/ZELConfigMgr.h"

#include "hpeq/ZELConfigAPOInBuilt.h"
#include "settings/DebugLog.h"

int32_t ZELConfigMgr::GetHeadphoneNameByIndex(const char* configName, int32_t sampleRate, int32_t index,
                                              const char** name) const noexcept {
  constexpr const char* kLabel = "ZELConfigMgr::GetHeadphoneNameByIndex";
  const bool external = m_dllModule.IsLoaded();
  DebugPrintA(kLabel, "ZELConfigMgr::GetHeadphoneNameByIndex Loading from %s for hpEQ=%d sample rate=%d\n",
              external ? "the MORVA Manager DLL" : "In-Built ZEL APO binary", index, sampleRate);

  // A library that loaded but gave no manager still takes the first branch and yields
  // kProfileUnknown.
  const int32_t status = external ? m_dllModule.GetHeadphoneNameByIndex(configName, sampleRate, index, name)
                                  : ZELConfigAPOInBuilt::GetHeadphoneNameByIndex(configName, sampleRate, index, name);
  if (status == kProfileFound) {
    DebugPrintA(kLabel, "SUCCESS: ZELConfigMgr::GetHeadphoneNameByIndex  for name=%s, hpEQ=%d, sample rate=%d\n",
                configName, index, sampleRate);
  } else {
    DebugPrintA(kLabel, "ERROR: ZELConfigMgr::GetHeadphoneNameByIndex failed for hpEQ=%d  sample rate=%d\n", index,
                sampleRate);
  }
  return status;
}
