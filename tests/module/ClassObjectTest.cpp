/*
 * Creates the DLL's classes through its class objects and checks what each one answers, how it
 * refuses and when the module may unload. The loops over kClasses skip rows without interfaces,
 * because those classes cannot be created from outside. Refusals go through dll.GetClassObject,
 * which returns its code, while dll.ClassObject throws on anything but S_OK.
 */
#include "tests/module/Classes.h"
#include "tests/module/ModuleTest.h"

namespace {

using ClassObjectTest = ModuleTest;

// Takes the answer as IUnknown whatever iid is asked for. That works since every COM interface
// begins with IUnknown's methods.
template <typename T>
HRESULT Query(const CComPtr<T>& object, REFIID iid, CComPtr<IUnknown>& out) {
  return object->QueryInterface(iid, reinterpret_cast<void**>(out.Put()));
}

TEST_F(ClassObjectTest, EachCreatableClassHasItsInterfacesAndNoOthers) {
  for (const RegisteredClass& row : kClasses) {
    if (row.interfaces.empty()) continue;
    SCOPED_TRACE(testing::PrintToString(row.name));
    const auto factory = dll.ClassObject(row.clsid);
    // The first reference is still held here, so equal pointers mean one shared class object and
    // not a reused address.
    EXPECT_EQ(dll.ClassObject(row.clsid).Get(), factory.Get());

    CComPtr<IUnknown> object;
    CComPtr<IUnknown> other;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(object.Put())), S_OK);
    for (const IID& iid : row.interfaces) EXPECT_EQ(Query(object, iid, other), S_OK);
    EXPECT_EQ(Query(object, IID_IDispatch, other), E_NOINTERFACE);
    // No row of kClasses lists INUVOperatingMode or IDispatch, so both must be refused for every
    // class.
    EXPECT_EQ(Query(object, __uuidof(INUVOperatingMode), other), E_NOINTERFACE);
  }
}

TEST_F(ClassObjectTest, ABadRequestGetsItsCodeAndAClearedPointer) {
  void* out = nullptr;
  const auto expectRefusal = [&](HRESULT result, HRESULT expected) {
    EXPECT_EQ(result, expected);
    // Leaves out pointing at itself, so the next refused call has a non-null value that it must
    // clear.
    EXPECT_EQ(std::exchange(out, &out), nullptr);
  };
  // Five of these are the rows of kClasses without interfaces. NUVEndpointEnumerator and
  // RegistrySettings are not in that table at all.
  for (const CLSID& clsid : {__uuidof(AnalysisData), __uuidof(NUVCOMEndpointInfo), __uuidof(NUVOperatingMode),
                             __uuidof(NUVAPOControlEnumerator), __uuidof(NUVAPOOpModeEnumerator),
                             __uuidof(NUVEndpointEnumerator), __uuidof(RegistrySettings)}) {
    expectRefusal(dll.GetClassObject(clsid, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  }
  expectRefusal(dll.GetClassObject(__uuidof(NUVAPOSystem), __uuidof(INUVAPOSystem), &out), E_NOINTERFACE);
  EXPECT_EQ(dll.GetClassObject(__uuidof(NUVAPOSystem), IID_IClassFactory, nullptr), E_POINTER);

  const auto factory = dll.ClassObject(__uuidof(NUVAPOSystem));
  const auto outer = std::make_shared<sim::Object<IUnknown>>();
  expectRefusal(factory->CreateInstance(nullptr, IID_IDispatch, &out), E_NOINTERFACE);
  // COM lets an aggregated object be created only through IID_IUnknown, so an outer object
  // together with another interface is refused.
  expectRefusal(factory->CreateInstance(outer.get(), __uuidof(INUVAPOSystem), &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ClassObjectTest, AnAggregatedObjectCountsAndAnswersForItsOuterOne) {
  const auto outer = std::make_shared<sim::Object<IUnknown>>();
  for (const RegisteredClass& row : kClasses) {
    if (row.interfaces.empty()) continue;
    SCOPED_TRACE(testing::PrintToString(row.name));
    CComPtr<IUnknown> inner;
    ASSERT_EQ(dll.ClassObject(row.clsid)->CreateInstance(outer.get(), IID_PPV_ARGS(inner.Put())), S_OK);
    EXPECT_EQ(As<IUnknown>(inner).Get(), inner.Get());
    // The inner IUnknown keeps its own count. If it held the outer object, the two would keep each
    // other alive.
    EXPECT_EQ(outer->References(), 0);

    CComPtr<IUnknown> part;
    ASSERT_EQ(Query(inner, row.interfaces[0], part), S_OK);
    // Other interfaces pass AddRef on to the outer object, so its count goes from 0 to 1.
    EXPECT_EQ(outer->References(), 1);
    EXPECT_EQ(As<IUnknown>(part).Get(), outer.get());
    // Goes before inner, which is what keeps the object behind part alive.
    part.Reset();
    EXPECT_EQ(dll.CanUnloadNow(), S_FALSE);
    inner.Reset();
    EXPECT_EQ(dll.CanUnloadNow(), S_OK);
  }
}

TEST_F(ClassObjectTest, TheChildrenOfAnAggregatedSystemKeepTheOuterObjectAlive) {
  const auto outer = std::make_shared<sim::Object<IUnknown>>();
  CComPtr<IUnknown> inner;
  ASSERT_EQ(dll.ClassObject(__uuidof(NUVAPOSystem))->CreateInstance(outer.get(), IID_PPV_ARGS(inner.Put())), S_OK);
  ASSERT_EQ(As<INUVAPOSystem>(inner)->InitializeSystem(nullptr), S_OK);
  const auto endpoint = EndpointOf(As<INUVAPOSystem>(inner), AddEndpointWith({}).Id());
  // The temporary system pointers are gone by now, so the one reference left comes from the
  // endpoint.
  EXPECT_EQ(outer->References(), 1);
}

TEST_F(ClassObjectTest, ServerLocksKeepTheModuleLoadedButClassObjectsDoNot) {
  const auto factory = dll.ClassObject(__uuidof(NUVAPOSystem));
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);
  factory->LockServer(TRUE);
  factory->LockServer(TRUE);
  factory->LockServer(FALSE);
  // Two locks less one unlock leave one, which is enough to keep the module loaded.
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE);
  factory->LockServer(FALSE);
}

}  // namespace
