// The module object: the server frame with this module's classes.
#pragma once

#include "platform/CAtlModule.h"

class CNUV_Kestrix_ControllerModule final : public CAtlModule {
 public:
  CNUV_Kestrix_ControllerModule() noexcept;

 private:
  void AddCommonRGSReplacements(Registrar& registrar) const override;
};

extern CNUV_Kestrix_ControllerModule g_module;
