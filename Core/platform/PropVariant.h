// The owner of one value from a property store.
#pragma once

#include <windows.h>

#include <propidl.h>

class PropVariant {
 public:
  PropVariant() noexcept = default;
  ~PropVariant() { PropVariantClear(&m_value); }
  PropVariant(const PropVariant&) = delete;
  PropVariant& operator=(const PropVariant&) = delete;

  const PROPVARIANT* operator->() const noexcept { return &m_value; }

  // Frees the value and gives its place to a call that fills it.
  PROPVARIANT* Put() noexcept {
    PropVariantClear(&m_value);
    return &m_value;
  }

 private:
  PROPVARIANT m_value{};
};
