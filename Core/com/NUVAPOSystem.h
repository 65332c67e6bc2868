// The root of the object model. It owns the control catalogue and hands out endpoint enumerators.
#pragma once

#include <qmcnt32.h>

#include <memory>
#include <string>

#include "config/NUVAPOProcessInfo.h"
#include "platform/ComObject.h"
#include "platform/Locks.h"

class CNUVAPOSystem final : public ComObject<InterlockedCount, INUVAPOSystem> {
 public:
  CNUVAPOSystem() noexcept : ComObject("CNUVAPOSystem") {}

  // For the objects below this one, which exist only once it is initialised. The catalogue never changes after that.
  const NUVAPOProcessInfo& Catalogue() const noexcept { return *m_catalogue; }

  HRESULT STDMETHODCALLTYPE EnumerateNUVEndpoints(INUVEndpointEnumerator** out) noexcept override;
  HRESULT STDMETHODCALLTYPE InitializeSystem(BSTR libraryFolder) noexcept override;

 private:
  bool IsInitialized() noexcept;

  SlimLock m_lock;  // Guards initialisation: the class is registered for any thread.
  std::unique_ptr<NUVAPOProcessInfo> m_catalogue;
};
