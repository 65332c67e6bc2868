// Changes to a property set that are not made yet, at the cost of the changes rather than of a copy of the set. A
// lookup and the blob show the set as it would be. To every other operation the draft is just the changes, so
// base.MergeFrom(draft) makes them.
#pragma once

#include "settings/NUVPropertySet.h"

class PropertySetDraft final : public NUVPropertySet {
 public:
  // The base is read without its lock; nobody changes it while the draft is consulted.
  explicit PropertySetDraft(const NUVPropertySet& base) : m_base(base) {}

  bool GetProperty(const wchar_t* name, boost::any& out) const override;
  void SetProperty(const wchar_t* name, const boost::any& value) override;
  // A name that the base holds twice appears once.
  bool GetAllPropertiesBinary(std::vector<uint8_t>& blob) const override;
  void MergeAllPropertiesBinary(std::span<const uint8_t> blob, bool overwriteExisting, bool addMissing) override;

 private:
  // The properties in the order of the blob: the base's, with the changes in their place, then the new ones.
  std::vector<const NUVProperty*> Entries() const;

  const NUVPropertySet& m_base;
};
