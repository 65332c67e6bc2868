/*
 * Answers KsProperty requests from memory. FilterControl takes the lock and passes the header and
 * the data as spans to the virtual Serve. SkylakeDriver overrides that, leaves the question for
 * the offload pin to the base class and decodes the rest as module requests. A valid one is
 * recorded, meets the next planned fault and only then reads or changes the stored state; a
 * malformed one leaves just a complaint. The maps and lists are guarded by m_lock, while the two
 * flags and the count are atomic.
 */
#include "sim/SkylakeDriver.h"

#include <algorithm>
#include <array>

namespace sim {
namespace {

using Property = SkylakeDriver::Property;

constexpr GUID kOffloadSet = {0x3A2F82DC, 0x886F, 0x4BAA, {0x9E, 0xB4, 0x08, 0x2B, 0x90, 0x25, 0xC5, 0x36}};
constexpr GUID kModuleSet = {0xBAE9CE37, 0xAA99, 0x4BC7, {0x9B, 0xDF, 0x4C, 0xBF, 0x3D, 0x23, 0xE1, 0xB9}};
constexpr GUID kInterface = {0xC18E2F7E, 0x933D, 0x4965, {0xB7, 0xD1, 0x1E, 0xEF, 0x22, 0x8D, 0x2A, 0xF3}};
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070490);

// The sizes of the blocks from this id on. The filter blocks that follow them have any size.
constexpr uint32_t kFirstBlock = 0x10014401;
// The position is the id less kFirstBlock: 0x10014404 has index 3 and takes 40 bytes.
constexpr std::array<size_t, 12> kBlockSizes = {16, 12, 12, 40, 28, 16, 16, 12, 8, 16, 20, 24};

// By Property.
struct Shape {
  size_t headerLength;
  std::optional<size_t> dataLength;
  uint32_t allowedFlags;  // 1 get, 2 set
};
// The header lengths follow from the fields that Decode reads: 32 bytes end behind the reserved
// word, 48 behind the interface, 68 behind the module's type and id, 73 behind the parameter id
// and the SetDefault byte. 64004 is a four-byte length and a data area of 64000.
constexpr std::array<Shape, 7> kShapes = {
    {{32, 5, 1}, {48, std::nullopt, 1}, {73, 1, 3}, {73, 64004, 3}, {68, 4, 2}, {73, 4, 2}, {68, 1, 1}}};

// std::invalid_argument is a std::logic_error, which SkylakeDriver::Serve catches and turns into a
// complaint and E_INVALIDARG.
void Require(bool condition, const char* complaint) {
  if (!condition) throw std::invalid_argument(complaint);
}

bool IsZero(std::span<const uint8_t> bytes) {
  return std::ranges::all_of(bytes, [](uint8_t value) { return value == 0; });
}

Bytes DecodeBlock(std::span<const uint8_t> data) {
  const auto length = ReadAt<uint32_t>(data, 0);
  // Must come before subspan, which may not start past the end. In the 64004 bytes that Decode
  // demands, a length of 64000 just leaves an empty rest.
  Require(length <= 64000, "length beyond the data area");
  Require(IsZero(data.subspan(4 + length)), "stray bytes behind the block");
  return {data.begin() + 4, data.begin() + 4 + length};
}

Bytes EncodeBlock(const Bytes& block, bool lie) {
  Bytes answer = Pack<uint32_t>(block.size());
  // Under a lie, a block of 16 bytes is answered by the four length bytes alone, which still say
  // 16.
  if (!lie) answer.insert(answer.end(), block.begin(), block.end());
  return answer;
}

std::array<char, 64> TextField(const std::string& text, bool lie) {
  std::array<char, 64> field;
  field.fill(lie ? '#' : '\0');
  // Copies at most 64 characters and adds no terminator; the zeros come from the fill before it.
  text.copy(field.data(), field.size());
  return field;
}

Bytes EncodeModuleList(const std::vector<SkylakeDriver::Module>& modules, bool lie) {
  // An entry takes 4 + 16 + 64 + 64 = 148 bytes, so one module makes 156 in all. A lie changes the
  // count but not this size.
  Bytes list = Pack<uint32_t, uint32_t>(8 + 148 * modules.size(), lie ? UINT32_MAX : modules.size());
  for (const auto& module : modules) {
    const Bytes entry = Pack(module.type, module.id, TextField(module.name, lie), TextField(module.version, lie));
    list.insert(list.end(), entry.begin(), entry.end());
  }
  return list;
}

constexpr uint8_t kRubbish = 0x7F;

// A block under the faults that give it another length, which it then has.
void Stretch(Bytes& answer, Fault fault) {
  constexpr size_t kMore = 4;
  const size_t length = ReadAt<uint32_t>(answer, 0);
  // A block of 16 bytes shrinks to 15 here and grows to 20 under kLong, with the length word
  // rewritten to match. An empty block has no byte to drop and stays as it is.
  if (fault == Fault::kShortLength && length > 0) {
    answer.pop_back();
    WriteAt(answer, 0, static_cast<uint32_t>(length - 1));
  } else if (fault == Fault::kLong) {
    answer.insert(answer.end(), kMore, kRubbish);
    WriteAt(answer, 0, static_cast<uint32_t>(length + kMore));
  }
}

// Any answer under the faults that change the bytes returned. What was not returned is rubbish.
void Cut(Fault fault, ULONG count, std::span<uint8_t> data, ULONG& returned) {
  if (fault == Fault::kShortCount && returned > 0) {
    --returned;
  } else if (fault == Fault::kCount) {
    returned = count;
  } else if (fault == Fault::kNoData) {
    returned = 0;
  } else {
    return;
  }
  // kCount can set returned beyond the buffer, say 100 for 5 bytes. The minimum then gives an
  // empty tail, where subspan(100) would be out of range.
  std::ranges::fill(data.subspan(std::min<size_t>(returned, data.size())), kRubbish);
}

// Without a buffer, the caller learns the size that it needs.
HRESULT Answer(const Bytes& answer, std::span<uint8_t> data, ULONG& returned) {
  // A buffer that is too small gets nothing, and returned keeps the 0 from KsProperty.
  if (!data.empty() && data.size() < answer.size()) return E_NOT_SUFFICIENT_BUFFER;
  if (!data.empty()) std::ranges::copy(answer, data.begin());
  returned = answer.size();
  return S_OK;
}

}  // namespace

