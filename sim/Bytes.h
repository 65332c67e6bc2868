// Little-endian fields at literal offsets: how the simulated drivers and the tests read and write what is on the wire,
// without the product's structs.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;

template <typename T>
T ReadAt(std::span<const uint8_t> bytes, size_t offset) {
  if (offset + sizeof(T) > bytes.size()) throw std::out_of_range("field beyond the bytes");
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

template <typename T>
void WriteAt(std::span<uint8_t> bytes, size_t offset, const T& value) {
  if (offset + sizeof(T) > bytes.size()) throw std::out_of_range("field beyond the bytes");
  std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// The values one after another, each as wide as its type.
template <typename... Ts>
Bytes Pack(const Ts&... values) {
  Bytes bytes((sizeof(Ts) + ...));
  size_t offset = 0;
  ((WriteAt(bytes, offset, values), offset += sizeof(Ts)), ...);
  return bytes;
}

}  // namespace sim
