// The ranges of the control blocks. Each check raises CAtlException(E_FAIL) for the first field that is out of range.
#pragma once

#include <tuple>

#include "intel/skylake/ParameterBlocks.h"

namespace ZELAPOIntelDSP_SKL {

void ValidateAT3DControls(const At3dBlock& block);
void ValidateAT3DLwisHDControls(const LwisHdBlock& block);
void ValidateAT3DVoxluceControls(const VoxlucentBlock& block);
void ValidateAT3DCommonControls(const CommonBlock& block);
void ValidateAT3DRC3DControls(const Rc3dBlock& block);
void ValidateAT3DWRHPControls(const WrhpBlock& block);
void ValidateAT3DGEQControls(const GeqBlock& block);
void ValidateAT3DToneControls(const ToneBlock& block);
void ValidateAT3DAEQControls(const AeqBlock& block);
void ValidateAT3DMvolControls(const MasterVolumeBlock& block);
void ValidateAT3DHdLmtControls(const HardLimiterBlock& block);
void ValidateAT3DAdvGainControls(const AdvGainBlock& block);

// Whichever of the above takes this block.
template <typename Block>
void ValidateBlock(const Block& block) {
  constexpr auto kChecks = std::make_tuple(
      ValidateAT3DControls, ValidateAT3DLwisHDControls, ValidateAT3DVoxluceControls, ValidateAT3DCommonControls,
      ValidateAT3DRC3DControls, ValidateAT3DWRHPControls, ValidateAT3DGEQControls, ValidateAT3DToneControls,
      ValidateAT3DAEQControls, ValidateAT3DMvolControls, ValidateAT3DHdLmtControls, ValidateAT3DAdvGainControls);
  std::get<void (*)(const Block&)>(kChecks)(block);
}

}  // namespace ZELAPOIntelDSP_SKL
