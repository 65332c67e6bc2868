#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>

#include <gmock/gmock.h>

#include "intel/skylake/ReadBack.h"
#include "sim/DebugOutput.h"

using namespace ZELAPOIntelDSP_SKL;

namespace {

int Discard(const char*, FILE*) { return 0; }

TEST(ReadBack, EveryByteIsComparedButThoseThatTheDspMayChange) {
  constexpr size_t kReservedWords[] = {18, 30, 50, 78, 134, 146, 170, 182};
  const sim::DebugOutput log(sim::ThisProgram());
  const sim::ImportRedirect statusLines(sim::ThisProgram(), "fputs", Discard);

  for (size_t i = 0; i < 220; ++i) {
    const bool common = i >= 80 && i < 120;
    const bool firstGains = i >= 196 && i < 208;
    const bool reserved = std::ranges::count(kReservedWords, i - i % 2) > 0;
    std::array<uint8_t, 220> readBack{};
    readBack[i] = 1;
    EXPECT_EQ(VerifyAT3DParameters({}, std::bit_cast<AT3DParameterImage>(readBack)),
              common || firstGains || reserved ? S_OK : E_FAIL)
        << i;
  }
}

}  // namespace
