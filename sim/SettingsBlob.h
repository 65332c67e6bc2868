// Reads and writes stored settings as another program would, without the product's code. Texts only.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/CRegKey.h"

namespace sim {

using Settings = std::map<std::wstring, std::string>;

// Every value becomes a narrow string.
std::vector<uint8_t> EncodeSettings(const Settings& settings);
// Takes narrow strings, and wide ones whose characters fit a byte. Throws for anything else and for a repeated name.
Settings DecodeSettings(std::span<const uint8_t> blob);

void WriteSettings(const CRegKey& key, const std::wstring& valueName, const Settings& settings);
// Empty when the value is missing; throws when it is not REG_BINARY.
Settings ReadSettings(const CRegKey& key, const std::wstring& valueName);

}  // namespace sim
