// Clients are compiled against the type library, so TypeLibrary.txt freezes it: a change to that file breaks them
// unless it only adds. A member's line holds its slot and its member id.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "tests/module/ModuleTest.h"

namespace {

using client::Require;

class Listing {
 public:
  explicit Listing(ITypeLib& library) {
    TLIBATTR* attributes = nullptr;
    Require(library.GetLibAttr(&attributes), "GetLibAttr");
    CComBSTR name;
    library.GetDocumentation(-1, name.Put(), nullptr, nullptr, nullptr);
    m_out << L"library " << name.Text() << L' ' << client::GuidText(attributes->guid) << L' '
          << attributes->wMajorVerNum << L'.' << attributes->wMinorVerNum << L" locale " << Hex(attributes->lcid, 4)
          << (attributes->syskind == SYS_WIN32 ? L" win32\n" : L"\n");
    library.ReleaseTLibAttr(attributes);

    for (UINT i = 0; i < library.GetTypeInfoCount(); ++i) {
      Require(library.GetTypeInfo(i, m_type.Put()), "GetTypeInfo");
      WriteType();
    }
  }

  std::wstring Text() const { return m_out.str(); }

 private:
  static std::wstring Hex(ULONG number, int digits) {
    return (std::wostringstream() << std::hex << std::uppercase << std::setfill(L'0') << std::setw(digits) << number)
        .str();
  }

  static std::wstring NameOf(ITypeInfo& type, MEMBERID member = MEMBERID_NIL) {
    CComBSTR name;
    type.GetDocumentation(member, name.Put(), nullptr, nullptr, nullptr);
    return std::wstring(name.Text());
  }

  std::wstring NameOf(HREFTYPE reference) const {
    CComPtr<ITypeInfo> type;
    Require(m_type->GetRefTypeInfo(reference, type.Put()), "GetRefTypeInfo");
    return NameOf(*type);
  }

  std::wstring NameOf(const TYPEDESC& type) const {
    static const std::map<VARTYPE, std::wstring> kSimple = {
        {VT_I4, L"long"},           {VT_R4, L"float"},          {VT_BSTR, L"BSTR"},
        {VT_VARIANT, L"VARIANT"},   {VT_UI1, L"unsigned char"}, {VT_UI2, L"unsigned short"},
        {VT_UI4, L"unsigned long"}, {VT_UINT, L"unsigned int"}, {VT_LPWSTR, L"LPWSTR"},
    };
    switch (type.vt) {
      case VT_PTR:
        return NameOf(*type.lptdesc) + L"*";
      case VT_SAFEARRAY:
        return L"SAFEARRAY(" + NameOf(*type.lptdesc) + L")";
      case VT_CARRAY:
        return NameOf(type.lpadesc->tdescElem) + L"[" + std::to_wstring(type.lpadesc->rgbounds[0].cElements) + L"]";
      case VT_USERDEFINED:
        return NameOf(type.hreftype);
      default:
        return kSimple.at(type.vt);
    }
  }

  void WriteType() {
    static const std::map<TYPEKIND, std::wstring> kKinds = {
        {TKIND_ENUM, L"enum"}, {TKIND_RECORD, L"record"}, {TKIND_INTERFACE, L"interface"}, {TKIND_COCLASS, L"coclass"}};
    static const std::map<WORD, std::wstring> kFlags = {
        {0, L""}, {TYPEFLAG_FCANCREATE, L" cancreate"}, {TYPEFLAG_FNONEXTENSIBLE, L" nonextensible"}};
    TYPEATTR* type = nullptr;
    Require(m_type->GetTypeAttr(&type), "GetTypeAttr");
    m_out << kKinds.at(type->typekind) << L' ' << NameOf(*m_type);
    if (type->typekind == TKIND_RECORD) m_out << L' ' << type->cbSizeInstance << L" bytes";
    if (type->cImplTypes) m_out << L' ' << client::GuidText(type->guid) << kFlags.at(type->wTypeFlags) << L" :";
    for (UINT i = 0; i < type->cImplTypes; ++i) WriteInterface(i);
    m_out << L'\n';
    for (UINT i = 0; i < type->cVars; ++i) WriteVariable(i);
    for (UINT i = 0; i < type->cFuncs; ++i) WriteFunction(i);
    m_type->ReleaseTypeAttr(type);
  }

