// Answers of a driver that hold less than was asked for, or more, on every way by which a block is read.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/module/BroadwellTest.h"
#include "tests/module/SkylakeBench.h"

namespace {

using sim::Bytes;
using sim::Fault;

enum class Family { kBroadwell, kSkylake };

enum class Path {
  kGet,         // get_Property of the subject
  kPut,         // put_Property of the subject
  kPushFile,    // ProcessConfigFile of the whole mode without the subject
  kPushMode,    // WriteControls of such a mode, through the technology that the subject names on Skylake
  kModuleInfo,  // GetModuleInfo, which reads every block of an enabled Skylake module
};

bool Writes(Path path) { return path != Path::kGet && path != Path::kModuleInfo; }

// The wrong answers, in the order of Case::results.
constexpr std::array kWays = {Fault::kShortCount, Fault::kShortLength, Fault::kNoData, Fault::kLong};

// Reads of a Skylake module that are no block.
constexpr uint32_t kEnabledFlag = 0x80000000;
constexpr uint32_t kInstantiatedFlag = 0x80000001;

struct Case {
  Family family;
  Path path;
  const char* subject;
  uint32_t read;  // The parameter type or id whose first read answers wrongly, or a flag.
  std::array<HRESULT, kWays.size()> results;
  long value = 0;              // That a get which succeeds reads from the DSP's bytes 0xA5.
  const char* line = nullptr;  // That a way which fails logs.
};

constexpr std::array<HRESULT, 4> All(HRESULT result) { return {result, result, result, result}; }

// What is not a block can be neither short nor long, but it can arrive without its byte.
constexpr std::array<HRESULT, 4> kOnlyCut = {E_FAIL, S_OK, E_FAIL, S_OK};

constexpr Case kCases[] = {
    // A longer answer is read by the size asked for.
    {Family::kBroadwell, Path::kGet, "OPALSN-SG Level", 21, {E_NOTIMPL, E_NOTIMPL, E_NOTIMPL, S_OK}, -23131},
    {Family::kBroadwell, Path::kGet, "OPALSN-AEQ Enable", 6, {E_NOTIMPL, E_NOTIMPL, E_NOTIMPL, S_OK}, 1},
    {Family::kBroadwell, Path::kPut, "OPALSN-LwisHD LKFS", 20, {E_FAIL, E_FAIL, E_FAIL, S_OK}},
    {Family::kBroadwell, Path::kPut, "OPALSN-SG Level", 21, {E_FAIL, E_FAIL, E_FAIL, S_OK}},
    {Family::kBroadwell, Path::kPut, "OPALSN-Surround Enable", 21, {E_FAIL, E_FAIL, E_FAIL, S_OK}},
    {Family::kBroadwell, Path::kPut, "OPALSN-Hard Limiter Delay Len", 22, {E_FAIL, E_FAIL, E_FAIL, S_OK}},
    // Without the control, a push takes the DSP's own block.
    {Family::kBroadwell, Path::kPushFile, "OPALSN-Surround Level", 21, {E_ABORT, E_ABORT, E_ABORT, S_OK}},
    {Family::kBroadwell, Path::kPushMode, "OPALSN-Surround Level", 21, {E_ABORT, E_ABORT, E_ABORT, S_OK}},
    {Family::kBroadwell, Path::kPushFile, "OPALSN-Hard Limiter Delay Len", 22, {E_ABORT, E_ABORT, E_ABORT, S_OK}},
    {Family::kBroadwell, Path::kPushMode, "OPALSN-Hard Limiter Delay Len", 22, {E_ABORT, E_ABORT, E_ABORT, S_OK}},

    // A longer answer than the block cannot be the block.
    {Family::kSkylake, Path::kGet, "AT3D-Process Enable", skylake::kAt3d, All(E_FAIL)},
    {Family::kSkylake, Path::kGet, "AT3D-Process Enable", kEnabledFlag, kOnlyCut, 1},
    {Family::kSkylake, Path::kPut, "AT3D-Headroom Gain", skylake::kAt3d, All(E_FAIL)},
    // The filter blocks end in zeros, and so does the AEQ block, whose reserved word is not compared.
    {Family::kSkylake, Path::kPushMode, "HPF", skylake::kLeftFilter, All(E_FAIL), 0,
     "| Error: ZEL_PARAM_ATLTON3D_FILTER_CONTROLS_STU get, status: 0x80004005\n"},
    {Family::kSkylake, Path::kPushMode, "", skylake::kAeq, All(E_FAIL)},
    {Family::kSkylake, Path::kModuleInfo, "", skylake::kAdvGain, All(E_FAIL)},
    {Family::kSkylake, Path::kModuleInfo, "", kInstantiatedFlag, kOnlyCut},
};

std::wstring Wide(const std::string& text) { return {text.begin(), text.end()}; }

// One request as the cases see it.
struct Access {
  bool isWrite;
  uint32_t read;  // As in Case.
  Bytes data;     // What a write carried.
};

// Runs the case's path once to learn which request its read is, then once for each way of answering that read wrongly.
// After a read that fails, no block of its kind goes out, and the DSP keeps the one that it held.
template <typename Fixture>
void Check(Fixture& fixture, const Case& row) {
  SCOPED_TRACE(testing::Message() << row.subject << " reading 0x" << std::hex << row.read);
  fixture.Reset();
  VARIANT value{};
  fixture.Run(row, value);
  const std::vector<Access> clean = fixture.Accesses();
  const auto isRead = [&](const Access& access) { return !access.isWrite && access.read == row.read; };
  const size_t index = std::ranges::find_if(clean, isRead) - clean.begin();
  ASSERT_LT(index, clean.size()) << "The path does not read it.";

  for (size_t way = 0; way < kWays.size(); ++way) {
    SCOPED_TRACE(testing::Message() << "way " << way);
    fixture.Reset();
    std::optional<Bytes> held = fixture.Stored(row.read);
    fixture.Faults().At(index, kWays[way]);
    value = {};
    const HRESULT result = fixture.Run(row, value);
    EXPECT_EQ(result, row.results[way]);

    const std::vector<Access> accesses = fixture.Accesses();
    ASSERT_GT(accesses.size(), index);
    bool writtenAfter = false;
    for (size_t i = 0; i < accesses.size(); ++i) {
      if (!accesses[i].isWrite || accesses[i].read != row.read) continue;
      if (i < index) held = accesses[i].data;
      writtenAfter = writtenAfter || i > index;
    }
    EXPECT_EQ(writtenAfter, SUCCEEDED(result) && Writes(row.path));
    if (FAILED(result)) {
      EXPECT_EQ(fixture.Stored(row.read), held);
      EXPECT_TRUE(!row.line || fixture.machine.Log().Contains(row.line)) << row.line;
    } else if (row.path == Path::kGet) {
      EXPECT_EQ(value.vt, VT_I4);
      EXPECT_EQ(value.lVal, row.value);
    }
  }
}

class BroadwellAnswers : public broadwell::BroadwellTest {
 public:
  void Reset() {
    Scribble();
    driver.ClearRequests();
    machine.Log().Clear();
  }

