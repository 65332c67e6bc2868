/*
 * Checks the exact lines that DebugPrintA and DebugPrintW send to the debugger: call site, method,
 * then the message, cut at a fixed length, with the thread's last error preserved.
 */
#include <gmock/gmock.h>

#include "settings/DebugLog.h"
#include "sim/DebugOutput.h"

namespace {

using testing::ElementsAre;

TEST(DebugLog, BothWidthsNameTheCallSiteAndFormatBothKindsOfText) {
  const sim::DebugOutput output(sim::ThisProgram());
  SetLastError(ERROR_BUSY);
  // The expected line numbers count from here, so the two calls must stay directly below.
  const int line = __LINE__;
  DebugPrintA("Class::Method", "%s %S %hs %d\n", "narrow", L"wide", "%n", -5);
  DebugPrintW("Class::Method", L"%s %S %hs", L"wide", "narrow", "%n");
  EXPECT_EQ(GetLastError(), DWORD{ERROR_BUSY});
  EXPECT_THAT(output.Lines(),
              ElementsAre("DebugLogTest.cpp(" + std::to_string(line + 1) + ") | Class::Method | narrow wide %n -5\n",
                          "DebugLogTest.cpp(" + std::to_string(line + 2) + ") | Class::Method | wide narrow %n"));
}

TEST(DebugLog, ALineHoldsAtMost16383Characters) {
  const std::string prefix = "F(1) | M | ";
  // The limit includes the prefix: its 11 characters leave 16372 for the message.
  const std::string longest = prefix + std::string(16383 - prefix.size(), 'x');
  for (const size_t excess : {0, 1, 50000}) {
    const sim::DebugOutput output(sim::ThisProgram());
    const std::string message(longest.size() - prefix.size() + excess, 'x');
    DebugPrintA({"M", "F", 1}, "%s", message.c_str());
    DebugPrintW({"M", "F", 1}, L"%hs", message.c_str());
    EXPECT_TRUE(output.Lines() == std::vector({longest, longest})) << excess;
  }
}

}  // namespace
