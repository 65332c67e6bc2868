#include "intel/skylake/TopologySearch.h"

#include <algorithm>
#include <set>

#include "intel/skylake/SklProtocol.h"
#include "platform/CComPtr.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "settings/SystemLookup.h"
#include "settings/TextConversion.h"

namespace {

// A real path has a few dozen parts. This one limit ends a cycle, bounds the recursion and stops endless backtracking.
constexpr int kMaxPartsPerEndpoint = 256;
constexpr UINT kPinMask = 0xFFFF;  // The rest of a local id tells the kind of part.
constexpr size_t kMaxLoggedIdLength = 1024;

// How a walk through one filter ends, unless it fails.
constexpr HRESULT kConnectorReached = S_OK;
constexpr HRESULT kDeadEnd = S_FALSE;

using PinSet = std::set<uint32_t>;

// The result of the call that was to fill object; a success that left it empty is a failure.
template <typename T>
HRESULT Filled(HRESULT result, const CComPtr<T>& object) noexcept {
  return SUCCEEDED(result) && !object ? E_POINTER : result;
}

template <typename Interface, typename Source>
HRESULT Query(Source& source, CComPtr<Interface>& out) noexcept {
  return Filled(source.QueryInterface(IID_PPV_ARGS(out.Put())), out);
}

template <typename Interface>
HRESULT Activate(IMMDevice& device, CComPtr<Interface>& out) noexcept {
  return Filled(device.Activate(__uuidof(Interface), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(out.Put())), out);
}

template <typename Interface>
HRESULT Activate(IPart& part, CComPtr<Interface>& out) noexcept {
  return Filled(part.Activate(CLSCTX_ALL, IID_PPV_ARGS(out.Put())), out);
}

HRESULT GetFilter(IPart& part, CComPtr<IDeviceTopology>& filter) noexcept {
  return Filled(part.GetTopologyObjects(filter.Put()), filter);
}

HRESULT OpenFilterControl(IMMDeviceEnumerator& enumerator, IDeviceTopology& filter,
                          CComPtr<IKsControl>& control) noexcept {
  wchar_t* id = nullptr;
  if (const HRESULT result = filter.GetDeviceId(&id); FAILED(result)) return result;
  const UniqueTaskMemory<wchar_t> idOwner(id);
  CComPtr<IMMDevice> device;
  if (const HRESULT result = Filled(enumerator.GetDevice(id, device.Put()), device); FAILED(result)) return result;
  return Activate(*device, control);
}

template <typename Selector>
HRESULT Select(Selector& selector, IPart& part) noexcept {
  UINT id = 0;
  const HRESULT result = part.GetLocalId(&id);
  return FAILED(result) ? result : selector.SetSelection(id, nullptr);
}

// When the subunit is a selector, points it at the part that the walk came from.
HRESULT SwitchSelector(IPart& subunit, IPart& part) noexcept {
  if (CComPtr<IAudioInputSelector> input; SUCCEEDED(Activate(subunit, input))) return Select(*input, part);
  if (CComPtr<IAudioOutputSelector> output; SUCCEEDED(Activate(subunit, output))) return Select(*output, part);
  return S_OK;
}

// The way from one endpoint to its wave filter. It adds the candidates that it finds to pins.
class EndpointWalk {
 public:
  EndpointWalk(IMMDeviceEnumerator& enumerator, CComPtr<IConnector> start, PinSet& pins) noexcept
      : m_enumerator(enumerator), m_pins(pins), m_connector(std::move(start)) {}

  // The wave filter's control; empty when the way does not lead to one.
  CComPtr<IKsControl> Run() {
    CComPtr<IPart> part;
    CComPtr<IDeviceTopology> waveFilter;
    UINT connectorCount = 0;
    if (!ReachSoftwareConnector() || FAILED(Query(*m_connector, part)) || FAILED(GetFilter(*part, waveFilter)) ||
        FAILED(waveFilter->GetConnectorCount(&connectorCount))) {
      return nullptr;
    }
    if (m_offloadReadFailed) CollectSignalPathPinIds(*waveFilter, connectorCount);
    CComPtr<IKsControl> control;
    return SUCCEEDED(OpenFilterControl(m_enumerator, *waveFilter, control)) ? control : nullptr;
  }

 private:
  // Crosses one filter after another, up to a connector that leads to software.
  bool ReachSoftwareConnector() {
    for (;;) {
      BOOL connected = FALSE;
      if (FAILED(m_connector->IsConnected(&connected))) return false;
      if (!connected) {
        ConnectorType type = Unknown_Connector;
        return SUCCEEDED(m_connector->GetType(&type)) && type == Software_IO;
      }
      CComPtr<IConnector> peer;
      CComPtr<IPart> part;
      if (FAILED(Filled(m_connector->GetConnectedTo(peer.Put()), peer)) || FAILED(Query(*peer, part)) ||
          CollectOffloadPinIds(*part) != kConnectorReached) {
        return false;
      }
    }
  }

  // Goes depth first from the part to the next connector upstream. Only a branch that fails lets the next be tried.
  HRESULT CollectOffloadPinIds(IPart& part) {
    CComPtr<IPartsList> incoming;
    if (FAILED(Filled(part.EnumPartsIncoming(incoming.Put()), incoming))) return kDeadEnd;
    UINT count = 0;
    if (const HRESULT result = incoming->GetCount(&count); FAILED(result)) return result;

    for (UINT i = 0; i < count && m_partsLeft > 0; ++i) {
      --m_partsLeft;
      CComPtr<IPart> source;
      PartType type = Connector;
      if (const HRESULT result = Filled(incoming->GetPart(i, source.Put()), source); FAILED(result)) return result;
      if (const HRESULT result = source->GetPartType(&type); FAILED(result)) return result;
      if (type == Connector) return ArriveAt(*source, part);
      if (const HRESULT result = SwitchSelector(*source, part); FAILED(result)) return result;
      if (const HRESULT result = CollectOffloadPinIds(*source); SUCCEEDED(result)) return result;
    }
    return kDeadEnd;
  }

