/*
 * Divides a lent byte buffer into the cascade's floats and, directly behind them, the scratch
 * floats for scaling.
 */
#include "dspmath/WorkBuffer.h"

std::optional<DesignWorkspace> DesignWorkspace::In(std::span<std::byte> work, size_t sections) {
  // The required size includes seven spare bytes, so TakeAligned can pad any start address.
  if (work.size() < WorkBufferSize(sections)) return std::nullopt;
  const size_t cascadeFloats = CascadeFloatCount(sections);
  const auto floats = TakeAligned<float>(work, cascadeFloats + ScalingScratchFloatCount(sections));
  return DesignWorkspace{floats.first(cascadeFloats), floats.subspan(cascadeFloats)};
}
