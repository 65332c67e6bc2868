// The setters of the blocks that hold switches and gains: the main block, loudness, equalisers, volume and limiter.
#include <algorithm>
#include <string>

#include "intel/controls/FieldSetters.h"
#include "intel/skylake/BlockSender.h"
#include "intel/skylake/BlockSetters.h"

namespace ZELAPOIntelDSP_SKL {

using namespace ZELAPOIntelDSP_Utils;

namespace {

// Fills a fresh block from five controls. An IntelException from a setter is not caught here;
// SetAT3DControls catches it and drops the block.
At3dBlock ReadAt3dBlock(const ControlValueMap& controls) {
  At3dBlock block;
  SetBoolField("AT3D-Process Enable", controls, block.processEnable);
  SetDbValue("AT3D-Headroom Gain", controls, block.headroomGain, kStepsPerDb, kQ15);
  SetDbValue("AT3D-Bypass Gain", controls, block.bypassGain, kStepsPerDb, kQ15);
  SetMainTechStr_AT3D("AT3D-Main Tech", controls, block.mainTech);
  // Keeps the code within 0 to 5, the range that the block's comment lists. A 6 or a -1 becomes 0,
  // which is no tech, instead of the nearest valid code.
  if (block.mainTech < 0 || block.mainTech > At3dBlock::kLastMainTech) block.mainTech = 0;
  SetBoolField("AT3D-HPF Enable", controls, block.hpfEnable);
  return block;
}

// Tries the band's Float control first and turns to the one in dB only when that gives no value.
// Both paths end in Q12 and in the same clamp.
int16_t ReadGeqBandGain(const char* name, const ControlValueMap& controls) {
  // 1.0 in Q12. It has to match kQ12 below, so that both kinds of control share one scale.
  constexpr float kUnity = 4096;
  int16_t gain = 0;
  if (!SetGainValue_Float((std::string(name) + " Float").c_str(), controls, gain, kUnity)) {
    SetDbValue(name, controls, gain, kStepsPerDb, kQ12);
  }
  // Limits the word to 725 through 23060, about 0.177 and 5.63 as linear factors. A gain of 0
  // comes out as 725, so a band can be lowered but not silenced.
  return std::clamp(gain, GeqBlock::kMinGain, GeqBlock::kMaxGain);
}

// A mode without this gain leaves it as the DSP has it, and the block's first word with it.
AdvGainBlock StartWithToneInputGain(BlockSender& sender, const ControlValueMap& controls) {
  // 0.5012 times 32768 is 16423, which is -6 dB in Q15.
  constexpr int16_t kMinus6Db = 16423;
  AdvGainBlock block;
  const auto read = [&] { SetDbValue("AT3D-Tone Input Gain", controls, block.toneInputGain, kStepsPerDb, kQ15); };
  // With the control present, the other fields are still zero here, and the caller fills them, all
  // but the first word.
  if (TryControls(sender.Site(), L"AT3D-Tone Input Gain is ignored: %S\n", read)) return block;
  if (!sender.Fetch(block)) return {.toneInputGain = kMinus6Db};
  DebugPrintW(sender.Site(), L"AT3D-Tone Input Gain got from DSP: \n");
  return block;
}

// The setter of a block whose controls a mode need not have.
template <typename Block, typename Read>
HRESULT SetOptionalBlock(BlockSender sender, Block& image, const wchar_t* whenMissing, const Block& fallback,
                         Read&& read) {
  // Runs read on a fresh block, so the image keeps its old values while the controls are being
  // read. One missing control is enough for the fallback path, even when those before it were
  // found.
  return sender.Run([&] {
    Block block;
    if (TryControls(sender.Site(), whenMissing, [&] { read(block); })) {
      sender.RecordAndSend(block, image);
    } else {
      sender.KeepOrSend(block, fallback, image);
    }
  });
}

}  // namespace

HRESULT SetAT3DControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                        const ControlValueMap& controls, bool setDefault) {
  BlockSender sender("ZELAPOIntelDSP_SKL::SetAT3DControls", driver, setDefault);
  return sender.Run([&] {
    At3dBlock block;
    try {
      block = ReadAt3dBlock(controls);
    } catch (const IntelException& exception) {
      // Leaves only the lambda. Nothing has been recorded or sent by then, so the image is
      // untouched.
      return DebugPrintA(sender.Site(), "Error: %s\n", exception.what());
    }
    sent.Record(block);
    ValidateAT3DControls(block);
    sender.Send(block);
    // Its one field keeps its default, kDspSampleRate, so no control feeds it. It goes out after
    // the main block and is not recorded in the image here.
    sender.Send(CommonConfigBlock{});
  });
}