  // Makes the source, a connector that feeds the part, the place from which the walk goes on.
  HRESULT ArriveAt(IPart& source, IPart& part) {
    CComPtr<IConnector> connector;
    CComPtr<IDeviceTopology> filter;
    CComPtr<IKsControl> control;
    HRESULT result = Query(source, connector);
    if (SUCCEEDED(result)) result = GetFilter(part, filter);
    if (SUCCEEDED(result)) result = OpenFilterControl(m_enumerator, *filter, control);
    if (FAILED(result)) return result;

    if (!ReadOffloadPin(*control, source)) m_offloadReadFailed = true;
    m_fromPart = &source;
    m_connector = std::move(connector);
    return kConnectorReached;
  }

  bool ReadOffloadPin(IKsControl& filter, IPart& connector) {
    UINT id = 0;
    if (FAILED(connector.GetLocalId(&id))) return false;
    OffloadPinAnswer answer;
    const KsReply reply = SendKsProperty(filter, OffloadPinQuery{.node = id & kPinMask}, sizeof(OffloadPinQuery),
                                         WritableBytesOf(answer));
    if (FAILED(reply.result) || reply.returned < offsetof(OffloadPinAnswer, unusedAfter)) return false;
    m_pins.insert(answer.pin);
    return true;
  }

  void CollectSignalPathPinIds(IDeviceTopology& waveFilter, UINT connectorCount) {
    for (UINT i = 0; i < std::min(connectorCount, kPinMask + 1); ++i) {
      CComPtr<IConnector> connector;
      if (FAILED(Filled(waveFilter.GetConnector(i, connector.Put()), connector))) continue;
      ConnectorType type = Unknown_Connector;
      CComPtr<IPart> part;
      if (FAILED(connector->GetType(&type)) || FAILED(Query(*connector, part))) return;
      CComPtr<IPartsList> path;
      UINT id = 0;
      if (type == Software_IO && SUCCEEDED(waveFilter.GetSignalPath(m_fromPart.Get(), part.Get(), TRUE, path.Put())) &&
          SUCCEEDED(part->GetLocalId(&id))) {
        m_pins.insert(id & kPinMask);
      }
    }
  }

  IMMDeviceEnumerator& m_enumerator;
  PinSet& m_pins;
  CComPtr<IConnector> m_connector;
  CComPtr<IPart> m_fromPart;  // The connector reached last.
  bool m_offloadReadFailed = false;
  int m_partsLeft = kMaxPartsPerEndpoint;
};

HRESULT GetEndpoint(IMMDeviceCollection& endpoints, UINT index, CComPtr<IMMDevice>& endpoint, std::wstring& id) {
  if (const HRESULT result = Filled(endpoints.Item(index, endpoint.Put()), endpoint); FAILED(result)) return result;
  wchar_t* text = nullptr;
  if (const HRESULT result = endpoint->GetId(&text); FAILED(result)) return result;
  const UniqueTaskMemory<wchar_t> textOwner(text);
  id = TextOf(text);
  return S_OK;
}

HRESULT GetEndpointConnector(IMMDevice& device, CComPtr<IConnector>& connector) noexcept {
  CComPtr<IMMEndpoint> endpoint;
  EDataFlow flow = eRender;
  CComPtr<IDeviceTopology> topology;
  HRESULT result = Query(device, endpoint);
  if (SUCCEEDED(result)) result = endpoint->GetDataFlow(&flow);
  if (SUCCEEDED(result)) result = Activate(device, topology);
  if (SUCCEEDED(result)) result = Filled(topology->GetConnector(0, connector.Put()), connector);
  return result;
}

bool MatchDeviceId(std::wstring_view endpointId, std::wstring_view deviceId, std::string& log) {
  log += "Matching device id: " + WStringToString(endpointId.substr(0, kMaxLoggedIdLength)) +
         " against: " + WStringToString(deviceId.substr(0, kMaxLoggedIdLength));
  return EqualsNoCase(endpointId.substr(0, deviceId.size()), deviceId);
}

}  // namespace

HRESULT SearchTopology(std::wstring_view deviceId, std::string& log, const PinProbe& probe) {
  CComPtr<IMMDeviceEnumerator> enumerator;
  CComPtr<IMMDeviceCollection> endpoints;
  UINT count = 0;
  HRESULT result = CreateDeviceEnumerator(enumerator);
  if (SUCCEEDED(result)) {
    result = Filled(enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, endpoints.Put()), endpoints);
  }
  if (SUCCEEDED(result)) result = endpoints->GetCount(&count);
  if (FAILED(result)) return result;
  log += "Devices count: " + std::to_string(count) + "\n";

  PinSet pins;  // The candidates of one endpoint stay for the next.
  for (UINT i = 0; i < count; ++i) {
    CComPtr<IMMDevice> endpoint;
    std::wstring id;
    if (result = GetEndpoint(*endpoints, i, endpoint, id); FAILED(result)) return result;
    if (!MatchDeviceId(id, deviceId, log)) continue;

    CComPtr<IConnector> connector;
    if (result = GetEndpointConnector(*endpoint, connector); FAILED(result)) return result;
    const CComPtr<IKsControl> waveFilter = EndpointWalk(*enumerator, std::move(connector), pins).Run();
    if (waveFilter && std::ranges::any_of(pins, [&](uint32_t pin) { return probe(*waveFilter, pin); })) return S_OK;
  }
  return E_FAIL;
}
