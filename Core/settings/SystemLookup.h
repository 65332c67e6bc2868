// Small questions to Windows: audio devices, known folders, the machine's architecture.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>
#include <shtypes.h>

#include <string>

#include "platform/CComPtr.h"

// These need COM initialised on the calling thread.
HRESULT CreateDeviceEnumerator(CComPtr<IMMDeviceEnumerator>& enumerator) noexcept;
void GetDeviceById(const std::wstring& id, CComPtr<IMMDevice>& device) noexcept;  // Empty on failure.

// Empty on failure.
std::wstring GetDeviceId(IMMDevice* device);

// Ends in a backslash; empty on failure.
std::wstring GetKnownFolderPath(REFKNOWNFOLDERID folder);

bool Is64BitWindows() noexcept;
