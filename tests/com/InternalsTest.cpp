// What no client of the DLL can reach. The rest of Core/com is tested from outside, in tests/module.
#include <gmock/gmock.h>

#include "com/ControllerModule.h"
#include "com/NUVCOMEndpointInfo.h"
#include "sim/Machine.h"

namespace {

// Pointer equality shows that the second request returns the table of the first, not another one.
// A null out pointer is refused before any table has been handed out.
TEST(ControllerModule, HandsOutOneGlobalInterfaceTable) {
  const ComApartment apartment(COINIT_MULTITHREADED);
  CNUV_Kestrix_ControllerModule module;
  CComPtr<IGlobalInterfaceTable> first;
  CComPtr<IGlobalInterfaceTable> second;
  EXPECT_EQ(module.GetGITPtr(nullptr), E_POINTER);
  ASSERT_EQ(module.GetGITPtr(first.Put()), S_OK);
  ASSERT_EQ(module.GetGITPtr(second.Put()), S_OK);
  EXPECT_EQ(first.Get(), second.Get());
}

TEST(EndpointObject, TakesACaptureRecordButLoadsNothingWithoutAFile) {
  sim::Machine machine;
  CComPtr<CNUVAPOSystem> system;
  CComPtr<CNUVCOMEndpointInfo> endpoint;
  ASSERT_EQ(CreateComObject(system), S_OK);
  ASSERT_EQ(CNUVCOMEndpointInfo::Create(*system, endpoint), S_OK);

  // Apart from the flow the record keeps its defaults. SetInfo returns 6, yet the type reads 1
  // afterwards, so the record has been taken although no configuration was loaded.
  NUVAPOEndpointInfo record;
  record.flow = NUVAPOEndpointInfo::kCapture;
  EXPECT_EQ(static_cast<int>(endpoint->SetInfo(record, kNUVAPO_EPCfg_None)), 6);
  EXPECT_FALSE(machine.Log().Contains("reg key creation"));
  ULONG type = 0;
  EXPECT_EQ(endpoint->get_EndpointProp(kZELAPO_EPProp_Type, &type), S_OK);
  EXPECT_EQ(type, 1u);
}

}  // namespace
