#include "config/ApoLocations.h"

#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>

#include "platform/CRegKey.h"
#include "settings/SystemLookup.h"

namespace {

constexpr wchar_t kApoFolder[] = L"ZAV Ivaz\\APO";
constexpr wchar_t kTechLibrary64[] = L"qmtech64.dll";
constexpr wchar_t kTechLibraryPathValue[] = L"NuvApoTechDllPath";

bool IsWow64() noexcept {
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

// A string value that ends in a terminator and, with it, fits that many characters.
std::optional<std::wstring> QueryPath(const CRegKey& key, const wchar_t* name, size_t capacity) {
  const std::optional<RegistryValue> value = key.Query(name);
  if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return std::nullopt;
  const size_t size = value->data.size();
  if (size == 0 || size % sizeof(wchar_t) != 0 || size > capacity * sizeof(wchar_t)) return std::nullopt;
  if (value->data[size - 2] != 0 || value->data[size - 1] != 0) return std::nullopt;
  return value->Text();
}

// Ends in a backslash; empty on failure. To a 32-bit process on 64-bit Windows, the shell names only the x86 folder.
std::wstring GetNativeProgramFilesFolder() {
  if (!IsWow64()) return GetKnownFolderPath(FOLDERID_ProgramFiles);
  CRegKey key;
  key.Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", KEY_QUERY_VALUE | KEY_WOW64_64KEY);
  const std::optional<std::wstring> folder = key ? QueryPath(key, L"ProgramFilesDir", MAX_PATH) : std::nullopt;
  return folder ? *folder + L'\\' : std::wstring();
}

std::wstring GetProgramDataFolder() { return GetKnownFolderPath(FOLDERID_ProgramData); }

}  // namespace

std::wstring GetApoDataFolder() {
  const std::wstring folder = GetProgramDataFolder();
  return folder.empty() ? folder : folder + kApoFolder;
}

std::wstring GetDefaultConfigPath() {
  const std::wstring folder = GetNativeProgramFilesFolder();
  return folder.empty() ? folder : folder + kApoFolder + L"\\nuv_apo_config.xml";
}

void EnsureTechLibraryPathValue(const std::wstring& settingsKeyPath) {
  constexpr UINT kCapacity = MAX_PATH + 1;
  CRegKey key;
  if (key.Create(HKEY_LOCAL_MACHINE, settingsKeyPath, KEY_READ | KEY_WRITE | KEY_WOW64_64KEY) != ERROR_SUCCESS) return;
  if (QueryPath(key, kTechLibraryPathValue, kCapacity)) return;

  wchar_t folder[kCapacity];
  const UINT length = GetSystemDirectoryW(folder, kCapacity);
  if (length == 0 || length >= kCapacity) return;
  const wchar_t* library = Is64BitWindows() && !IsWow64() ? kTechLibrary64 : kTechLibrary32;
  key.SetText(kTechLibraryPathValue, std::wstring(folder, length) + L'\\' + library);
}

bool IsWindowsVersion(uint32_t major, uint32_t minor, uint16_t servicePackMajor, uint16_t servicePackMinor,
                      bool orGreater) noexcept {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  version.dwMajorVersion = major;
  version.dwMinorVersion = minor;
  version.wServicePackMajor = servicePackMajor;
  version.wServicePackMinor = servicePackMinor;

  const BYTE comparison = orGreater ? VER_GREATER_EQUAL : VER_EQUAL;
  ULONGLONG conditions = VerSetConditionMask(0, VER_MAJORVERSION, comparison);
  conditions = VerSetConditionMask(conditions, VER_MINORVERSION, comparison);
  conditions = VerSetConditionMask(conditions, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  conditions = VerSetConditionMask(conditions, VER_SERVICEPACKMINOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&version, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR | VER_SERVICEPACKMINOR,
                            conditions);
}

// Unlike GetFileAttributesW, this never has Windows ask the user to insert a disk.
bool FileExists(const std::wstring& path) noexcept { return PathFileExistsW(path.c_str()); }
