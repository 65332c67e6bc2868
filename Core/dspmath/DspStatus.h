// The result of a filter design or of a request to the FFT registry.
#pragma once

#include <cstdint>

enum class DspStatus : int32_t {
  kOk = 0,
  kNotRegistered = -996,
  kNoMemory = -997,
  kRegistryFull = -999,
  kBadArgument = -1000,
};
