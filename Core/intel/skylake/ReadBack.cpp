#include "intel/skylake/ReadBack.h"

#include <array>
#include <bit>

#include "intel/controls/IntelLog.h"
#include "intel/skylake/StatusLine.h"

namespace ZELAPOIntelDSP_SKL {
namespace {

using ImageBytes = std::array<std::byte, sizeof(AT3DParameterImage)>;

// The image's bytes, with zeros for all that is not compared.
ImageBytes ComparedBytes(AT3DParameterImage image) {
  image.common = {};
  AdvGainBlock& gains = image.advGain;
  gains.firstWord = gains.wuxhdInputGain = gains.qshdInputGain = 0;
  gains.rc3dInputGain = gains.wrhpInputGain = gains.lvhdInputGain = 0;

  image.lwisHd.reserved = image.voxlucent.reserved = image.rc3d.reserved = image.wrhp.reserved = 0;
  image.geq.reserved = image.aeq.reserved = image.hardLimiter.reserved1 = image.hardLimiter.reserved2 = 0;
  return std::bit_cast<ImageBytes>(image);
}

}  // namespace

HRESULT GetAT3DParameters(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& image) {
  // The image is compared with what was sent: a block that did not arrive whole would match zeros that were sent.
  const auto read = [&](auto& block) {
    const HRESULT status = driver.ReadWholeBlock(block, false);
    ShowtOpStatus(SUCCEEDED(status), block.kName, "ZELAPOIntelDSP_SKL::GetAT3DParameters");
    return status;
  };
  image = {};
  At3dBlock at3d;
  read(at3d);
  image.Record(at3d);
  read(image.lwisHd);
  read(image.voxlucent);
  read(image.common);
  read(image.rc3d);
  read(image.wrhp);
  read(image.geq);
  read(image.tone);
  read(image.aeq);
  read(image.masterVolume);
  read(image.hardLimiter);
  return read(image.advGain);
}

HRESULT VerifyAT3DParameters(const AT3DParameterImage& sent, const AT3DParameterImage& readBack) {
  constexpr char kLabel[] = "CZELAPOIntelDSP::SetControlParams";
  const auto sentBytes = std::bit_cast<ImageBytes>(sent);
  const auto readBytes = std::bit_cast<ImageBytes>(readBack);
  ZELAPOIntelDriverInterface_SKL::DumpBuffer(sentBytes);
  ZELAPOIntelDriverInterface_SKL::DumpBuffer(readBytes);

  if (ComparedBytes(sent) == ComparedBytes(readBack)) {
    DebugPrintA(IntelSite(kLabel), "OK: AT3D parameters in DSP values matched inputs\n");
    ShowtOpStatus(true, "Verify: AT3D parameters to/From DSP", kLabel);
    return S_OK;
  }
  DebugPrintA(IntelSite(kLabel), "Error: AT3D parameters to/from DSP does NOT match\n");
  for (size_t i = 0; i < sentBytes.size(); ++i) {
    if (sentBytes[i] == readBytes[i]) continue;
    DebugPrintA(IntelSite(kLabel), "i=%d, 0x0%x, 0x0%x\n", i, std::to_integer<unsigned>(sentBytes[i]),
                std::to_integer<unsigned>(readBytes[i]));
  }
  return E_FAIL;
}

}  // namespace ZELAPOIntelDSP_SKL
