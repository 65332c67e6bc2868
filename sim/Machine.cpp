/*
 * Ties the simulated parts to one module by redirecting its imports. Attach puts the redirects in
 * place, and the static CreateInstance reaches the machine through g_current, which is why only
 * one can exist at a time. The module's requests for the two simulated COM classes end at the
 * machine's own objects; other classes go on to Windows.
 */
#include "sim/Machine.h"

namespace sim {
namespace {

Machine* g_current = nullptr;

template <typename T>
HRESULT Create(T& object, REFIID iid, void** out) {
  *out = nullptr;
  ULONG_PTR context = 0;
  // A thread without an apartment gets the error that real COM would give, before Enter counts the
  // call.
  if (FAILED(CoGetContextToken(&context))) return CO_E_NOTINITIALIZED;
  if (HRESULT planned = object.Enter("CoCreateInstance")) return planned;
  return object.QueryInterface(iid, out);
}

LSTATUS WINAPI RefuseValue(HKEY, const wchar_t*, DWORD, DWORD, const BYTE*, DWORD) { return ERROR_ACCESS_DENIED; }

}  // namespace

// The folder takes the registry's name, which exists by now because m_registry is declared before
// m_files.
Machine::Machine(HMODULE module) : m_files(Name()) { Attach(module); }

Machine::Machine(HMODULE module, const std::wstring& name)
    : m_registry(HKEY_LOCAL_MACHINE, name), m_files(name, /*owned=*/false) {
  Attach(module);
}

Machine::~Machine() {
  // The redirects go first, since CreateInstance uses g_current without a check for null.
  m_redirects.clear();
  g_current = nullptr;
}

void Machine::Attach(HMODULE module) {
  g_current = this;
  m_module = module;
  // The old entries are put back before new ones are taken. Otherwise a redirect on the same
  // module would save a replacement as the previous function.
  m_redirects.clear();
  m_log.emplace(module);
  m_windows.Redirect(module, m_redirects);
  m_interfaces.Redirect(module, m_redirects);
  // A registered class object would serve one apartment only, and the module starts threads of its own.
  m_redirects.emplace_back(module, "CoCreateInstance", CreateInstance);
}

Endpoint& Machine::AddEndpoint(const EndpointDescription& description) {
  // The first endpoint gets number 1.
  const auto endpoint = std::make_shared<Endpoint>(description, ++m_endpoints, m_registry, m_files);
  m_audio->Add(endpoint);
  return *endpoint;
}

ImportRedirect Machine::FailRegistryWrites() const { return {m_module, "RegSetValueExW", RefuseValue}; }

TechLibrary& Machine::Technology() {
  // Two threads that both make the first call must not build the library twice.
  const std::scoped_lock lock(m_technologyLock);
  return m_technology ? *m_technology : m_technology.emplace();
}

HRESULT Machine::CreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  if (clsid == __uuidof(MMDeviceEnumerator)) return Create(g_current->Audio(), iid, out);
  if (clsid == PolicyConfig::kClass) return Create(g_current->Policy(), iid, out);
  return RealFunction<decltype(CoCreateInstance)>(L"ole32", "CoCreateInstance")(clsid, outer, context, iid, out);
}

}  // namespace sim
