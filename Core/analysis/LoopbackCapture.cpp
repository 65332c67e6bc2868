#include "analysis/LoopbackCapture.h"

#include <mmreg.h>

#include "analysis/AudioClient.h"
#include "settings/SystemLookup.h"

namespace {

// The stream buffers one device period, so a sound one comes nowhere near these. They keep a faulty one from holding
// the client's thread for ever, or from taking its memory.
constexpr int kMaxPacketsPerDrain = 1000;
constexpr uint64_t kMaxSamplesPerPacket = 1 << 22;

constexpr WORD kFloatBits = 32;

// A subformat is a format tag in a fixed GUID.
constexpr GUID SubformatOf(WORD tag) { return {tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}}; }

// Null unless the format is extensible, has room for the extension, and is of that subformat.
WAVEFORMATEXTENSIBLE* AsExtensible(WAVEFORMATEX& format, WORD subformat) {
  constexpr size_t kExtensionSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
  if (format.wFormatTag != WAVE_FORMAT_EXTENSIBLE || format.cbSize < kExtensionSize) return nullptr;
  auto* extensible = reinterpret_cast<WAVEFORMATEXTENSIBLE*>(&format);
  return extensible->SubFormat == SubformatOf(subformat) ? extensible : nullptr;
}

void RewriteAsFloat(WAVEFORMATEXTENSIBLE& extensible) {
  extensible.SubFormat = SubformatOf(WAVE_FORMAT_IEEE_FLOAT);
  extensible.Samples.wValidBitsPerSample = kFloatBits;
  WAVEFORMATEX& format = extensible.Format;
  format.wBitsPerSample = kFloatBits;
  format.nBlockAlign = static_cast<WORD>(format.nChannels * sizeof(float));
  format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
}

// The engine sizes its packets by the block alignment, and we read them by the channel count.
bool HasFloatFrames(WAVEFORMATEX& format) {
  const bool isFloat = format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT || AsExtensible(format, WAVE_FORMAT_IEEE_FLOAT);
  return isFloat && format.wBitsPerSample == kFloatBits && format.nChannels > 0 &&
         format.nBlockAlign == format.nChannels * sizeof(float);
}

HRESULT GetCaptureFormat(IAudioClient& client, UniqueTaskMemory<WAVEFORMATEX>& format) {
  const HRESULT result = GetMixFormat(client, format);
  if (FAILED(result)) return result;
  if (auto* integers = AsExtensible(*format, WAVE_FORMAT_PCM)) RewriteAsFloat(*integers);
  return HasFloatFrames(*format) ? S_OK : AUDCLNT_E_UNSUPPORTED_FORMAT;
}

}  // namespace

HRESULT LoopbackCapture::InitAudioClient(const std::wstring& deviceId) noexcept {
  CComPtr<IMMDeviceEnumerator> enumerator;
  CComPtr<IMMDevice> device;
  UniqueTaskMemory<WAVEFORMATEX> format;
  REFERENCE_TIME period = 0;

  HRESULT result = CreateDeviceEnumerator(enumerator);
  if (SUCCEEDED(result)) result = enumerator->GetDevice(deviceId.c_str(), device.Put());
  if (SUCCEEDED(result)) result = ActivateAudioClient(*device, m_audioClient);
  if (SUCCEEDED(result)) result = GetCaptureFormat(*m_audioClient, format);
  if (SUCCEEDED(result)) result = m_audioClient->GetDevicePeriod(&period, nullptr);
  if (FAILED(result)) return result;

  result = m_audioClient->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_LOOPBACK, period, 0, format.get(),
                                     nullptr);
  if (SUCCEEDED(result)) result = m_audioClient->GetService(IID_PPV_ARGS(m_captureClient.Put()));
  if (FAILED(result)) return result;

  m_sampleRate = format->nSamplesPerSec;
  m_channelCount = format->nChannels;
  return result;
}

void LoopbackCapture::Stop() noexcept {
  if (m_audioClient) m_audioClient->Stop();
}

HRESULT LoopbackCapture::Drain(const Consumer& consume) {
  for (int packets = 0; packets < kMaxPacketsPerDrain; ++packets) {
    UINT32 frames = 0;
    HRESULT result = m_captureClient->GetNextPacketSize(&frames);
    if (FAILED(result) || frames == 0) return result;
    result = ReadPacket(consume);
    if (result != S_OK) return result;
  }
  return S_OK;
}

HRESULT LoopbackCapture::ReadPacket(const Consumer& consume) {
  BYTE* data = nullptr;
  UINT32 frames = 0;
  DWORD flags = 0;
  const HRESULT result = m_captureClient->GetBuffer(&data, &frames, &flags, nullptr, nullptr);
  if (FAILED(result)) return result;
  if (frames == 0) return AUDCLNT_S_BUFFER_EMPTY;

  const bool silent = flags & AUDCLNT_BUFFERFLAGS_SILENT;  // Its data then means nothing.
  const bool readable = (silent || data) && uint64_t{frames} * m_channelCount <= kMaxSamplesPerPacket;
  try {
    if (readable) {
      const size_t samples = frames * m_channelCount;
      consume({silent ? Silence(samples) : std::span(reinterpret_cast<const float*>(data), samples), m_channelCount});
    }
  } catch (...) {
    m_captureClient->ReleaseBuffer(frames);  // The stream hands out no other packet while we hold this one.
    throw;
  }
  const HRESULT released = m_captureClient->ReleaseBuffer(frames);
  return readable ? released : AUDCLNT_E_BUFFER_ERROR;
}

std::span<const float> LoopbackCapture::Silence(size_t samples) {
  if (m_silence.size() < samples) m_silence.resize(samples);
  return std::span(m_silence).first(samples);
}
