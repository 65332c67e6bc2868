/*
 * Simulates the Windows device topology as a graph of parts. Filters own their parts, and Feed and
 * Join link these by plain pointers: m_incoming leads upstream, m_peer to the connector at the
 * other end of a joint. Callers then walk the graph step by step through the COM methods, which
 * ask Enter for a planned result before they do their work. Methods here that hand out a pointer
 * set it to null first, so a failure leaves no stale one.
 */
#include "sim/Topology.h"

#include <set>

namespace sim {
namespace {

constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070490);

// As in Windows, the high word of a local id tells the kind of part.
constexpr UINT kConnectorIds = 0x10000;
// Pin 5 gets the local id 0x10005, and the third subunit of a filter 0x20002.
constexpr UINT kSubunitIds = 0x20000;

// Calls Enter on its owner, so results planned there also reach the list. The owner is held by
// reference and must outlive it.
class PartsList : public Object<IPartsList> {
 public:
  PartsList(ObjectBase& owner, std::vector<Part*> parts) : m_owner(owner), m_parts(std::move(parts)) {}

  HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override {
    if (HRESULT planned = m_owner.Enter(__func__)) return planned;
    *count = m_parts.size();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetPart(UINT index, IPart** out) override {
    *out = nullptr;
    if (HRESULT planned = m_owner.Enter(__func__)) return planned;
    if (index >= m_parts.size()) return E_INVALIDARG;
    return m_parts[index]->QueryInterface(IID_PPV_ARGS(out));
  }

 private:
  ObjectBase& m_owner;
  std::vector<Part*> m_parts;
};

}  // namespace

// Returns the receiving part, so that a.Feed(b).Feed(c) builds a chain from a to c. The link is
// stored at the receiver because the walks go upstream.
Part& Part::Feed(Part& other) {
  other.m_incoming.push_back(this);
  return other;
}

void Part::Join(Part& other) {
  m_peer = &other;
  other.m_peer = this;
}

bool Part::IsDownstreamOf(const Part& source) const {
  // Keeps the search finite when parts form a loop, and expands a part reached by two ways only
  // once. The start is included, so a part counts as downstream of itself. Peers are not followed.
  std::set<const Part*> seen;
  for (std::vector<const Part*> open = {this}; !open.empty();) {
    const Part* part = open.back();
    open.pop_back();
    if (seen.insert(part).second) open.insert(open.end(), part->m_incoming.begin(), part->m_incoming.end());
  }
  return seen.contains(&source);
}

HRESULT Part::QueryInterface(REFIID iid, void** out) {
  // One class serves all kinds of part, so the kind decides here: a subunit refuses IConnector.
  // The selector interfaces are available through Activate only.
  const bool offered =
      iid == IID_IUnknown || iid == __uuidof(IPart) || (iid == __uuidof(IConnector) && m_kind == PartKind::kConnector);
  *out = nullptr;
  return offered ? Object::QueryInterface(iid, out) : E_NOINTERFACE;
}

HRESULT Part::GetLocalId(UINT* id) {
  if (HRESULT planned = Enter(__func__)) return planned;
  *id = m_localId;
  return S_OK;
}

HRESULT Part::GetPartType(PartType* type) {
  if (HRESULT planned = Enter(__func__)) return planned;
  *type = m_kind == PartKind::kConnector ? Connector : Subunit;
  return S_OK;
}

HRESULT Part::EnumPartsIncoming(IPartsList** out) {
  *out = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  // A part without inputs gives an error and not an empty list.
  return m_incoming.empty() ? kNotFound : HandOut(std::make_shared<PartsList>(*this, m_incoming), out);
}

HRESULT Part::GetTopologyObjects(IDeviceTopology** out) {
  *out = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  return m_filter.QueryInterface(IID_PPV_ARGS(out));
}

HRESULT Part::Activate(DWORD, REFIID iid, void** out) {
  *out = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  const bool offered = (m_kind == PartKind::kInputSelector && iid == __uuidof(IAudioInputSelector)) ||
                       (m_kind == PartKind::kOutputSelector && iid == __uuidof(IAudioOutputSelector));
  // Calls the base version directly, as Part::QueryInterface would refuse the selector interfaces.
  return offered ? Object::QueryInterface(iid, out) : E_NOINTERFACE;
}

HRESULT Part::GetType(ConnectorType* type) {
  if (HRESULT planned = Enter(__func__)) return planned;
  *type = m_type;
  return S_OK;
}

HRESULT Part::IsConnected(BOOL* connected) {
  if (HRESULT planned = Enter(__func__)) return planned;
  *connected = m_peer != nullptr;
  return S_OK;
}

HRESULT Part::GetConnectedTo(IConnector** out) {
  *out = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  return m_peer ? m_peer->QueryInterface(IID_PPV_ARGS(out)) : kNotFound;
}

HRESULT Part::SetSelection(UINT id, const GUID*) {
  if (HRESULT planned = Enter(__func__)) return planned;
  m_selection = id;
  return S_OK;
}

Filter& Filter::Install(Device& device) {
  const auto filter = std::make_shared<Filter>(device.Id());
  device.OnActivate(__uuidof(IDeviceTopology), filter);
  return *filter;
}

Part& Filter::AddConnector(uint16_t pin, ConnectorType type) {
  // The part sits behind a shared pointer, so the reference stays valid when more connectors are
  // added.
  return *m_connectors.emplace_back(std::make_shared<Part>(*this, PartKind::kConnector, kConnectorIds + pin, type));
}

Part& Filter::AddSubunit(PartKind kind) {
  return *m_subunits.emplace_back(
      std::make_shared<Part>(*this, kind, kSubunitIds + m_subunits.size(), Unknown_Connector));
}

HRESULT Filter::GetConnectorCount(UINT* count) {
  if (HRESULT planned = Enter(__func__)) return planned;
  *count = m_connectors.size();
  return S_OK;
}

HRESULT Filter::GetConnector(UINT index, IConnector** out) {
  *out = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  // The index is the order of adding and not the pin: with pins 2, 3, 4, 5 and 7 added in turn,
  // pin 5 has index 3.
  return index < m_connectors.size() ? HandOut(m_connectors[index], out) : E_INVALIDARG;
}

HRESULT Filter::GetDeviceId(wchar_t** id) {
  *id = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  return HandOut(m_deviceId, id);
}

// The list holds the two ends only. No part of the simulation mixes.
HRESULT Filter::GetSignalPath(IPart* from, IPart* to, BOOL rejectMixedPaths, IPartsList** out) {
  *out = nullptr;
  if (HRESULT planned = Enter(__func__)) return planned;
  if (!from || !to) return E_POINTER;
  if (!rejectMixedPaths) return E_NOTIMPL;  // No simulated path counts as mixed.
  // The casts are unchecked, so both ends must be parts of this simulation.
  const std::vector ends = {static_cast<Part*>(from), static_cast<Part*>(to)};
  return ends[1]->IsDownstreamOf(*ends[0]) ? HandOut(std::make_shared<PartsList>(*this, ends), out) : kNotFound;
}

}  // namespace sim
