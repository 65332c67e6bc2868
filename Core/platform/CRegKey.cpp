#include "platform/CRegKey.h"

#include <algorithm>

std::optional<uint32_t> RegistryValue::Number() const noexcept {
  uint32_t number = 0;
  if (type != REG_DWORD || data.size() != sizeof(number)) return std::nullopt;
  std::ranges::copy(data, reinterpret_cast<uint8_t*>(&number));
  return number;
}

std::wstring RegistryValue::Text() const {
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  std::copy_n(data.begin(), text.size() * sizeof(wchar_t), reinterpret_cast<uint8_t*>(text.data()));
  text.resize(wcslen(text.c_str()));
  return text;
}

CRegKey CRegKey::Duplicate(HKEY key) noexcept {
  CRegKey copy;
  HANDLE handle = nullptr;
  HANDLE process = GetCurrentProcess();
  if (key && DuplicateHandle(process, key, process, &handle, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
    copy.m_key = static_cast<HKEY>(handle);
  }
  return copy;
}

LSTATUS CRegKey::Open(HKEY parent, const std::wstring& path, REGSAM access) noexcept {
  HKEY key = nullptr;
  const LSTATUS status = RegOpenKeyExW(parent, path.c_str(), 0, access, &key);
  Close();
  if (status == ERROR_SUCCESS) m_key = key;
  return status;
}

LSTATUS CRegKey::Create(HKEY parent, const std::wstring& path, REGSAM access, DWORD* disposition) noexcept {
  HKEY key = nullptr;
  const LSTATUS status =
      RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, disposition);
  Close();
  if (status == ERROR_SUCCESS) m_key = key;
  return status;
}

void CRegKey::Close() noexcept {
  if (m_key) RegCloseKey(std::exchange(m_key, nullptr));
}

std::optional<RegistryValue> CRegKey::Query(const wchar_t* name) const {
  RegistryValue value;
  DWORD size = 0;
  if (RegQueryValueExW(m_key, name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (size == 0) return value;

  // Another process may lengthen the value between two calls; the failing one then reports the new size.
  constexpr int kAttempts = 8;
  LSTATUS status = ERROR_MORE_DATA;
  for (int attempt = 0; attempt < kAttempts && status == ERROR_MORE_DATA; ++attempt) {
    value.data.resize(size);
    status = RegQueryValueExW(m_key, name, nullptr, &value.type, value.data.data(), &size);
  }
  if (status != ERROR_SUCCESS) return std::nullopt;
  value.data.resize(size);
  return value;
}

std::optional<uint32_t> CRegKey::QueryNumber(const wchar_t* name) const {
  const std::optional<RegistryValue> value = Query(name);
  return value ? value->Number() : std::nullopt;
}

LSTATUS CRegKey::Set(const wchar_t* name, DWORD type, std::span<const std::byte> data) const noexcept {
  return RegSetValueExW(m_key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), data.size());
}

LSTATUS CRegKey::SetNumber(const wchar_t* name, uint32_t number) const noexcept {
  return Set(name, REG_DWORD, std::as_bytes(std::span(&number, 1)));
}

LSTATUS CRegKey::SetText(const wchar_t* name, const std::wstring& text) const noexcept {
  return Set(name, REG_SZ, std::as_bytes(std::span(text.c_str(), text.size() + 1)));
}

LSTATUS CRegKey::DeleteValue(const wchar_t* name) const noexcept { return RegDeleteValueW(m_key, name); }
