#include "sim/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "sim/GuardedBuffer.h"

namespace sim {
namespace {

constexpr REFERENCE_TIME kSecond = 10'000'000;

UINT32 FramesIn(REFERENCE_TIME duration, DWORD rate) { return static_cast<UINT32>(duration * rate / kSecond); }

bool InMultiThreadedApartment() {
  APTTYPE type{};
  APTTYPEQUALIFIER qualifier{};
  return SUCCEEDED(CoGetApartmentType(&type, &qualifier)) && type == APTTYPE_MTA && qualifier == APTTYPEQUALIFIER_NONE;
}

}  // namespace

WAVEFORMATEXTENSIBLE MixFormat::ToWave() const {
  const WORD frameSize = blockAlign.value_or(channels * bits / 8);
  return {.Format = {.wFormatTag = extensible ? WORD{WAVE_FORMAT_EXTENSIBLE} : encoding,
                     .nChannels = channels,
                     .nSamplesPerSec = rate,
                     .nAvgBytesPerSec = frameSize * rate,
                     .nBlockAlign = frameSize,
                     .wBitsPerSample = bits,
                     .cbSize = extensionSize.value_or(extensible ? 22 : 0)},
          .Samples = {bits},
          .dwChannelMask = 0,
          .SubFormat = {encoding, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}}};
}

Packet Tone::Render(UINT32 frames, size_t firstFrame, DWORD rate) const {
  Packet packet{frames};
  for (size_t frame = firstFrame; frame < firstFrame + frames; ++frame) {
    const double wave = std::cos(2 * std::numbers::pi * hertz * frame / rate);
    for (const double amplitude : amplitudes) packet.samples.push_back(static_cast<float>(amplitude * wave));
  }
  return packet;
}

// As in Windows, a stream stays open until its client and all of its services are released.
class AudioEngine::Stream : public Object<IAudioClient> {
 public:
  explicit Stream(std::shared_ptr<AudioEngine> engine) : m_engine(std::move(engine)) { ++m_engine->m_openStreams; }
  ~Stream() override { --m_engine->m_openStreams; }

  AudioEngine& Engine() const { return *m_engine; }

  // The planned result of a method that needs an initialised stream.
  HRESULT Call(const std::string& method) const {
    return m_record ? m_engine->Enter(Prefix(m_record) + method) : AUDCLNT_E_NOT_INITIALIZED;
  }

  StreamRecord Record() const {
    const std::scoped_lock lock(m_engine->m_lock);
    return *m_record;
  }

  template <typename T>
  void Note(T StreamRecord::*field, T value) {
    const std::scoped_lock lock(m_engine->m_lock);
    m_record->*field = value;
  }

