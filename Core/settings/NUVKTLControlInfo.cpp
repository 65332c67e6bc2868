#include "settings/NUVKTLControlInfo.h"

#include "platform/Text.h"

void NUVKTLControlInfo::SetFromDescriptor(const NUVTechControlDescriptor& descriptor) {
  SetName(TextOf(descriptor.name));
  minValue = descriptor.minValue;
  maxValue = descriptor.maxValue;
  scale = descriptor.scale;
  factor = scale == NUV_KTL_SCALE_BY100 ? 100.0f : 1.0f;
  optionNames.clear();
  if (!descriptor.optionNames) return;
  for (int32_t i = 0; i < descriptor.optionCount; ++i) optionNames.emplace_back(TextOf(descriptor.optionNames[i]));
}

void NUVKTLControlInfo::SetFromDescriptorEx(const NUVTechControlDescriptorEx& descriptor) {
  SetFromDescriptor(descriptor);
  factor = descriptor.factor;
}
