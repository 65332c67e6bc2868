/*
 * Keeps a set of control values in memory in step with one registry value and reports changes to a
 * callback. Init fills the set from the mode and lays the stored values over it; writes go through
 * SettingsValue::Update, which refreshes, changes and saves in one step. While a callback is set,
 * a watcher thread reloads the set, and changed values reach the callback through
 * OnPropertyChanged.
 */
#include "config/NUVAPOPublicSettings.h"

#include "settings/DebugLog.h"
#include "settings/PropertyBridges.h"

void GetModeSettingsLocation(const NUVAPOEndpointInfo& endpoint, const NUVAPOOperatingMode& mode, std::wstring& keyPath,
                             std::wstring& valueName) {
  keyPath = endpoint.settingsKeyPath;
  valueName = mode.GetKey().ToKeyText();
}

NUVAPOPublicSettings::NUVAPOPublicSettings(SettingsValue::Refresh refresh)
    : m_refresh(refresh), m_stored(m_dataLock, [this] { Reload(); }) {}

bool NUVAPOPublicSettings::Init(const NUVAPOEndpointInfo& endpoint, const NUVAPOOperatingMode& mode) {
  // Comes before m_dataLock is taken: stopping the watch waits for the watcher, whose reload needs
  // that lock, so the other order could deadlock.
  SetCallback(nullptr);
  std::wstring keyPath;
  std::wstring valueName;
  GetModeSettingsLocation(endpoint, mode, keyPath, valueName);

  const std::scoped_lock lock(m_dataLock);
  m_boundSet.Clear();
  const bool bound = Bind(keyPath, valueName, mode.GetPublicControls(), mode.GetAllControls());
  DebugPrintW("NUVAPOPublicSettings::Init",
              bound ? L"OK: %s found in registry\n" : L"Error: %s NOT found in registry\n", keyPath.c_str());
  return bound;
}

bool NUVAPOPublicSettings::Bind(const std::wstring& keyPath, const std::wstring& valueName,
                                const NUVKTLValueList& controls, const NUVKTLValueList& defaults) {
  const std::scoped_lock lock(m_dataLock);
  m_boundSet.AddNotify(this);  // From the first Init on.
  m_defaults = defaults;
  ValueListToProperties(controls, m_boundSet);
  // The set and the defaults are filled by now, so after a failure ReadControlsWithDefaults still
  // hands out the defaults.
  if (!m_stored.Open(keyPath, valueName)) return false;
  m_stored.MergeInto(m_boundSet, /*addMissing=*/m_refresh == SettingsValue::Refresh::kAllNames);
  return true;
}

bool NUVAPOPublicSettings::WriteControl(const NUVKTLValue& value) {
  const std::wstring name = value.GetWName();
  const std::scoped_lock lock(m_dataLock);
  bool known = false;
  // Update runs the lambda even when the key is closed, so known is settled either way; returning
  // false declines the save.
  const bool saved = m_stored.Update(m_boundSet, m_refresh, [&](NUVPropertySet& set) {
    boost::any held;
    known = set.GetProperty(name.c_str(), held);
    if (known) set.SetStdStringProperty_StdName(name, value.GetString());
    return known;
  });

  if (!known) {
    DebugPrintW("NUVAPOPublicSettings::WriteControl", L"WriteControl: Unable to get property %s\n", name.c_str());
  } else if (!m_stored.IsOpen()) {
    DebugPrintW("NUVAPOPublicSettings::WriteControl", L"WriteControl: Registry key is not opened.\n");
  }
  return saved;
}

bool NUVAPOPublicSettings::WriteControls(const NUVKTLValueList& values) {
  const std::scoped_lock lock(m_dataLock);
  return m_stored.Update(m_boundSet, m_refresh, [&](NUVPropertySet& set) {
    ValueListToProperties(values, set);
    return true;
  });
}

bool NUVAPOPublicSettings::WriteDefaults() {
  const std::scoped_lock lock(m_dataLock);
  ValueListToProperties(m_defaults, m_defaultsSet);
  // kNothing skips the refresh, so this overwrites whatever others have stored since the last
  // reload.
  return m_stored.Update(m_boundSet, SettingsValue::Refresh::kNothing, [](NUVPropertySet&) { return true; });
}

bool NUVAPOPublicSettings::ReadControls(NUVKTLValueList& out, bool clearFirst) {
  const std::scoped_lock lock(m_dataLock);
  if (clearFirst) out.clear();
  if (!m_stored.IsOpen()) return false;
  const bool loaded = Reload();
  // Runs after a failed reload too, and then gives the values held in memory.
  PropertiesToValueList(m_boundSet, out);
  return loaded;
}

bool NUVAPOPublicSettings::ReadControlsWithDefaults(NUVKTLValueList& out, bool /*clearFirst*/) {
  const std::scoped_lock lock(m_dataLock);
  const bool loaded = Reload();
  if (m_stored.IsOpen()) PropertiesToValueList(m_defaultsSet, m_defaults);
  out = m_defaults;
  return loaded;
}

bool NUVAPOPublicSettings::SetCallback(INUVAPOSettingsCallback* callback) {
  const std::scoped_lock subscription(m_subscriptionLock);
  {
    // Released before Watch, which waits for a watcher that may itself be waiting for this lock in
    // OnPropertyChanged.
    const std::scoped_lock lock(m_callbackLock);
    m_callback = callback;
  }
  return m_stored.Watch(callback != nullptr);
}

bool NUVAPOPublicSettings::DeleteValue() {
  const std::scoped_lock lock(m_dataLock);
  return m_stored.Delete();
}

void NUVAPOPublicSettings::OnPropertyChanged(NUVPropertySet& /*set*/, const NUVProperty& property) {
  // Held during the call, so once SetCallback has replaced a callback, the old one is no longer
  // running on another thread.
  const std::scoped_lock lock(m_callbackLock);
  if (!m_callback) return;
  NUVKTLValue value;
  if (PropertyToValue(property, value)) m_callback->OnControlChanged(*this, value);
}
