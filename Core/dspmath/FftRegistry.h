// The process-wide list of up to ten FFT setups. It has no lock: it changes only while the module loads and unloads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "dspmath/DspStatus.h"
#include "dspmath/FftSetup.h"
#include "dspmath/WorkBuffer.h"

// Builds a setup in FftGetSetupSize(size) bytes, which stay the caller's and must outlive the registration and every
// copy of the record. A setup that is registered already is a success and leaves the memory unused.
DspStatus FftRegisterSetup(std::span<std::byte> memory, int32_t size, int32_t kind);
void FftUnregisterSetup(int32_t size, int32_t kind);

// The bytes that a copy of the record needs, at any alignment.
constexpr size_t FftGetSetupRecordSize() { return sizeof(FftSetup) + kWorkAlignment; }
static_assert(sizeof(void*) != 4 || FftGetSetupRecordSize() == 28);

// What it hands out stays its own, whether or not the setup is then found.
using FftAllocator = void* (*)(size_t bytes, int32_t flags, void* user);

// Copies a registered record into `memory` or, when that is empty, into memory from `allocate`. `setup` is the copy,
// or null after a failure.
DspStatus FftGetSetup(const FftSetup*& setup, std::span<std::byte> memory, FftAllocator allocate, void* user,
                      FftKey key);

// Keeps a setup registered while it lives. Define one at namespace scope in the source file that uses the setup: the
// linker drops a library's object file that nothing refers to, and its static objects with it. It never throws; if it
// could not register, FftGetSetup says so.
class FftRegistration {
 public:
  explicit FftRegistration(FftKey key) noexcept;
  ~FftRegistration();

  FftRegistration(const FftRegistration&) = delete;
  FftRegistration& operator=(const FftRegistration&) = delete;

 private:
  FftKey m_key;
  std::unique_ptr<std::byte[]> m_memory;  // null unless the registered setup is this object's
};