  void WriteInterface(UINT index) {
    INT flags = 0;
    HREFTYPE reference = 0;
    m_type->GetImplTypeFlags(index, &flags);
    m_type->GetRefTypeOfImplType(index, &reference);
    m_out << (flags & IMPLTYPEFLAG_FDEFAULT ? L" default " : L" ") << NameOf(reference);
  }

  void WriteVariable(UINT index) {
    VARDESC* variable = nullptr;
    Require(m_type->GetVarDesc(index, &variable), "GetVarDesc");
    const std::wstring name = NameOf(*m_type, variable->memid);
    if (variable->varkind == VAR_CONST) {
      m_out << L"  " << name << L" = " << variable->lpvarValue->lVal << L'\n';
    } else {
      m_out << L"  " << NameOf(variable->elemdescVar.tdesc) << L' ' << name << L" at " << variable->oInst << L'\n';
    }
    m_type->ReleaseVarDesc(variable);
  }

  void WriteFunction(UINT index) {
    static const std::map<INVOKEKIND, std::wstring> kKinds = {
        {INVOKE_FUNC, L""}, {INVOKE_PROPERTYGET, L"get "}, {INVOKE_PROPERTYPUT, L"put "}};
    static const std::map<USHORT, std::wstring> kDirections = {{PARAMFLAG_NONE, L""},
                                                               {PARAMFLAG_FIN, L"[in] "},
                                                               {PARAMFLAG_FOUT, L"[out] "},
                                                               {PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, L"[out, retval] "}};
    FUNCDESC* function = nullptr;
    Require(m_type->GetFuncDesc(index, &function), "GetFuncDesc");

    // Texts are looked up by member id, which leads to the first half of a property only.
    BSTR names[8] = {};
    UINT nameCount = 0;
    CComBSTR help;
    if (static_cast<UINT>(function->memid & 0xFFFF) == index) {
      m_type->GetNames(function->memid, names, std::size(names), &nameCount);
      m_type->GetDocumentation(function->memid, nullptr, help.Put(), nullptr, nullptr);
    }

    m_out << L"  " << function->oVft / sizeof(void*) << L' ' << Hex(function->memid, 8) << L' '
          << kKinds.at(function->invkind) << NameOf(*m_type, function->memid) << L'(';
    for (int i = 0; i < function->cParams; ++i) {
      const ELEMDESC& parameter = function->lprgelemdescParam[i];
      m_out << (i ? L", " : L"") << kDirections.at(parameter.paramdesc.wParamFlags) << NameOf(parameter.tdesc);
      if (names[i + 1]) m_out << L' ' << names[i + 1];
    }
    m_out << L")\n";
    if (!help.Text().empty()) m_out << L"    \"" << help.Text() << L"\"\n";
    std::ranges::for_each(names, SysFreeString);
    m_type->ReleaseFuncDesc(function);
  }

  CComPtr<ITypeInfo> m_type;
  std::wostringstream m_out;
};

TEST(TypeLibrary, IsThePublishedContract) {
  CComPtr<ITypeLib> library;
  ASSERT_EQ(LoadTypeLibEx(client::DllPath().c_str(), REGKIND_NONE, library.Put()), S_OK);
  const std::wstring listing = Listing(*library).Text();

  std::ifstream file(std::filesystem::path(sim::ProgramFolder()) / "TypeLibrary.txt");
  const std::string published(std::istreambuf_iterator<char>(file), {});
  EXPECT_EQ(std::string(listing.begin(), listing.end()), published);
}

}  // namespace
