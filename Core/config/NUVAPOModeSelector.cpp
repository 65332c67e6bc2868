#include "config/NUVAPOModeSelector.h"

#include "settings/PropertyBridges.h"

namespace {

void KeyToProperties(const NUVAPOOperatingModeKey& key, NUVPropertySet& set) {
  NUVKTLValueList values;
  key.WriteTo(values);
  ValueListToProperties(values, set);
}

// Tells whether the key is valid.
bool PropertiesToKey(const NUVPropertySet& set, NUVAPOOperatingModeKey& key) {
  NUVKTLValueList values;
  PropertiesToValueList(set, values);
  return key.ReadFrom(values);
}

}  // namespace

void GetCurrentModeLocation(const NUVAPOEndpointInfo& endpoint, std::wstring& keyPath, std::wstring& valueName) {
  keyPath = endpoint.settingsKeyPath;
  valueName = L"NuvApoCurrOpMode";
}

NUVAPOModeSelector::NUVAPOModeSelector() : m_stored(m_dataLock, [this] { MergeStored(/*addMissing=*/false); }) {}

bool NUVAPOModeSelector::Init(const NUVAPOEndpointInfo& endpoint, const NUVAPOOperatingModeKey& initial) {
  std::wstring keyPath;
  std::wstring valueName;
  GetCurrentModeLocation(endpoint, keyPath, valueName);

  const std::scoped_lock lock(m_dataLock);
  KeyToProperties(initial, m_currentSet);
  if (!m_stored.Open(keyPath, valueName)) return false;
  MergeStored(/*addMissing=*/true);
  return true;
}

// A whole key counts, whatever else the blob holds. Half of one, with the other half of the held key, would name a mode
// that nobody chose.
void NUVAPOModeSelector::MergeStored(bool addMissing) {
  NUVPropertySet stored;
  NUVAPOOperatingModeKey key;
  if (m_stored.MergeInto(stored, /*addMissing=*/true) && PropertiesToKey(stored, key)) {
    m_currentSet.MergeFrom(stored, /*overwriteExisting=*/true, addMissing);
  }
}

bool NUVAPOModeSelector::SetCurrentMode(const NUVAPOOperatingModeKey& key) {
  const std::scoped_lock lock(m_dataLock);
  return m_stored.Update(m_currentSet, SettingsValue::Refresh::kNothing, [&](NUVPropertySet& set) {
    KeyToProperties(key, set);
    return true;
  });
}

bool NUVAPOModeSelector::GetCurrentMode(NUVAPOOperatingModeKey& out) {
  const std::scoped_lock lock(m_dataLock);
  std::vector<NUVProperty> stored;
  const bool loaded = m_stored.Read(stored);
  if (loaded) m_currentSet.SetAllProperties(stored, /*notify=*/false);
  return PropertiesToKey(m_currentSet, out) && loaded;
}

bool NUVAPOModeSelector::DeleteCurrentMode() {
  const std::scoped_lock lock(m_dataLock);
  return m_stored.Delete();
}

bool NUVAPOModeSelector::SetCallback(INUVAPOModeSelectorCallback* callback) {
  const std::scoped_lock subscription(m_subscriptionLock);
  {
    // Released before going on: the watcher takes it while it holds the set's lock.
    const std::scoped_lock lock(m_lock);
    m_callback = callback;
  }
  if (callback) {
    m_currentSet.AddNotify(this);
  } else {
    m_currentSet.RemoveNotify(this);
  }
  return m_stored.Watch(callback != nullptr);
}

void NUVAPOModeSelector::OnPropertyChanged(NUVPropertySet& /*set*/, const NUVProperty& property) {
  const std::scoped_lock lock(m_lock);
  NUVKTLValue value;
  if (m_callback && PropertyToValue(property, value)) m_callback->OnCurrentModeChanged();
}
