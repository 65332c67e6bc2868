// The results of a profile look-up. The external manager may answer with further failure codes of its own.
#pragma once

#include <cstdint>

inline constexpr int32_t kProfileFound = 0;
inline constexpr int32_t kProfileUnknown = -10006;
