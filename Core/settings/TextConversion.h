// Conversions between narrow text, wide text and BSTRs. Each reads its input up to the first terminator.
//
// They follow the "C" locale, whatever locale the host has chosen: a byte stands for the wide character of the same
// number, and a wide text with any character above 255 narrows to the empty text.
#pragma once

#include <windows.h>

#include <wtypes.h>

#include <string>
#include <string_view>

std::wstring StringToWString(std::string_view text);
std::string WStringToString(std::wstring_view text);

// True when the result is not empty.
bool NarrowToWide(const char* text, std::wstring& out);
bool WideToNarrowString(const wchar_t* text, std::string& out);

// S_OK, E_POINTER or E_OUTOFMEMORY.
HRESULT StringToBSTR(std::string_view text, BSTR* out) noexcept;
HRESULT WStringToBSTR(const std::wstring& text, BSTR* out) noexcept;

bool WStringEqualsBSTR(std::wstring_view text, BSTR other) noexcept;
