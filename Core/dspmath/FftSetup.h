// What the real FFT prepares once per size. The sizes are the powers of two from 32 to 4096 and the mixed sizes 160,
// 240, 320 and 480, which are an odd number of power-of-two transforms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr size_t kFftMaxSize = 4096;
inline constexpr size_t kFftMaxMixedSize = 480;

// A setup is registered under its size and a kind, 0 or 1. The kinds transform alike; mixed sizes have only kind 1.
struct FftKey {
  bool operator==(const FftKey&) const = default;

  int32_t size = 0;
  int32_t kind = 0;
};

// The record may be copied. Its pointers lead into the memory in which it was built.
struct FftSetup {
  // The bit reversal of FftBaseSize(size) points: the number of pairs, a 0, and the pairs of indices to exchange.
  const int16_t* swapList = nullptr;
  int32_t reserved = 0;
  int32_t size = 0;
  const float* extra = nullptr;  // mixed sizes only: cos(2 pi k / size) for k = 0 to size / 2
  int32_t kind = 0;
};
static_assert(sizeof(void*) != 4 || sizeof(FftSetup) == 20);

// The largest power of two that divides the size.
constexpr size_t FftBaseSize(size_t size) { return size & -size; }

// The bytes that a setup needs, at any alignment; 0 for a size that there is no transform for.
size_t FftGetSetupSize(int32_t size);

// Null, with nothing written, when there is no such setup or the memory is too small.
const FftSetup* FftBuildSetup(std::span<std::byte> memory, FftKey key);
