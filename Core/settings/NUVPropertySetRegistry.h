// Binds a property set to a registry key: loads and saves it, as one blob or as one value per property, and can watch
// the key for changes.
#pragma once

#include <atomic>
#include <string>

#include "platform/CRegKey.h"
#include "platform/Locks.h"
#include "settings/NUVPropertySet.h"
#include "settings/NUVThreadBasic.h"

// One property as a registry value of its own: integers and bool as REG_DWORD, bytes as REG_BINARY, anything else as
// REG_SZ. What would be empty is written as the number 0.
bool WriteTypedValue(const CRegKey& key, const NUVProperty& property);
// Reads the value that the property names as a long, a ByteVector or a wide string.
bool ReadTypedValue(const CRegKey& key, NUVProperty& property);

class NUVPropertySetRegistry;

class INUVPropertySetRegistryCallback {
 public:
  virtual ~INUVPropertySetRegistryCallback() = default;
  // On the watcher's thread, once no later change of the key can be missed.
  virtual void OnWatchStarted(NUVPropertySetRegistry& /*registry*/) {}
  // On the watcher's thread, after any value of the key changed.
  virtual void OnRegistryChanged(NUVPropertySetRegistry& registry) = 0;
};

// The owner serialises its own calls. The watcher uses the set from its own thread, so a watched set must be
// thread-safe and must outlive the watch.
class NUVPropertySetRegistry final : public INUVPropertySetNotify, public INUVThreadBasicWorker {
 public:
  NUVPropertySetRegistry() = default;
  ~NUVPropertySetRegistry() override;

  // Not owned.
  void SetPropertySet(NUVPropertySet* set);
  // Keeps a duplicate, and tells whether it has one. A running watch stays on the key that it began with.
  bool SetKey(HKEY key) noexcept;
  HKEY GetKey() const noexcept { return m_key.Get(); }

  // False, with the set untouched, for a value that is missing, empty or not binary. Without merge the blob replaces
  // the set, as far as it can be read.
  bool LoadBinary(const wchar_t* name, bool merge, bool overwriteExisting, bool addMissing);
  // Null names the value last loaded or saved. An empty or incomplete blob never replaces the stored one.
  bool SaveBinary(const wchar_t* name);

  // True when every value was read or written.
  bool LoadValues();
  bool SaveValues();

  // While it is on, every change of the set saves it as SaveBinary(nullptr) does; the name plays no part.
  void EnableAutoSave(bool on, const wchar_t* name);

  // Each ends the watch before it. WatchValue lays the named value over the set's existing properties, at once and
  // after every change of the key.
  bool WatchValue(bool on, const wchar_t* name);
  bool WatchWithCallback(INUVPropertySetRegistryCallback* callback);

 private:
  void OnPropertyChanged(NUVPropertySet& set, const NUVProperty& property) override;
  bool Run(NUVThreadBasic& runner, HANDLE stopEvent) override;

  bool ApplyBlob(const std::optional<RegistryValue>& value, const wchar_t* name, bool merge, bool overwriteExisting,
                 bool addMissing);
  void ReloadWatchedValue();
  bool StartWatching() noexcept;
  void StopWatching() noexcept;

  std::atomic<NUVPropertySet*> m_set = nullptr;
  std::atomic<bool> m_autoSave = false;

  // The watcher reaches these two when its reload causes an automatic save. Never held while calling the set.
  SlimLock m_saveLock;
  CRegKey m_key;
  std::wstring m_lastBinaryName;

  // These change only while no watcher runs.
  CRegKey m_watchedKey;
  std::wstring m_watchedName;
  INUVPropertySetRegistryCallback* m_callback = nullptr;
  NUVThreadBasic m_runner;
};
