#include "settings/NUVPropertySet.h"

#include <optional>
#include <type_traits>

#include "platform/Text.h"
#include "settings/PropertyBlob.h"
#include "settings/TypedValue.h"

namespace {

// A single byte after the last entry of a blob is ignored.
constexpr size_t kShortestRest = 2;

// Only values of one known type can be equal.
bool AreEqual(const boost::any& a, const boost::any& b) {
  bool equal = false;
  VisitKnown(a, [&]<typename T>(const T& held) {
    const T* other = boost::any_cast<T>(&b);
    equal = other && *other == held;
  });
  return equal;
}

bool IsUsable(const NUVProperty& property) { return !property.name.empty() && !property.value.empty(); }

}  // namespace

void NUVPropertySet::GetAllProperties(std::vector<NUVProperty>& out) const { out = m_properties; }

void NUVPropertySet::SetAllProperties(const std::vector<NUVProperty>& properties, bool notify) {
  Clear();
  for (const NUVProperty& property : properties) {
    if (notify) {
      SetProperty(property.name.c_str(), property.value);
    } else {
      Append(property);
    }
  }
  SetModified(true);
}

void NUVPropertySet::MergeAllProperties(const std::vector<NUVProperty>& properties, bool overwriteExisting,
                                        bool addMissing) {
  boost::any existing;
  for (const auto& [name, value] : properties) {
    if (GetProperty(name.c_str(), existing) ? overwriteExisting : addMissing) SetProperty(name.c_str(), value);
  }
}

void NUVPropertySet::CopyFrom(const NUVPropertySet& other) {
  if (&other == this) return;
  std::vector<NUVProperty> properties;
  other.GetAllProperties(properties);
  SetAllProperties(properties, true);
}

void NUVPropertySet::MergeFrom(const NUVPropertySet& other, bool overwriteExisting, bool addMissing) {
  MergeAllProperties(other.m_properties, overwriteExisting, addMissing);
}

void NUVPropertySet::Clear() {
  m_positions.clear();
  m_properties.clear();
}

bool NUVPropertySet::GetAllPropertiesBinary(std::vector<uint8_t>& blob) const {
  return WritePropertyBlob(Entries(), blob);
}

bool NUVPropertySet::IsStoredAs(std::span<const uint8_t> blob) const { return IsBlobOf(blob, Entries()); }

bool NUVPropertySet::SetAllPropertiesBinary(std::span<const uint8_t> blob) {
  Clear();
  SetModified(true);
  do {
    NUVProperty property;
    size_t consumed = 0;
    if (!ReadPropertyBlobEntry(blob, property, consumed)) return false;
    if (IsUsable(property)) Append(std::move(property));
    blob = blob.subspan(consumed);
  } while (blob.size() >= kShortestRest);
  return true;
}

void NUVPropertySet::MergeAllPropertiesBinary(std::span<const uint8_t> blob, bool overwriteExisting, bool addMissing) {
  std::vector<NUVProperty> properties;
  size_t consumed = 0;
  do {
    NUVProperty property;
    if (ReadPropertyBlobEntry(blob, property, consumed) && IsUsable(property)) {
      properties.push_back(std::move(property));
    }
    blob = blob.subspan(consumed);
  } while (consumed > 0 && blob.size() >= kShortestRest);
  MergeAllProperties(properties, overwriteExisting, addMissing);
}

void NUVPropertySet::SetProperty(const wchar_t* name, const boost::any& value) {
  // Listeners get a copy and the name is looked up again after them, because they may change the set.
  const NUVProperty* stored = Find(name);
  const NUVProperty changed{stored ? stored->name : name, value};
  if (stored) {
    NotifyChanging(changed);
    stored = Find(changed.name);
  }

  if (!stored) {
    Append(changed);
  } else if (!AreEqual(stored->value, changed.value)) {
    const_cast<NUVProperty*>(stored)->value = changed.value;
  } else {
    return;
  }
  NotifyChanged(changed);
}

bool NUVPropertySet::GetProperty(const wchar_t* name, boost::any& out) const {
  const NUVProperty* stored = Find(name);
  if (stored) out = stored->value;
  return stored != nullptr;
}

bool NUVPropertySet::GetStringProperty(const wchar_t* name, std::string& out) const {
  boost::any value;
  return GetProperty(name, value) && AnyToString(value, out);
}

bool NUVPropertySet::GetWStringProperty(const wchar_t* name, std::wstring& out) const {
  boost::any value;
  return GetProperty(name, value) && AnyToWString(value, out);
}

bool NUVPropertySet::GetLongProperty(const wchar_t* name, long& out) const {
  boost::any value;
  if (!GetProperty(name, value)) return false;
  if (VisitAs<long, int, short, bool>(value, [&](long held) { out = held; })) return true;

  std::string text;
  VisitAs<std::string, std::wstring>(value, [&](const auto&) { AnyToString(value, text); });
  const std::optional<int32_t> number = ParseInteger(text);
  if (number) out = *number;
  return number.has_value();
}

void NUVPropertySet::AddNotify(INUVPropertySetNotify* listener) {
  if (listener) m_listeners.insert(listener);
}

void NUVPropertySet::RemoveNotify(INUVPropertySetNotify* listener) { m_listeners.erase(listener); }

template <typename Tell>
void NUVPropertySet::ForEachListener(Tell tell) {
  for (auto next = m_listeners.begin(); next != m_listeners.end();) {
    INUVPropertySetNotify* listener = *next;
    tell(*listener);
    next = m_listeners.upper_bound(listener);  // The iterator is gone if the listener unsubscribed.
  }
}

void NUVPropertySet::NotifyChanged(const NUVProperty& property) {
  SetModified(true);
  ForEachListener([&](INUVPropertySetNotify& listener) { listener.OnPropertyChanged(*this, property); });
}

bool NUVPropertySet::NotifyChanging(const NUVProperty& property) {
  bool answer = false;
  ForEachListener([&](INUVPropertySetNotify& listener) { answer |= listener.OnPropertyChanging(*this, property); });
  return answer;
}

size_t NUVPropertySet::NameKey::operator()(std::wstring_view name) const noexcept {
  size_t hash = 0;
  for (const wchar_t c : name) hash = hash * 131 + ToLowerAscii(c);
  return hash;
}

bool NUVPropertySet::NameKey::operator()(std::wstring_view a, std::wstring_view b) const noexcept {
  return EqualsNoCase(a, b);
}

std::vector<const NUVProperty*> NUVPropertySet::Entries() const {
  std::vector<const NUVProperty*> entries;
  entries.reserve(m_properties.size());
  for (const NUVProperty& property : m_properties) entries.push_back(&property);
  return entries;
}

const NUVProperty* NUVPropertySet::Find(std::wstring_view name) const {
  const auto found = m_positions.find(name);
  return found == m_positions.end() ? nullptr : &m_properties[found->second];
}

void NUVPropertySet::Append(NUVProperty property) {
  // Whatever can throw comes first, so that the two containers never disagree.
  if (m_properties.size() == m_properties.capacity()) m_properties.reserve(2 * m_properties.size() + 1);
  m_positions.try_emplace(property.name, m_properties.size());
  m_properties.push_back(std::move(property));
}
