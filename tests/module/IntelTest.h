// The fixture for the Intel DSP object. It adds what the object talks to besides its driver: the control-change event
// and standard output.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include "tests/module/ModuleTest.h"

class IntelTest : public ModuleTest {
 protected:
  IntelTest() { s_current = this; }

  CComPtr<IZELAPOIntelDSP4> CreateDsp() const { return dll.Create<ZELAPOIntelDSP, IZELAPOIntelDSP4>(); }
  static CComPtr<IZELAPOIntelDSP4> DspOf(const CComPtr<INUVEndpointInfo5>& endpoint) {
    return As<IZELAPOIntelDSP4>(Get(endpoint, &INUVEndpointInfo5::GetIntelInterface));
  }

  // A file for ProcessConfigFile whose default mode has these controls.
  CComBSTR DspConfigFile(const ControlTexts& publicControls, const ControlTexts& privateControls = {}) {
    const std::string xml = ConfigXml(ModeXml("Music", publicControls, privateControls, "dsp"));
    return CComBSTR(machine.Files().Write(L"dsp" + std::to_wstring(++m_files) + L".xml", xml).c_str());
  }

  static HRESULT PutNumber(const CComPtr<IZELAPOIntelDSP4>& dsp, const wchar_t* name, long number) {
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = number;
    return dsp->put_Property(CComBSTR(name).Get(), FALSE, value);
  }

  // Both tell what happened since they were last asked.
  bool EventWasSet() const { return WaitForSingleObject(changeEvent.get(), 0) == WAIT_OBJECT_0; }
  std::string Printed() { return std::exchange(m_printed, {}); }

  // Unnamed, because test programs run side by side. Empty it for a machine on which nobody has created the event.
  UniqueHandle changeEvent = MakeEvent(EventReset::kAuto);

 private:
  static HANDLE WINAPI OpenChangeEvent(DWORD access, BOOL inherit, const wchar_t* name) {
    EXPECT_STREQ(name, L"Global\\DSPZELControlChangeEvent");
    EXPECT_EQ(access, 0x1F0003u);
    const HANDLE process = GetCurrentProcess();
    HANDLE event = nullptr;
    if (s_current->changeEvent) {
      DuplicateHandle(process, s_current->changeEvent.get(), process, &event, access, inherit, 0);
    }
    SetLastError(event ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return event;
  }

  static int Print(const char* text, FILE* stream) {
    EXPECT_EQ(stream, stdout);
    s_current->m_printed += text;
    return 0;
  }

  static inline IntelTest* s_current = nullptr;
  std::string m_printed;
  int m_files = 0;
  sim::ImportRedirect m_openEvent{dll.Handle(), "OpenEventW", OpenChangeEvent};
  sim::ImportRedirect m_print{dll.Handle(), "fputs", Print};
};