HRESULT SetAT3DLwisHDControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                              const ControlValueMap& controls, bool setDefault) {
  BlockSender sender("ZELAPOIntelDSP_SKL::SetAT3DLwisHDControls", driver, setDefault);
  return sender.Run([&] {
    LwisHdBlock block;
    SetBoolField("AT3D-LwisHD Enable", controls, block.enable);
    SetDbValue("AT3D-LwisHD LKFS", controls, block.lkfs, kStepsPerDb, kQ15);
    // kQ31 and kQ15 are both 1, because they count integer bits. The width of the field tells the
    // formats apart: 32 - 1 leaves 31 fraction bits here, 16 - 1 leaves 15 for the LKFS word.
    SetLwisHDLevelIntensity("AT3D-LwisHD Level Intensity", controls, block.levelIntensity, kStepsPerDb, kQ31);
    sender.RecordAndSend(block, sent.lwisHd);
  });
}

HRESULT SetAT3DGEQControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                           const ControlValueMap& controls, bool setDefault) {
  BlockSender sender("ZELAPOIntelDSP_SKL::SetAT3DGEQControls", driver, setDefault);
  return sender.Run([&] {
    GeqBlock block;
    SetBoolField("AT3D-GEQ Enable", controls, block.enable);
    // The order decides the band, lowest first, and GeqBand in the property table counts the same
    // way: index 2 is 1 kHz.
    block.bandGains = {
        ReadGeqBandGain("AT3D-GEQ 100Hz Gain", controls), ReadGeqBandGain("AT3D-GEQ 300Hz Gain", controls),
        ReadGeqBandGain("AT3D-GEQ 1kHz Gain", controls),  ReadGeqBandGain("AT3D-GEQ 3kHz Gain", controls),
        ReadGeqBandGain("AT3D-GEQ 10kHz Gain", controls),
    };
    sender.RecordAndSend(block, sent.geq);
  });
}

HRESULT SetAT3DAEQControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                           const ControlValueMap& controls, bool setDefault) {
  BlockSender sender("ZELAPOIntelDSP_SKL::SetAT3DAEQControls", driver, setDefault);
  return sender.Run([&] {
    AeqBlock block;
    SetBoolField("AT3D-AEQ Enable", controls, block.enable);
    SetDbValue("AT3D-AEQ Bypass Gain", controls, block.bypassGain, kStepsPerDb, kQ15);
    sender.RecordAndSend(block, sent.aeq);
  });
}

HRESULT SetAT3DHdLmtControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                             const ControlValueMap& controls, bool setDefault) {
  BlockSender sender("ZELAPOIntelDSP_SKL::SetAT3DHdLmtControls", driver, setDefault);
  return sender.Run([&] {
    HardLimiterBlock block;
    SetBoolField("AT3D-Hard Limiter Enable", controls, block.enable);
    SetIntegerValue("AT3D-Hard Limiter Delay Length", controls, block.delayLength);
    // Three integer bits, sign included, let the factor reach just under 4, about +12 dB. Q15
    // would stop just under 1.
    SetDbValue("AT3D-Hard Limiter Output Gain", controls, block.outputGain, kStepsPerDb, kQ13);
    SetBoolField("AT3D-Hard Limiter Anticlip Enable", controls, block.anticlipEnable);
    SetPercentValue("AT3D-Hard Limiter Anticlip Level", controls, block.anticlipLevel, kQ15);
    sender.RecordAndSend(block, sent.hardLimiter);
  });
}

