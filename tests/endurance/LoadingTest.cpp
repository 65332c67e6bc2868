// What loading the DLL does to its host, and what the host may have loaded before.
#include <filesystem>
#include <set>

#include "tests/endurance/Fixture.h"

namespace {

using testing::AnyOf;
using testing::Each;
using testing::HasSubstr;

#ifdef NDEBUG
constexpr bool kIsRelease = true;
#else
constexpr bool kIsRelease = false;
#endif

// Notes which of a module's imports are called, and passes the calls on.
class ImportCalls {
 public:
  ImportCalls() = default;
  ~ImportCalls() { VirtualFree(m_thunks, 0, MEM_RELEASE); }

  void Watch(HMODULE module) {
    for (const sim::Import& import : sim::ImportsOf(module)) {
      // The C runtime exports variables too. This is its one way to a thread.
      if (import.library == "msvcrt.dll" && import.name != "_beginthreadex") continue;
      Thunk* thunk = new (m_thunks + m_names.size()) Thunk{.target = *import.entry};
      thunk->flag = &thunk->called;
      m_names.emplace_back(import.name);
      m_redirects.emplace_back(module, import.name.data(), thunk);
    }
  }

  std::set<std::string> Called() const {
    std::set<std::string> called;
    for (size_t i = 0; i < m_names.size(); ++i) {
      if (m_thunks[i].called) called.insert(m_names[i]);
    }
    return called;
  }

 private:
  // Machine code, because it has to suit every signature.
  struct [[gnu::packed]] Thunk {
    uint8_t moveByte[2] = {0xC6, 0x05};
    bool* flag = nullptr;
    uint8_t one = 1;
    uint8_t push = 0x68;
    void* target = nullptr;
    uint8_t ret = 0xC3;
    bool called = false;
  };

  Thunk* m_thunks = static_cast<Thunk*>(VirtualAlloc(nullptr, 0x10000, MEM_COMMIT, PAGE_EXECUTE_READWRITE));
  std::vector<std::string> m_names;
  std::list<sim::ImportRedirect> m_redirects;
};

TEST(Loading, AsksWindowsForNothingButLocks) {
  ImportCalls imports;
  const LoadHook hook([&](HMODULE module) { imports.Watch(module); });
  const client::Dll dll;
  std::set<std::string> called = imports.Called();
  ASSERT_FALSE(called.empty());
  // The checked build draws a random number for its stack protector.
  if (!kIsRelease) std::erase_if(called, [](const std::string& name) { return name.starts_with("Crypt"); });
  EXPECT_THAT(called, Each(AnyOf(HasSubstr("CriticalSection"), HasSubstr("SRWLock"), HasSubstr("ConditionVariable"),
                                 HasSubstr("InitOnce"))));
}

TEST(Loading, MapsAReleaseBuildOfLessThanThreeMegabytes) {
  if (!kIsRelease) GTEST_SKIP() << "This build has checks and symbols.";
  EXPECT_LT(std::filesystem::file_size(client::DllPath()), 3'000'000u);
}

TEST(Loading, BesideTheCompilersSharedRuntimeLeavesExceptionsWorking) {
  const std::wstring path = sim::ProgramFolder() + L"host-runtime\\libgcc_s_dw2-1.dll";
  const UniqueLibrary runtime(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  ASSERT_TRUE(runtime);
  DllHeap heap;
  const client::Dll dll;
  const auto factory = dll.ClassObject(__uuidof(NUVAPOSystem));

  heap.Refuse([](uintptr_t) { return true; });
  CComPtr<IUnknown> object;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(object.Put())), E_OUTOFMEMORY);
}

}  // namespace
