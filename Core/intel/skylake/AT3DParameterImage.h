// One copy of the twelve control blocks. A push fills one image with what it sent and another with what the DSP then
// holds, and compares the two. The byte positions of an image appear in the log.
#pragma once

#include <cstdint>

#include "intel/skylake/ParameterBlocks.h"

namespace ZELAPOIntelDSP_SKL {

struct AT3DParameterImage {
  // The AT3D block is the only one that is not kept in one piece.
  void Record(const At3dBlock& block) noexcept {
    processEnable = block.processEnable;
    headroomGain = block.headroomGain;
    bypassGain = block.bypassGain;
    mainTech = block.mainTech;
    hpfEnable = block.hpfEnable;
  }

  int32_t processEnable = 0;
  int16_t headroomGain = 0;
  int16_t bypassGain = 0;
  int32_t mainTech = 0;
  LwisHdBlock lwisHd;
  VoxlucentBlock voxlucent;
  Rc3dBlock rc3d;
  WrhpBlock wrhp;
  CommonBlock common;
  GeqBlock geq;
  int32_t hpfEnable = 0;
  AeqBlock aeq;
  MasterVolumeBlock masterVolume;
  HardLimiterBlock hardLimiter;
  ToneBlock tone;
  AdvGainBlock advGain;
};
static_assert(kIsWireBlock<AT3DParameterImage, 220>);

}  // namespace ZELAPOIntelDSP_SKL
