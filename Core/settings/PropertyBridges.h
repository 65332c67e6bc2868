// Carries values between property sets, in which settings are stored, and control values, with which the rest of the
// module works. Only long and the two kinds of string cross from a property to a control.
#pragma once

#include <string>

#include "settings/NUVKTLValueList.h"
#include "settings/NUVPropertySet.h"

// Always takes the name; false, with the content as it was, for any other type.
bool PropertyToValue(const NUVProperty& property, NUVKTLValue& out);

// An empty list receives every property; any other list only has its own values updated.
void PropertiesToValueList(const NUVPropertySet& set, NUVKTLValueList& list);

// Every value becomes a narrow-string property.
void ValueListToProperties(const NUVKTLValueList& list, NUVPropertySet& set);

// The process-wide test set. Nothing enables it, and nothing reads it while it is disabled.
struct NUVCommonTestSet : NUVPropertySet {
  bool enabled = false;
  std::wstring folder;
};
extern NUVCommonTestSet NUVCommonTest;
