// A Broadwell driver on a machine of its own, and a client that has opened it.
#pragma once

#include <gtest/gtest.h>

#include "intel/broadwell/NUVAPOIntelDriverInterface_BRW.h"
#include "sim/BroadwellDriver.h"
#include "sim/Machine.h"

class BroadwellClient : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(opened, S_OK); }

  sim::Machine machine;
  sim::BroadwellDriver& driver = machine.AddDriver<sim::BroadwellDriver>();
  HRESULT opened = E_FAIL;
  const NUVAPOIntelDriverInterface_BRW client{opened, 9};
};
