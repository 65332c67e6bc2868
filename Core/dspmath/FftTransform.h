// The FFT of real samples. It allocates nothing, and any number of threads may run it with one setup.
#pragma once

#include <span>

#include "dspmath/FftSetup.h"

// Transforms N = setup.size samples x[n] into the half-complex form of their spectrum, scaled by 1/N:
//
//   out[k]     = 1/N sum x[n] cos(2 pi k n / N)   for k = 0 to N/2
//   out[N - k] = 1/N sum x[n] sin(2 pi k n / N)   for k = 1 to N/2 - 1
//
// The buffers may be the same or overlap. A size without a transform only copies; a buffer shorter than N leaves `out`
// as it is.
void FftRealTransform(const FftSetup& setup, std::span<const float> in, std::span<float> out);
