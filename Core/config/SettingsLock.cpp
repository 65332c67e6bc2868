#include "config/SettingsLock.h"

#include <cstdint>
#include <new>
#include <vector>

#include "platform/CRegKey.h"
#include "platform/Locks.h"
#include "settings/DebugLog.h"

namespace {

// Enough to wait for the mutex and to release it. Nobody but its maker gets more, so nobody else can change its access
// list.
constexpr DWORD kMutexRights = SYNCHRONIZE | MUTEX_MODIFY_STATE;

// Stands in for every mutex that could not be had: one step to every other write of the process.
constinit SlimLock ProcessLock;

constexpr uint64_t kHashBasis = 0xCBF29CE484222325;
constexpr uint64_t kHashPrime = 0x100000001B3;

uint64_t HashUnit(uint64_t hash, wchar_t unit) {
  if (unit >= L'a' && unit <= L'z') unit = static_cast<wchar_t>(unit - L'a' + L'A');
  hash = (hash ^ (static_cast<uint32_t>(unit) & 0xFFu)) * kHashPrime;
  return (hash ^ (static_cast<uint32_t>(unit) >> 8)) * kHashPrime;
}

// An access list, kept in DWORDs for its alignment.
using AclBuffer = std::vector<DWORD>;

struct KeyAce {
  BYTE type;
  PSID trustee;
};

// Denying entries of a kind that is not copied. Leaving one out would let those that it denies take the lock.
bool IsUncopiedDenial(BYTE type) {
  return type == ACCESS_DENIED_OBJECT_ACE_TYPE || type == ACCESS_DENIED_CALLBACK_ACE_TYPE ||
         type == ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE;
}

// The entries of the key's access list that allow or deny setting its values, in their order. Entries for subkeys only
// do not apply to the key itself. Allowing entries of other kinds than the plain one are left out, which only narrows
// the lock; denying ones make the list unusable. A key without an access list lets everyone set its values.
bool ReadSetValueAces(HKEY key, std::vector<uint8_t>& descriptor, std::vector<KeyAce>& aces) {
  CRegKey readable;  // The same key again, for its access list.
  if (readable.Open(key, L"", READ_CONTROL) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  LSTATUS status = RegGetKeySecurity(readable.Get(), DACL_SECURITY_INFORMATION, nullptr, &size);
  if (status == ERROR_INSUFFICIENT_BUFFER) {
    descriptor.resize(size);
    status = RegGetKeySecurity(readable.Get(), DACL_SECURITY_INFORMATION, descriptor.data(), &size);
  }
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  if (status != ERROR_SUCCESS || !GetSecurityDescriptorDacl(descriptor.data(), &present, &dacl, &defaulted)) {
    return false;
  }
  if (!present || !dacl) {
    static SID everyone = {SID_REVISION, 1, SECURITY_WORLD_SID_AUTHORITY, {SECURITY_WORLD_RID}};
    aces.push_back({ACCESS_ALLOWED_ACE_TYPE, &everyone});
    return true;
  }
  GENERIC_MAPPING keyMapping = {KEY_READ, KEY_WRITE, KEY_EXECUTE, KEY_ALL_ACCESS};
  for (DWORD index = 0; index < dacl->AceCount; ++index) {
    void* ace = nullptr;
    if (!GetAce(dacl, index, &ace)) return false;
    const auto& header = *static_cast<const ACE_HEADER*>(ace);
    if (header.AceFlags & INHERIT_ONLY_ACE) continue;
    if (IsUncopiedDenial(header.AceType)) return false;
    if (header.AceType != ACCESS_ALLOWED_ACE_TYPE && header.AceType != ACCESS_DENIED_ACE_TYPE) continue;
    auto& allowed = *static_cast<ACCESS_ALLOWED_ACE*>(ace);  // A denying entry has the same layout.
    DWORD mask = allowed.Mask;
    MapGenericMask(&mask, &keyMapping);
    if (mask & KEY_SET_VALUE) aces.push_back({header.AceType, &allowed.SidStart});
  }
  return true;
}

// False when the key's access list cannot be read.
bool MakeMutexAcl(HKEY key, AclBuffer& buffer) {
  std::vector<uint8_t> descriptor;
  std::vector<KeyAce> aces;
  if (!ReadSetValueAces(key, descriptor, aces)) return false;
  DWORD size = sizeof(ACL);
  for (const KeyAce& ace : aces) size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(ace.trustee);
  buffer.assign((size + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  auto* acl = reinterpret_cast<PACL>(buffer.data());
  if (!InitializeAcl(acl, size, ACL_REVISION)) return false;
  for (const KeyAce& ace : aces) {
    const bool added = ace.type == ACCESS_ALLOWED_ACE_TYPE
                           ? AddAccessAllowedAce(acl, ACL_REVISION, kMutexRights, ace.trustee)
                           : AddAccessDeniedAce(acl, ACL_REVISION, kMutexRights, ace.trustee);
    if (!added) return false;
  }
  return true;
}

// Opens the mutex, or makes it with the key's rights when nobody has it open. When those cannot be read, it only opens.
HANDLE OpenOrMakeMutex(HKEY key, const std::wstring& name) {
  AclBuffer acl;
  if (!MakeMutexAcl(key, acl)) return OpenMutexW(kMutexRights, FALSE, name.c_str());
  SECURITY_DESCRIPTOR descriptor{};
  if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(acl.data()), FALSE)) {
    return nullptr;
  }
  SECURITY_ATTRIBUTES attributes = {sizeof(attributes), &descriptor, FALSE};
  return CreateMutexExW(&attributes, name.c_str(), 0, kMutexRights);
}

}  // namespace

std::wstring SettingsLockName(const std::wstring& keyPath, const std::wstring& valueName) {
  uint64_t hash = kHashBasis;
  for (const wchar_t unit : keyPath) hash = HashUnit(hash, unit);
  hash = HashUnit(hash, L'\0');
  for (const wchar_t unit : valueName) hash = HashUnit(hash, unit);

  std::wstring name = L"Global\\NuvApoSettingsLock-";
  for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 0xF];
  return name;
}

void SettingsLock::Open(HKEY key, const std::wstring& keyPath, const std::wstring& valueName) noexcept {
  m_mutex.reset();
  try {
    m_name = SettingsLockName(keyPath, valueName);
    m_mutex.reset(OpenOrMakeMutex(key, m_name));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  if (!m_mutex) {
    const auto error = static_cast<unsigned>(GetLastError());
    DebugPrintW("SettingsLock::Open", L"Error: %s cannot be opened (error %u); writes take the process lock instead\n",
                m_name.c_str(), error);
  }
}

bool SettingsLock::try_lock_for(std::chrono::milliseconds wait) noexcept {
  if (!m_mutex) {
    ProcessLock.lock();
    return true;
  }
  const DWORD waited = WaitForSingleObject(m_mutex.get(), static_cast<DWORD>(wait.count()));
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return true;
  if (waited == WAIT_TIMEOUT) {
    DebugPrintW("SettingsLock::Lock", L"Error: %s is still held after %u ms; nothing is stored\n", m_name.c_str(),
                static_cast<unsigned>(wait.count()));
  } else {
    const auto error = static_cast<unsigned>(GetLastError());
    DebugPrintW("SettingsLock::Lock", L"Error: waiting for %s failed (error %u); nothing is stored\n", m_name.c_str(),
                error);
  }
  return false;
}

void SettingsLock::unlock() noexcept {
  if (m_mutex) {
    ReleaseMutex(m_mutex.get());
  } else {
    ProcessLock.unlock();
  }
}
