/*
 * Swaps the DACL of a registry key for one that denies writing, and on destruction for one that
 * grants everyone full access. The DACL the key had before is not brought back.
 */
#include "sim/UnwritableKey.h"

#include <sddl.h>

#include <stdexcept>

namespace sim {
namespace {

bool SetAccess(const CRegKey& key, const wchar_t* rules) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const bool done =
      ConvertStringSecurityDescriptorToSecurityDescriptorW(rules, SDDL_REVISION_1, &descriptor, nullptr) &&
      RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
  // Null after a failed conversion, which LocalFree accepts.
  LocalFree(descriptor);
  return done;
}

}  // namespace

UnwritableKey::UnwritableKey(CRegKey key) : m_key(std::move(key)) {
  // Everyone is denied KEY_SET_VALUE and KEY_CREATE_SUB_KEY, and allowed the rest.
  if (!SetAccess(m_key, L"D:(D;;0x6;;;WD)(A;;0xF003F;;;WD)")) throw std::runtime_error("cannot protect the key");
}

UnwritableKey::~UnwritableKey() { SetAccess(m_key, L"D:(A;;0xF003F;;;WD)"); }

}  // namespace sim
