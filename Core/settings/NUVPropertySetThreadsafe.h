// A property set behind one recursive lock. Listeners run while it is held, so they must not wait for another thread
// that uses the set. A merge of an array or a blob, and CopyFrom, are sequences of separately locked steps.
#pragma once

#include "platform/Locks.h"
#include "settings/NUVPropertySet.h"

class NUVPropertySetThreadsafe : public NUVPropertySet {
 public:
  void GetAllProperties(std::vector<NUVProperty>& out) const override;
  void SetAllProperties(const std::vector<NUVProperty>& properties, bool notify) override;
  void MergeFrom(const NUVPropertySet& other, bool overwriteExisting, bool addMissing) override;
  void Clear() override;
  bool GetAllPropertiesBinary(std::vector<uint8_t>& blob) const override;
  bool SetAllPropertiesBinary(std::span<const uint8_t> blob) override;
  void SetProperty(const wchar_t* name, const boost::any& value) override;
  bool GetProperty(const wchar_t* name, boost::any& out) const override;
  void AddNotify(INUVPropertySetNotify* listener) override;
  void RemoveNotify(INUVPropertySetNotify* listener) override;

 private:
  mutable CriticalSection m_lock;
};
