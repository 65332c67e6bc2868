// The bands of a parametric equaliser, one second-order section each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "dspmath/Cascade.h"
#include "dspmath/DspStatus.h"
#include "dspmath/WorkBuffer.h"

// Any other value may be stored; the designers refuse it.
enum class BandType : int32_t {
  kSymmetricPeaking = 0,  // a cut mirrors the boost of the same size
  kLowShelf = 1,          // q is the slope of a shelf
  kHighShelf = 2,
  kLowPass = 3,  // these two take their Q from gainDb, the level at the cutoff, and ignore q
  kHighPass = 4,
  kBandPass = 5,
  kAllPass = 6,
  kNotch = 7,
  kPeaking = 8,
  kGain = 9,
};

struct BiquadBand {
  BandType type = BandType::kSymmetricPeaking;
  float frequency = 0;  // Hz
  float q = 0;
  float gainDb = 0;
  bool invert = false;  // negates the numerator
};

struct BiquadBandSet {
  std::span<const BiquadBand> bands;
  int32_t sampleRate = 0;  // Hz
};

// Writes CascadeFloatCount(bands) floats. A band of an unknown type, or at or above half the sample rate, gives
// kBadArgument; the sections before it stay written. A span that is too small gives the same and stays untouched.
DspStatus DesignBiquadBands(const BiquadBandSet& set, std::span<float> cascade);

// Writes BlockWordCount(bands) words, using WorkBufferSize(bands) bytes. A design that cannot be scaled (see
// ScaleSectionsByL1Norm) is a bad argument too. The block is untouched after any failure.
DspStatus DesignBiquadBandsInt32(const BiquadBandSet& set, std::span<int32_t> block, std::span<std::byte> work);
