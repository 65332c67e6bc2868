// What the block setters share: one run of a setter, with its requests, its status lines and its result.
#pragma once

#include <cstdint>

#include "intel/controls/IntelLog.h"
#include "intel/skylake/BlockValidators.h"
#include "intel/skylake/OptionalControls.h"
#include "intel/skylake/StatusLine.h"
#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"
#include "platform/Guarded.h"

namespace ZELAPOIntelDSP_SKL {

// A setter that a missing control ends after a successful request has that success as its result. Until it records its
// block, it therefore keeps this value, which no range allows, in the sent image: the comparison with the DSP then
// fails the push, even when the DSP's block is as empty as the image's.
inline constexpr int32_t kNotSent = -1;

class BlockSender {
 public:
  BlockSender(const char* setter, ZELAPOIntelDriverInterface_SKL& driver, bool setDefault) noexcept
      : m_setter(setter), m_driver(driver), m_setDefault(setDefault) {}

  DebugLogSite Site(int32_t line = __builtin_LINE()) const noexcept { return IntelSite(m_setter, line); }

  // Runs the setter's body, which a missing control or a failed range check ends, and gives the setter's result.
  template <typename Body>
  HRESULT Run(Body&& body) {
    try {
      TryControls(Site(), L"Error: %S\n", body);
      return m_status;
    } catch (const CAtlException& rangeError) {
      return rangeError.Result();
    }
  }

  // The usual end of a setter. The image holds the block even when the check rejects it.
  template <typename Block>
  void RecordAndSend(const Block& block, Block& image) {
    image = block;
    ValidateBlock(block);
    Send(block);
  }

  template <typename Block>
  void Send(const Block& block) {
    SendUnreported(block);
    Report<Block>();
  }

  template <typename Block>
  void SendUnreported(const Block& block) {
    m_status = m_driver.WriteBlock(block, m_setDefault);
  }

  // For a block that is to be changed and sent back, so only a whole one will do.
  template <typename Block>
  bool Fetch(Block& block) {
    m_status = m_driver.ReadWholeBlock(block, m_setDefault);
    return SUCCEEDED(m_status);
  }

  // Leaves the DSP the block that it has, or gives it `fallback` when that cannot be read.
  template <typename Block>
  void KeepOrSend(Block block, const Block& fallback, Block& image) {
    m_status = m_driver.ReadBlock(block, m_setDefault);
    if (FAILED(m_status)) return RecordAndSend(fallback, image);
    image = block;
    Report<Block>();
  }

 private:
  template <typename Block>
  void Report() const {
    ShowtOpStatus(SUCCEEDED(m_status), Block::kName, m_setter);
  }

  const char* m_setter;
  ZELAPOIntelDriverInterface_SKL& m_driver;
  bool m_setDefault;
  HRESULT m_status = E_FAIL;  // of the last request
};

}  // namespace ZELAPOIntelDSP_SKL
