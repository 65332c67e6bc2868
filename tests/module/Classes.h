// The classes that the DLL registers.
#pragma once

#include <qmcnt32.h>

#include <vector>

// One row of the table that the class object tests loop over. A row with interfaces must be
// creatable both alone and as part of an outer object.
struct RegisteredClass {
  const wchar_t* name;
  CLSID clsid;
  // In COM's terms, "Both" lets an object live in either kind of apartment, "Apartment" only in a
  // single-threaded one.
  const wchar_t* threadingModel;
  std::vector<IID> interfaces{};  // None for a class that only its parent makes.
};

// The name cannot be derived from the class, as CoHpeq shows. Every interface listed must answer
// QueryInterface, and the aggregation test asks for the first one.
inline const RegisteredClass kClasses[] = {
    {L"AnalysisData Class", __uuidof(AnalysisData), L"Apartment"},
    {L"NUVCOMEndpointInfo Class", __uuidof(NUVCOMEndpointInfo), L"Apartment"},
    {L"CoClass Class", __uuidof(CoHpeq), L"Apartment", {__uuidof(IHpeqInfo)}},
    {L"ZELAPOIntelDSP Class",
     __uuidof(ZELAPOIntelDSP),
     L"Apartment",
     {__uuidof(IZELAPOIntelDSP), __uuidof(IZELAPOIntelDSP2), __uuidof(IZELAPOIntelDSP3), __uuidof(IZELAPOIntelDSP4)}},
    {L"NUVAPOCOMControl Class",
     __uuidof(NUVAPOCOMControl),
     L"Apartment",
     {__uuidof(INUVAPOControl), __uuidof(INUVAPOControl2)}},
    {L"NUVAPOSystem Class", __uuidof(NUVAPOSystem), L"Both", {__uuidof(INUVAPOSystem)}},
    {L"NUVOperatingMode Class", __uuidof(NUVOperatingMode), L"Apartment"},
    {L"NUVAPOConfigEnumerator Class", __uuidof(NUVAPOConfigEnumerator), L"Both", {__uuidof(INUVAPOConfigEnumerator)}},
    {L"NUVAPOConfigProperty Class", __uuidof(NUVAPOConfigProperty), L"Both", {__uuidof(INUVAPOConfigProperty)}},
    {L"NUVAPOControlEnumerator Class", __uuidof(NUVAPOControlEnumerator), L"Apartment"},
    {L"NUVAPOOpModeEnumerator Class", __uuidof(NUVAPOOpModeEnumerator), L"Apartment"},
    {L"NUVAPOQCDSP Class", __uuidof(NUVAPOQCDSP), L"Apartment", {__uuidof(INUVAPOQCDSP)}},
};
