// The boundary between C++ exceptions and COM results.
#pragma once

#include <windows.h>

#include <new>

// A failing HRESULT on its way to the nearest Guarded. It is deliberately no std::exception: handlers for those
// let it pass.
class CAtlException {
 public:
  explicit CAtlException(HRESULT result) noexcept : m_result(result) {}
  HRESULT Result() const noexcept { return m_result; }

 private:
  HRESULT m_result;
};

inline HRESULT LastErrorAsResult() noexcept {
  const DWORD error = GetLastError();
  return HRESULT_FROM_WIN32(error);
}

// Runs the body of a COM method or an export and turns what it throws into a result.
template <typename Body>
HRESULT Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const CAtlException& exception) {
    return exception.Result();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}
