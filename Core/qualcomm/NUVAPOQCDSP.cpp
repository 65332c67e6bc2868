/*
 * Collects the controls of an operating mode and pushes them to the driver as parameter blocks,
 * each sent with the current form factor. Init must open the driver first and may take the form
 * factor from the endpoint's properties. WriteControls then refills m_controls, and the Write
 * methods build the blocks from it while gathering bits in m_features, which go out last in the
 * enable block.
 */
#include "qualcomm/NUVAPOQCDSP.h"

#include "config/PublicControls.h"
#include "platform/PropVariant.h"
#include "settings/DebugLog.h"

namespace {

// PKEY_AudioEndpoint_FormFactor
constexpr PROPERTYKEY kFormFactorKey = {{0x1DA5D803, 0xD492, 0x4EDD, {0x8C, 0x23, 0xE0, 0xC0, 0xFF, 0xEE, 0x7F, 0x0E}},
                                        0};

constexpr std::wstring_view kProcessEnable = L"SONAVERA-Process Enable";
constexpr std::wstring_view kMainTech = L"SONAVERA-Main Tech";
constexpr std::wstring_view kHpfEnable = L"SONAVERA-HPF Enable";
constexpr std::wstring_view kHardLimiterEnable = L"SONAVERA-Hard Limiter Enable";
constexpr std::wstring_view kPeqEnable = L"SONAVERA-Link PEQ Enable";

constexpr int32_t kMainTechWuxhd = 1;
constexpr int32_t kMainTechWrhp = 4;

constexpr const char* kInitSite = "CNUVAPOQCDSP::Init";

}  // namespace

HRESULT CNUVAPOQCDSP::Create(INUVEndpointInfo* owner, const NUVAPOEndpointInfo& endpoint,
                             CComPtr<CNUVAPOQCDSP>& out) noexcept {
  return CreateAndInit(out, owner, endpoint);
}

HRESULT CNUVAPOQCDSP::Init(INUVEndpointInfo* owner, const NUVAPOEndpointInfo& endpoint) {
  DebugPrintW(kInitSite, L"CNUVAPOQCDSP::init\n");
  m_owner = owner;
  m_controls.Clear();

  HRESULT opened = E_FAIL;
  m_driver.emplace(opened);
  // Whatever the reason, a driver that does not open is reported as E_NOTIMPL, and CreateAndInit
  // then drops the object.
  if (FAILED(opened)) return E_NOTIMPL;

  DebugPrintW(kInitSite, L"Got MMDevice pointer 0x%p\n", endpoint.device.Get());
  if (endpoint.device) ReadFormFactor(*endpoint.device);
  return S_OK;
}

// A failure here is not reported: m_formFactor keeps the value it had, and Init still succeeds.
void CNUVAPOQCDSP::ReadFormFactor(IMMDevice& device) noexcept {
  CComPtr<IPropertyStore> store;
  if (FAILED(device.OpenPropertyStore(STGM_READ, store.Put())) || !store) return;
  DebugPrintW(kInitSite, L"Opened property store for device\n");

  // A store answers a key that it lacks with success and an empty value. A value of another type is no form factor:
  // its bits would be those of a pointer or a text.
  PropVariant value;
  if (FAILED(store->GetValue(kFormFactorKey, value.Put())) || value->vt != VT_UI4) return;
  // Only headphones map to the headset type; every other endpoint, a line output for instance, is
  // treated as a speaker.
  m_formFactor = value->uiVal == Headphones ? NUV_SONAVERA_HEADSET : NUV_SONAVERA_SPEAKER;
  DebugPrintW(kInitSite, L"QC form factor set to %d from endpoint %d\n", m_formFactor, value->uiVal);
}

HRESULT CNUVAPOQCDSP::WriteControls(INUVOperatingMode* mode) noexcept {
  if (!mode) return E_POINTER;
  // Also catches what WriteBlock throws, so running out of memory during the push becomes this
  // method's result.
  return Guarded([&] {
    m_controls.Clear();
    const HRESULT walked = ForEachPublicControl(*mode, [this](std::wstring_view name, long value) {
      if (name.empty()) return;
      m_controls.Store(name, value);
      DebugPrintW("CNUVAPOQCDSP::WriteControls", L"Added %.*s\n", static_cast<int>(name.size()), name.data());
    });
    // If the walk fails part-way, nothing is sent; the controls stored so far stay until the next
    // call clears them.
    if (FAILED(walked)) return walked;
    // SetFeatureIf only adds bits, so without this reset a feature enabled by an earlier mode
    // would stay on.
    m_features = 0;
    return m_controls.IsEmpty() ? E_FAIL : WriteAllControlsToQCDriver();
  });
}

