// The client of the Qualcomm audio DSP's driver: one buffered I/O control for each parameter block, and no answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Handles.h"

class NUVAPOQCDriverInterface {
 public:
  // The result is E_FAIL when no device opens; the object exists all the same.
  explicit NUVAPOQCDriverInterface(HRESULT& result);

  // S_OK once the buffer is sent, even if the driver refuses it: callers rely on that, so a refusal is only logged.
  // E_FAIL without a device, or E_OUTOFMEMORY.
  HRESULT WriteParameter(uint32_t id, uint32_t instance, std::span<const std::byte> payload) noexcept;

 private:
  static UniqueHandle Open();

  UniqueHandle m_device;
};