void FilterControl::SetOffloadPin(uint16_t connector, std::optional<uint32_t> pin) {
  const std::scoped_lock lock(m_lock);
  m_offloadPins[connector] = pin;
}

HRESULT FilterControl::KsProperty(KSPROPERTY* header, ULONG headerLength, void* data, ULONG dataLength,
                                  ULONG* returned) {
  *returned = 0;
  if (HRESULT planned = Enter(__func__)) return planned;
  // The set, the id and the flags fill these 24 bytes, and they are read before the exact header
  // length is checked.
  if (headerLength < 24) return E_INVALIDARG;
  const std::scoped_lock lock(m_lock);
  return Serve({reinterpret_cast<const uint8_t*>(header), headerLength}, {static_cast<uint8_t*>(data), dataLength},
               *returned);
}

HRESULT FilterControl::Serve(std::span<const uint8_t> header, std::span<uint8_t> data, ULONG& returned) {
  // The lengths are tested first, so that the reads behind them stay inside the header.
  if (header.size() != 32 || data.size() != 12 || ReadAt<GUID>(header, 0) != kOffloadSet ||
      ReadAt<uint32_t>(header, 16) != 6 || ReadAt<uint32_t>(header, 20) != 0x10000001 || !IsZero(header.subspan(28))) {
    return E_INVALIDARG;
  }
  // Indexing adds an empty entry for an unknown connector, which then fails like one set to
  // std::nullopt. As this changes the map, the lock is needed even for a question.
  const std::optional pin = m_offloadPins[ReadAt<uint32_t>(header, 24)];
  // The pin is the middle word, at offset 4, between two conspicuous fillers.
  return pin ? Answer(Pack(0xAAAAAAAAu, *pin, 0xBBBBBBBBu), data, returned) : kNotFound;
}

