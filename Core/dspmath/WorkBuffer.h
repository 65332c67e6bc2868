// The library allocates nothing while it designs or transforms: it works in bytes that its caller lends it, which need
// be neither aligned nor cleared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <span>

#include "dspmath/SectionScaling.h"

inline constexpr size_t kWorkAlignment = 8;

// The bytes that a fixed-point designer needs for a cascade of so many sections: 40 each, and 1547.
constexpr size_t WorkBufferSize(size_t sections) {
  constexpr auto kBytes = [](size_t n) { return (CascadeFloatCount(n) + ScalingScratchFloatCount(n)) * sizeof(float); };
  return SizeForSections(sections, kBytes(1) - kBytes(0), kBytes(0) + kWorkAlignment - 1);
}

// Makes `count` objects at the first aligned address of `memory`, which must have room for them, and leaves `memory`
// at what follows.
template <typename T>
std::span<T> TakeAligned(std::span<std::byte>& memory, size_t count) {
  static_assert(alignof(T) <= kWorkAlignment);
  const size_t padding = -reinterpret_cast<uintptr_t>(memory.data()) % kWorkAlignment;
  const auto bytes = memory.subspan(padding, count * sizeof(T));
  memory = memory.subspan(padding + bytes.size());
  return {new (bytes.data()) T[count], count};
}

// A work buffer as the fixed-point designers divide it.
struct DesignWorkspace {
  // Nothing when the buffer is too small.
  static std::optional<DesignWorkspace> In(std::span<std::byte> work, size_t sections);

  std::span<float> cascade;
  std::span<float> scratch;
};
