// The client of the post-processing (PP) module in a Skylake DSP: finds the module behind one render endpoint, then
// exchanges kernel-streaming property requests with it.
//
// A request answers true when it succeeded and leaves the driver's result in status; after false the status is always
// negative. Without a module, requests fail at once with E_FAIL. Nothing here locks, and all instances share one answer
// buffer, so the callers of all instances take turns.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "intel/skylake/SklProtocol.h"
#include "platform/CComPtr.h"
#include "platform/Handles.h"
#include "settings/DebugLog.h"

// A struct that travels as it is, under the parameter id kId.
template <typename Block>
concept SklBlock = std::is_trivially_copyable_v<Block> && requires {
  static_cast<uint32_t>(Block::kId);
};

class ZELAPOIntelDriverInterface_SKL {
 public:
  // Searches the first render endpoint whose id begins with deviceId, and registers the event, which may be null. The
  // instance keeps a handle of its own to the event. It exists whatever the result, and works when only the
  // registration failed.
  ZELAPOIntelDriverInterface_SKL(HRESULT& result, HANDLE event, std::wstring deviceId);
  ~ZELAPOIntelDriverInterface_SKL() { UnregisterEvent(); }
  ZELAPOIntelDriverInterface_SKL(const ZELAPOIntelDriverInterface_SKL&) = delete;
  ZELAPOIntelDriverInterface_SKL& operator=(const ZELAPOIntelDriverInterface_SKL&) = delete;

  const std::wstring& DeviceId() const noexcept { return m_deviceId; }
  bool IsActive() const noexcept { return static_cast<bool>(m_control); }

  // Lets go of the driver without a call into it or into COM, for a time when their code may be unloaded already: at
  // exit, or after CoUninitialize. The reference and a registered handle are left to the end of the process.
  void Abandon() noexcept;

  // These two report what the search learnt and send nothing.
  bool GetAPIVersion(HRESULT& status, uint8_t& version, uint8_t& feature) const noexcept;
  bool GetModuleInfo(HRESULT& status, std::string& name, std::string& version) const;

  bool GetStatus(HRESULT& status, uint8_t& enabled, bool setDefault) noexcept;
  bool SetStatus(HRESULT& status, uint8_t enabled, bool setDefault) noexcept;
  HRESULT IsModuleInstantiated(uint8_t& instantiated) noexcept;

  // An answer shorter than data fills only its beginning. A failed read leaves data as it was. For a value, a
  // comparison or a write-back, take GetWholeParameter.
  bool GetParameter(HRESULT& status, uint32_t id, std::span<std::byte> data, bool setDefault) noexcept {
    return ReadParameter(status, id, data, 0, setDefault);
  }
  // The read for a block that is changed and written back: a short answer fails too.
  bool GetWholeParameter(HRESULT& status, uint32_t id, std::span<std::byte> data, bool setDefault) noexcept {
    return ReadParameter(status, id, data, data.size(), setDefault);
  }
  bool SetParameter(HRESULT& status, uint32_t id, std::span<const std::byte> data, bool setDefault) noexcept;

  // The same three for a block; each returns the status.
  template <SklBlock Block>
  HRESULT ReadBlock(Block& block, bool setDefault) noexcept {
    HRESULT status = E_FAIL;
    GetParameter(status, static_cast<uint32_t>(Block::kId), WritableBytesOf(block), setDefault);
    return status;
  }
  template <SklBlock Block>
  HRESULT ReadWholeBlock(Block& block, bool setDefault) noexcept {
    HRESULT status = E_FAIL;
    GetWholeParameter(status, static_cast<uint32_t>(Block::kId), WritableBytesOf(block), setDefault);
    return status;
  }
  template <SklBlock Block>
  HRESULT WriteBlock(const Block& block, bool setDefault) noexcept {
    HRESULT status = E_FAIL;
    SetParameter(status, static_cast<uint32_t>(Block::kId), std::as_bytes(std::span(&block, 1)), setDefault);
    return status;
  }

  HRESULT RegisterModuleEvent(HANDLE event) noexcept;
  void UnregisterEvent() noexcept;

  // Logs the bytes in hexadecimal.
  static void DumpBuffer(std::span<const std::byte> bytes) noexcept;

 private:
  HRESULT ActivateIKsControls(HANDLE event);
  bool ProbePin(IKsControl& waveFilter, uint32_t pin);
  bool CheckApiVersion(IKsControl& waveFilter);
  bool FindModule(IKsControl& waveFilter);
  bool AdoptEvent(HANDLE event) noexcept;
  void PrintSearchLog() const noexcept;

  SklPropertyRequest MakeRequest(SklProperty property, SklDirection direction, bool setDefault = false,
                                 uint32_t parameterId = 0) const noexcept;
  bool BeginRequest(HRESULT& status, const DebugLogSite& site) const noexcept;
  bool ReadParameter(HRESULT& status, uint32_t id, std::span<std::byte> data, size_t leastLength,
                     bool setDefault) noexcept;

  CComPtr<IKsControl> m_control;  // The wave filter's; empty until the module is found.
  std::wstring m_deviceId;
  SklApiAnswer m_apiAnswer;
  bool m_versionKnown = false;
  uint32_t m_pin = 0;
  UniqueHandle m_event;      // Empty unless it is registered.
  std::string m_moduleName;  // Of the entry examined last, like the version.
  std::string m_moduleVersion;
  SklModuleType m_moduleType = SklModuleType::kSfx;
  bool m_moduleFound = false;  // Any module, not only ours.
  std::string m_searchLog;
};