  HRESULT STDMETHODCALLTYPE GetMixFormat(WAVEFORMATEX** out) override {
    *out = nullptr;
    if (HRESULT planned = m_engine->Enter(__func__)) return planned;
    const WAVEFORMATEXTENSIBLE format = m_engine->m_format.ToWave();
    *out = static_cast<WAVEFORMATEX*>(std::memcpy(CoTaskMemAlloc(sizeof format), &format, sizeof format));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetDevicePeriod(REFERENCE_TIME* usual, REFERENCE_TIME* shortest) override {
    if (HRESULT planned = m_engine->Enter(__func__)) return planned;
    if (usual) *usual = kPeriod;
    if (shortest) *shortest = kPeriod / 4;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Initialize(AUDCLNT_SHAREMODE mode, DWORD flags, REFERENCE_TIME duration,
                                       REFERENCE_TIME periodicity, const WAVEFORMATEX* format,
                                       const GUID* session) override {
    if (m_record) return AUDCLNT_E_ALREADY_INITIALIZED;
    if (mode != AUDCLNT_SHAREMODE_SHARED || periodicity != 0 || !format || session) return E_INVALIDARG;
    StreamRecord* record = flags & AUDCLNT_STREAMFLAGS_LOOPBACK ? &m_engine->m_capture : &m_engine->m_render;
    if (HRESULT planned = m_engine->Enter(Prefix(record) + __func__)) return planned;

    const std::scoped_lock lock(m_engine->m_lock);
    m_record = record;
    *record = {.flags = flags,
               .duration = duration,
               .threadId = GetCurrentThreadId(),
               .multiThreadedApartment = InMultiThreadedApartment()};
    std::memcpy(&record->format, format, std::min(sizeof record->format, sizeof *format + format->cbSize));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetBufferSize(UINT32* frames) override {
    if (HRESULT planned = Call(__func__)) return planned;
    *frames = FramesIn(Record().duration, m_engine->m_format.rate);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Start() override { return SetRunning(__func__, true); }
  HRESULT STDMETHODCALLTYPE Stop() override { return SetRunning(__func__, false); }
  HRESULT STDMETHODCALLTYPE GetService(REFIID iid, void** out) override;

  HRESULT STDMETHODCALLTYPE GetStreamLatency(REFERENCE_TIME*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCurrentPadding(UINT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetEventHandle(HANDLE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsFormatSupported(AUDCLNT_SHAREMODE, const WAVEFORMATEX*, WAVEFORMATEX**) override {
    return E_NOTIMPL;
  }

 private:
  std::string Prefix(const StreamRecord* record) const {
    return record == &m_engine->m_capture ? "Capture." : "Render.";
  }

  HRESULT SetRunning(const char* method, bool running) {
    if (HRESULT planned = Call(method)) return planned;
    Note(&StreamRecord::running, running);
    return S_OK;
  }

  std::shared_ptr<AudioEngine> m_engine;
  StreamRecord* m_record = nullptr;  // Null until the stream is initialised.
};

class AudioEngine::CaptureClient : public Object<IAudioCaptureClient> {
 public:
  explicit CaptureClient(std::shared_ptr<Stream> stream) : m_stream(std::move(stream)) {}

  HRESULT STDMETHODCALLTYPE GetNextPacketSize(UINT32* frames) override {
    if (HRESULT planned = m_stream->Call(__func__)) return planned;
    *frames = Next().value_or(Packet{}).frames;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetBuffer(BYTE** data, UINT32* frames, DWORD* flags, UINT64*, UINT64*) override {
    if (HRESULT planned = m_stream->Call(__func__)) return planned;
    if (m_buffer) return AUDCLNT_E_OUT_OF_ORDER;
    const std::optional<Packet> packet = Next();
    *frames = m_frames = packet ? packet->frames : 0;
    if (!packet) return AUDCLNT_S_BUFFER_EMPTY;
    const std::span bytes = m_buffer.emplace(packet->samples.size() * sizeof(float)).Bytes();
    *data =
        bytes.empty() ? nullptr : static_cast<BYTE*>(std::memcpy(bytes.data(), packet->samples.data(), bytes.size()));
    *flags = packet->silent ? AUDCLNT_BUFFERFLAGS_SILENT : 0;
    return S_OK;
  }

  // After a planned failure, as after a release of no frames, the same packet comes again.
  HRESULT STDMETHODCALLTYPE ReleaseBuffer(UINT32 frames) override {
    if (!m_buffer) return AUDCLNT_E_OUT_OF_ORDER;
    if (frames != 0 && frames != m_frames) return AUDCLNT_E_INVALID_SIZE;
    m_buffer.reset();
    if (HRESULT planned = m_stream->Call(__func__)) return planned;
    if (frames != 0) m_stream->Engine().FinishPacket();
    return S_OK;
  }

 private:
  std::optional<Packet> Next() { return m_stream->Record().running ? m_stream->Engine().NextPacket() : std::nullopt; }

  std::shared_ptr<Stream> m_stream;
  std::optional<GuardedBuffer> m_buffer;
  UINT32 m_frames = 0;
};

class AudioEngine::RenderClient : public Object<IAudioRenderClient> {
 public:
  explicit RenderClient(std::shared_ptr<Stream> stream) : m_stream(std::move(stream)) {}

  HRESULT STDMETHODCALLTYPE GetBuffer(UINT32 frames, BYTE** data) override {
    if (HRESULT planned = m_stream->Call(__func__)) return planned;
    if (m_buffer) return AUDCLNT_E_OUT_OF_ORDER;
    const std::span bytes = m_buffer.emplace(frames * m_stream->Record().format.Format.nBlockAlign).Bytes();
    std::memset(bytes.data(), 0x3E, bytes.size());  // Audible in any format, should it be left there.
    *data = bytes.data();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE ReleaseBuffer(UINT32 frames, DWORD flags) override {
    if (HRESULT planned = m_stream->Call(__func__)) return planned;
    if (!m_buffer) return AUDCLNT_E_OUT_OF_ORDER;
    const std::span bytes = m_buffer->Bytes();
    const bool silent = flags & AUDCLNT_BUFFERFLAGS_SILENT || std::ranges::count(bytes, 0) == std::ssize(bytes);
    const auto field = silent ? &StreamRecord::silentFrames : &StreamRecord::audibleFrames;
    m_stream->Note(field, m_stream->Record().*field + frames);
    m_buffer.reset();
    return S_OK;
  }

 private:
  std::shared_ptr<Stream> m_stream;
  std::optional<GuardedBuffer> m_buffer;
};

HRESULT AudioEngine::Stream::GetService(REFIID iid, void** out) {
  *out = nullptr;
  if (HRESULT planned = Call(__func__)) return planned;
  const auto self = std::static_pointer_cast<Stream>(shared_from_this());
  return m_record == &m_engine->m_capture ? std::make_shared<CaptureClient>(self)->QueryInterface(iid, out)
                                          : std::make_shared<RenderClient>(self)->QueryInterface(iid, out);
}

AudioEngine& AudioEngine::Install(Device& device, const MixFormat& format) {
  const auto engine = std::make_shared<AudioEngine>(format);
  device.OnActivate(__uuidof(IAudioClient), [engine](REFIID iid, void** out) {
    return std::make_shared<Stream>(engine)->QueryInterface(iid, out);
  });
  return *engine;
}

void AudioEngine::Queue(Packet packet, size_t times) {
  const std::scoped_lock lock(m_lock);
  m_script.insert(m_script.end(), times, packet);
}

void AudioEngine::Play(const Tone& tone) {
  const std::scoped_lock lock(m_lock);
  m_tone = tone;
  m_tone->amplitudes.resize(m_format.channels);
  QueueTone();
}

void AudioEngine::Loop() {
  const std::scoped_lock lock(m_lock);
  m_loop = true;
}

size_t AudioEngine::WaitingPackets() const {
  const std::scoped_lock lock(m_lock);
  return m_script.size();
}

StreamRecord AudioEngine::Capture() const {
  const std::scoped_lock lock(m_lock);
  return m_capture;
}

StreamRecord AudioEngine::Render() const {
  const std::scoped_lock lock(m_lock);
  return m_render;
}

std::optional<Packet> AudioEngine::NextPacket() {
  const std::scoped_lock lock(m_lock);
  if (!m_script.empty()) return m_script.front();
  if (m_tone) QueueTone();
  return std::nullopt;
}

void AudioEngine::FinishPacket() {
  const std::scoped_lock lock(m_lock);
  if (m_script.empty()) return;  // Another stream has read it.
  if (m_loop) m_script.push_back(m_script.front());
  m_script.pop_front();
}

void AudioEngine::QueueTone() {
  const UINT32 frames = FramesIn(kPeriod, m_format.rate);
  for (int period = 0; period < 3; ++period, m_toneFrames += frames) {
    m_script.push_back(m_tone->Render(frames, m_toneFrames, m_format.rate));
  }
}

}  // namespace sim
