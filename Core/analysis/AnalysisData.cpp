#include "analysis/AnalysisData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/PlaybackThread.h"
#include "settings/DebugLog.h"
#include "settings/SystemLookup.h"

namespace {

constexpr char kLoadQueue[] = "CAnalysisData::LoadQueue";
constexpr size_t kUsualPacketFrames = 480;  // 10 ms at 48 kHz.
constexpr uint32_t kPacketsPerLogLine = 128;
constexpr size_t kLoggedEntry = 11;

// Relative to full scale, and never above it.
float ToDecibels(float value) noexcept {
  // To the C runtime, which is the host's too, the logarithm of 0 is an error to report.
  if (value == 0) return -std::numeric_limits<float>::infinity();
  const float decibels = static_cast<float>(std::log10(double{value})) * 20;
  return decibels > 0 ? 0 : decibels;
}

}  // namespace

HRESULT CAnalysisData::Create(INUVEndpointInfo* endpoint, const NUVAPOEndpointInfo& record,
                              CComPtr<CAnalysisData>& out) noexcept {
  return CreateAndInit(out, endpoint, record);
}

CAnalysisData::CAnalysisData() : ComObject("CAnalysisData") {}

CAnalysisData::~CAnalysisData() {
  m_capture.Stop();
  m_endpoint.Reset();
  // A thread ended by force would leave its stream playing, and the machine awake.
  m_playbackRunner.Stop(INFINITE);
}

HRESULT CAnalysisData::Init(INUVEndpointInfo* endpoint, const NUVAPOEndpointInfo& record) {
  if (!endpoint) return E_INVALIDARG;
  m_endpoint = endpoint;
  m_deviceId = record.deviceId;
  const HRESULT opened = m_capture.InitAudioClient(m_deviceId);
  if (FAILED(opened)) return opened;
  StartPlaybackThread();  // Without it there are still readings whenever something else plays.
  const HRESULT started = m_capture.Start();
  return FAILED(started) ? started : opened;
}

bool CAnalysisData::StartPlaybackThread() {
  CComPtr<IMMDevice> device;
  GetDeviceById(m_deviceId, device);
  m_playbackWorker = std::make_unique<PlaybackThread>(std::move(device));
  return m_playbackRunner.Start(m_playbackWorker.get());
}

HRESULT CAnalysisData::GetPeaks(float peaks[PeakMeter::kChannels]) noexcept {
  if (!peaks) return E_POINTER;
  const std::scoped_lock lock(m_lock);
  std::ranges::transform(m_peaks.Take(), peaks, ToDecibels);
  return S_OK;
}

HRESULT CAnalysisData::GetSpectralData(unsigned short channel, unsigned short count, ULONG* frequencies,
                                       float* magnitudes) noexcept {
  if (channel >= PeakMeter::kChannels) return E_INVALIDARG;
  if (!magnitudes || (!frequencies && count > 0)) return E_POINTER;
  return Guarded([&] {
    LoadQueue();  // To the client, a stream that fails is one without new packets.
    const Spectrum spectrum = TakeSpectrum(channel);
    for (size_t i = 0; i < count; ++i) magnitudes[i] = ToDecibels(spectrum.MagnitudeAt(frequencies[i]));
    return S_OK;
  });
}

HRESULT CAnalysisData::LoadQueue() {
  return m_capture.Drain([this](const AudioPacket& packet) { Analyse(packet); });
}

void CAnalysisData::Analyse(const AudioPacket& packet) {
  if (packet.Frames() < kUsualPacketFrames) DebugPrintW(kLoadQueue, L"< 480!\n");
  const ChannelTransform::Block left = m_transforms[0].Add(packet);
  const ChannelTransform::Block right = m_transforms[1].Add(packet);
  if (m_packetCount++ % kPacketsPerLogLine == 0) DebugPrintW(kLoadQueue, L"1k: %f\n", double{left[kLoggedEntry]});

  const std::scoped_lock lock(m_lock);
  m_spectra = {Spectrum(left, m_capture.SampleRate()), Spectrum(right, m_capture.SampleRate())};
  m_peaks.Add(packet);
}

Spectrum CAnalysisData::TakeSpectrum(size_t channel) noexcept {
  const std::scoped_lock lock(m_lock);
  return channel < m_spectra.size() ? std::exchange(m_spectra[channel], {}) : Spectrum();
}
