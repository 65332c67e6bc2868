#include "settings/NUVPropertySetRegistry.h"

#include "platform/Text.h"
#include "settings/DebugLog.h"
#include "settings/TypedValue.h"

bool WriteTypedValue(const CRegKey& key, const NUVProperty& property) {
  const wchar_t* name = property.name.c_str();
  LSTATUS status = ERROR_UNSUPPORTED_TYPE;
  const auto writeNumber = [&](long number) { status = key.SetNumber(name, static_cast<uint32_t>(number)); };
  const auto writeBytes = [&](const auto& bytes) {
    status = bytes.empty() ? key.SetNumber(name, 0) : key.Set(name, REG_BINARY, std::as_bytes(std::span(bytes)));
  };
  const auto writeText = [&](const auto&) {
    std::wstring text;
    AnyToWString(property.value, text);
    status = text.empty() ? key.SetNumber(name, 0) : key.SetText(name, text);
  };
  VisitAs<long, int, short, bool>(property.value, writeNumber);
  VisitAs<ByteVector, UnsignedByteVector>(property.value, writeBytes);
  VisitAs<float, double, std::string, std::wstring>(property.value, writeText);
  return status == ERROR_SUCCESS;
}

bool ReadTypedValue(const CRegKey& key, NUVProperty& property) {
  const std::optional<RegistryValue> value = key.Query(property.name.c_str());
  if (!value) return false;
  if (const std::optional<uint32_t> number = value->Number()) {
    property.value = static_cast<long>(*number);
  } else if (value->type == REG_BINARY) {
    property.value = ByteVector(value->data.begin(), value->data.end());
  } else if (value->type == REG_SZ || value->type == REG_EXPAND_SZ || value->type == REG_MULTI_SZ) {
    property.value = value->Text();
  } else {
    return false;
  }
  return true;
}

NUVPropertySetRegistry::~NUVPropertySetRegistry() {
  StopWatching();
  EnableAutoSave(false, nullptr);
}

void NUVPropertySetRegistry::SetPropertySet(NUVPropertySet* set) {
  NUVPropertySet* previous = m_set.exchange(set);
  if (!m_autoSave) return;
  if (previous) previous->RemoveNotify(this);
  if (set) set->AddNotify(this);
}

bool NUVPropertySetRegistry::SetKey(HKEY key) noexcept {
  CRegKey duplicate = CRegKey::Duplicate(key);  // First: the argument may be the key that is held.
  const std::scoped_lock lock(m_saveLock);
  m_key = std::move(duplicate);
  return static_cast<bool>(m_key);
}

bool NUVPropertySetRegistry::LoadBinary(const wchar_t* name, bool merge, bool overwriteExisting, bool addMissing) {
  return ApplyBlob(m_key.Query(name), name, merge, overwriteExisting, addMissing);
}

bool NUVPropertySetRegistry::ApplyBlob(const std::optional<RegistryValue>& value, const wchar_t* name, bool merge,
                                       bool overwriteExisting, bool addMissing) {
  NUVPropertySet* set = m_set;
  if (!set || !value || value->type != REG_BINARY || value->data.empty()) return false;
  if (merge) {
    set->MergeAllPropertiesBinary(value->data, overwriteExisting, addMissing);
  } else if (!set->SetAllPropertiesBinary(value->data)) {
    return false;
  }
  const std::scoped_lock lock(m_saveLock);
  m_lastBinaryName = TextOf(name);
  return true;
}

bool NUVPropertySetRegistry::SaveBinary(const wchar_t* name) {
  const NUVPropertySet* set = m_set;
  std::vector<uint8_t> blob;
  if (!set || !set->GetAllPropertiesBinary(blob)) return false;
  if (blob.empty()) {
    DebugPrintW("NUVPropertySetRegistry::SaveBinary", L"GetAllPropertiesBinary returned 0 length.\n");
    return false;
  }

  const std::scoped_lock lock(m_saveLock);
  std::wstring valueName = name ? name : m_lastBinaryName;  // Nothing may throw once the value is stored.
  if (m_key.Set(valueName.c_str(), REG_BINARY, std::as_bytes(std::span(blob))) != ERROR_SUCCESS) return false;
  m_lastBinaryName = std::move(valueName);
  return true;
}

