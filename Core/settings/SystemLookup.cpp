#include "settings/SystemLookup.h"

#include <shlobj.h>

#include <atomic>

#include "platform/Handles.h"
#include "platform/Text.h"

HRESULT CreateDeviceEnumerator(CComPtr<IMMDeviceEnumerator>& enumerator) noexcept {
  return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(enumerator.Put()));
}

void GetDeviceById(const std::wstring& id, CComPtr<IMMDevice>& device) noexcept {
  device.Reset();
  CComPtr<IMMDeviceEnumerator> enumerator;
  if (SUCCEEDED(CreateDeviceEnumerator(enumerator))) enumerator->GetDevice(id.c_str(), device.Put());
}

std::wstring GetDeviceId(IMMDevice* device) {
  wchar_t* id = nullptr;
  if (!device || FAILED(device->GetId(&id))) return {};
  const UniqueTaskMemory<wchar_t> owner(id);
  return std::wstring(TextOf(id));
}

std::wstring GetKnownFolderPath(REFKNOWNFOLDERID folder) {
  wchar_t* text = nullptr;
  const HRESULT result = SHGetKnownFolderPath(folder, 0, nullptr, &text);
  const UniqueTaskMemory<wchar_t> owner(text);  // Ours to free even on failure.
  if (FAILED(result)) return {};
  std::wstring path(TextOf(text));
  if (!path.ends_with(L'\\')) path += L'\\';
  return path;
}

bool Is64BitWindows() noexcept {
  constinit static std::atomic<WORD> architecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
  if (architecture == PROCESSOR_ARCHITECTURE_UNKNOWN) {
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    architecture = info.wProcessorArchitecture;
  }
  return architecture != PROCESSOR_ARCHITECTURE_INTEL;
}
