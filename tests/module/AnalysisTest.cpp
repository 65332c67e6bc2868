// The analysis object, from the packets of a simulated audio engine to the decibels that a client reads.
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>

#include "sim/AudioEngine.h"
#include "tests/module/ModuleTest.h"

namespace {

using sim::AudioEngine;
using testing::Each;
using testing::ElementsAre;
using testing::FloatNear;

constexpr float kNothing = -INFINITY;
constexpr float kTolerance = 0.01f;  // dB

auto About(double decibels) { return FloatNear(static_cast<float>(decibels), kTolerance); }

std::vector<float> Noise(size_t count) {
  std::mt19937 random(7);
  std::vector<float> samples(count);
  for (float& sample : samples) sample = static_cast<float>(random() % 2001) / 4000 - 0.25f;
  return samples;
}

sim::Packet Mono(std::span<const float> samples) { return {samples.size(), {samples.begin(), samples.end()}}; }

// What a client should read for an entry of the transform of these samples, followed by zeros, by the definition of
// the DFT. Entries up to 512 are real parts, the others imaginary ones.
double ExpectedReading(std::span<const float> samples, int entry, double rate = 48000) {
  double sum = 0;
  for (size_t n = 0; n < samples.size(); ++n) {
    const double angle = 2 * std::numbers::pi * entry * n / 1024;
    sum += samples[n] * (entry <= 512 ? std::cos(angle) : std::sin(angle));
  }
  return 20 * std::log10(std::abs(sum) / 1024 * rate / 8192);
}

template <typename Condition>
bool Eventually(Condition condition) {
  for (const DWORD start = GetTickCount(); !condition(); Sleep(2)) {
    if (GetTickCount() - start > 30'000) return false;
  }
  return true;
}

class Analysis : public ModuleTest {
 protected:
  // Whatever a test has done, the last release leaves no stream behind.
  void TearDown() override { Close(); }

  void Close() {
    m_analysis.Reset();
    if (m_engine) {
      EXPECT_EQ(m_engine->OpenStreams(), 0);
    }
  }

  AudioEngine& NewEngine(const sim::MixFormat& format = {}) {
    Close();
    machine.Log().Clear();
    return *(m_engine = &AudioEngine::Install(m_device, format));
  }

  HRESULT TryWatch() { return m_endpoint->get_AnalysisData(m_analysis.Put()); }

  AudioEngine& Watch(const sim::MixFormat& format = {}) {
    NewEngine(format);
    client::Require(TryWatch(), "get_AnalysisData");
    return *m_engine;
  }

  std::vector<float> Spectrum(unsigned short channel, std::vector<ULONG> frequencies) {
    std::vector<float> magnitudes(frequencies.size(), 99);
    const auto count = static_cast<unsigned short>(frequencies.size());
    EXPECT_EQ(m_analysis->GetSpectralData(channel, count, frequencies.data(), magnitudes.data()), S_OK);
    return magnitudes;
  }

  float Reading(unsigned short channel, ULONG frequency) { return Spectrum(channel, {frequency})[0]; }
  void Drain() { Reading(7, 0); }

  std::array<float, 8> Peaks() {
    std::array<float, 8> peaks{};
    EXPECT_EQ(m_analysis->GetPeaks(peaks.data()), S_OK);
    return peaks;
  }

  sim::Endpoint& m_device = AddEndpointWith({});
  AudioEngine* m_engine = nullptr;
  CComPtr<INUVEndpointInfo5> m_endpoint = Open(m_device);
  CComPtr<IAnalysisData> m_analysis;
};

// A cosine of amplitude a at the centre of bin 20 reads a / 2 * 48000 / 8192, at 21 * 46 Hz.
TEST_F(Analysis, ShowsAToneAtItsCalibratedLevelOncePerChannelAndPacket) {
  AudioEngine& engine = Watch();
  EXPECT_EQ(Reading(0, 966), kNothing);

  engine.Queue(sim::Tone{.hertz = 937.5, .amplitudes = {0.1, 0.01}}.Render(1024));
  EXPECT_THAT(Spectrum(0, {920, 966, 1012}), ElementsAre(testing::Lt(-120), About(-10.664), testing::Lt(-120)));
  EXPECT_THAT(Spectrum(0, {920, 966, 1012}), Each(kNothing));
  EXPECT_EQ(Reading(5, 966), kNothing);
  EXPECT_THAT(Reading(1, 966), About(-30.664));

  engine.Queue(sim::Tone{.hertz = 937.5, .amplitudes = {0.9, 0.9}}.Render(1024));
  EXPECT_EQ(Reading(0, 966), 0) << "Readings end at full scale.";
}

TEST_F(Analysis, AnswersWithTheNearestPoint) {
  struct Request {
    ULONG hertz;
    int entry;
  };
  const std::pair<DWORD, std::vector<Request>> rates[] = {
      {48000, {{0, 0}, {46, 0}, {68, 0}, {69, 1}, {23598, 512}, {23942, 519}, {23966, 520}, {0xFFFFFFFF, 520}}},
      {44100, {{64, 0}, {65, 1}, {22016, 511}, {30000, 511}}},
      {8192, {{4088, 510}, {4096, 510}}},  // No point lies at half the rate itself.
      {2047, {{1, 0}, {30000, 1021}}},     // The longest list of any rate.
  };
  const std::vector<float> noise = Noise(1024);
  for (const auto& [rate, requests] : rates) {
    AudioEngine& engine = Watch({.channels = 1, .rate = rate});
    for (const auto [hertz, entry] : requests) {
      engine.Queue(Mono(noise));
      EXPECT_THAT(Reading(0, hertz), About(ExpectedReading(noise, entry, rate))) << hertz << " Hz at " << rate;
    }
  }

  Watch({.channels = 1, .rate = 1023}).Queue(Mono(noise));
  EXPECT_EQ(Reading(0, 100), kNothing) << "Bins narrower than 1 Hz have no points.";
}

TEST_F(Analysis, TransformsTheNewestWholeBlockOrPadsWhatThereIs) {
  // Each row is the next packet of one mono stream, and the part of the stream that both channels then show.
  const struct {
    size_t frames, first, count;
  } steps[] = {{480, 0, 0}, {480, 0, 960}, {480, 960, 480}, {2500, 2464, 1024}, {600, 3488, 1024}, {100, 4512, 128}};
  AudioEngine& engine = Watch({.channels = 1});
  const std::vector<float> noise = Noise(4640);
  size_t position = 0;
  for (const auto [frames, first, count] : steps) {
    engine.Queue(Mono(std::span(noise).subspan(position, frames)));
    position += frames;
    const auto expected = About(ExpectedReading(std::span(noise).subspan(first, count), 100));
    EXPECT_THAT(Reading(0, 101 * 46), expected) << position;
    EXPECT_THAT(Reading(1, 101 * 46), expected) << position;
  }
  EXPECT_EQ(machine.Log().Count(" | CAnalysisData::LoadQueue | < 480!\n"), 1u);
  EXPECT_EQ(Peaks()[1], kNothing) << "There is no second channel to have a peak.";
}

TEST_F(Analysis, PeaksAreThoseOfEightChannelsSinceTheLastRequest) {
  AudioEngine& engine = Watch({.channels = 10});
  engine.Queue({2, {0.1f,  1, 0, 0.01f, 4, 0.1f, 0, 0.001f, 1, 1,  //
                    -0.5f, 0, 0, 0,     0, NAN,  0, 0,      1, 1}});
  engine.Queue({1, {0.25f, 0, 0, -0.1f, 0, 0, 0, 0, 1, 1}});
  EXPECT_THAT(Peaks(), Each(kNothing)) << "Only a request for the spectrum reads the stream.";
  Drain();
  EXPECT_THAT(Peaks(), ElementsAre(About(-6.021), 0, kNothing, About(-20), 0, About(-20), kNothing, About(-60)));
  EXPECT_THAT(Peaks(), Each(kNothing));
}

TEST_F(Analysis, ASilentPacketIsZerosWhateverItsDataAndLength) {
  AudioEngine& engine = Watch();
  engine.Queue(sim::Tone{}.Render(1024));
  Drain();
  Peaks();
  engine.Queue({.frames = 480, .samples = std::vector(960, 0.5f), .silent = true});
  engine.Queue({.frames = 5000, .silent = true});
  EXPECT_EQ(Reading(0, 1012), kNothing);
  EXPECT_EQ(Reading(1, 46), kNothing);
  EXPECT_THAT(Peaks(), Each(kNothing));
  EXPECT_EQ(engine.WaitingPackets(), 0u);
}

TEST_F(Analysis, EachObjectLogsEvery128thPacketFromItsFirst) {
  constexpr char kLine[] = " | CAnalysisData::LoadQueue | 1k: -0.250000\n";
  const sim::Packet packet = sim::Tone{.hertz = 11 * 46.875, .amplitudes = {-0.5, 0.1}}.Render(1024);
  for (const auto& [packets, lines] : {std::pair{129u, 2u}, {1u, 1u}, {128u, 1u}}) {
    Watch().Queue(packet, packets);
    Drain();
    EXPECT_EQ(machine.Log().Count(kLine), lines) << packets;
  }
}

TEST_F(Analysis, RejectsBadArgumentsBeforeItReadsTheStream) {
  Watch().Queue(sim::Tone{}.Render(480));
  ULONG frequency = 1000;
  float magnitude = 99;
  EXPECT_EQ(m_analysis->GetPeaks(nullptr), E_POINTER);
  EXPECT_EQ(m_analysis->GetSpectralData(8, 1, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(m_analysis->GetSpectralData(0, 0, &frequency, nullptr), E_POINTER);
  EXPECT_EQ(m_analysis->GetSpectralData(0, 1, nullptr, &magnitude), E_POINTER);
  EXPECT_EQ(m_engine->WaitingPackets(), 1u);

  EXPECT_EQ(m_analysis->GetSpectralData(0, 0, nullptr, &magnitude), S_OK);
  EXPECT_EQ(m_engine->WaitingPackets(), 0u);
  EXPECT_EQ(magnitude, 99);
}

TEST_F(Analysis, AFailingCallEndsOneDrainAndLosesNothing) {
  for (const char* method : {"Capture.GetNextPacketSize", "Capture.GetBuffer", "Capture.ReleaseBuffer"}) {
    SCOPED_TRACE(method);
    AudioEngine& engine = Watch();
    engine.Queue({1, {0.1f, 0}}, 2);
    engine.Queue({1, {0, 0.5f}});
    engine.Fail(method, AUDCLNT_E_DEVICE_INVALIDATED, /*after=*/1);
    Drain();
    EXPECT_EQ(engine.Calls(method), 2);
    EXPECT_THAT(Peaks()[0], About(-20));

    engine.Fail(method, S_OK);
    Drain();
    EXPECT_THAT(Peaks()[1], About(-6.021));
  }
}

TEST_F(Analysis, APacketThatCannotBeReadIsGivenBackAndEndsOneDrain) {
  const sim::Packet unreadable[] = {
      {.frames = 480},                            // No data.
      {.frames = 0x80000001, .samples = {1, 1}},  // Its number of samples overflows to 2.
      {.frames = 0x10000000, .silent = true},     // Two gigabytes.
  };
  AudioEngine& engine = Watch();
  for (const sim::Packet& packet : unreadable) {
    SCOPED_TRACE(packet.frames);
    engine.Queue(packet);
    engine.Queue({1, {0.1f, 0}});
    Drain();
    EXPECT_THAT(Peaks(), Each(kNothing));
    Drain();
    EXPECT_THAT(Peaks()[0], About(-20));
  }
}

TEST_F(Analysis, AStreamThatNeverRunsDryDoesNotHoldTheClient) {
  AudioEngine& engine = Watch({.channels = 1});
  const std::vector<float> noise = Noise(1024);
  engine.Queue(Mono(noise));
  engine.Loop();
  EXPECT_THAT(Reading(0, 46), About(ExpectedReading(noise, 0)));
}

TEST_F(Analysis, CapturesAsFloatAndPlaysSilenceInTheMixFormat) {
  const sim::MixFormat integers{.channels = 6, .rate = 44100, .encoding = WAVE_FORMAT_PCM, .bits = 16};
  const sim::MixFormat floats{.channels = 6, .rate = 44100};
  const auto bytes = [](const WAVEFORMATEXTENSIBLE& format) { return std::bit_cast<std::array<BYTE, 40>>(format); };
  AudioEngine& engine = Watch(integers);
  ASSERT_TRUE(Eventually([&] { return engine.Render().running; }));

  const sim::StreamRecord capture = engine.Capture();
  EXPECT_EQ(capture.flags, 0x20000u);
  EXPECT_EQ(capture.duration, AudioEngine::kPeriod);
  EXPECT_EQ(bytes(capture.format), bytes(floats.ToWave()));
  EXPECT_TRUE(capture.running);

  const sim::StreamRecord render = engine.Render();
  EXPECT_EQ(render.flags, 0u);
  EXPECT_EQ(render.duration, 10'000'000);
  EXPECT_EQ(bytes(render.format), bytes(integers.ToWave()));
  EXPECT_TRUE(render.multiThreadedApartment);
  EXPECT_EQ(render.silentFrames, 44100u);
  EXPECT_EQ(render.audibleFrames, 0u);
}

TEST_F(Analysis, HoldsItsEndpointAndLeavesNoStreamOrThreadAfterTheLastRelease) {
  AudioEngine& engine = Watch();
  ASSERT_TRUE(Eventually([&] { return engine.Render().running; }));
  const UniqueHandle thread(OpenThread(SYNCHRONIZE, FALSE, engine.Render().threadId));
  EXPECT_EQ(m_endpoint.Detach()->Release(), 1u);
  EXPECT_EQ(WaitForSingleObject(thread.get(), 50), DWORD{WAIT_TIMEOUT});
  EXPECT_EQ(engine.OpenStreams(), 2);

  m_analysis.Reset();
  EXPECT_EQ(WaitForSingleObject(thread.get(), 0), WAIT_OBJECT_0);
  EXPECT_FALSE(engine.Capture().running);
  EXPECT_EQ(engine.OpenStreams(), 0);
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);
}

TEST_F(Analysis, OpensOnlyAMixThatItCanReadAsFloats) {
  const std::pair<const char*, sim::MixFormat> refused[] = {
      {"plain 16-bit", {.encoding = WAVE_FORMAT_PCM, .bits = 16, .extensible = false}},
      {"plain 32-bit integers", {.encoding = WAVE_FORMAT_PCM, .extensible = false}},
      {"another subformat", {.encoding = WAVE_FORMAT_ALAW}},
      {"64-bit", {.bits = 64, .blockAlign = 8}},
      {"no channels", {.channels = 0}},
      {"short frames", {.blockAlign = 4}},
      {"frames too long for the field", {.channels = 16385, .encoding = WAVE_FORMAT_PCM, .bits = 8}},
      {"no room for the subformat", {.extensionSize = 0}},
  };
  for (const auto& [name, format] : refused) {
    NewEngine(format);
    EXPECT_EQ(TryWatch(), AUDCLNT_E_UNSUPPORTED_FORMAT) << name;
    EXPECT_FALSE(m_analysis) << name;
  }
  NewEngine({.extensible = false});
  EXPECT_EQ(TryWatch(), S_OK);
}

TEST_F(Analysis, PassesOnTheFailureOfAnyStepThatOpensTheCapture) {
  constexpr HRESULT kFailure = AUDCLNT_E_DEVICE_INVALIDATED;
  const auto expectFailure = [&](sim::ObjectBase& object, const char* method) {
    object.Fail(method, kFailure);
    EXPECT_EQ(TryWatch(), kFailure) << method;
    EXPECT_FALSE(m_analysis) << method;
    EXPECT_EQ(m_engine->OpenStreams(), 0) << method;
    object.Fail(method, S_OK);
  };
  AudioEngine& engine = NewEngine();
  expectFailure(machine.Audio(), "CoCreateInstance");
  expectFailure(machine.Audio(), "GetDevice");
  expectFailure(m_device, "Activate");
  for (const char* method :
       {"GetMixFormat", "GetDevicePeriod", "Capture.Initialize", "Capture.GetService", "Capture.Start"}) {
    expectFailure(engine, method);
  }
}

TEST_F(Analysis, GoesOnWithoutItsSilentStream) {
  const auto expectReadings = [&](sim::ObjectBase& object, const char* method, int after, const char* code) {
    SCOPED_TRACE(method);
    machine.Log().Clear();
    object.Fail(method, AUDCLNT_E_DEVICE_IN_USE, after);
    ASSERT_EQ(TryWatch(), S_OK);
    m_engine->Queue({1, {0.1f, 0}});
    Drain();
    EXPECT_THAT(Peaks()[0], About(-20));
    Close();
    object.Fail(method, S_OK);
    EXPECT_FALSE(m_engine->Render().running);
    const std::string line = " | CAnalysisData::PlaybackThread::JoinThread | Unable to create playback thread: ";
    EXPECT_EQ(machine.Log().Count(code ? line + "HR error: " + code + "\n" : line), code ? 1u : 0u);
  };
  AudioEngine& engine = NewEngine();
  expectReadings(machine.Audio(), "GetDevice", 1, "0x80004003");
  expectReadings(m_device, "Activate", 1, "0x8889000a");
  expectReadings(engine, "GetMixFormat", 1, "0x8889000a");
  for (const char* method : {"Render.Initialize", "Render.GetBufferSize", "Render.GetService"}) {
    expectReadings(engine, method, 0, "0x8889000a");
  }
  expectReadings(engine, "Render.GetBuffer", 0, nullptr);
}

}  // namespace
