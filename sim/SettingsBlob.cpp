/*
 * Turns a map of settings into one binary registry value and back. Each entry is a header of three
 * sizes, then the name as wide characters, a one-byte type code and the value, without terminators
 * or padding. Decoding takes pieces off the front of a span, so the order of the Take calls is the
 * format. A failed check throws std::runtime_error.
 */
#include "sim/SettingsBlob.h"

#include <cstring>
#include <stdexcept>

namespace sim {
namespace {

constexpr uint8_t kNarrowString = 6;
constexpr uint8_t kWideString = 7;

struct EntryHeader {
  uint32_t nameBytes;
  uint32_t typeBytes;
  uint32_t valueBytes;
};

void Require(bool condition, const char* problem) {
  if (!condition) throw std::runtime_error(std::string("settings blob: ") + problem);
}

void Append(std::vector<uint8_t>& blob, const void* data, size_t size) {
  blob.insert(blob.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
}

template <typename T>
std::vector<T> Take(std::span<const uint8_t>& blob, size_t size) {
  // Checked before the vector is made, so a corrupt size neither allocates nor reads past the end.
  // Seven bytes of wchar_t fail, since 7 % 2 is 1.
  Require(size > 0 && size <= blob.size() && size % sizeof(T) == 0, "a field has an impossible size");
  std::vector<T> items(size / sizeof(T));
  std::memcpy(items.data(), blob.data(), size);
  blob = blob.subspan(size);
  return items;
}

std::string TakeText(std::span<const uint8_t>& blob, uint8_t type, size_t size) {
  if (type == kNarrowString) {
    const auto text = Take<char>(blob, size);
    return {text.begin(), text.end()};
  }
  Require(type == kWideString, "a value is no string");
  std::string text;
  // 0x00E9 becomes the byte 0xE9; 0x0100 throws instead of losing its high byte.
  for (const wchar_t unit : Take<wchar_t>(blob, size)) {
    Require(unit <= 0xFF, "a character does not fit a byte");
    text += static_cast<char>(unit);
  }
  return text;
}

}  // namespace

std::vector<uint8_t> EncodeSettings(const Settings& settings) {
  std::vector<uint8_t> blob;
  for (const auto& [name, value] : settings) {
    // The sizes count bytes: the name "Gain" with the value "12" gives 8, 1 and 2, and the entry
    // takes 12 + 8 + 1 + 2 = 23 bytes.
    const EntryHeader header = {name.size() * sizeof(wchar_t), 1, value.size()};
    Append(blob, &header, sizeof(header));
    Append(blob, name.data(), header.nameBytes);
    blob.push_back(kNarrowString);
    Append(blob, value.data(), value.size());
  }
  return blob;
}

Settings DecodeSettings(std::span<const uint8_t> blob) {
  Settings settings;
  while (!blob.empty()) {
    const EntryHeader header = Take<EntryHeader>(blob, sizeof(EntryHeader))[0];
    Require(header.typeBytes == 1, "a type is no one-byte code");
    const auto name = Take<wchar_t>(blob, header.nameBytes);
    const uint8_t type = Take<uint8_t>(blob, 1)[0];
    const std::string value = TakeText(blob, type, header.valueBytes);
    Require(settings.emplace(std::wstring(name.begin(), name.end()), value).second, "a name occurs twice");
  }
  return settings;
}

void WriteSettings(const CRegKey& key, const std::wstring& valueName, const Settings& settings) {
  const std::vector<uint8_t> blob = EncodeSettings(settings);
  Require(key.Set(valueName.c_str(), REG_BINARY, std::as_bytes(std::span(blob))) == ERROR_SUCCESS, "not stored");
}

Settings ReadSettings(const CRegKey& key, const std::wstring& valueName) {
  const auto value = key.Query(valueName.c_str());
  if (!value) return {};
  Require(value->type == REG_BINARY, "the value is not REG_BINARY");
  return DecodeSettings(value->data);
}

}  // namespace sim
