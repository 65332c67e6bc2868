/*
 * Builds the tables of one FFT size inside a single block of the caller's memory. FftBuildSetup
 * checks the key against the list of sizes, then takes the record, the swap list and, for mixed
 * sizes, the cosines from the same span in turn. The record holds pointers to these tables.
 */
#include "dspmath/FftSetup.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "dspmath/WorkBuffer.h"

namespace {

struct SetupSize {
  int32_t size;
  size_t bytes;
};

constexpr SetupSize kSetupSizes[] = {{32, 100},    {64, 164},    {128, 292}, {256, 548}, {512, 1060}, {1024, 2084},
                                     {2048, 4132}, {4096, 8228}, {160, 748}, {240, 968}, {320, 1452}, {480, 2028}};

size_t ReverseBits(size_t index, int bits) {
  size_t reversed = 0;
  for (int bit = 0; bit < bits; ++bit, index >>= 1) reversed = (reversed << 1) | (index & 1);
  return reversed;
}

// Indices that read the same in both directions stay put, and there are 2^ceil(bits / 2) of them.
// For 32 points, 8 of the 32 stay and 24 form 12 pairs, so the list has 26 entries.
const int16_t* BuildSwapList(std::span<std::byte>& memory, size_t size) {
  const int bits = std::countr_zero(size);
  const size_t palindromes = size_t{1} << ((bits + 1) / 2);
  const size_t pairs = (size - palindromes) / 2;

  const auto list = TakeAligned<int16_t>(memory, 2 + 2 * pairs);
  size_t length = 0;
  const auto append = [&](size_t first, size_t second) {
    list[length++] = static_cast<int16_t>(first);
    list[length++] = static_cast<int16_t>(second);
  };
  append(pairs, 0);
  for (size_t index = 0; index < size; ++index) {
    // Adds 1 and 16 of 32 points at index 1 and skips them at 16, since a second swap would undo
    // the first.
    if (const size_t reversed = ReverseBits(index, bits); index < reversed) append(index, reversed);
  }
  return list.data();
}

const float* BuildCosines(std::span<std::byte>& memory, size_t size) {
  const double step = 2 * std::numbers::pi / static_cast<double>(size);
  const auto cosines = TakeAligned<float>(memory, size / 2 + 1);
  for (size_t k = 0; k < cosines.size(); ++k) cosines[k] = static_cast<float>(std::cos(step * static_cast<double>(k)));
  return cosines.data();
}

}  // namespace

size_t FftGetSetupSize(int32_t size) {
  const auto* row = std::ranges::find(kSetupSizes, size, &SetupSize::size);
  return row != std::end(kSetupSizes) ? row->bytes : 0;
}

const FftSetup* FftBuildSetup(std::span<std::byte> memory, FftKey key) {
  const auto size = static_cast<size_t>(key.size);
  const bool mixed = !std::has_single_bit(size);
  const bool knownKind = key.kind == 1 || (key.kind == 0 && !mixed);
  const size_t bytes = FftGetSetupSize(key.size);
  if (!knownKind || bytes == 0 || memory.size() < bytes) return nullptr;

  FftSetup& setup = TakeAligned<FftSetup>(memory, 1).front();
  setup.size = key.size;
  setup.kind = key.kind;
  // The power-of-two parts of a mixed size share one list: 480 gets the swaps of 32 points.
  setup.swapList = BuildSwapList(memory, FftBaseSize(size));
  if (mixed) setup.extra = BuildCosines(memory, size);
  return &setup;
}
