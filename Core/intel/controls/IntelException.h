// What the Intel bridge raises for a control that is missing or unusable, and for a block that the DSP refuses.
#pragma once

#include <stdexcept>
#include <string>

namespace ZELAPOIntelDSP_Utils {

class IntelException : public std::runtime_error {
 public:
  IntelException(const char* name, const std::string& message) : std::runtime_error(name + (" - " + message)) {}
};

}  // namespace ZELAPOIntelDSP_Utils
