/*
 * Packs a set of filters into the left and right blocks, writes each to the DSP and checks it by
 * reading it back. A Fill verifies the orders, lays the coefficients behind the header and gives
 * just the bytes in use, which WriteCoeffToDsp sends and compares. Unsound records raise an
 * exception, which SetAT3DFilterCoeff turns into E_FAIL, while a refusal by the DSP travels back
 * as an HRESULT. The left block is written before the right one is filled, so an exception over
 * the right filters comes after the left write.
 */
#include "intel/skylake/FilterBlocks.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "intel/controls/IntelException.h"
#include "intel/controls/IntelLog.h"

namespace ZELAPOIntelDSP_SKL {

using ZELAPOIntelDSP_Utils::IntelException;

namespace {

// The size of each block without coefficients, in bytes. It exceeds the header's, so a block ends with zeros.
constexpr size_t kLeftBaseSize = 64;
// The right header takes 12 of these bytes, so 24 bytes of zeros follow the coefficients.
constexpr size_t kRightBaseSize = 36;

// Lays runs of coefficients one behind the other.
class WordWriter {
 public:
  explicit WordWriter(std::span<int32_t> words) noexcept : m_free(words) {}

  // Copies the first count words and ignores the rest, so a source may be sized for a larger
  // order. The room left in the block is not tested here: callers verify the order first.
  void Append(std::span<const int32_t> source, size_t count) {
    // A default span has a null pointer, so a filter that is enabled without coefficients raises
    // here, even at a count of 0.
    VerifyPointers(m_free.data(), source.data());
    if (source.size() < count) throw IntelException("SetAT3DFilterCoeff", "too few coefficients");
    std::ranges::copy(source.first(count), m_free.begin());
    m_free = m_free.subspan(count);
  }

