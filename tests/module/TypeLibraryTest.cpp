// Clients are compiled against the type library, so TypeLibrary.txt freezes it: a change to that file breaks them
// unless it only adds. A member's line holds its slot and its member id.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "tests/module/ModuleTest.h"

namespace {

using client::Require;

// The names and help string of each method as the library stores them. ITypeInfo finds these texts by member id, which
// leads to the first half of a property only, so for the second half they are read from the library's own bytes.
class StoredTexts {
 public:
  struct Function {
    std::vector<std::wstring> parameters;  // Empty for a parameter without a name.
    std::wstring help;
  };

  // The module is loaded as data, so none of its code runs. The type library is copied out because
  // the UniqueLibrary releases the module when the constructor ends; m_names, m_texts and m_types
  // are positions in that copy.
  explicit StoredTexts(const std::wstring& dllPath) {
    const UniqueLibrary dll(LoadLibraryExW(dllPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    Require(dll ? S_OK : E_FAIL, "LoadLibraryExW");
    HRSRC resource = FindResourceW(dll.get(), MAKEINTRESOURCEW(1), L"TYPELIB");
    Require(resource ? S_OK : E_FAIL, "FindResourceW");
    const auto* first = static_cast<const uint8_t*>(LockResource(LoadResource(dll.get(), resource)));
    m_bytes.assign(first, first + SizeofResource(dll.get(), resource));

    // The header, an offset for each type, then the directory of segments.
    constexpr size_t kHeaderSize = 0x54;
    constexpr size_t kFlagsField = 20;
    constexpr size_t kTypeCountField = 32;
    constexpr int32_t kHasHelpDll = 0x100;
    // A set flag puts four more bytes between the header and the type offsets. With the flag and
    // three types the offsets start at 0x54 + 4 = 88 and the directory at 88 + 12 = 100.
    const size_t offsets = kHeaderSize + (Int(kFlagsField) & kHasHelpDll ? 4 : 0);
    const auto typeCount = static_cast<size_t>(Int(kTypeCountField));
    const size_t directory = offsets + 4 * typeCount;
    // A directory entry takes 16 bytes and begins with the position of its segment: with the
    // directory at 100, segment 7 is found through the number at 212.
    const auto segment = [&](size_t index) { return static_cast<size_t>(Int(directory + 16 * index)); };
    m_names = segment(7);
    m_texts = segment(8);
    // The stored offsets count from segment 0, so its start is added. Their order has to be that
    // of the type index of ITypeLib, since At is called with that index.
    for (size_t i = 0; i < typeCount; ++i) m_types.push_back(segment(0) + static_cast<size_t>(Int(offsets + 4 * i)));
  }

  Function At(UINT type, UINT index) const {
    // A type's methods are records, one behind the other, behind the size of them all.
    size_t record = static_cast<size_t>(Int(m_types.at(type) + 4)) + 4;
    // The low 16 bits of a record's first number are its size, so adding sizes leads to the wanted
    // record. The index must be below the type's number of methods; the walk does not compare it
    // with a count.
    for (UINT i = 0; i < index; ++i) record += Int(record) & 0xFFFF;

    // A record: its size, fixed fields, the optional fields that the size leaves room for, and behind them an entry
    // of 12 bytes for each parameter, with the offset of its name in the middle.
    constexpr size_t kKindField = 16;
    constexpr size_t kParameterCountField = 20;
    constexpr size_t kHelpField = 28;
    constexpr int32_t kHasDefaults = 0x1000;
    const size_t size = Int(record) & 0xFFFF;
    const size_t count = Int(record + kParameterCountField) & 0xFFFF;
    // What the parameter entries, and their defaults if flagged, leave over are the leading
    // fields. For size 56 and two parameters without defaults that is 56 - 24 = 32, more than 28,
    // so the help offset is there. For size 52 it is 28, and the method has no help.
    const size_t optional = size - 12 * count - (Int(record + kKindField) & kHasDefaults ? 4 * count : 0);
    Function function;
    if (optional > kHelpField) function.help = Text(Int(record + kHelpField));
    // The parameter entries close the record, so they are counted from its end. With size 56 and
    // two parameters they start at 32 and 44, and their name offsets are read at 36 and 48.
    for (size_t i = 0; i < count; ++i) function.parameters.push_back(Name(Int(record + size - 12 * (count - i) + 4)));
    return function;
  }

 private:
  int32_t Int(size_t offset) const {
    int32_t value = 0;
    if (offset + sizeof(value) > m_bytes.size()) throw std::out_of_range("beyond the library");
    std::memcpy(&value, m_bytes.data() + offset, sizeof(value));
    return value;
  }

  // A negative offset marks a missing name. Otherwise the low byte of the entry's third number is
  // the length, so a name has at most 255 characters, which start at byte 12.
  std::wstring Name(int32_t offset) const {
    if (offset < 0) return {};
    const size_t start = m_names + static_cast<size_t>(offset);
    return Characters(start + 12, Int(start + 8) & 0xFF);
  }

  std::wstring Text(int32_t offset) const {
    if (offset < 0) return {};
    const size_t start = m_texts + static_cast<size_t>(offset);
    return Characters(start + 2, Int(start) & 0xFFFF);
  }

  // One byte each.
  std::wstring Characters(size_t start, size_t length) const {
    if (start + length > m_bytes.size()) throw std::out_of_range("text beyond the library");
    return {m_bytes.begin() + static_cast<ptrdiff_t>(start), m_bytes.begin() + static_cast<ptrdiff_t>(start + length)};
  }

  std::vector<uint8_t> m_bytes;
  size_t m_names = 0;
  size_t m_texts = 0;
  std::vector<size_t> m_types;
};

// Writes the library as text, with a line for the library, a type or a member and a quoted line
// for a help string. The constructor does all the work: it puts one type after the other into
// m_type and m_typeIndex, and the Write methods read the current type from there.
class Listing {
 public:
  Listing(ITypeLib& library, const StoredTexts& texts) : m_texts(texts) {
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
      // Has to change together with m_type, because WriteFunction uses it to find the same type in
      // m_texts.
      m_typeIndex = i;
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

  // A reference has meaning only for the type description it came from, so it is resolved through
  // m_type.
  std::wstring NameOf(HREFTYPE reference) const {
    CComPtr<ITypeInfo> type;
    Require(m_type->GetRefTypeInfo(reference, type.Put()), "GetRefTypeInfo");
    return NameOf(*type);
  }

  // Follows pointers and arrays down to a named or simple type, so a pointer to a pointer to float
  // becomes float**. A simple type missing from the table throws and so fails the test.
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
    // For a type with a base or an interface, a flag value not listed here throws rather than
    // being left out of the listing.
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
    // Must be released by the ITypeInfo that gave it out, so before the constructor moves m_type
    // on.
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
    // A property read by method 3 and written by method 4 can have the id 0x60020003 for both. The
    // low half is 3, so method 3 is the first half, and method 4 takes its texts from the stored
    // bytes.
    const bool firstHalf = static_cast<UINT>(function->memid & 0xFFFF) == index;
    if (firstHalf) {
      // The first entry receives the method's own name, which leaves room for seven parameters.
      m_type->GetNames(function->memid, names, std::size(names), &nameCount);
      m_type->GetDocumentation(function->memid, nullptr, help.Put(), nullptr, nullptr);
    }
    const StoredTexts::Function stored = m_texts.At(m_typeIndex, index);

    // oVft counts bytes: with pointers of four bytes, 12 becomes slot 3, the first after the
    // methods of IUnknown.
    m_out << L"  " << function->oVft / sizeof(void*) << L' ' << Hex(function->memid, 8) << L' '
          << kKinds.at(function->invkind) << NameOf(*m_type, function->memid) << L'(';
    for (int i = 0; i < function->cParams; ++i) {
      const ELEMDESC& parameter = function->lprgelemdescParam[i];
      m_out << (i ? L", " : L"") << kDirections.at(parameter.paramdesc.wParamFlags) << NameOf(parameter.tdesc);
      const std::wstring name = firstHalf ? std::wstring(names[i + 1] ? names[i + 1] : L"") : stored.parameters.at(i);
      if (!name.empty()) m_out << L' ' << name;
    }
    m_out << L")\n";
    const std::wstring text = firstHalf ? std::wstring(help.Text()) : stored.help;
    if (!text.empty()) m_out << L"    \"" << text << L"\"\n";
    std::ranges::for_each(names, SysFreeString);
    m_type->ReleaseFuncDesc(function);
  }

  const StoredTexts& m_texts;
  UINT m_typeIndex = 0;
  CComPtr<ITypeInfo> m_type;
  std::wostringstream m_out;
};

TEST(TypeLibrary, IsThePublishedContract) {
  CComPtr<ITypeLib> library;
  ASSERT_EQ(LoadTypeLibEx(client::DllPath().c_str(), REGKIND_NONE, library.Put()), S_OK);
  const StoredTexts texts(client::DllPath());
  const std::wstring listing = Listing(*library, texts).Text();

  std::ifstream file(std::filesystem::path(sim::ProgramFolder()) / "TypeLibrary.txt");
  // Text mode turns CR LF into the plain line feeds of the listing. A missing file gives an empty
  // string and thus a failure.
  const std::string published(std::istreambuf_iterator<char>(file), {});
  EXPECT_EQ(std::string(listing.begin(), listing.end()), published);
}

}  // namespace
