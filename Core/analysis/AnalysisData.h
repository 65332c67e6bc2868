// The COM object through which a client watches an endpoint's mix: the peak of each channel and the spectrum of the
// first two, in decibels. Nothing is read in the background; GetSpectralData analyses what was captured since its last
// call, and GetPeaks reports on that.
#pragma once

#include <qmcnt32.h>

#include <array>
#include <memory>
#include <string>

#include "analysis/ChannelTransform.h"
#include "analysis/LoopbackCapture.h"
#include "analysis/PeakMeter.h"
#include "analysis/Spectrum.h"
#include "config/NUVAPOEndpointInfo.h"
#include "platform/ComObject.h"
#include "platform/Locks.h"
#include "settings/NUVThreadBasic.h"

class CAnalysisData final : public ComObject<PlainCount, IAnalysisData> {
 public:
  // The object that comes out is capturing already.
  static HRESULT Create(INUVEndpointInfo* endpoint, const NUVAPOEndpointInfo& record,
                        CComPtr<CAnalysisData>& out) noexcept;
  HRESULT Init(INUVEndpointInfo* endpoint, const NUVAPOEndpointInfo& record);

  CAnalysisData();

  HRESULT STDMETHODCALLTYPE GetPeaks(float peaks[PeakMeter::kChannels]) noexcept override;
  HRESULT STDMETHODCALLTYPE GetSpectralData(unsigned short channel, unsigned short count, ULONG* frequencies,
                                            float* magnitudes) noexcept override;

 private:
  class PlaybackThread;
  static constexpr size_t kSpectrumChannels = 2;

  ~CAnalysisData() override;

  bool StartPlaybackThread();
  HRESULT LoadQueue();
  void Analyse(const AudioPacket& packet);
  Spectrum TakeSpectrum(size_t channel) noexcept;

  std::wstring m_deviceId;
  CComPtr<INUVEndpointInfo> m_endpoint;
  LoopbackCapture m_capture;
  NUVThreadBasic m_playbackRunner;
  std::unique_ptr<PlaybackThread> m_playbackWorker;
  std::array<ChannelTransform, kSpectrumChannels> m_transforms{ChannelTransform(0), ChannelTransform(1)};
  uint32_t m_packetCount = 0;

  CriticalSection m_lock;  // Guards what follows.
  PeakMeter m_peaks;
  std::array<Spectrum, kSpectrumChannels> m_spectra;
};
