#include "analysis/PlaybackThread.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "analysis/AudioClient.h"
#include "platform/ComApartment.h"
#include "settings/DebugLog.h"

namespace {

constexpr REFERENCE_TIME kBufferDuration = 10'000'000;  // One second.
constexpr DWORD kWaitStepMs = 5000;

class HRException : public std::exception {
 public:
  explicit HRException(HRESULT result) noexcept : m_result(result) {
    std::snprintf(m_text, sizeof m_text, "HR error: 0x%x", static_cast<unsigned>(m_result));
  }
  const char* what() const noexcept override { return m_text; }

 private:
  HRESULT m_result;
  char m_text[64];
};

void ThrowIfFailed(HRESULT result) {
  if (FAILED(result)) throw HRException(result);
}

// One buffer of zeros is enough: a shared stream that has run empty stays active, and the engine mixes silence for it.
// The stream ends with the last reference on its clients.
void PlaySilence(IMMDevice& device, HANDLE stopEvent) {
  CComPtr<IAudioClient> client;
  UniqueTaskMemory<WAVEFORMATEX> format;
  CComPtr<IAudioRenderClient> render;
  UINT32 frames = 0;
  ThrowIfFailed(ActivateAudioClient(device, client));
  ThrowIfFailed(GetMixFormat(*client, format));
  ThrowIfFailed(client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, kBufferDuration, 0, format.get(), nullptr));
  ThrowIfFailed(client->GetBufferSize(&frames));
  ThrowIfFailed(client->GetService(IID_PPV_ARGS(render.Put())));

  BYTE* buffer = nullptr;
  if (FAILED(render->GetBuffer(frames, &buffer)) || !buffer) return;
  std::memset(buffer, 0, size_t{format->nBlockAlign} * frames);
  render->ReleaseBuffer(frames, 0);
  client->Start();
  while (WaitForSingleObject(stopEvent, kWaitStepMs) == WAIT_TIMEOUT) {
  }
}

}  // namespace

bool CAnalysisData::PlaybackThread::Run(NUVThreadBasic&, HANDLE stopEvent) {
  const ComApartment apartment(COINIT_MULTITHREADED);
  try {
    if (!m_device) throw HRException(E_POINTER);
    PlaySilence(*m_device, stopEvent);
  } catch (const HRException& exception) {
    DebugPrintA("CAnalysisData::PlaybackThread::JoinThread", "Unable to create playback thread: %s\n",
                exception.what());
  }
  return true;
}
