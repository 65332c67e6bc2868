// One of the three ways into a DSP, with its simulated driver, for tests that treat them alike.
#pragma once

#include <memory>
#include <ostream>

#include "sim/Bytes.h"
#include "tests/module/ModuleTest.h"

enum class BridgeKind { kBroadwell, kSkylake, kQualcomm };
void PrintTo(BridgeKind kind, std::ostream* out);

class Bridge {
 public:
  using Writes = std::vector<std::pair<uint32_t, sim::Bytes>>;  // Parameter ids and blocks, in order.

  static std::unique_ptr<Bridge> Install(BridgeKind kind, sim::Machine& machine);
  virtual ~Bridge() = default;

  // Puts a DSP behind the endpoint. Endpoints are numbered from 0 in the order of these calls.
  virtual void Connect(sim::Endpoint& endpoint) = 0;
  // Forgets what the drivers were sent.
  virtual void Clear() = 0;
  virtual Writes Written(size_t endpoint = 0) const = 0;
  // The values of the marker control among them.
  virtual std::vector<int> Markers(size_t endpoint = 0) const = 0;

  // The module's object for the DSP of that endpoint, and a push through it.
  virtual CComPtr<IUnknown> Open(const CComPtr<INUVEndpointInfo5>& object, size_t endpoint = 0) const = 0;
  virtual HRESULT Push(const CComPtr<IUnknown>& dsp, INUVOperatingMode& mode) const = 0;

  // A mode that fills every block, and one of its controls that takes 1 to 99.
  ControlTexts mode;
  std::wstring marker;
};
