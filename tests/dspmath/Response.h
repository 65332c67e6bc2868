// Reads a packed block as a DSP does, so that a design can be judged by its frequency response.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <span>

inline constexpr int32_t kRate = 48000;
inline constexpr int16_t kUntouched = 0x5A5A;

inline double Radians(double frequency) { return 2 * std::numbers::pi * frequency / kRate; }
inline double Decibels(std::complex<double> response) { return 20 * std::log10(std::abs(response)); }

// Where the bilinear transform puts a frequency on the axis of an analogue prototype whose corner is 1.
inline double Warped(double frequency, double corner) {
  return std::tan(Radians(frequency) / 2) / std::tan(Radians(corner) / 2);
}

inline std::complex<double> Response(std::span<const int32_t> block, double frequency) {
  const std::complex<double> z = std::polar(1.0, -Radians(frequency));
  const auto value = [&](size_t word) { return std::ldexp(block[word], block[0] - 32); };
  std::complex<double> response = 1;
  for (; block.size() > 2; block = block.subspan(6)) {
    response *= (value(1) + value(2) * z + value(3) * z * z) / (1.0 - value(4) * z - value(5) * z * z);
  }
  return response * value(1);
}