bool NUVPropertySetRegistry::LoadValues() {
  NUVPropertySet* set = m_set;
  if (!set) return false;
  set->Clear();

  constexpr DWORD kNameBufferSize = 65535;
  const auto name = std::make_unique_for_overwrite<wchar_t[]>(kNameBufferSize);
  bool complete = true;
  for (DWORD index = 0;; ++index) {
    DWORD length = kNameBufferSize;
    if (RegEnumValueW(m_key.Get(), index, name.get(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      return complete;
    }
    NUVProperty property{std::wstring(name.get(), length), {}};
    if (ReadTypedValue(m_key, property)) {
      set->SetProperty(property.name.c_str(), property.value);
    } else {
      complete = false;
    }
  }
}

bool NUVPropertySetRegistry::SaveValues() {
  const NUVPropertySet* set = m_set;
  if (!set) return false;
  std::vector<NUVProperty> properties;
  set->GetAllProperties(properties);
  bool complete = true;
  for (const NUVProperty& property : properties) complete &= WriteTypedValue(m_key, property);
  return complete;
}

void NUVPropertySetRegistry::EnableAutoSave(bool on, const wchar_t* /*name*/) {
  NUVPropertySet* set = m_set;
  if (m_autoSave.exchange(on) == on || !set) return;
  if (on) {
    set->AddNotify(this);
  } else {
    set->RemoveNotify(this);
  }
}

void NUVPropertySetRegistry::OnPropertyChanged(NUVPropertySet& /*set*/, const NUVProperty& /*property*/) {
  if (m_autoSave) SaveBinary(nullptr);
}

bool NUVPropertySetRegistry::WatchValue(bool on, const wchar_t* name) {
  StopWatching();
  if (!on) return true;
  m_watchedName = TextOf(name);
  return StartWatching();
}

bool NUVPropertySetRegistry::WatchWithCallback(INUVPropertySetRegistryCallback* callback) {
  StopWatching();
  m_callback = callback;
  return !callback || StartWatching();
}

bool NUVPropertySetRegistry::StartWatching() noexcept {
  // Duplicated here rather than on the new thread, where a SetKey could close the handle first.
  m_watchedKey = CRegKey::Duplicate(m_key.Get());
  return m_runner.Start(this);
}

void NUVPropertySetRegistry::StopWatching() noexcept {
  m_runner.Stop(NUVThreadBasic::kDefaultWait);
  m_watchedKey.Close();
  m_watchedName.clear();
  m_callback = nullptr;
}

void NUVPropertySetRegistry::ReloadWatchedValue() {
  const wchar_t* name = m_watchedName.c_str();
  ApplyBlob(m_watchedKey.Query(name), name, /*merge=*/true, /*overwriteExisting=*/true, /*addMissing=*/false);
}

bool NUVPropertySetRegistry::Run(NUVThreadBasic& /*runner*/, HANDLE stopEvent) {
  const UniqueHandle changeEvent = MakeEvent(EventReset::kAuto);
  const HANDLE events[] = {stopEvent, changeEvent.get()};
  // A notification fires once. It is armed before each load, so that a change during the load is not missed.
  const auto arm = [&] {
    return changeEvent && RegNotifyChangeKeyValue(m_watchedKey.Get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET,
                                                  changeEvent.get(), TRUE) == ERROR_SUCCESS;
  };

  bool armed = arm();
  if (m_callback) {
    m_callback->OnWatchStarted(*this);
  } else {
    ReloadWatchedValue();
  }
  while (armed && WaitForMultipleObjects(std::size(events), events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    armed = arm();
    if (m_callback) {
      m_callback->OnRegistryChanged(*this);
    } else {
      ReloadWatchedValue();
    }
  }
  return true;
}
