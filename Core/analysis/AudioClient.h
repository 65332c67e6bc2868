// The first two steps of opening any stream on an endpoint.
#pragma once

#include <windows.h>

#include <audioclient.h>
#include <mmdeviceapi.h>

#include "platform/CComPtr.h"
#include "platform/Handles.h"

inline HRESULT ActivateAudioClient(IMMDevice& device, CComPtr<IAudioClient>& client) noexcept {
  return device.Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(client.Put()));
}

// On success there is a format.
inline HRESULT GetMixFormat(IAudioClient& client, UniqueTaskMemory<WAVEFORMATEX>& format) noexcept {
  WAVEFORMATEX* memory = nullptr;
  const HRESULT result = client.GetMixFormat(&memory);
  if (FAILED(result)) return result;
  format.reset(memory);
  return format ? S_OK : AUDCLNT_E_UNSUPPORTED_FORMAT;
}
