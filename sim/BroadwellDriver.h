// The post-processing driver of a Broadwell DSP: machine.AddDriver<sim::BroadwellDriver>().
#pragma once

#include <atomic>
#include <optional>

#include "sim/Bytes.h"
#include "sim/DeviceInterfaces.h"
#include "sim/FaultPlan.h"

namespace sim {

class BroadwellDriver : public Driver {
 public:
  static constexpr GUID kInterfaceClass = {
      0x75A73EF4, 0x699E, 0x4E19, {0xAC, 0xAC, 0x86, 0x31, 0xA3, 0x09, 0x5A, 0xD7}};
  static constexpr uint8_t kApiVersion = 2;
  static constexpr uint8_t kFeatures = 0x15;

  enum class Command : uint32_t {
    kGetApiVersion = 10,
    kGetModuleInfo = 11,
    kSetStatus = 13,
    kSetParameter = 14,
    kGetParameter = 15,
  };

  struct Request {
    Command command{};
    uint32_t type = 0;  // This and what follows are for parameters only.
    bool setDefault = false;
    Bytes data{};  // Of a read: as many zeros as it asked for.
  };

  // The parameters of a fixed size start all zero.
  explicit BroadwellDriver(std::string moduleName = "OpalSn01", std::string moduleVersion = "4.5.6");

  // Block is empty for a type that holds nothing.
  void SetBlock(uint32_t type, Bytes bytes);
  Bytes Block(uint32_t type) const;
  std::map<uint32_t, Bytes> Blocks() const;

  // Every well-formed request in order, also those that a fault hit.
  std::vector<Request> Requests() const;
  // The parameter types among them, a read with a question mark: "?21 101 21".
  std::string Trace() const;
  void ClearRequests();
  // What was wrong with each request that was rejected as malformed.
  std::vector<std::string> Complaints() const;

  // Counts the same requests as Requests(). Under Fault::kLie a write is dropped, a block comes with a length and a
  // byte count beyond the buffer and with rubbish behind it, and the module's texts come without an end. The faults
  // that cut or stretch an answer do so to a block, and kShortCount, kCount and kNoData also to the version and the
  // module.
  FaultPlan& Faults() { return m_faults; }
  // The status of Fault::kRefuse, -1 at first, and the bytes returned with it: by default the whole payload.
  void SetRefusal(int32_t status, std::optional<DWORD> returned = std::nullopt) {
    const std::scoped_lock lock(m_lock);
    m_refusal = {status, returned};
  }
  // The bytes returned under Fault::kCount; 0 at first.
  void SetCount(DWORD returned) { m_count = returned; }

  DWORD Control(DWORD code, std::span<const uint8_t> input, std::span<uint8_t> output, DWORD& returned) override;

 private:
  void Serve(const Request& request, bool lie, std::span<uint8_t> payload, DWORD& returned);

  const std::string m_moduleName;
  const std::string m_moduleVersion;
  struct Refusal {
    int32_t status = -1;
    std::optional<DWORD> returned;
  };
  std::atomic<DWORD> m_count = 0;
  mutable SlimLock m_lock;
  Refusal m_refusal;
  std::map<uint32_t, Bytes> m_blocks;
  std::vector<Request> m_requests;
  std::vector<std::string> m_complaints;
  FaultPlan m_faults;
};

}  // namespace sim
