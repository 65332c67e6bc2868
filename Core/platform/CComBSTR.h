// The owner of one BSTR.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string_view>
#include <utility>

#include "platform/Text.h"

class CComBSTR {
 public:
  CComBSTR() noexcept = default;
  // Holds null when memory runs out.
  explicit CComBSTR(const wchar_t* text) noexcept : m_text(SysAllocString(text)) {}
  CComBSTR(CComBSTR&& other) noexcept : m_text(other.Detach()) {}
  ~CComBSTR() { SysFreeString(m_text); }

  CComBSTR& operator=(CComBSTR other) noexcept {
    std::swap(m_text, other.m_text);
    return *this;
  }

  BSTR Get() const noexcept { return m_text; }
  // Up to the first terminator.
  std::wstring_view Text() const noexcept { return TextOf(m_text); }
  BSTR Detach() noexcept { return std::exchange(m_text, nullptr); }

  // Frees the text and gives its place to a call that fills it.
  BSTR* Put() noexcept {
    SysFreeString(Detach());
    return &m_text;
  }

 private:
  BSTR m_text = nullptr;
};
