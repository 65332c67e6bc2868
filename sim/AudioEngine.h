// The shared-mode audio engine of an endpoint: it opens loopback and render streams, feeds the former from a script
// and keeps a record of each.
//
//   sim::AudioEngine::Install(speakers).Play({.hertz = 1000, .amplitudes = {0.5, 0.25}});
#pragma once

#include <windows.h>

#include <audioclient.h>
#include <mmreg.h>

#include <deque>
#include <optional>
#include <vector>

#include "sim/Device.h"

namespace sim {

// The fields need not agree with each other.
struct MixFormat {
  WAVEFORMATEXTENSIBLE ToWave() const;

  WORD channels = 2;
  DWORD rate = 48000;
  WORD encoding = WAVE_FORMAT_IEEE_FLOAT;
  WORD bits = 32;
  bool extensible = true;
  std::optional<WORD> blockAlign{};
  std::optional<WORD> extensionSize{};
};

struct Packet {
  UINT32 frames = 0;
  // Interleaved, and handed out so that a read past their end faults. Without any, the data pointer is null.
  std::vector<float> samples{};
  bool silent = false;
};

// A cosine, in as many channels as it has amplitudes.
struct Tone {
  Packet Render(UINT32 frames, size_t firstFrame = 0, DWORD rate = 48000) const;

  double hertz = 1000;
  std::vector<double> amplitudes{0.5, 0.5};
};

struct StreamRecord {
  DWORD flags = 0;
  REFERENCE_TIME duration = 0;
  WAVEFORMATEXTENSIBLE format{};
  DWORD threadId = 0;  // Of the thread that initialised it.
  bool multiThreadedApartment = false;
  bool running = false;     // Started, and not told to stop.
  UINT32 silentFrames = 0;  // Rendered as zeros.
  UINT32 audibleFrames = 0;
};

// Fail() and Calls() cover the methods of its streams: "GetMixFormat", "GetDevicePeriod", and from Initialize on with
// the kind of stream in front, as in "Capture.Initialize", "Capture.GetBuffer" or "Render.Start".
class AudioEngine : public ObjectBase {
 public:
  static constexpr REFERENCE_TIME kPeriod = 100'000;  // 10 ms.

  // The device owns the engine.
  static AudioEngine& Install(Device& device, const MixFormat& format = {});
  explicit AudioEngine(const MixFormat& format) : m_format(format) {}

  // One script serves all loopback streams of the engine.
  void Queue(Packet packet, size_t times = 1);
  // Whenever a reader has found the script empty, the next few periods of the tone follow.
  void Play(const Tone& tone);
  // The script never runs dry again: a packet that was read goes back to its end.
  void Loop();
  size_t WaitingPackets() const;

  // Activated and not yet released, whether or not they were initialised.
  int OpenStreams() const { return m_openStreams; }
  // Of the newest stream of each kind, also after its release.
  StreamRecord Capture() const;
  StreamRecord Render() const;

 private:
  class Stream;
  class CaptureClient;
  class RenderClient;

  std::optional<Packet> NextPacket();
  void FinishPacket();
  void QueueTone();

  const MixFormat m_format;
  std::atomic<int> m_openStreams = 0;

  mutable SlimLock m_lock;
  std::deque<Packet> m_script;
  bool m_loop = false;
  std::optional<Tone> m_tone;
  size_t m_toneFrames = 0;
  StreamRecord m_capture;
  StreamRecord m_render;
};

}  // namespace sim
