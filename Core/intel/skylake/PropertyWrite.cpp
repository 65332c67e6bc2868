#include "intel/skylake/PropertyWrite.h"

#include <string>

#include "intel/controls/Conversions.h"
#include "platform/Guarded.h"

namespace ZELAPOIntelDSP_SKL {

using namespace ZELAPOIntelDSP_Utils;

int16_t PropertyWrite::Percent() const {
  int16_t word = 0;
  ToFixed16(PercentToFraction(Number()), kQ15, word);
  return word;
}

void PropertyWrite::Remember() const {
  if (IsInteger(value)) return controlList.SetControlValue({name, Number()});
  if (value.vt != VT_BSTR) throw CAtlException(E_INVALIDARG);
  const std::string text = NarrowTextOf(value);
  DebugPrintA(Site(), "%s : %s\n", name, text.c_str());
  controlList.SetControlValue({name, text});
}

HRESULT PropertyWrite::ReportFailedRead(HRESULT status) const noexcept {
  if (failedRead.format) DebugPrintA(Site(), failedRead.format, failedRead.subject ? failedRead.subject : name);
  return failedRead.givesStatus ? status : E_ABORT;
}

PropertyWrite PropertyWrite::ReportedAs(const char* subject) const noexcept {
  PropertyWrite write = *this;
  write.failedRead.subject = subject;
  return write;
}

}  // namespace ZELAPOIntelDSP_SKL