  HRESULT Run(const Case& row, VARIANT& value) {
    const CComBSTR name(Wide(row.subject).c_str());
    switch (row.path) {
      case Path::kGet:
        return dsp->get_Property(name.Get(), TRUE, &value);
      case Path::kPut:
        return PutNumber(dsp, Wide(row.subject).c_str(), 50);
      case Path::kPushFile:
        return dsp->ProcessConfigFile(DspConfigFile({}, Without(row.subject)).Get(), nullptr, FALSE);
      case Path::kPushMode:
        return dsp->WriteControls(ModeWithout(row.subject).Get(), nullptr, FALSE);
      case Path::kModuleInfo:
        break;
    }
    throw std::invalid_argument("no such path on Broadwell");
  }

  std::vector<Access> Accesses() const {
    using Command = sim::BroadwellDriver::Command;
    std::vector<Access> accesses;
    for (const auto& request : driver.Requests()) {
      const bool isParameter = request.command == Command::kGetParameter || request.command == Command::kSetParameter;
      accesses.push_back({request.command == Command::kSetParameter || request.command == Command::kSetStatus,
                          isParameter ? request.type : UINT32_MAX, request.data});
    }
    return accesses;
  }

  std::optional<Bytes> Stored(uint32_t type) const { return driver.Block(type); }
  sim::FaultPlan& Faults() { return driver.Faults(); }

  using BroadwellTest::machine;