HRESULT CNUVAPOQCDSP::get_EndpointFormFactor(_NUVSonaveraDeviceType* type) noexcept {
  if (!type) return E_POINTER;
  *type = m_formFactor;
  return S_OK;
}

HRESULT CNUVAPOQCDSP::put_EndpointFormFactor(_NUVSonaveraDeviceType type) noexcept {
  // As an unsigned number a negative type becomes very large, -1 for instance 4294967295, so one
  // comparison rejects both ends of the range.
  const auto number = static_cast<uint32_t>(type);
  if (number > NUV_SONAVERA_BLUETOOTH) return E_INVALIDARG;
  // Only stored here; the driver sees the new type with the blocks of the next WriteControls.
  m_formFactor = type;
  return S_OK;
}

void CNUVAPOQCDSP::SetFeatureIf(bool condition, QCFeature feature) noexcept {
  if (condition) m_features |= static_cast<uint8_t>(feature);
}

// Want of memory ends the push, or the enable block would switch on a feature whose parameters never went out.
template <typename Block>
HRESULT CNUVAPOQCDSP::WriteBlock(const Block& block) {
  if (!m_driver) return E_FAIL;
  const HRESULT result = m_driver->WriteParameter(Block::kId, m_formFactor, std::as_bytes(std::span(&block, 1)));
  if (result == E_OUTOFMEMORY) throw CAtlException(result);
  return result;
}

// A block goes out when the mode has the control that enables it, on or off. The enable block comes last, so that
// nothing is switched on before its parameters are there, and only its result counts.
HRESULT CNUVAPOQCDSP::WriteAllControlsToQCDriver() {
  SetFeatureIf(m_controls.IsSet(kProcessEnable), QCFeature::kProcess);
  // Both blocks go out whichever technology is chosen, but at most one gets its feature bit. With
  // a value of 4 only kWrhp is set; with a value other than 1 or 4, neither is.
  if (HasControl(kMainTech)) {
    WriteWUXHDControlsToQCDriver();
    WriteWRHPControlsToQCDriver();
  }
  if (HasControl(kHpfEnable)) WriteHPFControlsToQCDriver();
  if (HasControl(kHardLimiterEnable)) WriteHardLimiterControlsToQCDriver();
  if (HasControl(kPeqEnable)) WritePEQControlsToQCDriver();
  // Sent even when an earlier block was refused, as the results of those writes are dropped; only
  // an exception prevents it.
  return WriteBlock(QCEnableBlock{.features = m_features});
}

HRESULT CNUVAPOQCDSP::WriteWUXHDControlsToQCDriver() {
  SetFeatureIf(m_controls.Value(kMainTech) == kMainTechWuxhd, QCFeature::kWuxhd);
  return WriteBlock(BuildQCWuxhdBlock(m_controls));
}

HRESULT CNUVAPOQCDSP::WriteWRHPControlsToQCDriver() {
  SetFeatureIf(m_controls.Value(kMainTech) == kMainTechWrhp, QCFeature::kWrhp);
  return WriteBlock(BuildQCWrhpBlock(m_controls));
}

HRESULT CNUVAPOQCDSP::WriteHPFControlsToQCDriver() {
  const std::optional block = BuildQCHpfBlock(m_controls);
  // Leaves before the feature bit is set, so a filter whose block cannot be built is not switched
  // on by the enable block.
  if (!block) return E_INVALIDARG;
  SetFeatureIf(m_controls.IsSet(kHpfEnable), QCFeature::kHpf);
  return WriteBlock(*block);
}

HRESULT CNUVAPOQCDSP::WritePEQControlsToQCDriver() {
  SetFeatureIf(m_controls.IsSet(kPeqEnable), QCFeature::kPeq);
  return WriteBlock(BuildQCPeqBlock(m_controls));
}

HRESULT CNUVAPOQCDSP::WriteHardLimiterControlsToQCDriver() {
  // The bit follows the control's value, while the block below goes out even when the limiter is
  // off.
  SetFeatureIf(m_controls.IsSet(kHardLimiterEnable), QCFeature::kHardLimiter);
  return WriteBlock(BuildQCHardLimiterBlock(m_controls));
}
