/*
 * Accepts control requests that carry one block each, and keeps every well-formed one along with
 * the block stored last under each id. Control checks a request, records it and only then asks the
 * fault plan what becomes of it. One lock covers the records, since requests and queries may come
 * from different threads.
 */
#include "sim/QualcommDriver.h"

#include <array>

namespace sim {
namespace {

// The sizes of the blocks from this id on.
constexpr uint32_t kFirstBlock = 0x10005011;
constexpr std::array<size_t, 6> kBlockSizes = {8, 92, 88, 108, 220, 24};

// A request is an id, an instance, a size, the block and a zero, each number four bytes long. Id
// 0x10005012 has index 1 and a block of 92 bytes, so the whole request takes 108.
bool IsWellFormed(std::span<const uint8_t> input) {
  if (input.size() < 16) return false;
  // An id below the first wraps around to a huge index, which the range check then rejects.
  const size_t index = ReadAt<uint32_t>(input, 0) - kFirstBlock;
  const size_t size = ReadAt<uint32_t>(input, 8);
  // The order matters: the index is checked before the table is read, and the total size before
  // the final zero is.
  return index < kBlockSizes.size() && ReadAt<uint32_t>(input, 4) <= 4 && size == kBlockSizes[index] &&
         input.size() == size + 16 && ReadAt<uint32_t>(input, 12 + size) == 0;
}

}  // namespace

Bytes QualcommDriver::Block(uint32_t id) const {
  const std::scoped_lock lock(m_lock);
  const auto found = m_blocks.find(id);
  return found == m_blocks.end() ? Bytes() : found->second;
}

std::vector<QualcommDriver::Request> QualcommDriver::Requests() const {
  const std::scoped_lock lock(m_lock);
  return m_requests;
}

std::vector<uint32_t> QualcommDriver::WrittenIds() const {
  std::vector<uint32_t> ids;
  // Requests() takes the lock and returns a copy, so this method must not hold the lock itself.
  for (const Request& request : Requests()) ids.push_back(request.id);
  return ids;
}

size_t QualcommDriver::MalformedRequests() const {
  const std::scoped_lock lock(m_lock);
  return m_malformed;
}

// The count of malformed requests and the fault plan stay.
void QualcommDriver::Clear() {
  const std::scoped_lock lock(m_lock);
  m_blocks.clear();
  m_requests.clear();
}

DWORD QualcommDriver::Control(DWORD code, std::span<const uint8_t> input, std::span<uint8_t> output, DWORD&) {
  const std::scoped_lock lock(m_lock);
  if (code != 0x90002C00 || !output.empty() || !IsWellFormed(input)) {
    // A malformed request uses up no step of the fault plan.
    ++m_malformed;
    return ERROR_INVALID_PARAMETER;
  }
  const Request request{ReadAt<uint32_t>(input, 0), ReadAt<uint32_t>(input, 4), {input.begin() + 12, input.end() - 4}};
  m_requests.push_back(request);

  const Fault fault = m_faults.Next();
  if (fault == Fault::kFail) return ERROR_DEVICE_NOT_CONNECTED;
  if (fault == Fault::kRefuse) return ERROR_NOT_READY;
  if (fault == Fault::kNone) m_blocks[request.id] = request.block;
  return ERROR_SUCCESS;
}

}  // namespace sim
