// The owner of one open registry key, and values read from it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Whoever wrote a value chose its type and its size independently, so neither says anything about the other.
struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;

  // The number of a REG_DWORD of exactly four bytes. The registry takes one of any size, and a shorter one has no
  // bytes to stand for the rest.
  std::optional<uint32_t> Number() const noexcept;
  // The data as UTF-16, up to the first terminator or else the last whole unit, whatever the type.
  std::wstring Text() const;
};

class CRegKey {
 public:
  CRegKey() noexcept = default;
  CRegKey(CRegKey&& other) noexcept : m_key(std::exchange(other.m_key, nullptr)) {}
  ~CRegKey() { Close(); }

  CRegKey& operator=(CRegKey other) noexcept {
    std::swap(m_key, other.m_key);
    return *this;
  }

  // An inheritable second handle with the same rights; empty for null and on failure.
  static CRegKey Duplicate(HKEY key) noexcept;

  // Both close the key held before, also when they fail.
  LSTATUS Open(HKEY parent, const std::wstring& path, REGSAM access) noexcept;
  LSTATUS Create(HKEY parent, const std::wstring& path, REGSAM access, DWORD* disposition = nullptr) noexcept;
  void Close() noexcept;

  HKEY Get() const noexcept { return m_key; }
  explicit operator bool() const noexcept { return m_key != nullptr; }

  std::optional<RegistryValue> Query(const wchar_t* name) const;
  std::optional<uint32_t> QueryNumber(const wchar_t* name) const;

  LSTATUS Set(const wchar_t* name, DWORD type, std::span<const std::byte> data) const noexcept;
  LSTATUS SetNumber(const wchar_t* name, uint32_t number) const noexcept;
  LSTATUS SetText(const wchar_t* name, const std::wstring& text) const noexcept;
  LSTATUS DeleteValue(const wchar_t* name) const noexcept;

 private:
  HKEY m_key = nullptr;
};
