// The client of the post-processing driver on Broadwell. Each operation is one request; `status` receives the driver's
// verdict, where negative is a failure.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "intel/broadwell/BrwBlocks.h"
#include "platform/Handles.h"

class NUVAPOIntelDriverInterface_BRW {
 public:
  static constexpr size_t kMaxParameterSize = 64000;  // bytes

  // Opens the driver and switches the module on. Without a driver, `result` is E_FAIL and every request fails.
  NUVAPOIntelDriverInterface_BRW(HRESULT& result, uint32_t moduleId);

  // False when the request does not go through or the status is negative. False too when the answer, but for a negative
  // status, ends before its payload does: `status` and the version bytes are then left as they were, and the texts
  // empty.
  bool GetAPIVersion(int32_t& status, uint8_t& version, uint8_t& features) const;
  bool GetModuleInfo(int32_t& status, std::string& name, std::string& version) const;
  bool SetStatus(int32_t& status) const;

  // True when the request went through, whatever the status. More than kMaxParameterSize fails without a request. A
  // read also fails, and changes nothing in data, when its answer holds fewer bytes than data.
  bool GetParameter(int32_t& status, BrwParameter type, std::span<std::byte> data, bool setDefault,
                    uint32_t reserved = 0) const;
  bool SetParameter(int32_t& status, BrwParameter type, std::span<const std::byte> data, bool setDefault,
                    uint32_t reserved = 0) const;

  // The same for a parameter that is one word or one block.
  template <typename Value>
  bool GetValue(int32_t& status, BrwParameter type, Value& value, bool setDefault) const {
    static_assert(std::has_unique_object_representations_v<Value>);
    return GetParameter(status, type, std::as_writable_bytes(std::span(&value, 1)), setDefault);
  }
  template <typename Value>
  bool SetValue(int32_t& status, BrwParameter type, const Value& value, bool setDefault, uint32_t reserved = 0) const {
    static_assert(std::has_unique_object_representations_v<Value>);
    return SetParameter(status, type, std::as_bytes(std::span(&value, 1)), setDefault, reserved);
  }

  bool SetLevelwiseControls(int32_t& status, const BrwLevelwiseControls& block, bool setDefault,
                            uint32_t reserved = 0) const {
    return SetValue(status, block.kType, block, setDefault, reserved);
  }
  bool GetHardLimiterControls(int32_t& status, BrwHardLimiterControls& block, bool setDefault) const {
    return GetValue(status, block.kType, block, setDefault);
  }
  bool SetHardLimiterControls(int32_t& status, const BrwHardLimiterControls& block, bool setDefault,
                              uint32_t reserved = 0) const {
    return SetValue(status, block.kType, block, setDefault, reserved);
  }
  bool GetQSHDControls(int32_t& status, BrwQSHDControls& block, bool setDefault) const {
    return GetValue(status, block.kType, block, setDefault);
  }
  bool SetQSHDControls(int32_t& status, const BrwQSHDControls& block, bool setDefault, uint32_t reserved = 0) const {
    return SetValue(status, block.kType, block, setDefault, reserved);
  }

 private:
  static UniqueHandle OpenIntelDriver();

  UniqueHandle m_device;
  uint32_t m_moduleId;
};
