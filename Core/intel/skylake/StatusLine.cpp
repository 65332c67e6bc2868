#include "intel/skylake/StatusLine.h"

#include <cstdio>

#include "intel/controls/IntelLog.h"

namespace ZELAPOIntelDSP_SKL {

void PrintToHost(const std::string& text) noexcept {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

void ShowtOpStatus(bool ok, std::string_view structure, std::string_view function) {
  std::string line = ok ? "OK: [" : "Error: [";
  line.append(structure).append("] ").append(function).append(ok ? "() succeeded.\n" : "() failed.\n");
  PrintToHost(line);
  DebugPrintA(IntelSite("ZELAPOIntelDSP_SKL::ShowtOpStatus"), "%s", line.c_str());
}

}  // namespace ZELAPOIntelDSP_SKL