 private:
  static ControlTexts Without(const std::string& control) {
    ControlTexts controls = broadwell::kMode;
    controls.erase(control);
    return controls;
  }

  // One for each control left out, since every mode object opens an endpoint.
  const CComPtr<INUVOperatingMode>& ModeWithout(const std::string& control) {
    CComPtr<INUVOperatingMode>& mode = m_modes[control];
    if (!mode) mode = CurrentModeOf(Open(AddEndpointWith(Without(control))));
    return mode;
  }

  std::map<std::string, CComPtr<INUVOperatingMode>> m_modes;
};

class SkylakeAnswers : public skylake::Bench {
 public:
  void Reset() {
    for (const auto& [id, block] : skylake::FullModeBlocks()) dsp.SetBlock(id, Bytes(block.size(), 0xA5));
    dsp.SetEnabled(true);
    dsp.SetInstantiated(true);
    dsp.ClearRequests();
    machine.Log().Clear();
  }

  HRESULT Run(const Case& row, VARIANT& value) {
    const CComBSTR subject(Wide(row.subject).c_str());
    switch (row.path) {
      case Path::kGet:
        return intel->get_Property(subject.Get(), FALSE, &value);
      case Path::kPut:
        return PutNumber(intel, Wide(row.subject).c_str(), 50);
      case Path::kPushMode:
        return intel->WriteControls(CurrentModeOf(endpoint).Get(), *row.subject ? subject.Get() : nullptr, FALSE);
      case Path::kModuleInfo: {
        CComBSTR name;
        CComBSTR version;
        return intel->GetModuleInfo(name.Put(), version.Put());
      }
      case Path::kPushFile:
        break;
    }
    throw std::invalid_argument("no such path on Skylake");
  }

  std::vector<Access> Accesses() const {
    using Property = sim::SkylakeDriver::Property;
    std::vector<Access> accesses;
    for (const auto& request : dsp.Requests()) {
      uint32_t read = UINT32_MAX;
      if (request.property == Property::kParameter) read = request.parameterId;
      if (request.property == Property::kEnabled) read = kEnabledFlag;
      if (request.property == Property::kInstantiated) read = kInstantiatedFlag;
      accesses.push_back({request.isWrite, read, request.data});
    }
    return accesses;
  }

  std::optional<Bytes> Stored(uint32_t id) const {
    if (id == kEnabledFlag || id == kInstantiatedFlag) return std::nullopt;
    return dsp.Block(id);
  }
  sim::FaultPlan& Faults() { return dsp.Faults(); }

