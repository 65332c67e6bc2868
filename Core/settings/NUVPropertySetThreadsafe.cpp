#include "settings/NUVPropertySetThreadsafe.h"

void NUVPropertySetThreadsafe::GetAllProperties(std::vector<NUVProperty>& out) const {
  const std::scoped_lock lock(m_lock);
  NUVPropertySet::GetAllProperties(out);
}

void NUVPropertySetThreadsafe::SetAllProperties(const std::vector<NUVProperty>& properties, bool notify) {
  const std::scoped_lock lock(m_lock);
  NUVPropertySet::SetAllProperties(properties, notify);
}

void NUVPropertySetThreadsafe::MergeFrom(const NUVPropertySet& other, bool overwriteExisting, bool addMissing) {
  const std::scoped_lock lock(m_lock);
  NUVPropertySet::MergeFrom(other, overwriteExisting, addMissing);
}

void NUVPropertySetThreadsafe::Clear() {
  const std::scoped_lock lock(m_lock);
  NUVPropertySet::Clear();
}

bool NUVPropertySetThreadsafe::GetAllPropertiesBinary(std::vector<uint8_t>& blob) const {
  const std::scoped_lock lock(m_lock);
  return NUVPropertySet::GetAllPropertiesBinary(blob);
}

bool NUVPropertySetThreadsafe::SetAllPropertiesBinary(std::span<const uint8_t> blob) {
  const std::scoped_lock lock(m_lock);
  return NUVPropertySet::SetAllPropertiesBinary(blob);
}

void NUVPropertySetThreadsafe::SetProperty(const wchar_t* name, const boost::any& value) {
  const std::scoped_lock lock(m_lock);
  NUVPropertySet::SetProperty(name, value);
}

bool NUVPropertySetThreadsafe::GetProperty(const wchar_t* name, boost::any& out) const {
  const std::scoped_lock lock(m_lock);
  return NUVPropertySet::GetProperty(name, out);
}

void NUVPropertySetThreadsafe::AddNotify(INUVPropertySetNotify* listener) {
  const std::scoped_lock lock(m_lock);
  NUVPropertySet::AddNotify(listener);
}

void NUVPropertySetThreadsafe::RemoveNotify(INUVPropertySetNotify* listener) {
  const std::scoped_lock lock(m_lock);
  NUVPropertySet::RemoveNotify(listener);
}
