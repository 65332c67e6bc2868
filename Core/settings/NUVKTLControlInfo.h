// The description of one control, and the records in which the technology library supplies it.
#pragma once

#include <qmcnt32.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/NUVKTLNameList.h"

struct NUVTechControlDescriptor {
  const char* name;
  int32_t minValue;
  int32_t maxValue;
  int32_t unused;
  int32_t optionCount;
  const char* const* optionNames;  // Null when there are none, whatever the count says.
  int32_t scale;
};
static_assert(sizeof(NUVTechControlDescriptor) == 28);

struct NUVTechControlDescriptorEx : NUVTechControlDescriptor {
  float factor;
};
static_assert(sizeof(NUVTechControlDescriptorEx) == 32);

struct NUVKTLControlInfo {
  void SetName(std::string_view text) { name = text; }
  void SetFromDescriptor(const NUVTechControlDescriptor& descriptor);
  void SetFromDescriptorEx(const NUVTechControlDescriptorEx& descriptor);

  std::string name;
  int32_t minValue = 0;
  int32_t maxValue = 0;
  int32_t scale = NUV_KTL_SCALE_COUNT;  // Not the enumeration itself: a library may supply any number.
  float factor = 1.0f;                  // For display.
  NUVKTLNameList optionNames;
};
