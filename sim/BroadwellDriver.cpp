#include "sim/BroadwellDriver.h"

#include <algorithm>

namespace sim {
namespace {

using Command = BroadwellDriver::Command;
using Request = BroadwellDriver::Request;

struct CommandShape {
  Command command;
  DWORD code;
  size_t payloadSize;
};

constexpr CommandShape kCommands[] = {
    {Command::kGetApiVersion, 0x22E5DA, 6},    {Command::kGetModuleInfo, 0x22E5DA, 132},
    {Command::kSetStatus, 0x22E5DE, 6},        {Command::kSetParameter, 0x22E5DE, 64017},
    {Command::kGetParameter, 0x22E5DA, 64017},
};

const std::map<uint32_t, size_t> kFixedSizes = {{0, 4}, {1, 2},   {2, 2},   {3, 2},   {4, 2},    {5, 4},
                                                {6, 4}, {20, 12}, {21, 92}, {22, 16}, {100, 96}, {101, 32}};

void Expect(bool condition, const char* complaint) {
  if (!condition) throw std::invalid_argument(complaint);
}

bool IsZero(std::span<const uint8_t> bytes) {
  static const Bytes zeros(64000);
  return std::ranges::equal(bytes, std::span(zeros).first(bytes.size()));
}

// The first word of a filter is its order or its number of bands, and its length must hold that many sections.
void CheckLength(uint32_t type, const Bytes& data) {
  if (type == 24) {
    const int64_t order = ReadAt<int32_t>(data, 0);
    Expect(order >= 0 && data.size() % 12 == 10 && data.size() / 12 >= (order + 1) / 2, "high-pass length");
  } else if (type == 25 || type == 26) {
    Expect(data.size() % 24 == 12 && data.size() / 24 == ReadAt<uint32_t>(data, 0), "equaliser length");
  } else {
    Expect(kFixedSizes.contains(type), "parameter type");
    Expect(data.size() == kFixedSizes.at(type), "parameter length");
  }
}

Request DecodeParameter(Command command, std::span<const uint8_t> payload) {
  const uint32_t length = ReadAt<uint32_t>(payload, 13);
  Expect(payload[8] <= 1, "SetDefault byte");
  Expect(ReadAt<uint32_t>(payload, 9) == 0, "reserved word of the payload");
  Expect(length <= 64000, "length beyond the payload");
  Expect(IsZero(payload.subspan(command == Command::kSetParameter ? 17 + length : 17)), "stray data");

  const auto data = payload.subspan(17, length);
  const Request request{command, ReadAt<uint32_t>(payload, 4), payload[8] == 1, {data.begin(), data.end()}};
  CheckLength(request.type, request.data);
  return request;
}

// Throws a std::logic_error for a malformed request.
Request Decode(DWORD code, std::span<const uint8_t> header, std::span<const uint8_t> payload) {
  Expect(header.size() == 16, "header size");
  Expect(ReadAt<uint32_t>(header, 0) == 9, "module id");
  Expect(ReadAt<uint32_t>(header, 4) == 0, "reserved word of the header");
  const Command command = ReadAt<Command>(header, 8);
  const CommandShape* shape = std::ranges::find(kCommands, command, &CommandShape::command);
  Expect(shape != std::end(kCommands), "command");
  Expect(code == shape->code, "control code");
  Expect(payload.size() == shape->payloadSize, "payload size");
  Expect(ReadAt<uint32_t>(header, 12) == 16 + payload.size(), "total size");
  Expect(ReadAt<int32_t>(payload, 0) == 0, "status sent");

  if (command == Command::kSetParameter || command == Command::kGetParameter) return DecodeParameter(command, payload);
  if (command == Command::kSetStatus) Expect(payload[4] == 1 && payload[5] == 1, "status bytes");
  return {command};
}

bool IsRead(Command command) { return command != Command::kSetStatus && command != Command::kSetParameter; }

// Under the faults that cut or stretch an answer, which Serve gave whole.
void ShapeAnswer(const Request& request, Fault fault, DWORD count, std::span<uint8_t> payload, DWORD& returned) {
  constexpr size_t kDataOffset = 17;
  constexpr uint8_t kRubbish = 0x7F;
  if (!IsRead(request.command)) return;
  const bool isBlock = request.command == Command::kGetParameter;
  const size_t asked = request.data.size();
  const size_t whole = isBlock ? kDataOffset + asked : payload.size();
  if (isBlock && asked > 0 && fault == Fault::kShortLength) {
    WriteAt(payload, 13, static_cast<uint32_t>(asked - 1));
    payload[kDataOffset + asked - 1] = kRubbish;
    return;
  }
  if (fault == Fault::kShortCount) {
    returned = whole - 1;
  } else if (fault == Fault::kCount) {
    returned = count;
  } else if (fault == Fault::kNoData) {
    returned = 0;
  } else if (isBlock && fault == Fault::kLong) {
    constexpr size_t kMore = 4;
    WriteAt(payload, 13, static_cast<uint32_t>(asked + kMore));
    std::ranges::fill(payload.subspan(whole, kMore), kRubbish);
    returned = whole + kMore;
  } else {
    return;
  }
  std::ranges::fill(payload.subspan(std::min<size_t>(returned, payload.size())), kRubbish);
}

void WriteText(std::span<uint8_t> field, std::string text, char filler) {
  text.resize(field.size(), filler);
  std::ranges::copy(text, field.begin());
}

}  // namespace

BroadwellDriver::BroadwellDriver(std::string moduleName, std::string moduleVersion)
    : m_moduleName(std::move(moduleName)), m_moduleVersion(std::move(moduleVersion)) {
  for (const auto& [type, size] : kFixedSizes) m_blocks[type].resize(size);
}

void BroadwellDriver::SetBlock(uint32_t type, Bytes bytes) {
  const std::scoped_lock lock(m_lock);
  m_blocks[type] = std::move(bytes);
}

Bytes BroadwellDriver::Block(uint32_t type) const { return Blocks()[type]; }

std::map<uint32_t, Bytes> BroadwellDriver::Blocks() const {
  const std::scoped_lock lock(m_lock);
  return m_blocks;
}

std::vector<Request> BroadwellDriver::Requests() const {
  const std::scoped_lock lock(m_lock);
  return m_requests;
}

std::string BroadwellDriver::Trace() const {
  std::string trace;
  for (const Request& request : Requests()) {
    const bool isRead = request.command == Command::kGetParameter;
    if (!isRead && request.command != Command::kSetParameter) continue;
    if (!trace.empty()) trace += ' ';
    if (isRead) trace += '?';
    trace += std::to_string(request.type);
  }
  return trace;
}

void BroadwellDriver::ClearRequests() {
  const std::scoped_lock lock(m_lock);
  m_requests.clear();
}

std::vector<std::string> BroadwellDriver::Complaints() const {
  const std::scoped_lock lock(m_lock);
  return m_complaints;
}

DWORD BroadwellDriver::Control(DWORD code, std::span<const uint8_t> input, std::span<uint8_t> output, DWORD& returned) {
  const std::scoped_lock lock(m_lock);
  try {
    m_requests.push_back(Decode(code, input, output));
  } catch (const std::logic_error& complaint) {
    m_complaints.push_back(complaint.what());
    return ERROR_INVALID_PARAMETER;
  }

  const Fault fault = m_faults.Next();
  if (fault == Fault::kFail) return ERROR_DEVICE_NOT_CONNECTED;
  returned = output.size();
  if (fault == Fault::kRefuse) {
    WriteAt(output, 0, m_refusal.status);
    returned = m_refusal.returned.value_or(returned);
  } else {
    Serve(m_requests.back(), fault == Fault::kLie, output, returned);
    ShapeAnswer(m_requests.back(), fault, m_count, output, returned);
  }
  return ERROR_SUCCESS;
}

void BroadwellDriver::Serve(const Request& request, bool lie, std::span<uint8_t> payload, DWORD& returned) {
  switch (request.command) {
    case Command::kGetApiVersion:
      payload[4] = kApiVersion;
      payload[5] = kFeatures;
      break;
    case Command::kGetModuleInfo:
      WriteText(payload.subspan(4, 64), m_moduleName, lie ? '#' : '\0');
      WriteText(payload.subspan(68, 64), m_moduleVersion, lie ? '#' : '\0');
      break;
    case Command::kSetStatus:
      break;
    case Command::kSetParameter:
      if (!lie) m_blocks[request.type] = request.data;
      break;
    case Command::kGetParameter:
      if (lie) {
        std::ranges::fill(payload.subspan(13), 0x7F);
        returned = 0x7F7F7F7F;
      }
      const Bytes& block = m_blocks[request.type];
      std::copy_n(block.begin(), std::min(block.size(), request.data.size()), payload.begin() + 17);
      break;
  }
}

}  // namespace sim
