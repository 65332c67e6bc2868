#include "intel/skylake/StatusLine.h"

#include <cstdio>
#include <string>

#include "intel/controls/IntelLog.h"

namespace ZELAPOIntelDSP_SKL {

void ShowtOpStatus(bool ok, std::string_view structure, std::string_view function) {
  std::string line = ok ? "OK: [" : "Error: [";
  line.append(structure).append("] ").append(function).append(ok ? "() succeeded.\n" : "() failed.\n");
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
  DebugPrintA(IntelSite("ZELAPOIntelDSP_SKL::ShowtOpStatus"), "%s", line.c_str());
}

}  // namespace ZELAPOIntelDSP_SKL