 private:
  // What is still unwritten. Each Append moves its start, so the order of the calls is the layout
  // of the block.
  std::span<int32_t> m_free;
};

AeqHeader AppendAeq(WordWriter& writer, const AeqHeader& aeq, std::span<const int32_t> cascade,
                    std::span<const int32_t> fir) {
  // The header stays all zero and nothing is appended, so the orders of a disabled AEQ are not
  // even verified.
  if (!aeq.enable) return {};
  VerifyFilterOrder(aeq.order, 0, kMaxAeqOrder);
  writer.Append(cascade, CascadeWordCount(aeq.order));
  if (aeq.firOrder > 0) {
    VerifyFilterOrder(aeq.firOrder, 1, kMaxFirOrder);
    writer.Append(fir, FirWordCount(aeq.firOrder));
  }
  return {aeq.enable, aeq.order, aeq.firOrder == 0 ? kNoFir : aeq.firOrder};
}

// Takes the header that AppendAeq returned, where a disabled AEQ or kNoFir counts as no words.
size_t WordCount(const AeqHeader& aeq) { return CascadeWordCount(aeq.order) + FirWordCount(aeq.firOrder); }

// Each Fill gives the bytes to send.
std::span<const std::byte> Fill(LeftFilterBlock& block, const FilterControlRecord& record) {
  WordWriter writer(block.words);
  if (record.hpfEnable) {
    VerifyFilterOrder(record.hpfOrder, kMinHpfOrder, kMaxHpfOrder);
    block.hpfEnable = record.hpfEnable;
    block.hpfOrder = record.hpfOrder;
    block.hpfKind = record.hpfKind;
    writer.Append(record.hpfCoefficients, CascadeWordCount(record.hpfOrder));
  }
  // Has to follow the HPF, because the AEQ starts wherever the writer stopped.
  block.aeq = AppendAeq(writer, {record.aeqEnable, record.leftAeqOrder, record.leftFirOrder},
                        record.leftAeqCoefficients, record.leftFirCoefficients);
  // The base size already has room for the HPF's shift and gain.
  const size_t words = kSectionWords * SectionCount(block.hpfOrder) + WordCount(block.aeq);
  // The left header takes 24 of the 64 base bytes. With an HPF, its shift and gain use 8 of the
  // other 40 and 32 bytes of zeros end the block; without one, all 40 are zeros. The span points
  // into the block, which must outlive it.
  return std::as_bytes(std::span(&block, 1)).first(kLeftBaseSize + words * sizeof(int32_t));
}

std::span<const std::byte> Fill(RightFilterBlock& block, const FilterControlRecord& record) {
  WordWriter writer(block.words);
  block.aeq = AppendAeq(writer, {record.aeqEnable, record.rightAeqOrder, record.rightFirOrder},
                        record.rightAeqCoefficients, record.rightFirCoefficients);
  return std::as_bytes(std::span(&block, 1)).first(kRightBaseSize + WordCount(block.aeq) * sizeof(int32_t));
}

}  // namespace

HRESULT SetAT3DFilterCoeff(ZELAPOIntelDriverInterface_SKL& driver, const FilterControlRecord& record) {
  constexpr const char* kFunction = "ZELAPOIntelDSP_SKL::SetAT3DFilterCoeff";
  try {
    return WriteFilterRecord(driver, record, kFunction);
  } catch (const std::exception& exception) {
    DebugPrintW(IntelSite(kFunction), L"Error: %S\n", exception.what());
    return E_FAIL;
  }
}

HRESULT WriteFilterRecord(ZELAPOIntelDriverInterface_SKL& driver, const FilterControlRecord& record,
                          const char* caller) {
  LeftFilterBlock left;
  RightFilterBlock right;
  DebugPrintA(IntelSite(caller), "pBufferInSize=%d, pFilterCntrl_L=0x%p\n", sizeof(left), &left);
  DebugPrintA(IntelSite(caller), "pBufferInSize=%d, pFilterCntrl_R=0x%p\n", sizeof(right), &right);
  return SetFilterControls(driver, left, right, record, true);
}

// The blocks must be fresh because Fill does not clear them: a disabled HPF would keep its old
// header, and old coefficients could stand where zeros belong.
HRESULT SetFilterControls(ZELAPOIntelDriverInterface_SKL& driver, LeftFilterBlock& left, RightFilterBlock& right,
                          const FilterControlRecord& record, bool setDefault) {
  const HRESULT leftResult = WriteCoeffToDsp(driver, LeftFilterBlock::kId, Fill(left, record), setDefault);
  const HRESULT rightResult = WriteCoeffToDsp(driver, RightFilterBlock::kId, Fill(right, record), setDefault);
  return FAILED(leftResult) ? leftResult : rightResult;
}

HRESULT WriteCoeffToDsp(ZELAPOIntelDriverInterface_SKL& driver, uint32_t id, std::span<const std::byte> data,
                        bool setDefault) {
  constexpr const char* kFunction = "ZELAPOIntelDSP_SKL::WriteCoeffToDsp";
  DebugPrintA(IntelSite(kFunction), "cmd=0x%x, pBuf=0x%p, bufSize=%d\n", id, data.data(), data.size());

  // Starts as a failure, so a driver that leaves it unset is not taken for success.
  HRESULT status = E_FAIL;
  driver.SetParameter(status, id, data, setDefault);
  if (FAILED(status)) {
    DebugPrintW(IntelSite(kFunction), L"Error: ZEL_PARAM_ATLTON3D_FILTER_CONTROLS_STU set, status: 0x%x\n", status);
    return status;
  }
  // The blocks end in zeros, so a short answer would compare equal with a zero-filled area.
  std::vector<std::byte> readBack(data.size());
  driver.GetWholeParameter(status, id, readBack, setDefault);
  if (FAILED(status)) {
    DebugPrintW(IntelSite(kFunction), L"Error: ZEL_PARAM_ATLTON3D_FILTER_CONTROLS_STU get, status: 0x%x\n", status);
    return status;
  }
  if (!std::ranges::equal(data, readBack)) {
    DebugPrintW(IntelSite(kFunction), L"Error: coefficients set, status: 0x%x\n", status);
    // The status is still that of the successful read, so the mismatch needs its own code.
    return E_FAIL;
  }
  DebugPrintW(IntelSite(kFunction), L"OK: coefficients set, status: 0x%x\n", status);
  return status;
}

void VerifyFilterOrder(int32_t order, int32_t low, int32_t high) {
  if (order < low || order > high) throw IntelException("VerifyFilterOrder()", "filter order out of range");
}

void VerifyPointers(const void* destination, const void* source) {
  if (!destination || !source) throw IntelException("VerifyPointers()", "pointers are null");
  if (destination == source) throw IntelException("VerifyPointers()", "both pointers are identical");
}

}  // namespace ZELAPOIntelDSP_SKL
