#include "com/ControllerModule.h"

#include <qmcnt32.h>

#include "com/NUVAPOCOMControl.h"
#include "com/NUVAPOConfigEnumerator.h"
#include "com/NUVAPOConfigProperty.h"
#include "com/NUVAPOSystem.h"
#include "hpeq/CoHpeq.h"
#include "intel/ZELAPOIntelDSP.h"
#include "qualcomm/NUVAPOQCDSP.h"

namespace {

constexpr WORD kModuleScript = 101;
constexpr InstanceCreator kMadeByParent = nullptr;

// In the order of registration. The scripts are listed in Resources.cmake.
constinit ObjectMapEntry g_objectMap[] = {
    {__uuidof(AnalysisData), 118, kMadeByParent},
    {__uuidof(NUVCOMEndpointInfo), 110, kMadeByParent},
    {__uuidof(CoHpeq), 121, CreateInstanceOf<CCoHpeq>},
    {__uuidof(ZELAPOIntelDSP), 119, CreateInstanceOf<CZELAPOIntelDSP>},
    {__uuidof(NUVAPOCOMControl), 113, CreateInstanceOf<CNUVAPOCOMControl>},
    {__uuidof(NUVAPOSystem), 106, CreateInstanceOf<CNUVAPOSystem>},
    {__uuidof(NUVOperatingMode), 111, kMadeByParent},
    {__uuidof(NUVAPOConfigEnumerator), 116, CreateInstanceOf<CNUVAPOConfigEnumerator>},
    {__uuidof(NUVAPOConfigProperty), 117, CreateInstanceOf<CNUVAPOConfigProperty>},
    {__uuidof(NUVAPOControlEnumerator), 112, kMadeByParent},
    {__uuidof(NUVAPOOpModeEnumerator), 114, kMadeByParent},
    {__uuidof(NUVAPOQCDSP), 115, CreateInstanceOf<CNUVAPOQCDSP>},
};

}  // namespace

CNUV_Kestrix_ControllerModule g_module;

CNUV_Kestrix_ControllerModule::CNUV_Kestrix_ControllerModule() noexcept : CAtlModule(g_objectMap, kModuleScript) {}

void CNUV_Kestrix_ControllerModule::AddCommonRGSReplacements(Registrar& registrar) const {
  registrar.AddReplacement(L"APPID", L"{B598FF46-C917-4A61-8433-2CFE0E5E63E8}");
}
