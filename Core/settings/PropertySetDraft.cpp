#include "settings/PropertySetDraft.h"

#include "settings/PropertyBlob.h"

bool PropertySetDraft::GetProperty(const wchar_t* name, boost::any& out) const {
  return NUVPropertySet::GetProperty(name, out) || m_base.NUVPropertySet::GetProperty(name, out);
}

void PropertySetDraft::SetProperty(const wchar_t* name, const boost::any& value) {
  const NUVProperty* held = m_base.Find(name);
  NUVPropertySet::SetProperty(held ? held->name.c_str() : name, value);  // A name keeps its letter case.
}

std::vector<const NUVProperty*> PropertySetDraft::Entries() const {
  std::vector<const NUVProperty*> entries(m_base.m_properties.size());
  for (const auto& [name, position] : m_base.m_positions) entries[position] = &m_base.m_properties[position];
  for (const NUVProperty& change : m_properties) {
    const auto held = m_base.m_positions.find(change.name);
    (held == m_base.m_positions.end() ? entries.emplace_back() : entries[held->second]) = &change;
  }
  std::erase(entries, nullptr);
  return entries;
}

bool PropertySetDraft::GetAllPropertiesBinary(std::vector<uint8_t>& blob) const {
  return WritePropertyBlob(Entries(), blob);
}

void PropertySetDraft::MergeAllPropertiesBinary(std::span<const uint8_t> blob, bool overwriteExisting,
                                                bool addMissing) {
  // Usually the blob is the one that the base was last stored as, and comparing with one costs far less than reading
  // one.
  if (IsBlobOf(blob, Entries())) return;
  NUVPropertySet::MergeAllPropertiesBinary(blob, overwriteExisting, addMissing);
}
