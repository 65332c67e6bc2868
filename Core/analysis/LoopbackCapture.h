// A shared-mode loopback stream that hands out the mix of an endpoint as packets of 32-bit floats.
#pragma once

#include <windows.h>

#include <audioclient.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/AudioPacket.h"
#include "platform/CComPtr.h"

class LoopbackCapture {
 public:
  using Consumer = std::function<void(const AudioPacket&)>;

  // Opens the stream. AUDCLNT_E_UNSUPPORTED_FORMAT when the mix cannot be had as floats.
  HRESULT InitAudioClient(const std::wstring& deviceId) noexcept;

  // Start and Drain need an open stream.
  HRESULT Start() noexcept { return m_audioClient->Start(); }
  void Stop() noexcept;

  // Shows the consumer each packet that is waiting. It ends at the first that cannot be read or given back.
  HRESULT Drain(const Consumer& consume);

  uint32_t SampleRate() const noexcept { return m_sampleRate; }

 private:
  static constexpr uint32_t kUnknown = 0xFFFFFFFF;

  HRESULT ReadPacket(const Consumer& consume);
  std::span<const float> Silence(size_t samples);

  CComPtr<IAudioClient> m_audioClient;
  CComPtr<IAudioCaptureClient> m_captureClient;
  uint32_t m_sampleRate = kUnknown;
  uint32_t m_channelCount = kUnknown;
  std::vector<float> m_silence;
};
