// What travels between the module and a Skylake audio driver: kernel-streaming properties on a pin of its wave filter.
#pragma once

#include <windows.h>

#include <devicetopology.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr GUID kSklPropertySet = {0xBAE9CE37, 0xAA99, 0x4BC7, {0x9B, 0xDF, 0x4C, 0xBF, 0x3D, 0x23, 0xE1, 0xB9}};
inline constexpr GUID kSklInterface = {0xC18E2F7E, 0x933D, 0x4965, {0xB7, 0xD1, 0x1E, 0xEF, 0x22, 0x8D, 0x2A, 0xF3}};
inline constexpr GUID kSklModuleId = {0xE1284052, 0x8664, 0x4FE4, {0xA3, 0x53, 0x38, 0x78, 0xF7, 0x27, 0x04, 0xC3}};
inline constexpr uint8_t kSklApiVersion = 1;

enum class SklProperty : uint32_t {
  kApiVersion = 0,
  kModuleList = 1,
  kEnabled = 2,
  kParameter = 3,
  kRegisterEvent = 4,
  kUnregisterEvent = 5,
  kInstantiated = 6,
};

enum class SklDirection : uint32_t { kGet = 1, kSet = 2 };
enum class SklModuleType : uint32_t { kSfx = 0, kMfx = 1, kEfx = 2 };

// The header of every request. Only the leading part that the property needs is sent, so never the padding at the end.
struct alignas(KSPROPERTY) SklPropertyRequest {
  GUID propertySet = kSklPropertySet;
  SklProperty property{};
  SklDirection direction{};
  uint32_t pin = 0;
  uint32_t reserved = 0;
  GUID interfaceId = kSklInterface;
  SklModuleType moduleType{};
  GUID moduleId = kSklModuleId;
  uint32_t parameterId = 0;
  uint8_t setDefault = 0;
};
static_assert(offsetof(SklPropertyRequest, interfaceId) == 32 && offsetof(SklPropertyRequest, moduleType) == 48 &&
              offsetof(SklPropertyRequest, parameterId) == 68 && offsetof(SklPropertyRequest, setDefault) == 72);

constexpr ULONG HeaderLength(SklProperty property) noexcept {
  switch (property) {
    case SklProperty::kApiVersion:
      return offsetof(SklPropertyRequest, interfaceId);
    case SklProperty::kModuleList:
      return offsetof(SklPropertyRequest, moduleType);
    case SklProperty::kRegisterEvent:
    case SklProperty::kInstantiated:
      return offsetof(SklPropertyRequest, parameterId);
    default:
      return offsetof(SklPropertyRequest, setDefault) + 1;
  }
}

struct SklApiAnswer {
  uint8_t version = 0;
  std::array<uint8_t, 4> features{};  // A little-endian word.
};
static_assert(sizeof(SklApiAnswer) == 5);

// The module list is this header and then its entries.
struct SklModuleListHeader {
  uint32_t size = 0;
  uint32_t count = 0;
};
static_assert(sizeof(SklModuleListHeader) == 8);

struct SklModuleEntry {
  SklModuleType type{};
  GUID id{};
  std::array<char, 64> name{};
  std::array<char, 64> version{};
};
static_assert(sizeof(SklModuleEntry) == 148);

// The driver takes all 64004 bytes, whatever the length says.
struct SklParameterData {
  uint32_t length = 0;
  std::array<std::byte, 64000> bytes{};
};
static_assert(sizeof(SklParameterData) == 64004);

// Asks the filter that holds a connector which pin of the wave filter feeds it.
struct alignas(KSPROPERTY) OffloadPinQuery {
  GUID propertySet = {0x3A2F82DC, 0x886F, 0x4BAA, {0x9E, 0xB4, 0x08, 0x2B, 0x90, 0x25, 0xC5, 0x36}};
  uint32_t property = 6;
  uint32_t flags = 0x10000001;  // Get, from a node of the topology.
  uint32_t node = 0;
  uint32_t reserved = 0;
};
static_assert(sizeof(OffloadPinQuery) == 32);

struct OffloadPinAnswer {
  uint32_t unusedBefore = 0;
  uint32_t pin = 0;
  uint32_t unusedAfter = 0;
};
static_assert(sizeof(OffloadPinAnswer) == 12);

struct KsReply {
  HRESULT result = E_FAIL;
  ULONG returned = 0;  // The driver's word, which may exceed the buffer.
};

template <typename Header>
KsReply SendKsProperty(IKsControl& control, Header header, ULONG headerLength, std::span<std::byte> data) noexcept {
  KsReply reply;
  reply.result = control.KsProperty(reinterpret_cast<KSPROPERTY*>(&header), headerLength, data.data(),
                                    static_cast<ULONG>(data.size()), &reply.returned);
  return reply;
}

template <typename Value>
std::span<std::byte> WritableBytesOf(Value& value) noexcept {
  return std::as_writable_bytes(std::span(&value, 1));
}
