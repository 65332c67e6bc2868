// The driver of a Qualcomm audio DSP: machine.AddDriver<sim::QualcommDriver>(). It takes blocks and answers nothing.
#pragma once

#include "sim/Bytes.h"
#include "sim/DeviceInterfaces.h"
#include "sim/FaultPlan.h"

namespace sim {

class QualcommDriver : public Driver {
 public:
  static constexpr GUID kInterfaceClass = {
      0x83BF8857, 0x5742, 0x4B77, {0x98, 0x8D, 0x1B, 0x7E, 0x96, 0x04, 0xE9, 0x8D}};

  struct Request {
    uint32_t id = 0;
    uint32_t instance = 0;
    Bytes block{};
  };

  // The block accepted last under that id, for any instance; empty when there is none.
  Bytes Block(uint32_t id) const;

  // Every well-formed request in order, also those that a fault hit.
  std::vector<Request> Requests() const;
  std::vector<uint32_t> WrittenIds() const;
  size_t MalformedRequests() const;
  // Forgets the blocks and the requests.
  void Clear();

  // Under Fault::kLie a block is dropped.
  FaultPlan& Faults() { return m_faults; }

  DWORD Control(DWORD code, std::span<const uint8_t> input, std::span<uint8_t> output, DWORD& returned) override;

 private:
  mutable SlimLock m_lock;
  std::map<uint32_t, Bytes> m_blocks;
  std::vector<Request> m_requests;
  size_t m_malformed = 0;
  FaultPlan m_faults;
};

}  // namespace sim