SkylakeDriver::SkylakeDriver() {
  for (size_t i = 0; i < kBlockSizes.size(); ++i) m_blocks[kFirstBlock + i] = Bytes(kBlockSizes[i]);
}

void SkylakeDriver::SetPins(std::map<uint32_t, Pin> pins) {
  const std::scoped_lock lock(m_lock);
  m_pins = std::move(pins);
}

void SkylakeDriver::SetBlock(uint32_t id, Bytes bytes) {
  const std::scoped_lock lock(m_lock);
  m_blocks[id] = std::move(bytes);
}

// Blocks returns a copy, so indexing an unknown id adds the empty entry there and not to the
// driver's map.
Bytes SkylakeDriver::Block(uint32_t id) const { return Blocks()[id]; }

std::map<uint32_t, Bytes> SkylakeDriver::Blocks() const {
  const std::scoped_lock lock(m_lock);
  return m_blocks;
}

std::vector<HANDLE> SkylakeDriver::RegisteredEvents() const {
  const std::scoped_lock lock(m_lock);
  return m_events;
}

std::vector<SkylakeDriver::Request> SkylakeDriver::Requests() const {
  const std::scoped_lock lock(m_lock);
  return m_requests;
}

std::vector<SkylakeDriver::Request> SkylakeDriver::Writes() const {
  // Requests takes the lock and copies; the filtering then works on the copy without it.
  std::vector<Request> writes = Requests();
  std::erase_if(writes,
                [](const Request& request) { return request.property != Property::kParameter || !request.isWrite; });
  return writes;
}

std::vector<uint32_t> SkylakeDriver::WrittenIds() const {
  std::vector<uint32_t> ids;
  for (const Request& write : Writes()) ids.push_back(write.parameterId);
  return ids;
}

void SkylakeDriver::ClearRequests() {
  const std::scoped_lock lock(m_lock);
  m_requests.clear();
}

std::vector<std::string> SkylakeDriver::Complaints() const {
  const std::scoped_lock lock(m_lock);
  return m_complaints;
}

HRESULT SkylakeDriver::Serve(std::span<const uint8_t> header, std::span<uint8_t> data, ULONG& returned) {
  // This question is neither recorded nor does it use up a step of the fault plan.
  if (ReadAt<GUID>(header, 0) == kOffloadSet) return FilterControl::Serve(header, data, returned);
  try {
    m_requests.push_back(Decode(header, data));
  } catch (const std::logic_error& complaint) {
    m_complaints.emplace_back(complaint.what());
    return E_INVALIDARG;
  }

  // The reference stays valid because nothing else is appended while the lock is held.
  const Request& request = m_requests.back();
  // Asked before the pin and the block are looked up, so a request that ends in kNotFound uses up
  // a fault too.
  const Fault fault = m_faults.Next();
  if (fault == Fault::kFail) return kFailed;
  if (fault == Fault::kRefuse) return kRefused;
  // Only the version and the module list get here with an unknown pin; for the longer headers
  // CheckModuleAddress has already rejected it.
  if (!m_pins.contains(request.pin)) return kNotFound;
  if (request.isWrite) {
    if (fault != Fault::kLie) Write(request);
    return S_OK;
  }
  std::optional answer = Read(request, fault == Fault::kLie);
  if (!answer) return kNotFound;
  // Stretch goes before Answer, so that the buffer check and the count see the new length. Cut
  // goes after it, as it alters the count and the bytes already copied.
  if (request.property == Property::kParameter) Stretch(*answer, fault);
  const HRESULT result = Answer(*answer, data, returned);
  if (SUCCEEDED(result) && !data.empty()) Cut(fault, m_count, data, returned);
  return result;
}

