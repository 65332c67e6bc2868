/*
 * Redirects a predefined registry key of this process to a scratch key below
 * HKEY_CURRENT_USER\Software, so that code using the predefined key works on the scratch one. The
 * override lasts as long as the object, and an owner deletes the key afterwards. Errors in setup,
 * Key and DeleteKey are thrown.
 */
#include "sim/ScratchRegistry.h"

#include <atomic>
#include <stdexcept>

namespace sim {
namespace {

std::wstring UniqueName() {
  static std::atomic<int> count = 0;
  // The second registry of process 1234 gets the name qmcnt32-scratch-1234-2.
  return L"qmcnt32-scratch-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
}

void Require(LSTATUS status) {
  if (status != ERROR_SUCCESS) throw std::runtime_error("scratch registry: error " + std::to_string(status));
}

}  // namespace

ScratchRegistry::ScratchRegistry(HKEY predefined) : ScratchRegistry(predefined, UniqueName()) {
  m_owned = true;
  // Without a subkey name this empties the key but leaves the key itself, which is open and
  // already stands in for the predefined one.
  RegDeleteTreeW(m_root.Get(), nullptr);  // A process with the same id may have crashed earlier.
}

ScratchRegistry::ScratchRegistry(HKEY predefined, const std::wstring& name) : m_predefined(predefined), m_name(name) {
  // Not volatile: a volatile key refuses the ordinary subkeys that the module creates.
  Require(m_software.Create(HKEY_CURRENT_USER, L"Software", KEY_ALL_ACCESS));
  Require(m_root.Create(m_software.Get(), m_name, KEY_ALL_ACCESS));
  Require(RegOverridePredefKey(m_predefined, m_root.Get()));
}

ScratchRegistry::~ScratchRegistry() {
  // Null restores the predefined key. The deletion then goes through m_software, which was opened
  // before the override.
  RegOverridePredefKey(m_predefined, nullptr);
  if (m_owned) RegDeleteTreeW(m_software.Get(), m_name.c_str());
}

CRegKey ScratchRegistry::Key(const std::wstring& path) const {
  CRegKey key;
  Require(key.Create(m_root.Get(), path, KEY_ALL_ACCESS));
  return key;
}

bool ScratchRegistry::HasKey(const std::wstring& path) const {
  // Unlike Key, this creates nothing. Any failure to open counts as no key.
  return CRegKey().Open(m_root.Get(), path, KEY_READ) == ERROR_SUCCESS;
}

// A missing key is an error here and throws.
void ScratchRegistry::DeleteKey(const std::wstring& path) const { Require(RegDeleteTreeW(m_root.Get(), path.c_str())); }

}  // namespace sim
