/*
 * Checks the life of a ComObject from CreateComObject to its last release, and the debug output of
 * InterfaceTrace. Sample is the object under test; the function it is given stands for its
 * construction step, so a case can succeed, fail or throw there. ModuleLock::Count shows whether
 * an object is left, and sim::DebugOutput collects the trace lines in their order.
 */
#include <objidl.h>

#include <cstring>
#include <stdexcept>

#include <gmock/gmock.h>

#include "platform/ComObject.h"
#include "sim/DebugOutput.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class Sample final : public ComObject<PlainCount, IPersist> {
 public:
  // The default result S_FALSE is a success other than S_OK; CreateComObject is expected to report
  // S_OK for it.
  explicit Sample(HRESULT (*construct)() = [] { return S_FALSE; }) : ComObject("Sample"), m_construct(construct) {}
  HRESULT FinalConstruct() { return m_construct(); }
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) noexcept override { return E_NOTIMPL; }

 private:
  HRESULT (*m_construct)();
};

TEST(ComObject, AnswersForItsInterfacesAndLocksTheModuleWhileItLives) {
  CComPtr<Sample> object;
  ASSERT_EQ(CreateComObject(object), S_OK);
  CComPtr<IUnknown> unknown;
  ASSERT_EQ(object.QueryInterface(unknown.Put()), S_OK);
  EXPECT_EQ(unknown.Get(), object.Get());

  // Starts as a non-null pointer, so the check below proves that a failed query clears it.
  void* other = &other;
  EXPECT_EQ(object->QueryInterface(__uuidof(IStream), &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(object->QueryInterface(__uuidof(IPersist), nullptr), E_POINTER);

  object.Reset();
  // The reference in unknown still keeps the object, and with it the lock.
  EXPECT_EQ(ModuleLock::Count(), 1);
  unknown.Reset();
  EXPECT_EQ(ModuleLock::Count(), 0);
}

TEST(ComObject, AFailedConstructionGivesItsResultAndLeavesNoObject) {
  const std::pair<HRESULT (*)(), HRESULT> cases[] = {
      {[] { return E_ACCESSDENIED; }, E_ACCESSDENIED},
      {[]() -> HRESULT { throw CAtlException(E_HANDLE); }, E_HANDLE},
      {[]() -> HRESULT { throw std::bad_alloc(); }, E_OUTOFMEMORY},
      {[]() -> HRESULT { throw std::runtime_error("other"); }, E_FAIL},
  };
  for (const auto& [construct, expected] : cases) {
    CComPtr<Sample> object;
    EXPECT_EQ(CreateComObject(object, construct), expected);
    EXPECT_FALSE(object);
    EXPECT_EQ(ModuleLock::Count(), 0);
  }
}

TEST(ComObject, TracesReferencesAndReportsOnlyLiveObjectsAsLeaks) {
  sim::DebugOutput output(sim::ThisProgram());
  CComPtr<Sample> objects[3];
  for (CComPtr<Sample>& object : objects) CreateComObject(object);
  objects[1].Reset();
  objects[2].Reset();
  // Drops the lines that the creation and the two releases have written.
  output.Clear();

  objects[0]->AddRef();
  InterfaceTrace::ReportLeaks();
  objects[0]->Release();

  EXPECT_THAT(output.Lines(),
              ElementsAre(AllOf(StartsWith("QIThunk - "), HasSubstr("AddRef"), HasSubstr("Refcount = 2")),
                          AllOf(StartsWith("ATL: QIThunk - "), HasSubstr("LEAK"), HasSubstr("Sample")),
                          AllOf(StartsWith("QIThunk - "), HasSubstr("Release"), HasSubstr("Refcount = 1"))));
}

TEST(InterfaceTrace, NamesTheObjectByItsAddressInEightLowerCaseDigits) {
  sim::DebugOutput output(sim::ThisProgram());
  {
    InterfaceTrace low(reinterpret_cast<const void*>(0xABCDE), "Low");
    InterfaceTrace high(reinterpret_cast<const void*>(0xFEDC0001), "High");
    // A trace counts for itself, without an object: one AddRef gives 1, and a Release with nothing
    // before it gives -1.
    low.OnAddRef();
    high.OnRelease();
  }
  const std::vector<std::string> lines = output.Lines();
  // The lines are taken after both traces are gone, so their destructors must write nothing.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], AllOf(StartsWith("QIThunk - "), EndsWith(" AddRef: Object = 0x000abcde Refcount = 1 Low\n")));
  EXPECT_THAT(lines[1], EndsWith(" Release: Object = 0xfedc0001 Refcount = -1 High\n"));
  // The serials follow each other.
  const auto serial = [](const std::string& line) { return std::stoul(line.substr(std::strlen("QIThunk - "))); };
  EXPECT_EQ(serial(lines[1]), serial(lines[0]) + 1);
}

}  // namespace