  using Bench::machine;
};

TEST_F(BroadwellAnswers, AReadOfLessThanTheBlockFailsAndOneOfMoreIsTaken) {
  for (const Case& row : kCases) {
    if (row.family == Family::kBroadwell) Check(*this, row);
  }
}

TEST_F(SkylakeAnswers, AReadThatFeedsAValueAComparisonOrAWriteWantsTheWholeBlock) {
  for (const Case& row : kCases) {
    if (row.family == Family::kSkylake) Check(*this, row);
  }
}

// A version or module answer of that many bytes, and what the object then answers.
struct Returned {
  DWORD bytes;
  HRESULT result;
};

TEST_F(BroadwellAnswers, VersionAndModuleAreReportedOnlyFromTheirWholeAnswers) {
  // A version text that fills its field, so that the last byte of the payload is one of it.
  machine.Interfaces().RemoveAll();
  sim::BroadwellDriver& own = machine.AddDriver<sim::BroadwellDriver>("OpalSn01", std::string(64, 'v'));
  dsp = CreateDsp();
  const auto answerWith = [&](DWORD bytes) {
    machine.Log().Clear();
    own.SetCount(bytes);
    own.Faults().At(0, Fault::kCount);
  };

  // The status in bytes 0 to 3, the version in 4 and the features in 5; beyond that, more than the driver was given.
  for (const auto& [bytes, result] :
       {Returned{0, E_FAIL}, {2, E_FAIL}, {4, E_FAIL}, {5, E_FAIL}, {6, S_OK}, {10, S_OK}}) {
    SCOPED_TRACE(testing::Message() << bytes << " bytes of the version");
    answerWith(bytes);
    unsigned char version = 0xEE;
    unsigned char features = 0xEE;
    EXPECT_EQ(dsp->GetAPIVersion(&version, &features), result);
    if (SUCCEEDED(result)) {
      EXPECT_THAT(std::tie(version, features), testing::FieldsAre(2, 0x15));
    } else {
      EXPECT_THAT(std::tie(version, features), testing::FieldsAre(0xEE, 0xEE));
      const std::string line = "| NUVAPOIntelDriverInterface_BRW::GetAPIVersion | Intel GetAPIVersion returned " +
                               std::to_string(bytes) + " of 6 bytes\n";
      EXPECT_TRUE(machine.Log().Contains(line)) << line;
    }
  }

  // The name in bytes 4 to 67, the version text in 68 to 131.
  const CComBSTR before(L"before");
  for (const auto& [bytes, result] : {Returned{0, E_FAIL},
                                      {4, E_FAIL},
                                      {7, E_FAIL},
                                      {68, E_FAIL},
                                      {70, E_FAIL},
                                      {131, E_FAIL},
                                      {132, S_OK},
                                      {140, S_OK}}) {
    SCOPED_TRACE(testing::Message() << bytes << " bytes of the module");
    answerWith(bytes);
    BSTR name = before.Get();
    BSTR version = before.Get();
    EXPECT_EQ(dsp->GetModuleInfo(&name, &version), result);
    if (SUCCEEDED(result)) {
      EXPECT_EQ(TextOf(name), L"OpalSn01");
      EXPECT_EQ(TextOf(version), std::wstring(64, 'v'));
      SysFreeString(name);
      SysFreeString(version);
    } else {
      EXPECT_EQ(name, before.Get());
      EXPECT_EQ(version, before.Get());
      const std::string line = "| NUVAPOIntelDriverInterface_BRW::GetModuleInfo | Intel GetModuleInfo returned " +
                               std::to_string(bytes) + " of 132 bytes\n";
      EXPECT_TRUE(machine.Log().Contains(line)) << line;
    }
  }

  // A refusal may come as its status alone, and is all the same the driver's answer.
  own.SetRefusal(-2, 4);
  unsigned char version = 0xEE;
  unsigned char features = 0xEE;
  own.Faults().At(0, Fault::kRefuse);
  EXPECT_EQ(dsp->GetAPIVersion(&version, &features), E_FAIL);
  EXPECT_THAT(std::tie(version, features), testing::FieldsAre(0xEE, 0xEE));
  BSTR name = before.Get();
  BSTR moduleVersion = before.Get();
  own.Faults().At(0, Fault::kRefuse);
  EXPECT_EQ(dsp->GetModuleInfo(&name, &moduleVersion), E_FAIL);
  EXPECT_THAT(std::tie(name, moduleVersion), testing::FieldsAre(before.Get(), before.Get()));
  EXPECT_TRUE(machine.Log().Contains("| Intel GetAPIVersion: 0xfffffffe, 238 238\n"));
  EXPECT_TRUE(machine.Log().Contains("| Intel GetModuleInfo: 0xfffffffe, , \n"));
  EXPECT_THAT(own.Complaints(), testing::IsEmpty());
}

TEST_F(SkylakeAnswers, AVersionIsKnownOnlyFromItsWholeAnswer) {
  // The version in byte 0 and the feature word in bytes 1 to 4. The only pin has the module, so that a pin without a
  // version fails the search.
  for (const auto& [bytes, result] : {Returned{0, E_FAIL}, {1, E_FAIL}, {2, E_FAIL}, {4, E_FAIL}, {5, S_OK}}) {
    SCOPED_TRACE(testing::Message() << bytes << " bytes of the version");
    dsp.SetCount(bytes);
    dsp.Faults().At(0, Fault::kCount);  // The first request of the next search.
    machine.Log().Clear();
    const auto other = CreateDsp();
    unsigned char version = 0xEE;
    unsigned char feature = 0xEE;
    EXPECT_EQ(other->GetAPIVersion(&version, &feature), result);
    if (SUCCEEDED(result)) {
      EXPECT_THAT(std::tie(version, feature), testing::FieldsAre(1, 0x11));
    } else {
      EXPECT_THAT(std::tie(version, feature), testing::FieldsAre(0xEE, 0xEE));
      EXPECT_TRUE(Logged("Error Failed to retrieve version!"));
      EXPECT_FALSE(Logged("OK: API Version matched: 0x"));
    }
  }
}

}  // namespace
