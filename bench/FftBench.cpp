// The 1024-point real transform of the analysis object, beside two well-known libraries. Each runs out of place, in
// single precision, on the same noise. Only ours also scales its result.
#include <fftw3.h>
#include <kiss_fftr.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "dspmath/FftTransform.h"

namespace {

constexpr int kSize = 1024;

struct Buffers {
  alignas(64) std::array<float, kSize> in{};
  alignas(64) std::array<float, kSize> out{};
};

// The input is filled here, after any planning, since FFTW's planner overwrites it.
void Measure(benchmark::State& state, Buffers& buffers, auto transform) {
  std::mt19937 generator(1);
  std::uniform_real_distribution<float> sample(-1, 1);
  std::ranges::generate(buffers.in, [&] { return sample(generator); });
  for ([[maybe_unused]] auto iteration : state) {
    transform();
    benchmark::ClobberMemory();
  }
}

void Ours(benchmark::State& state) {
  Buffers buffers;
  std::vector<std::byte> memory(FftGetSetupSize(kSize));
  const FftSetup* setup = FftBuildSetup(memory, {kSize, 1});
  Measure(state, buffers, [&] { FftRealTransform(*setup, buffers.in, buffers.out); });
}

void KissFft(benchmark::State& state) {
  Buffers buffers;
  std::array<kiss_fft_cpx, kSize / 2 + 1> bins{};
  kiss_fftr_cfg plan = kiss_fftr_alloc(kSize, 0, nullptr, nullptr);
  Measure(state, buffers, [&] { kiss_fftr(plan, buffers.in.data(), bins.data()); });
  kiss_fftr_free(plan);
}

void Fftw(benchmark::State& state) {
  Buffers buffers;
  fftwf_plan plan = fftwf_plan_r2r_1d(kSize, buffers.in.data(), buffers.out.data(), FFTW_R2HC, FFTW_MEASURE);
  Measure(state, buffers, [&] { fftwf_execute(plan); });
  fftwf_destroy_plan(plan);
}

BENCHMARK(Ours)->Name("fft1024/dspmath");
BENCHMARK(KissFft)->Name("fft1024/KissFFT");
BENCHMARK(Fftw)->Name("fft1024/FFTW");

}  // namespace
