// A read-only view of a caller's one-dimensional SAFEARRAY, which stays locked for as long as the view lives.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <memory>
#include <span>

template <typename Element, VARTYPE kElementType>
class CComSafeArray {
 public:
  // E_INVALIDARG for null and for anything but a vector of kElementType. The array is never destroyed here.
  HRESULT Attach(SAFEARRAY* array) noexcept {
    m_array.reset();
    VARTYPE type = VT_EMPTY;
    if (!array || FAILED(SafeArrayGetVartype(array, &type)) || type != kElementType) return E_INVALIDARG;
    if (array->cDims != 1 || array->cbElements != sizeof(Element)) return E_INVALIDARG;
    if (!array->pvData && array->rgsabound[0].cElements != 0) return E_INVALIDARG;  // a descriptor without its data

    const HRESULT result = SafeArrayLock(array);
    if (SUCCEEDED(result)) m_array.reset(array);
    return result;
  }

  // These two need an attached array.
  LONG GetLowerBound() const noexcept { return m_array->rgsabound[0].lLbound; }
  std::span<const Element> Elements() const noexcept {
    return {static_cast<const Element*>(m_array->pvData), m_array->rgsabound[0].cElements};
  }

 private:
  struct Unlocker {
    void operator()(SAFEARRAY* array) const noexcept { SafeArrayUnlock(array); }
  };
  std::unique_ptr<SAFEARRAY, Unlocker> m_array;
};
