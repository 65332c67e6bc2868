// One write of one property: its value, and the read-change-check-write that every property goes through.
#pragma once

#include <cstdint>
#include <type_traits>

#include "intel/controls/IntelControlList.h"
#include "intel/controls/IntelLog.h"
#include "intel/controls/PropertyValue.h"
#include "intel/skylake/BlockValidators.h"
#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"

namespace ZELAPOIntelDSP_SKL {

// What a property logs and returns when its block cannot be read.
struct FailedRead {
  const char* subject = nullptr;  // The format's argument; null for the property's name.
  const char* format = "Error: [%s] set aborted. DSP GetParameter() failed.";  // Null for no line.
  bool givesStatus = false;                                                    // Rather than E_ABORT.
};

// Clients can write any number into the fields of these two blocks; the DSP is the judge.
template <typename Block>
inline constexpr bool kCheckedOnWrite = !std::is_same_v<Block, At3dBlock> && !std::is_same_v<Block, VoxlucentBlock>;

struct PropertyWrite {
  static constexpr DebugLogSite Site(int32_t line = __builtin_LINE()) noexcept {
    return IntelSite("CZELAPOIntelDSP::put_Property_SKL", line);
  }

  int32_t Number() const noexcept { return ZELAPOIntelDSP_Utils::NumberOf(value); }
  int32_t Enable() const noexcept { return ZELAPOIntelDSP_Utils::EnableOf(value); }
  int16_t Percent() const;  // Q15

  // Puts the value into the control list under the property's name. Raises CAtlException(E_INVALIDARG) unless it is an
  // integer or a text.
  void Remember() const;
  ControlValueMap Controls() const { return controlList.ValueMap(); }

  // Reads the block, lets `edit` change it, checks its ranges and writes it back. Nothing is written once `edit` or the
  // check has raised.
  template <typename Block, typename Edit>
  HRESULT Change(Edit&& edit) const {
    return ChangeUnchecked<Block>([&](Block& block) {
      edit(block);
      if constexpr (kCheckedOnWrite<Block>) ValidateBlock(block);
    });
  }

  template <typename Block, typename Edit>
  HRESULT ChangeUnchecked(Edit&& edit) const {
    Block block;
    const HRESULT status = driver.ReadWholeBlock(block, setDefault);
    if (FAILED(status)) return ReportFailedRead(status);
    edit(block);
    return driver.WriteBlock(block, setDefault);
  }

  HRESULT ReportFailedRead(HRESULT status) const noexcept;
  // The same write, for a block whose failed read is logged under another name.
  PropertyWrite ReportedAs(const char* subject) const noexcept;

  ZELAPOIntelDriverInterface_SKL& driver;
  IntelControlList& controlList;
  const char* name;
  const VARIANT& value;
  bool setDefault;
  FailedRead failedRead;
};

}  // namespace ZELAPOIntelDSP_SKL
