// The worker that keeps a silent stream open on the endpoint. Loopback capture delivers packets only while something
// plays, so without it a client would see no readings at all, rather than silence, between two sounds.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>

#include <utility>

#include "analysis/AnalysisData.h"

class CAnalysisData::PlaybackThread final : public INUVThreadBasicWorker {
 public:
  // The device may be missing.
  explicit PlaybackThread(CComPtr<IMMDevice> device) noexcept : m_device(std::move(device)) {}

  // When the stream cannot be opened it logs why and ends; the analysis goes on without it.
  bool Run(NUVThreadBasic& runner, HANDLE stopEvent) override;

 private:
  CComPtr<IMMDevice> m_device;
};