SkylakeDriver::Request SkylakeDriver::Decode(std::span<const uint8_t> header, std::span<const uint8_t> data) const {
  const auto id = ReadAt<uint32_t>(header, 16);
  const auto flags = ReadAt<uint32_t>(header, 20);
  Require(ReadAt<GUID>(header, 0) == kModuleSet && id < kShapes.size(), "unknown property");
  const Shape& shape = kShapes[id];
  // Exactly one of get and set, and one that the property allows: a set of the version gives 2 & 1
  // = 0 and is refused.
  Require((flags == 1 || flags == 2) && (flags & shape.allowedFlags), "wrong flags");
  Require(header.size() == shape.headerLength, "wrong header length");
  // Without a fixed length the size is compared with itself and passes. Only the module list has
  // none, so only its size can be asked for with an empty buffer.
  Require(data.size() == shape.dataLength.value_or(data.size()), "wrong data length");
  Require(ReadAt<uint32_t>(header, 28) == 0, "reserved word in use");
  if (header.size() >= 48) Require(ReadAt<GUID>(header, 32) == kInterface, "wrong interface");
  if (header.size() >= 68) CheckModuleAddress(header);

  Request request{.property = static_cast<Property>(id), .isWrite = flags == 2, .pin = ReadAt<uint32_t>(header, 24)};
  const bool isParameter = request.property == Property::kParameter;
  if (header.size() == 73) {
    request.parameterId = ReadAt<uint32_t>(header, 68);
    request.setDefault = header[72] != 0;
    Require(header[72] <= 1, "SetDefault is no flag");
    // kEnabled and kUnregisterEvent share the 73-byte header but have no parameter.
    Require(isParameter || request.parameterId == 0, "stray parameter id");
  }
  if (request.isWrite) {
    request.data = isParameter ? DecodeBlock(data) : Bytes(data.begin(), data.end());
    CheckWrite(request);
  }
  return request;
}

void SkylakeDriver::CheckModuleAddress(std::span<const uint8_t> header) const {
  const auto pin = m_pins.find(ReadAt<uint32_t>(header, 24));
  const auto isAddressed = [&](const Module& module) {
    return module.type == ReadAt<uint32_t>(header, 48) && module.id == ReadAt<GUID>(header, 52);
  };
  Require(pin != m_pins.end() && std::ranges::any_of(pin->second.modules, isAddressed), "no such module on the pin");
}

void SkylakeDriver::CheckWrite(const Request& request) const {
  if (request.property == Property::kEnabled) {
    Require(request.data[0] <= 1, "enabled is no flag");
  } else if (request.property == Property::kParameter) {
    // The subtraction is unsigned: an id below kFirstBlock wraps to a huge index, so blocks on
    // either side of the twelve may have any size.
    const size_t index = request.parameterId - kFirstBlock;
    Require(index >= kBlockSizes.size() || request.data.size() == kBlockSizes[index], "wrong block size");
  } else {
    const auto event = ReadAt<HANDLE>(request.data, 0);
    DWORD flags = 0;
    // The flags are not used; the call serves to find out whether the handle is open in this
    // process.
    Require(GetHandleInformation(event, &flags), "event handle is not open");
    Require(request.property == Property::kRegisterEvent || std::ranges::count(m_events, event) > 0,
            "event is not registered");
  }
}

void SkylakeDriver::Write(const Request& request) {
  if (request.property == Property::kEnabled) m_enabled = request.data[0] != 0;
  if (request.property == Property::kParameter) m_blocks[request.parameterId] = request.data;
  if (request.property == Property::kRegisterEvent) m_events.push_back(ReadAt<HANDLE>(request.data, 0));
  // An event registered twice is listed twice, and this removes both.
  if (request.property == Property::kUnregisterEvent) std::erase(m_events, ReadAt<HANDLE>(request.data, 0));
}

std::optional<Bytes> SkylakeDriver::Read(const Request& request, bool lie) const {
  const Pin& pin = m_pins.at(request.pin);
  switch (request.property) {
    case Property::kVersion:
      return Pack(pin.apiVersion, pin.features);
    case Property::kModuleList:
      return EncodeModuleList(pin.modules, lie);
    case Property::kEnabled:
      return Bytes{m_enabled};
    case Property::kInstantiated:
      return Bytes{m_instantiated};
    // Only kParameter arrives here, since kShapes allows no get for the event properties.
    default:
      const auto block = m_blocks.find(request.parameterId);
      return block == m_blocks.end() ? std::nullopt : std::optional(EncodeBlock(block->second, lie));
  }
}

}  // namespace sim
