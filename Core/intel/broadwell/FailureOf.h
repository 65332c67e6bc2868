// For the steps of a push that have something to fall back on.
#pragma once

#include <exception>
#include <new>
#include <optional>
#include <string>

namespace ZELAPOIntelDSP_BRW {

// Runs the step, and gives the text of what it throws. Want of memory is no fault of the controls, and passes.
template <typename Step>
std::optional<std::string> FailureOf(Step&& step) {
  try {
    step();
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& failure) {
    return failure.what();
  }
}

}  // namespace ZELAPOIntelDSP_BRW
