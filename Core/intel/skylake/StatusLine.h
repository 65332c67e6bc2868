// The line by which a request to the Skylake DSP tells the host's console how it went.
#pragma once

#include <string>
#include <string_view>

namespace ZELAPOIntelDSP_SKL {

// Writes to standard output, and flushes it.
void PrintToHost(const std::string& text) noexcept;

// "OK: [structure] function() succeeded." or "Error: [structure] function() failed.", on standard output and in the
// debug log.
void ShowtOpStatus(bool ok, std::string_view structure, std::string_view function);

}  // namespace ZELAPOIntelDSP_SKL
