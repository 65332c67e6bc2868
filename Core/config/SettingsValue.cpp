#include "config/SettingsValue.h"

#include <utility>

#include "settings/PropertySetDraft.h"

namespace {

constexpr REGSAM kAccess = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_NOTIFY | KEY_WOW64_64KEY;

}  // namespace

SettingsValue::SettingsValue(CriticalSection& dataLock, std::function<void()> reload)
    : m_dataLock(dataLock), m_reload(std::move(reload)) {}

bool SettingsValue::Open(const std::wstring& keyPath, const std::wstring& valueName) {
  m_keyPath = keyPath;
  m_valueName = valueName;
  m_lock = {};
  CRegKey key;
  if (!keyPath.empty()) key.Open(HKEY_LOCAL_MACHINE, keyPath, kAccess);  // An empty path would open the hive itself.
  return m_registry.SetKey(key.Get());
}

bool SettingsValue::MergeInto(NUVPropertySet& set, bool addMissing) {
  return IsOpen() &&
         RegistryFor(set).LoadBinary(m_valueName.c_str(), /*merge=*/true, /*overwriteExisting=*/true, addMissing);
}

bool SettingsValue::Read(std::vector<NUVProperty>& properties) {
  NUVPropertySet stored;
  if (!IsOpen() || !RegistryFor(stored).LoadBinary(m_valueName.c_str(), /*merge=*/false, false, false)) return false;
  stored.GetAllProperties(properties);
  return true;
}

bool SettingsValue::Delete() noexcept {
  if (!IsOpen()) return false;
  const std::unique_lock lock(Lock(), SettingsLock::kWait);
  return lock.owns_lock() && RegDeleteValueW(m_registry.GetKey(), m_valueName.c_str()) == ERROR_SUCCESS;
}

bool SettingsValue::Update(NUVPropertySet& set, Refresh refresh, const std::function<bool(NUVPropertySet&)>& change) {
  PropertySetDraft draft(set);
  bool saved = false;
  {
    // No listener runs under it, and no owner's lock is taken under it.
    std::unique_lock<SettingsLock> lock;
    if (IsOpen()) lock = std::unique_lock(Lock(), SettingsLock::kWait);
    const bool current = lock.owns_lock() && TakeStored(draft, refresh);
    saved = change(draft) && current && RegistryFor(draft).SaveBinary(m_valueName.c_str());
  }
  // A value without a stored form, an empty text for one, would make every later save of the set fail too.
  std::vector<uint8_t> blob;
  if (saved || draft.GetAllPropertiesBinary(blob)) {
    set.MergeFrom(draft, /*overwriteExisting=*/true, /*addMissing=*/true);
  }
  return saved;
}

// Tried again at each write until it opens: another process may make the mutex that this one could not.
SettingsLock& SettingsValue::Lock() {
  if (!m_lock.IsOpen()) m_lock.Open(m_registry.GetKey(), m_keyPath, m_valueName);
  return m_lock;
}

// False when there is a blob that could not be read: saving over it would erase what others stored.
bool SettingsValue::TakeStored(NUVPropertySet& set, Refresh refresh) {
  if (refresh == Refresh::kNothing) return true;
  const bool addMissing = refresh == Refresh::kAllNames;
  // The second attempt finds a blob that another process stored just after the first.
  return MergeInto(set, addMissing) || !MayHoldBlob() || MergeInto(set, addMissing);
}

bool SettingsValue::MayHoldBlob() const noexcept {
  DWORD type = REG_NONE;
  DWORD size = 0;
  const LSTATUS status = RegQueryValueExW(m_registry.GetKey(), m_valueName.c_str(), nullptr, &type, nullptr, &size);
  return status == ERROR_SUCCESS ? type == REG_BINARY && size > 0 : status != ERROR_FILE_NOT_FOUND;
}

// Every load and save names its set through this, so the binding that an earlier one left is never used.
NUVPropertySetRegistry& SettingsValue::RegistryFor(NUVPropertySet& set) {
  m_registry.SetPropertySet(&set);
  return m_registry;
}

bool SettingsValue::Watch(bool on) {
  m_registry.WatchWithCallback(nullptr);
  if (!on) return true;
  const std::scoped_lock lock(m_dataLock);  // Starting reads the key and waits for nobody.
  return m_registry.WatchWithCallback(this);
}

void SettingsValue::OnRegistryChanged(NUVPropertySetRegistry& /*registry*/) {
  const std::scoped_lock lock(m_dataLock);
  m_reload();
}
