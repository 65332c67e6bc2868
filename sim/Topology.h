// The device topology: filters made of connectors and subunits. A test lays it out before the module walks it.
#pragma once

#include <windows.h>

#include <devicetopology.h>

#include "sim/Device.h"

namespace sim {

class Filter;

enum class PartKind { kConnector, kSubunit, kInputSelector, kOutputSelector };

// Fail() and Calls() also cover the methods of the list of its incoming parts.
class Part : public Object<IPart, IConnector, IAudioInputSelector, IAudioOutputSelector> {
 public:
  Part(Filter& filter, PartKind kind, UINT localId, ConnectorType type)
      : m_filter(filter), m_kind(kind), m_localId(localId), m_type(type) {}

  // Makes this part the next incoming part of the other, in the same filter, and returns the other.
  Part& Feed(Part& other);
  void ForgetIncoming() { m_incoming.clear(); }
  // Joins two connectors of different filters.
  void Join(Part& other);
  // True for the part itself too.
  bool IsDownstreamOf(const Part& source) const;

  UINT LocalId() const { return m_localId; }
  UINT Selection() const { return m_selection; }  // 0 until a selector is switched.

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

  HRESULT STDMETHODCALLTYPE GetLocalId(UINT* id) override;
  HRESULT STDMETHODCALLTYPE GetPartType(PartType* type) override;
  HRESULT STDMETHODCALLTYPE EnumPartsIncoming(IPartsList** out) override;
  HRESULT STDMETHODCALLTYPE GetTopologyObjects(IDeviceTopology** out) override;
  HRESULT STDMETHODCALLTYPE Activate(DWORD context, REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE GetType(ConnectorType* type) override;
  HRESULT STDMETHODCALLTYPE IsConnected(BOOL* connected) override;
  HRESULT STDMETHODCALLTYPE GetConnectedTo(IConnector** out) override;
  HRESULT STDMETHODCALLTYPE SetSelection(UINT id, const GUID*) override;

  HRESULT STDMETHODCALLTYPE GetName(wchar_t**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetGlobalId(wchar_t**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSubType(GUID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetControlInterfaceCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetControlInterface(UINT, IControlInterface**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumPartsOutgoing(IPartsList**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RegisterControlChangeCallback(REFGUID, IControlChangeNotify*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UnregisterControlChangeCallback(IControlChangeNotify*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDataFlow(DataFlow*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ConnectTo(IConnector*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Disconnect() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetConnectorIdConnectedTo(wchar_t**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDeviceIdConnectedTo(wchar_t**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSelection(UINT*) override { return E_NOTIMPL; }

 private:
  Filter& m_filter;
  const PartKind m_kind;
  const UINT m_localId;
  const ConnectorType m_type;
  std::vector<Part*> m_incoming;
  Part* m_peer = nullptr;
  std::atomic<UINT> m_selection = 0;
};

class Filter : public Object<IDeviceTopology> {
 public:
  // Gives the device a new, empty topology, and leaves it to the device.
  static Filter& Install(Device& device);
  explicit Filter(std::wstring deviceId) : m_deviceId(std::move(deviceId)) {}

  Part& AddConnector(uint16_t pin, ConnectorType type);
  Part& AddSubunit(PartKind kind = PartKind::kSubunit);

  HRESULT STDMETHODCALLTYPE GetConnectorCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetConnector(UINT index, IConnector** out) override;
  HRESULT STDMETHODCALLTYPE GetDeviceId(wchar_t** id) override;
  HRESULT STDMETHODCALLTYPE GetSignalPath(IPart* from, IPart* to, BOOL rejectMixedPaths, IPartsList** out) override;

  HRESULT STDMETHODCALLTYPE GetSubunitCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSubunit(UINT, ISubUnit**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPartById(UINT, IPart**) override { return E_NOTIMPL; }

 private:
  const std::wstring m_deviceId;
  std::vector<std::shared_ptr<Part>> m_connectors;
  std::vector<std::shared_ptr<Part>> m_subunits;
};

}  // namespace sim
