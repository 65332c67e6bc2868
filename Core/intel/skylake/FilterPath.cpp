#include "intel/skylake/FilterPath.h"

#include <array>
#include <exception>
#include <vector>

#include "dspmath/Butterworth.h"
#include "intel/controls/CustomFilters.h"
#include "intel/controls/FieldSetters.h"
#include "intel/controls/IntelLog.h"
#include "intel/skylake/FilterBlocks.h"
#include "intel/skylake/FilterPresets.h"
#include "intel/skylake/OptionalControls.h"
#include "intel/skylake/PeqBands.h"

namespace ZELAPOIntelDSP_SKL {

using namespace ZELAPOIntelDSP_Utils;

namespace {

constexpr const char* kFunction = "ZELAPOIntelDSP_SKL::SetAT3DHPFAEQControls";
constexpr const char* kPresetControl = "AT3D-Custom Filter Type";

// The filters of a mode, with the coefficients that their record refers to. Raises an IntelException for a filter
// that the DSP has no room for.
class DesignedFilters {
 public:
  explicit DesignedFilters(const ControlValueMap& controls) {
    DesignHpf(controls);
    DesignAeq(controls);
  }
  DesignedFilters(const DesignedFilters&) = delete;
  DesignedFilters& operator=(const DesignedFilters&) = delete;

  const FilterControlRecord& Record() const noexcept { return m_record; }

 private:
  void DesignHpf(const ControlValueMap& controls);
  void DesignAeq(const ControlValueMap& controls);

  FilterControlRecord m_record;
  std::array<int32_t, CascadeWordCount(kMaxHpfOrder)> m_hpf{};
  std::vector<int32_t> m_leftAeq;
  std::vector<int32_t> m_rightAeq;
};

void DesignedFilters::DesignHpf(const ControlValueMap& controls) {
  int32_t order = 0;
  int32_t cutoff = 0;
  const bool found = TryControls(IntelSite(kFunction), L"Not found HPF controls: %S", [&] {
    SetIntegerValue("AT3D-HPF Order", controls, order);
    SetIntegerValue("AT3D-HPF Frequency", controls, cutoff);
  });
  if (!found) return;

  // The switch travels in the AT3D block. The coefficients are sent either way, ready for it to be turned on.
  TryControls(IntelSite(kFunction), L"Not found HPF Enable controls: %S", [&] {
    int32_t enable = 0;
    SetBoolField("AT3D-HPF Enable", controls, enable);
  });

  m_record.hpfEnable = 1;
  m_record.hpfOrder = order;
  m_record.hpfKind = kHighPassKind;
  m_record.hpfCoefficients = m_hpf;
  // The block's check refuses such an order, once the equaliser has been designed too.
  if (order < kMinHpfOrder || order > kMaxHpfOrder) return;

  std::array<std::byte, WorkBufferSize(SectionCount(kMaxHpfOrder))> work{};
  if (DesignButterworthInt32(static_cast<float>(cutoff), order, kDspSampleRate, ButterworthType::kHighPass, m_hpf,
                             work) != DspStatus::kOk) {
    DebugPrintA(IntelSite(kFunction), "Warning: HPF design failed, sending zeros\n");
  }
}

void DesignedFilters::DesignAeq(const ControlValueMap& controls) {
  VerifyPeqBandCount(controls, "Left");
  VerifyPeqBandCount(controls, "Right");
  const bool found = TryControls(IntelSite(kFunction), L"Not found AEQ controls: %S\n", [&] {
    m_leftAeq = BuildAT3DPeqBuffer(controls, "Left");
    m_rightAeq = BuildAT3DPeqBuffer(controls, "Right");
  });
  if (!found) return;

  // The DSP is told the full order however few the bands are.
  m_record.aeqEnable = 1;
  m_record.leftAeqOrder = m_record.rightAeqOrder = kMaxAeqOrder;
  m_record.leftAeqCoefficients = m_leftAeq;
  m_record.rightAeqCoefficients = m_rightAeq;
}

}  // namespace

HRESULT SetAT3DHPFAEQControls(ZELAPOIntelDriverInterface_SKL& driver, const ControlValueMap& controls,
                              bool /*setDefault*/) {
  try {
    if (!ControlExists(kPresetControl, controls)) {
      return WriteFilterRecord(driver, DesignedFilters(controls).Record(), kFunction);
    }
    int32_t type = 0;
    SetFilterTypeStr_AT3D(kPresetControl, controls, type);
    return SetAT3DFilterCoeff(driver, GetFilterPreset(type, kRateCode48000));
  } catch (const std::exception& exception) {
    DebugPrintW(IntelSite(kFunction), L"Error: Failed to write AEQ/HPF controls: %S", exception.what());
    return E_FAIL;
  }
}

}  // namespace ZELAPOIntelDSP_SKL
