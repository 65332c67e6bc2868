// The two variable-length blocks that carry filter coefficients, and how a set of filters is written into them.
//
//   left block:   header, HPF cascade, left AEQ cascade, left FIR, zeros
//   right block:  header, right AEQ cascade, right FIR, zeros
//
// A cascade is packed as dspmath/Cascade.h has it. An FIR of order m is: shift, m + 1 taps, shift, gain.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "dspmath/Cascade.h"
#include "intel/skylake/ParameterBlocks.h"
#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"

namespace ZELAPOIntelDSP_SKL {

inline constexpr int32_t kMinHpfOrder = 2;
inline constexpr int32_t kMaxHpfOrder = 10;
inline constexpr int32_t kMaxAeqOrder = 24;
inline constexpr int32_t kMaxFirOrder = 256;
inline constexpr int32_t kNoFir = -1;
inline constexpr int32_t kHighPassKind = 1;
inline constexpr size_t kFirExtraWords = 4;  // beyond its order

constexpr size_t CascadeWordCount(int32_t order) { return order > 0 ? BlockWordCount(SectionCount(order)) : 0; }
constexpr size_t FirWordCount(int32_t order) { return order > 0 ? static_cast<size_t>(order) + kFirExtraWords : 0; }

// One set of filters. It does not own the coefficients, and what follows an enable of 0 is not read.
struct FilterControlRecord {
  int32_t hpfEnable = 0;
  int32_t hpfOrder = 0;
  int32_t hpfKind = 0;
  std::span<const int32_t> hpfCoefficients = {};
  int32_t aeqEnable = 0;
  int32_t leftAeqOrder = 0;
  int32_t leftFirOrder = 0;  // 0 or less for none
  std::span<const int32_t> leftAeqCoefficients = {};
  std::span<const int32_t> leftFirCoefficients = {};
  int32_t rightAeqOrder = 0;
  int32_t rightFirOrder = 0;
  std::span<const int32_t> rightAeqCoefficients = {};
  std::span<const int32_t> rightFirCoefficients = {};
};

struct AeqHeader {
  int32_t enable = 0;
  int32_t order = 0;
  int32_t firOrder = 0;  // kNoFir for none, but 0 while the AEQ is off
};

// Each has room for the largest filters; only the leading part that the header accounts for is sent.
struct LeftFilterBlock {
  static constexpr uint32_t kId = 0x1001440D;
  int32_t hpfEnable = 0;  // Whether coefficients follow. The filter's switch is in At3dBlock.
  int32_t hpfOrder = 0;
  int32_t hpfKind = kHighPassKind;
  AeqHeader aeq;
  std::array<int32_t, 374> words{};
};
static_assert(kIsWireBlock<LeftFilterBlock, 1520>);

struct RightFilterBlock {
  static constexpr uint32_t kId = 0x1001440E;
  AeqHeader aeq;
  std::array<int32_t, 340> words{};
};
static_assert(kIsWireBlock<RightFilterBlock, 1372>);

// Writes a record's two blocks as the DSP's defaults. A record that is not sound gives E_FAIL and a log line.
HRESULT SetAT3DFilterCoeff(ZELAPOIntelDriverInterface_SKL& driver, const FilterControlRecord& record);
// The same, but such a record raises an IntelException. It logs under the caller's name.
HRESULT WriteFilterRecord(ZELAPOIntelDriverInterface_SKL& driver, const FilterControlRecord& record,
                          const char* caller);
// Fills two fresh blocks from the record and writes them, the right one even when the DSP refuses the left. The result
// is the first failure.
HRESULT SetFilterControls(ZELAPOIntelDriverInterface_SKL& driver, LeftFilterBlock& left, RightFilterBlock& right,
                          const FilterControlRecord& record, bool setDefault);
// Writes a block and reads it back. E_FAIL when the two differ.
HRESULT WriteCoeffToDsp(ZELAPOIntelDriverInterface_SKL& driver, uint32_t id, std::span<const std::byte> data,
                        bool setDefault);

// Both raise an IntelException.
void VerifyFilterOrder(int32_t order, int32_t low, int32_t high);
void VerifyPointers(const void* destination, const void* source);

}  // namespace ZELAPOIntelDSP_SKL
