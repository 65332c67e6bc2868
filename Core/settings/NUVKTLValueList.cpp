#include "settings/NUVKTLValueList.h"

NUVKTLValueList::NUVKTLValueList(std::initializer_list<NUVKTLValue> values) {
  for (const NUVKTLValue& value : values) SetValue(value);
}

void NUVKTLValueList::SetValue(const NUVKTLValue& value) { m_values.insert_or_assign(value.name, value); }

void NUVKTLValueList::SetValue(NUVKTLValue&& value) {
  std::string name = value.name;
  m_values.insert_or_assign(std::move(name), std::move(value));
}

NUVKTLValue* NUVKTLValueList::Find(std::string_view name) { return const_cast<NUVKTLValue*>(FindConst(name)); }

const NUVKTLValue* NUVKTLValueList::FindConst(std::string_view name) const {
  const auto found = m_values.find(name);
  return found == m_values.end() ? nullptr : &found->second;
}

void NUVKTLValueList::Merge(const NUVKTLValueList& other, MergeMode mode) {
  switch (mode) {
    case MergeMode::kOverwriteAndAdd:
      for (const auto& [name, value] : other) SetValue(value);
      break;
    case MergeMode::kOverwriteExisting:
      for (const auto& [name, value] : other) {
        if (NUVKTLValue* existing = Find(name)) *existing = value;
      }
      break;
    case MergeMode::kAddMissing:
      m_values.insert(other.begin(), other.end());
      break;
    case MergeMode::kRemove: {
      NUVKTLNameList names;  // Collected first: the other list may be this one.
      for (const auto& [name, value] : other) names.push_back(name);
      RemoveNames(names);
      break;
    }
    default:
      m_values = other.m_values;
  }
}

void NUVKTLValueList::RemoveNames(const NUVKTLNameList& names) {
  for (const std::string& name : names) m_values.erase(name);
}
