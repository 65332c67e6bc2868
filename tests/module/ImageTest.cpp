// What the DLL's file looks like to the loader and to tools.
#include "tests/module/ModuleTest.h"

namespace {

class ImageTest : public testing::Test {
 protected:
  template <typename T>
  const T* At(DWORD offset) const {
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(dll.Handle()) + offset);
  }

  template <typename T>
  const T* Directory(int index) const {
    return At<T>(
        At<IMAGE_NT_HEADERS>(At<IMAGE_DOS_HEADER>(0)->e_lfanew)->OptionalHeader.DataDirectory[index].VirtualAddress);
  }

  // The ids of the resources of that type that have the language 1033.
  std::vector<int> Resources(const wchar_t* type) const {
    std::vector<int> ids;
    for (int id = 1; id < 256; ++id) {
      EnumResourceLanguagesW(dll.Handle(), type, MAKEINTRESOURCEW(id), Collect, reinterpret_cast<LONG_PTR>(&ids));
    }
    return ids;
  }

  client::Dll dll;

 private:
  static BOOL CALLBACK Collect(HMODULE, const wchar_t*, const wchar_t* id, WORD language, LONG_PTR ids) {
    if (language == 1033) reinterpret_cast<std::vector<int>*>(ids)->push_back(reinterpret_cast<int>(id));
    return TRUE;
  }
};

TEST_F(ImageTest, ExportsExactlyFiveUndecoratedNames) {
  const auto* exports = Directory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
  std::vector<std::string> names;
  for (const DWORD name : std::span(At<DWORD>(exports->AddressOfNames), exports->NumberOfNames)) {
    names.emplace_back(At<char>(name));
  }
  EXPECT_THAT(names, testing::ElementsAre("DllCanUnloadNow", "DllGetClassObject", "DllInstall", "DllRegisterServer",
                                          "DllUnregisterServer"));
  EXPECT_EQ(exports->NumberOfFunctions, 5u);
}

TEST_F(ImageTest, ImportsSystemLibrariesOnly) {
  std::vector<std::string> libraries;
  for (const auto* entry = Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT); entry->Name; ++entry) {
    std::string& name = libraries.emplace_back(At<char>(entry->Name));
    std::ranges::transform(name, name.begin(), ToLowerAscii<char>);
  }
  EXPECT_THAT(libraries, testing::Contains("kernel32.dll"));
  EXPECT_THAT(libraries, testing::IsSubsetOf({"advapi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll",
                                              "setupapi.dll", "shell32.dll", "shlwapi.dll"}));
}

TEST_F(ImageTest, CarriesItsResourcesInEnglish) {
  EXPECT_THAT(Resources(L"TYPELIB"), testing::ElementsAre(1));
  EXPECT_THAT(Resources(L"REGISTRY"),
              testing::ElementsAre(101, 106, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 121));
  EXPECT_THAT(Resources(RT_STRING), testing::ElementsAre(100 / 16 + 1));
  wchar_t name[64] = {};
  LoadStringW(dll.Handle(), 100, name, std::size(name));
  EXPECT_STREQ(name, L"NUV_Kestrix_Controller");
}

}  // namespace