HRESULT SetAT3DAdvGainControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                               const ControlValueMap& controls, bool setDefault) {
  BlockSender sender("ZELAPOIntelDSP_SKL::SetAT3DAdvGainControls", driver, setDefault);
  return sender.Run([&] {
    // Has to come first: a block fetched from the DSP fills every field, and fetched later it
    // would overwrite the gains read below.
    AdvGainBlock block = StartWithToneInputGain(sender, controls);
    // Marked before the setters below run, so the mark stays in the image when one of them raises.
    // Otherwise the whole block replaces it further down.
    sent.advGain.hardLimiterBoostOffset = kNotSent;
    SetDbValue("AT3D-WUXHD Input Gain", controls, block.wuxhdInputGain, kStepsPerDb, kQ15);
    SetDbValue("AT3D-QSHD Input Gain", controls, block.qshdInputGain, kStepsPerDb, kQ15);
    SetDbValue("AT3D-RC3D Input Gain", controls, block.rc3dInputGain, kStepsPerDb, kQ15);
    SetDbValue("AT3D-WRHP Input Gain", controls, block.wrhpInputGain, kStepsPerDb, kQ15);
    SetDbValue("AT3D-LVHD Input Gain", controls, block.lvhdInputGain, kStepsPerDb, kQ15);
    SetDbValue("AT3D-GEQ Input Gain", controls, block.geqInputGain, kStepsPerDb, kQ15);
    SetDbValue("AT3D-AEQ Input Gain", controls, block.aeqInputGain, kStepsPerDb, kQ15);
    SetDbValue("AT3D-LVHD Reference Offset", controls, block.lvhdReferenceOffset, kStepsPerDb, kQ12);
    // Q26 has six integer bits, so the factor can go up to just under 32, about +30 dB; 1.0 is
    // 67108864.
    SetDbValue32("AT3D-Hard Limiter Boost Offset", controls, block.hardLimiterBoostOffset, kStepsPerDb, kQ26);
    ValidateAT3DAdvGainControls(block);
    sent.advGain = block;
    sender.Send(block);
  });
}

HRESULT SetAT3DVoxluceControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                               const ControlValueMap& controls, bool setDefault) {
  // 803285376 divided by 2 to the power 29 is about 1.496, which is +3.5 dB; 32767 is the largest
  // Q15 word, just under 1.0. The enable stays 0, so the fallback is switched off.
  constexpr VoxlucentBlock kDefault{.clarityGain = 32767, .processGain = 803285376};  // 0 dB and +3.5 dB
  const auto read = [&](VoxlucentBlock& block) {
    SetBoolField("AT3D-Voxlucent Enable", controls, block.enable);
    SetDbValue("AT3D-Voxlucent Clarity Gain", controls, block.clarityGain, kStepsPerDb, kQ15);
    SetVoxlucentProcessGain("AT3D-Voxlucent Process Gain", controls, block.processGain, kStepsPerDb);
  };
  return SetOptionalBlock({"ZELAPOIntelDSP_SKL::SetAT3DVoxluceControls", driver, setDefault}, sent.voxlucent,
                          L"AT3D Voxlucent Controls are ignored: %S\n", kDefault, read);
}

HRESULT SetAT3DToneControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                            const ControlValueMap& controls, bool setDefault) {
  // All zeros: switched off, with both gains at step 0.
  constexpr ToneBlock kDefault;
  const auto read = [&](ToneBlock& block) {
    SetBoolField("AT3D-Tone Enable", controls, block.enable);
    SetIntegerValue("AT3D-Bass Gain", controls, block.bassGain);
    SetIntegerValue("AT3D-Treble Gain", controls, block.trebleGain);
  };
  return SetOptionalBlock({"ZELAPOIntelDSP_SKL::SetAT3DToneControls", driver, setDefault}, sent.tone,
                          L"AT3D Tone Controls are ignored: %S\n", kDefault, read);
}

HRESULT SetAT3DMvolControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                            const ControlValueMap& controls, bool setDefault) {
  // Off, centred and not muted, at step 25 of 100.
  constexpr MasterVolumeBlock kDefault{.volumeStep = 25};
  const auto read = [&](MasterVolumeBlock& block) {
    SetBoolField("AT3D-Master Volume Enable", controls, block.enable);
    SetIntegerValue("AT3D-Master Volume Volume Step", controls, block.volumeStep);
    SetIntegerValue("AT3D-Master Volume L/R Balance", controls, block.balance);
    SetBoolField("AT3D-Master Volume Output Mute Enable", controls, block.muteEnable);
  };
  return SetOptionalBlock({"ZELAPOIntelDSP_SKL::SetAT3DMvolControls", driver, setDefault}, sent.masterVolume,
                          L"AT3D-Master Volume controls are ignored: %S\n", kDefault, read);
}

}  // namespace ZELAPOIntelDSP_SKL
