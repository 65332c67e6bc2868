// Access to what all Intel objects of a process share: one client of each driver and the two Skylake images. An
// instance of this class holds their one recursive lock, and what it hands out is valid only while it lives.
//
// Never keep one across a call into a client's object, which may wait for a thread that wants the lock.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>

#include "intel/broadwell/NUVAPOIntelDriverInterface_BRW.h"
#include "intel/skylake/AT3DParameterImage.h"
#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"
#include "platform/Locks.h"

class SharedDrivers {
 public:
  SharedDrivers() noexcept;

  // A new client replaces the one before, whatever its result.
  HRESULT OpenBroadwell();
  HRESULT OpenSkylake(const std::wstring& deviceId, HANDLE changeEvent);

  // Only after OpenBroadwell.
  const NUVAPOIntelDriverInterface_BRW& Broadwell() noexcept;
  // The client for that endpoint, opened anew when another object has taken the instance elsewhere or lost it. Should
  // that fail, so do the client's requests.
  ZELAPOIntelDriverInterface_SKL& Skylake(const std::wstring& deviceId, HANDLE changeEvent);

  ZELAPOIntelDSP_SKL::AT3DParameterImage& SentImage() noexcept;
  ZELAPOIntelDSP_SKL::AT3DParameterImage& ReadBackImage() noexcept;

 private:
  struct State;
  static State s_state;

  std::scoped_lock<CriticalSection> m_lock;
};
