// Tells a simulated driver at which requests to misbehave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Locks.h"

namespace sim {

enum class Fault {
  kNone,
  kFail,    // The request does not reach the driver.
  kRefuse,  // It does, and the driver answers with an error status.
  kLie,     // The driver reports success with an answer that is wrong: a length, say, or a text without an end.
  // These shape the answer of a read, and leave a write as it would be. What a driver reports as not returned is
  // rubbish: 0x7F bytes.
  kShortCount,  // The answer is whole, but the bytes returned end one byte before it does.
  kCount,       // The answer is whole, but the bytes returned are the driver's count, fewer or more than it holds.
  // A block comes one byte shorter than asked, and its length says so. The bytes returned still reach the end of the
  // block asked for on Broadwell, whose driver answers into the whole buffer, and end with the shorter block on
  // Skylake.
  kShortLength,
  kNoData,  // Success, with no byte returned.
  kLong,    // A block comes four bytes longer than asked, and its length and the bytes returned say so.
};

class FaultPlan {
 public:
  // Requests count from the moment of planning: 0 is the next one. Where plans overlap, the later one holds.
  void At(size_t request, Fault fault) { Plan(request, 1, fault); }
  void From(size_t request, Fault fault) { Plan(request, SIZE_MAX, fault); }
  void Clear() { From(0, Fault::kNone); }

  // For the driver, once per request.
  Fault Next() {
    const std::scoped_lock lock(m_lock);
    Fault fault = Fault::kNone;
    for (const Stretch& stretch : m_stretches) {
      if (m_next >= stretch.first && m_next - stretch.first < stretch.length) fault = stretch.fault;
    }
    ++m_next;
    return fault;
  }

 private:
  struct Stretch {
    size_t first;
    size_t length;
    Fault fault;
  };

  void Plan(size_t request, size_t length, Fault fault) {
    const std::scoped_lock lock(m_lock);
    m_stretches.push_back({m_next + request, length, fault});
  }

  SlimLock m_lock;
  std::vector<Stretch> m_stretches;
  size_t m_next = 0;
};

}  // namespace sim
