// The kernel-streaming side of a Skylake audio driver: its filters' controls, and the post-processing module behind
// that of the wave filter. SkylakeDsp.h puts them behind an endpoint.
#pragma once

#include <windows.h>

#include <devicetopology.h>

#include <atomic>
#include <optional>

#include "sim/Bytes.h"
#include "sim/FaultPlan.h"
#include "sim/Object.h"

namespace sim {

// The control of any filter of the driver. It knows one request: which pin of the wave filter feeds a connector.
class FilterControl : public Object<IKsControl> {
 public:
  // The answer for the connector with that pin number; without one the request fails.
  void SetOffloadPin(uint16_t connector, std::optional<uint32_t> pin);

  HRESULT STDMETHODCALLTYPE KsProperty(KSPROPERTY* header, ULONG headerLength, void* data, ULONG dataLength,
                                       ULONG* returned) final;
  HRESULT STDMETHODCALLTYPE KsMethod(KSMETHOD*, ULONG, void*, ULONG, ULONG*) final { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE KsEvent(KSEVENT*, ULONG, void*, ULONG, ULONG*) final { return E_NOTIMPL; }

 protected:
  // Called with the lock held.
  virtual HRESULT Serve(std::span<const uint8_t> header, std::span<uint8_t> data, ULONG& returned);

  mutable SlimLock m_lock;

 private:
  std::map<uint32_t, std::optional<uint32_t>> m_offloadPins;
};

class SkylakeDriver : public FilterControl {
 public:
  static constexpr GUID kModuleId = {0xE1284052, 0x8664, 0x4FE4, {0xA3, 0x53, 0x38, 0x78, 0xF7, 0x27, 0x04, 0xC3}};
  static constexpr HRESULT kFailed = static_cast<HRESULT>(0x8007048F);   // The result of Fault::kFail,
  static constexpr HRESULT kRefused = static_cast<HRESULT>(0x80070015);  // and of Fault::kRefuse.

  enum class Property : uint32_t {
    kVersion,
    kModuleList,
    kEnabled,
    kParameter,
    kRegisterEvent,
    kUnregisterEvent,
    kInstantiated
  };

  struct Module {
    uint32_t type = 1;  // MFX
    GUID id = kModuleId;
    std::string name = "Simulated PP";
    std::string version = "1.2.3";
  };

  struct Pin {
    uint8_t apiVersion = 1;
    uint32_t features = 0x44332211;
    std::vector<Module> modules = {Module{}};
  };

  struct Request {
    Property property{};
    bool isWrite = false;
    uint32_t pin = 0;
    uint32_t parameterId = 0;
    bool setDefault = false;
    Bytes data{};  // What a write carried: the block, the enabled byte or the handle.
  };

  // The module starts instantiated and enabled, with its twelve blocks of fixed size all zero.
  SkylakeDriver();

  // Requests to a pin that is not listed fail.
  void SetPins(std::map<uint32_t, Pin> pins);
  void SetInstantiated(bool instantiated) { m_instantiated = instantiated; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }

  // A read answers with exactly these bytes, however many. Block is empty for an id that holds nothing.
  void SetBlock(uint32_t id, Bytes bytes);
  Bytes Block(uint32_t id) const;
  std::map<uint32_t, Bytes> Blocks() const;
  std::vector<HANDLE> RegisteredEvents() const;

  // Every well-formed request to the module in order, also those that a fault hit; Writes are the blocks among them.
  std::vector<Request> Requests() const;
  std::vector<Request> Writes() const;
  std::vector<uint32_t> WrittenIds() const;
  void ClearRequests();
  // What was wrong with each request that was rejected as malformed.
  std::vector<std::string> Complaints() const;

  // Counts the same requests as Requests(). Under Fault::kLie a write is dropped, a block comes with a length beyond
  // the bytes returned, and the module list with a count beyond its entries and texts without an end. The faults that
  // cut an answer cut any, those that give it another length only a block's; a block is as long as SetBlock made it.
  FaultPlan& Faults() { return m_faults; }
  // The bytes returned under Fault::kCount; 0 at first.
  void SetCount(ULONG returned) { m_count = returned; }

 private:
  HRESULT Serve(std::span<const uint8_t> header, std::span<uint8_t> data, ULONG& returned) override;
  Request Decode(std::span<const uint8_t> header, std::span<const uint8_t> data) const;
  void CheckModuleAddress(std::span<const uint8_t> header) const;
  void CheckWrite(const Request& request) const;
  void Write(const Request& request);
  std::optional<Bytes> Read(const Request& request, bool lie) const;

  std::atomic<bool> m_instantiated = true;
  std::atomic<bool> m_enabled = true;
  std::atomic<ULONG> m_count = 0;
  std::map<uint32_t, Pin> m_pins;
  std::map<uint32_t, Bytes> m_blocks;
  std::vector<HANDLE> m_events;
  std::vector<Request> m_requests;
  std::vector<std::string> m_complaints;
  FaultPlan m_faults;
};

}  // namespace sim
