#include "intel/SharedDrivers.h"

#include <objbase.h>

#include <memory>

#include "platform/Handles.h"

namespace {

constexpr uint32_t kBroadwellModuleId = 9;

// By the time that an exiting process reaches us, the libraries loaded after us have already shut down.
bool IsProcessExiting() noexcept {
  const auto isExiting = FindExport<BOOLEAN WINAPI()>(GetModuleHandleW(L"ntdll.dll"), "RtlDllShutdownInProgress");
  return !isExiting || isExiting();
}

bool IsComInitialized() noexcept {
  APTTYPE type{};
  APTTYPEQUALIFIER qualifier{};
  return SUCCEEDED(CoGetApartmentType(&type, &qualifier));
}

}  // namespace

struct SharedDrivers::State {
  // Takes no lock: at exit its holder may have been ended, and at an unload no object is left.
  ~State() {
    if (skylake && (IsProcessExiting() || !IsComInitialized())) skylake->Abandon();
  }

  CriticalSection lock;
  std::unique_ptr<NUVAPOIntelDriverInterface_BRW> broadwell;
  std::unique_ptr<ZELAPOIntelDriverInterface_SKL> skylake;
  ZELAPOIntelDSP_SKL::AT3DParameterImage sent;
  ZELAPOIntelDSP_SKL::AT3DParameterImage readBack;
};

SharedDrivers::State SharedDrivers::s_state;

SharedDrivers::SharedDrivers() noexcept : m_lock(s_state.lock) {}

HRESULT SharedDrivers::OpenBroadwell() {
  HRESULT result = E_FAIL;
  s_state.broadwell = std::make_unique<NUVAPOIntelDriverInterface_BRW>(result, kBroadwellModuleId);
  return result;
}

HRESULT SharedDrivers::OpenSkylake(const std::wstring& deviceId, HANDLE changeEvent) {
  HRESULT result = E_FAIL;
  s_state.skylake = std::make_unique<ZELAPOIntelDriverInterface_SKL>(result, changeEvent, deviceId);
  return result;
}

const NUVAPOIntelDriverInterface_BRW& SharedDrivers::Broadwell() noexcept { return *s_state.broadwell; }

ZELAPOIntelDriverInterface_SKL& SharedDrivers::Skylake(const std::wstring& deviceId, HANDLE changeEvent) {
  const auto& client = s_state.skylake;
  if (!client || !client->IsActive() || client->DeviceId() != deviceId) OpenSkylake(deviceId, changeEvent);
  return *client;
}

ZELAPOIntelDSP_SKL::AT3DParameterImage& SharedDrivers::SentImage() noexcept { return s_state.sent; }

ZELAPOIntelDSP_SKL::AT3DParameterImage& SharedDrivers::ReadBackImage() noexcept { return s_state.readBack; }
