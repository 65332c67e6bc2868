#include "tests/endurance/Fixture.h"

#include <process.h>

namespace {

SlimLock g_threadsLock;
std::vector<UniqueHandle> g_threads;

uintptr_t BeginThread(void* security, unsigned stack, _beginthreadex_proc_type procedure, void* argument,
                      unsigned flags, unsigned* id) {
  const uintptr_t thread = _beginthreadex(security, stack, procedure, argument, flags, id);
  const HANDLE process = GetCurrentProcess();
  HANDLE copy = nullptr;
  DuplicateHandle(process, reinterpret_cast<HANDLE>(thread), process, &copy, SYNCHRONIZE, FALSE, 0);
  const std::scoped_lock lock(g_threadsLock);
  g_threads.emplace_back(copy);
  return thread;
}

// Nobody waits for the control-change event here, but its handle has to be closed.
HANDLE WINAPI OpenAnyEvent(DWORD, BOOL, const wchar_t*) { return MakeEvent(EventReset::kAuto).release(); }

int PrintNothing(const char*, FILE*) { return 0; }

}  // namespace

WatchedDll::WatchedDll()
    : m_hook([this](HMODULE dll) {
        m_redirects.clear();
        m_redirects.emplace_back(dll, "_beginthreadex", BeginThread);
        m_redirects.emplace_back(dll, "OpenEventW", OpenAnyEvent);
        m_redirects.emplace_back(dll, "fputs", PrintNothing);
      }) {}

WatchedDll::~WatchedDll() {
  EXPECT_EQ(heap.Blocks(), 0u);
  EXPECT_EQ(TakeThreads().running, 0);
}

WatchedDll::Threads WatchedDll::TakeThreads() {
  const std::scoped_lock lock(g_threadsLock);
  const auto runs = [](const UniqueHandle& thread) { return WaitForSingleObject(thread.get(), 0) != WAIT_OBJECT_0; };
  const Threads threads = {std::ssize(g_threads), std::ranges::count_if(g_threads, runs)};
  g_threads.clear();
  return threads;
}

EnduranceTest::EnduranceTest() {
  std::vector<std::string> names;
  for (const auto& [name, text] : bridge->mode) names.push_back(name);
  machine.Technology().AddNumbers(names);
  machine.Technology().Add({.controls = {{"The size of the room",
                                          0,
                                          1,
                                          NUV_KTL_SCALE_ENUM,
                                          {"A small room to talk in", "A large hall to sing in"}}}});
}

sim::Endpoint& EnduranceTest::AddEndpoint() {
  // The texts are too long for a string to hold them without allocating.
  const ControlTexts voice = {{"The size of the room", "A small room to talk in"}, {"Unknown to the catalogue", "7"}};
  sim::Endpoint& endpoint =
      machine.AddEndpoint({.configXml = ConfigXml(ModeXml("Music", bridge->mode) + ModeXml("Voice", voice))});
  bridge->Connect(endpoint);
  return endpoint;
}

std::wstring EnduranceTest::DspFile(const ControlTexts& controls) {
  return machine.Files().Write(L"dsp" + std::to_wstring(++m_files) + L".xml",
                               ConfigXml(ModeXml("Music", controls, {}, "dsp")));
}

void EnduranceTest::Forget() {
  machine.Log().Clear();
  bridge->Clear();
}
