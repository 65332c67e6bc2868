#include "settings/PropertyBridges.h"

#include "settings/TextConversion.h"
#include "settings/TypedValue.h"

NUVCommonTestSet NUVCommonTest;

namespace {

bool TakeContent(const boost::any& content, NUVKTLValue& out) {
  return VisitAs<std::string, long>(content, [&](const auto& held) { out.value = held; }) ||
         VisitAs<std::wstring>(content, [&](const std::wstring& held) { out.SetWString(held); });
}

}  // namespace

bool PropertyToValue(const NUVProperty& property, NUVKTLValue& out) {
  WideToNarrowString(property.name.c_str(), out.name);
  return TakeContent(property.value, out);
}

void PropertiesToValueList(const NUVPropertySet& set, NUVKTLValueList& list) {
  if (!list.empty()) {
    boost::any content;
    for (auto& [name, value] : list) {
      if (set.GetProperty(value.GetWName().c_str(), content)) TakeContent(content, value);
    }
    return;
  }

  std::vector<NUVProperty> properties;
  set.GetAllProperties(properties);
  for (const NUVProperty& property : properties) {
    NUVKTLValue value;
    PropertyToValue(property, value);
    list.SetValue(std::move(value));
  }
}

void ValueListToProperties(const NUVKTLValueList& list, NUVPropertySet& set) {
  for (const auto& [name, value] : list) set.SetStdStringProperty_StdName(value.GetWName(), value.GetString());
}
