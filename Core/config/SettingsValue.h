// One blob under an endpoint's settings key: the storage of the mode selector and of the settings objects. Other
// objects and other processes read and write the same value.
#pragma once

#include <functional>
#include <string>

#include "config/SettingsLock.h"
#include "settings/NUVPropertySetRegistry.h"

// The owner makes every call but Watch under the lock that it names here.
class SettingsValue final : private INUVPropertySetRegistryCallback {
 public:
  // The watcher calls reload on its own thread, under the lock.
  SettingsValue(CriticalSection& dataLock, std::function<void()> reload);

  // The key is not created here. The one held before is closed in any case.
  bool Open(const std::wstring& keyPath, const std::wstring& valueName);
  bool IsOpen() const noexcept { return m_registry.GetKey() != nullptr; }

  // False, with the set untouched, for a value that is missing, empty or not binary.
  bool MergeInto(NUVPropertySet& set, bool addMissing);
  // The whole blob; false for a damaged one too.
  bool Read(std::vector<NUVProperty>& properties);
  bool Delete() noexcept;

  // What Update takes from the stored value before it makes its change.
  enum class Refresh { kNothing, kExistingNames, kAllNames };

  // Refreshes the set, changes it and, unless change declines, stores it: one step to every other Update and Delete of
  // the value, in this process and in every other that takes its SettingsLock. Nothing is stored when another holds
  // that past its wait. The set has the change even when the value is not stored. Its listeners are told last, and only
  // of the values that it ends up with.
  bool Update(NUVPropertySet& set, Refresh refresh, const std::function<bool(NUVPropertySet&)>& change);

  // Reloads at once and after every change of the key. It waits for the watcher, so the caller holds no lock that a
  // reload needs. One thread at a time.
  bool Watch(bool on);

 private:
  void OnWatchStarted(NUVPropertySetRegistry& registry) override { OnRegistryChanged(registry); }
  void OnRegistryChanged(NUVPropertySetRegistry& registry) override;

  // Opened at the first write after Open, and kept once it has opened.
  SettingsLock& Lock();
  bool TakeStored(NUVPropertySet& set, Refresh refresh);
  bool MayHoldBlob() const noexcept;
  NUVPropertySetRegistry& RegistryFor(NUVPropertySet& set);

  CriticalSection& m_dataLock;
  std::function<void()> m_reload;
  std::wstring m_keyPath;
  std::wstring m_valueName;
  SettingsLock m_lock;
  NUVPropertySetRegistry m_registry;  // Last, so that the watcher ends before anything that it uses.
};
