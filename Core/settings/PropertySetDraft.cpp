#include "settings/PropertySetDraft.h"

#include <algorithm>

#include "settings/PropertyBlob.h"

bool PropertySetDraft::GetProperty(const wchar_t* name, boost::any& out) const {
  return NUVPropertySet::GetProperty(name, out) || m_base.NUVPropertySet::GetProperty(name, out);
}

void PropertySetDraft::SetProperty(const wchar_t* name, const boost::any& value) {
  const NUVProperty* held = m_base.Find(name);
  NUVPropertySet::SetProperty(held ? held->name.c_str() : name, value);  // A name keeps its letter case.
}

bool PropertySetDraft::GetAllPropertiesBinary(std::vector<uint8_t>& blob) const {
  std::vector<const NUVProperty*> entries(m_base.m_properties.size());
  for (const auto& [name, position] : m_base.m_positions) entries[position] = &m_base.m_properties[position];
  for (const NUVProperty& change : m_properties) {
    const auto held = m_base.m_positions.find(change.name);
    (held == m_base.m_positions.end() ? entries.emplace_back() : entries[held->second]) = &change;
  }

  constexpr size_t kUsualEntryBytes = 80;
  blob.clear();
  blob.reserve(entries.size() * kUsualEntryBytes);
  bool complete = true;
  for (const NUVProperty* entry : entries) {
    if (entry) complete &= WritePropertyBlobEntry(*entry, blob);
  }
  return complete;
}

void PropertySetDraft::MergeAllPropertiesBinary(std::span<const uint8_t> blob, bool overwriteExisting,
                                                bool addMissing) {
  // Usually the blob is the one that the base was last stored as, and writing one costs far less than reading one.
  std::vector<uint8_t> own;
  GetAllPropertiesBinary(own);
  if (std::equal(blob.begin(), blob.end(), own.begin(), own.end())) return;
  NUVPropertySet::MergeAllPropertiesBinary(blob, overwriteExisting, addMissing);
}
