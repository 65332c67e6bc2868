// A group of settings in memory: properties in the order of their first insertion, a modified flag and listeners.
// It takes no lock; NUVPropertySetThreadsafe does.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "settings/NUVProperty.h"

class NUVPropertySet;

class INUVPropertySetNotify {
 public:
  virtual ~INUVPropertySetNotify() = default;
  virtual void OnPropertyChanged(NUVPropertySet& set, const NUVProperty& property) = 0;
  // Called before an existing property is set, even to the value it has. No answer prevents the change.
  virtual bool OnPropertyChanging(NUVPropertySet& /*set*/, const NUVProperty& /*property*/) { return false; }
};

class NUVPropertySet {
 public:
  NUVPropertySet() = default;
  virtual ~NUVPropertySet() = default;
  NUVPropertySet(const NUVPropertySet&) = delete;
  NUVPropertySet& operator=(const NUVPropertySet&) = delete;

  // The whole set. Without notify, duplicate names stay, and a lookup finds the first.
  virtual void GetAllProperties(std::vector<NUVProperty>& out) const;
  virtual void SetAllProperties(const std::vector<NUVProperty>& properties, bool notify);
  void MergeAllProperties(const std::vector<NUVProperty>& properties, bool overwriteExisting, bool addMissing);
  void CopyFrom(const NUVPropertySet& other);
  // Does not take the other set's lock.
  virtual void MergeFrom(const NUVPropertySet& other, bool overwriteExisting, bool addMissing);
  // Tells nobody and leaves the modified flag alone.
  virtual void Clear();

  // The whole set as a blob (PropertyBlob.h). False when a property had to be left out.
  virtual bool GetAllPropertiesBinary(std::vector<uint8_t>& blob) const;
  // Tells nobody. False at a bad entry; the entries before it stay.
  virtual bool SetAllPropertiesBinary(std::span<const uint8_t> blob);
  virtual void MergeAllPropertiesBinary(std::span<const uint8_t> blob, bool overwriteExisting, bool addMissing);
  // True when the blob is exactly what GetAllPropertiesBinary gives, found without writing one. Takes no lock.
  bool IsStoredAs(std::span<const uint8_t> blob) const;

  // One property. A name keeps the letter case of the call that created it.
  virtual void SetProperty(const wchar_t* name, const boost::any& value);
  void SetStringProperty(const wchar_t* name, const char* text) { SetProperty(name, std::string(text)); }
  void SetStdStringProperty(const wchar_t* name, const std::string& text) { SetProperty(name, text); }
  void SetWStringProperty(const wchar_t* name, const wchar_t* text) { SetProperty(name, std::wstring(text)); }
  void SetStdWStringProperty(const wchar_t* name, const std::wstring& text) { SetProperty(name, text); }
  void SetLongProperty(const wchar_t* name, long number) { SetProperty(name, number); }

  // False for a missing name, which leaves out untouched, or a value without that form.
  virtual bool GetProperty(const wchar_t* name, boost::any& out) const;
  bool GetStringProperty(const wchar_t* name, std::string& out) const;
  bool GetWStringProperty(const wchar_t* name, std::wstring& out) const;
  bool GetLongProperty(const wchar_t* name, long& out) const;

  // The same for a name in a std::wstring.
  void SetStringProperty_StdName(const std::wstring& name, const char* text) { SetStringProperty(name.c_str(), text); }
  void SetStdStringProperty_StdName(const std::wstring& name, const std::string& text) {
    SetStdStringProperty(name.c_str(), text);
  }
  void SetWStringProperty_StdName(const std::wstring& name, const wchar_t* text) {
    SetWStringProperty(name.c_str(), text);
  }
  void SetStdWStringProperty_StdName(const std::wstring& name, const std::wstring& text) {
    SetStdWStringProperty(name.c_str(), text);
  }
  void SetLongProperty_StdName(const std::wstring& name, long number) { SetLongProperty(name.c_str(), number); }
  bool GetStringProperty_StdName(const std::wstring& name, std::string& out) const {
    return GetStringProperty(name.c_str(), out);
  }
  bool GetWStringProperty_StdName(const std::wstring& name, std::wstring& out) const {
    return GetWStringProperty(name.c_str(), out);
  }
  bool GetLongProperty_StdName(const std::wstring& name, long& out) const { return GetLongProperty(name.c_str(), out); }

  // The set only ever raises the flag; its owner clears it.
  void SetModified(bool modified) noexcept { m_modified = modified; }
  bool IsModified() const noexcept { return m_modified; }

  // Listeners are not owned. They may use the set, and unsubscribe, while they are being told.
  virtual void AddNotify(INUVPropertySetNotify* listener);
  virtual void RemoveNotify(INUVPropertySetNotify* listener);
  void NotifyChanged(const NUVProperty& property);
  // True when any listener answered true.
  bool NotifyChanging(const NUVProperty& property);

 private:
  friend class PropertySetDraft;

  // Hash and equality of names, without regard to case.
  struct NameKey {
    using is_transparent = void;
    size_t operator()(std::wstring_view name) const noexcept;
    bool operator()(std::wstring_view a, std::wstring_view b) const noexcept;
  };

  const NUVProperty* Find(std::wstring_view name) const;
  std::vector<const NUVProperty*> Entries() const;
  void Append(NUVProperty property);
  template <typename Tell>
  void ForEachListener(Tell tell);

  std::atomic<bool> m_modified = false;
  std::set<INUVPropertySetNotify*> m_listeners;
  std::vector<NUVProperty> m_properties;
  // Where each name first stands, so that merging two sets takes linear time.
  std::unordered_map<std::wstring, size_t, NameKey, NameKey> m_positions;
};
