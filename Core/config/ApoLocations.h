// The fixed places of the product's files, and the questions about the machine that choose among them.
#pragma once

#include <cstdint>
#include <string>

inline constexpr wchar_t kTechLibrary32[] = L"qmtech32.dll";

// "ZAV Ivaz\APO" under ProgramData, without a trailing backslash; empty on failure.
std::wstring GetApoDataFolder();

// The configuration file under the machine's native Program Files; empty on failure.
std::wstring GetDefaultConfigPath();

// Records where the technology library is under the endpoint's settings key, creating the key. A usable value stays.
void EnsureTechLibraryPathValue(const std::wstring& settingsKeyPath);

// Service packs always count as "at least".
bool IsWindowsVersion(uint32_t major, uint32_t minor, uint16_t servicePackMajor, uint16_t servicePackMinor,
                      bool orGreater) noexcept;

bool FileExists(const std::wstring& path) noexcept;
