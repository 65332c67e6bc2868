// The binary interface of the technology library, qmtech32.dll, which Microsoft's compiler builds.
#pragma once

#include <cstdint>

#include "settings/NUVKTLControlInfo.h"

// It declares no destructor, because GCC would give that two slots where the library has one.
class INUVTechProcess {
 public:
  virtual void Slot0() = 0;
  virtual void Slot1() = 0;
  virtual void Slot2() = 0;
  virtual void Slot3() = 0;
  virtual void Slot4() = 0;
  virtual void Slot5() = 0;
  // Both return the length of an array that belongs to the process.
  virtual int32_t __thiscall GetControlsEx(const NUVTechControlDescriptorEx** descriptors) = 0;
  virtual int32_t __thiscall GetControls(const NUVTechControlDescriptor** descriptors) = 0;

 protected:
  ~INUVTechProcess() = default;
};

using NUVTechProcessCallback = void __cdecl(const char* processName, void* context);

// The exports.
using NUVTechEnumProcessesFunction = void __cdecl(NUVTechProcessCallback* callback, void* context);
using NUVTechCreateProcessFunction = uint8_t __cdecl(const char* processName, INUVTechProcess** process);
using NUVTechDestroyProcessFunction = void __cdecl(INUVTechProcess* process);
