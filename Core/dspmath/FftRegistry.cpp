/*
 * Looks up FFT setups by size and kind in a fixed array of pointers to records that stay in their
 * registrants' memory. Registering builds a record and puts its pointer in the first null slot,
 * and a lookup copies the record out. An FftRegistration owns its setup's memory and removes the
 * entry before freeing it.
 */
#include "dspmath/FftRegistry.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

// Filled from the front without gaps. Constant-initialised, because static objects of other files register in it.
constinit std::array<const FftSetup*, 10> g_slots{};

auto FindSlot(FftKey key) {
  return std::ranges::find_if(g_slots, [key](const FftSetup* setup) {
    return setup && FftKey{setup->size, setup->kind} == key;
  });
}

bool IsRegistered(FftKey key) { return FindSlot(key) != g_slots.end(); }

}  // namespace

DspStatus FftRegisterSetup(std::span<std::byte> memory, int32_t size, int32_t kind) {
  if (IsRegistered({size, kind})) return DspStatus::kOk;
  const auto slot = std::ranges::find(g_slots, nullptr);
  if (slot == g_slots.end()) return DspStatus::kRegistryFull;
  *slot = FftBuildSetup(memory, {size, kind});
  // A failed build has stored null, so the slot is still free and the list keeps no gap.
  return *slot ? DspStatus::kOk : DspStatus::kBadArgument;
}

void FftUnregisterSetup(int32_t size, int32_t kind) {
  const auto slot = FindSlot({size, kind});
  if (slot == g_slots.end()) return;
  // The shift does not clear the last slot, which in a full list would keep a stale pointer
  // without the null below.
  std::shift_left(slot, g_slots.end(), 1);
  g_slots.back() = nullptr;
}

DspStatus FftGetSetup(const FftSetup*& setup, std::span<std::byte> memory, FftAllocator allocate, void* user,
                      FftKey key) {
  constexpr size_t kBytes = FftGetSetupRecordSize();
  setup = nullptr;
  if (memory.empty() && allocate) {
    if (void* bytes = allocate(kBytes, 0, user)) memory = {static_cast<std::byte*>(bytes), kBytes};
  }
  // A null from `allocate` ends here too, as `memory` is then still empty.
  if (memory.size() < kBytes) return DspStatus::kNoMemory;

  const auto slot = FindSlot(key);
  if (slot == g_slots.end()) return DspStatus::kNotRegistered;
  FftSetup& copy = TakeAligned<FftSetup>(memory, 1).front();
  copy = **slot;
  setup = &copy;
  return DspStatus::kOk;
}

FftRegistration::FftRegistration(FftKey key) noexcept : m_key(key) {
  // With m_memory null, the destructor leaves the existing entry alone.
  if (IsRegistered(key)) return;
  const size_t bytes = FftGetSetupSize(key.size);
  m_memory.reset(new (std::nothrow) std::byte[bytes]);
  if (m_memory && FftRegisterSetup({m_memory.get(), bytes}, key.size, key.kind) != DspStatus::kOk) m_memory.reset();
}

FftRegistration::~FftRegistration() {
  if (m_memory) FftUnregisterSetup(m_key.size, m_key.kind);
}
