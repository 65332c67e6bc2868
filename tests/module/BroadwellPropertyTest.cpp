// Single controls of a Broadwell DSP, read and written by name.
#include "tests/module/BroadwellTest.h"

namespace broadwell {
namespace {

// The value of a property: a number, a 64-bit number or a text.
class Value {
 public:
  // The constructors are implicit so that the tables below can hold bare numbers and texts.
  Value(int number) {
    m_variant.vt = VT_I4;
    m_variant.lVal = number;
  }
  Value(long long number) {
    m_variant.vt = VT_I8;
    m_variant.llVal = number;
  }
  // Copies of a Value share one string, because each copied VARIANT holds the same raw pointer.
  // The text lives until the last copy goes.
  Value(const wchar_t* text) : m_text(std::make_shared<CComBSTR>(text)) {
    m_variant.vt = VT_BSTR;
    m_variant.bstrVal = m_text->Get();
  }

  // The VARIANT only borrows its string, so a caller must not clear it; that would free the text a
  // second time.
  const VARIANT& Variant() const { return m_variant; }

 private:
  std::shared_ptr<CComBSTR> m_text;
  VARIANT m_variant{};
};

// One writable control: the value put, the block type it lands in, and the bytes expected at
// `offset` of that block. An empty `field` expects the block to go back unchanged.
struct Write {
  std::string name;
  Value value;
  uint32_t type;
  size_t offset;
  Bytes field;
  // Whether the name also works with "MFX:" or "EFX:" in front.
  bool hasEffectForms = false;

  // Blocks below 20 are written outright, the others are read first and then written back: type 5
  // gives "5", type 21 gives "?21 21".
  std::string Trace() const { return (type < 20 ? "" : "?" + std::to_string(type) + " ") + std::to_string(type); }
};

// Enables take any nonzero number as 1, which is why 0x100, -1 and 2 appear: a cut to the low byte
// would turn 0x100 into 0. The 64-bit LVHD level counts by its low 32 bits, so 0x100000032 is 50
// percent.
std::vector<Write> Writes() {
  // Gains come in tenths of a decibel and are stored as linear factors: -60 is -6 dB, 0.50119 *
  // 32768 = 16423. A factor of one or more is capped at 32767, as for 10. The limiter's output
  // gain has a scale of 8192, so +6 dB gives 1.99526 * 8192 = 16345. Levels are percentages of
  // 32768: 10 gives 3277, and 100 is capped at 32767.
  std::vector<Write> writes = {
      {"OPALSN-QSHD Input Gain", -60, 1, 0, Pack16(16423)},
      {"OPALSN-QSHD Output Gain", 10, 2, 0, Pack16(32767)},
      {"OPALSN-Bypass Gain", -120, 3, 0, Pack16(8231)},
      {"OPALSN-Headroom Gain", -10, 4, 0, Pack16(29205), true},
      {"OPALSN-HPF Enable", 0x100, 5, 0, Pack(1), true},
      {"OPALSN-AEQ Enable", -1, 6, 0, Pack(1)},

      {"OPALSN-LwisHD Enable", 2, 20, 0, Pack(1), true},
      {"OPALSN-LwisHD LKFS", -240, 20, 4, Pack16(2068)},
      {"OPALSN-LwisHD Level Intensity", -25, 20, 8, Pack(-536870912)},

      {"OPALSN-Hard Limiter Enable", 0, 22, 0, Pack(0), true},
      {"OPALSN-Hard Limiter Delay Len", 65586, 22, 4, Pack(65586)},
      {"OPALSN-Hard Limiter Boost Gain", 120, 22, 8, Pack(267165216), true},
      {"OPALSN-Hard Limiter Output Gain", 60, 22, 12, Pack16(16345), true},

      {"OPALSN-Surround Level", 10, 21, 12, Pack16(3277)},
      {"OPALSN-SG Level", 50, 21, 28, Pack16(16384)},
      {"OPALSN-WUXHDX NUV3D Space Level", 100, 21, 30, Pack16(32767)},
      {"OPALSN-WUXHDX NUV3D Center Level", -50, 21, 32, Pack16(-16384)},
      {"OPALSN-LVHD Level", 0x100000032LL, 21, 52, Pack16(16384)},
      {"OPALSN-LVHD Bass Clarity Level", 60, 21, 72, Pack16(19661)},
      {"OPALSN-Definition Level", 70, 21, 80, Pack16(22938)},
      {"OPALSN-WUXHDX Focus Level", 0, 21, 88, Pack16(0)},

      {"QSHD Enable", 0, 21, 0, Pack(0)},
      {"OPALSN-QSHD Input Mode", L"OPALSN-LtRt", 21, 4, Pack(259)},
      {"OPALSN-QSHD Input Mode", L"3", 21, 4, {}},
      {"OPALSN-Space HPF Custom Freq", 300, 21, 20, Pack(4)},
      {"OPALSN-WUXHDX NUV3D Mode", L"OPALSN-Stereo", 21, 44, Pack(2)},
      {"OPALSN-WUXHDX NUV3D Mode", L"1", 21, 44, Pack(1)},
      {"OPALSN-LVHD Speaker Audio Size", L"OPALSN-250Hz", 21, 56, Pack(6)},
      {"OPALSN-LVHD Speaker Analysis Size", L"155", 21, 60, Pack(9)},
      {"OPALSN-LVHD Mode", L"OPALSN-Stereo", 21, 68, Pack(1)},
  };
  for (const auto& [name, offset] : kQshdEnables) writes.push_back({name, 7, 21, offset, Pack(1)});
  return writes;
}

class BroadwellProperty : public BroadwellTest {
 protected:
  // With a plain text for a name, as some clients pass it.
  HRESULT Put(const std::string& name, const Value& value, long setDefault = 0) {
    // The characters have no BSTR length in front of them, so the name has to be read up to its
    // terminator. The temporary string lives until the call returns.
    return dsp->put_Property(std::wstring(name.begin(), name.end()).data(), setDefault, value.Variant());
  }

  HRESULT Read(const wchar_t* name, long setDefault = 0) {
    // Clearing the result first lets a test tell a read that gave nothing from one that left an
    // older value.
    read = {};
    return dsp->get_Property(CComBSTR(name).Get(), setDefault, &read);
  }

  VARIANT read{};
};

TEST_F(BroadwellProperty, WriteChangesItsFieldAndNoOtherByte) {
  for (const Write& write : Writes()) {
    for (const std::string prefix : {"", "MFX:", "EFX:"}) {
      SCOPED_TRACE(prefix + write.name);
      // A prefix on a control without effect forms makes an unknown name, which is accepted but
      // sends nothing.
      const bool known = prefix.empty() || write.hasEffectForms;
      // The blocks are refilled for each round, so a byte changed outside the field shows up in
      // the comparison of all blocks.
      auto expected = Scribble();
      if (known) expected[write.type] = Patched(expected[write.type], write.offset, write.field);

      EXPECT_EQ(Put(prefix + write.name, write.value, prefix == "MFX:" ? 0 : 0x100), S_OK);
      ExpectSetDefault(prefix != "MFX:");
      EXPECT_EQ(Sent(), known ? write.Trace() : "");
      EXPECT_EQ(driver.Blocks(), expected);
    }
  }
}

TEST_F(BroadwellProperty, ValueOfTheWrongTypeIsRejectedBeforeAnyRequest) {
  for (const Write& write : Writes()) {
    // Controls that take a text get a number here, and the others get a text.
    EXPECT_EQ(Put(write.name, write.value.Variant().vt == VT_BSTR ? Value(1) : Value(L"1")), E_INVALIDARG)
        << write.name;
  }
  // A 64-bit number is no general substitute for a 32-bit one: the LVHD level takes it, these two
  // do not.
  EXPECT_EQ(Put("OPALSN-SG Enable", 1LL), E_INVALIDARG);
  EXPECT_EQ(Put("OPALSN-Bypass Gain", 1LL), E_INVALIDARG);
  EXPECT_EQ(Sent(), "");
}

TEST_F(BroadwellProperty, UnknownNameIsNoErrorToWriteButOneToRead) {
  // Names must match in case and carry at most one prefix. "OPALSN-Process Enable" can be read by
  // name but not written by name; put_APOEnable writes its block.
  for (const char* name : {"", "MFX:", "opalsn-aeq enable", "OPALSN-Process Enable", "MFX:EFX:OPALSN-HPF Enable"}) {
    EXPECT_EQ(Put(name, 1), S_OK) << name;
  }
  EXPECT_EQ(dsp->put_Property(nullptr, 0, Value(1).Variant()), S_OK);
  // Being writable does not make a control readable: this one is in the table of writes.
  EXPECT_EQ(Read(L"OPALSN-Surround Level"), E_NOTIMPL);
  EXPECT_EQ(Read(nullptr), E_NOTIMPL);
  EXPECT_EQ(Sent(), "");
}

TEST_F(BroadwellProperty, WriteFailsWhenAnyOfItsRequestsDoes) {
  const auto before = Scribble();
  driver.SetRefusal(1);
  for (const Write& write : Writes()) {
    for (const Fault fault : {Fault::kFail, Fault::kRefuse}) {
      // Blocks from 20 on need two requests, so the fault is tried on the read and then on the
      // write.
      for (size_t request = 0; request < (write.type < 20 ? 1 : 2); ++request) {
        driver.ClearRequests();
        driver.Faults().At(request, fault);
        EXPECT_EQ(Put(write.name, write.value), E_FAIL) << write.name;
        // The faulty request has to be the last: after a failed read, no write may follow.
        EXPECT_EQ(driver.Requests().size(), request + 1) << write.name;
      }
    }
  }
  EXPECT_EQ(driver.Blocks(), before);
}

TEST_F(BroadwellProperty, CustomCutoffIsSelectedOnlyOnceItsFilterIsAccepted) {
  // A custom cutoff takes three requests: read block 21, write the filter to 101, then write 21
  // with the number that selects it.
  const Bytes before = Scribble().at(21);
  // Request 1 is the write of the filter.
  driver.Faults().At(1, Fault::kRefuse);
  EXPECT_EQ(Put("OPALSN-Space HPF Custom Freq", 360), E_FAIL);
  // Block 21 is not written back, so the DSP does not switch to a filter that it has not taken.
  EXPECT_EQ(Sent(), "?21 101");

  EXPECT_EQ(Put("OPALSN-Space HPF Custom Freq", 360), S_OK);
  EXPECT_EQ(Sent(), "?21 101 21");
  EXPECT_EQ(driver.Block(101), kModeBlocks.at(101));
  // A cutoff of 360 selects 9, the custom filter, whereas 300 in the table above selects 4 and
  // needs no block 101.
  EXPECT_EQ(driver.Block(21), Patched(before, 20, Pack(9)));

  // No filter can be designed at half the sample rate; zeros are sent in its place and the write
  // still succeeds.
  EXPECT_EQ(Put("OPALSN-Space HPF Custom Freq", 24000), S_OK);
  EXPECT_EQ(driver.Block(101), Bytes(32));
}

TEST_F(BroadwellProperty, LogsTheWordsThatItReadsAndTheValuesThatItWrites) {
  driver.SetRefusal(1);
  // The two numbers after "Unable to read" are the error of the call and the status of the DSP. A
  // failed call gives 1167 and 0x0, a refusal gives 0 and the 0x1 set above. Type 8 is VT_BSTR.
  const std::tuple<std::string, Value, Fault, std::vector<std::string>> cases[] = {
      {"OPALSN-SG Level",
       50,
       Fault::kNone,
       {"Setting level to 50%\n", "Read status successfully, cur value = -23131.\n",
        "\n InteDSP: QSHD Level Control 50\n"}},
      {"OPALSN-SG Enable",
       7,
       Fault::kNone,
       {"Read status successfully, cur value = -1515870811.\n", "QSHD Enable Controls 7\n"}},
      {"OPALSN-Hard Limiter Delay Len", 48, Fault::kNone, {"\n InteDSP: Setting OPALSN-Hard Limiter Delay Len 48\n"}},
      {"OPALSN-SG Level", L"50", Fault::kNone, {"Variant specified unsupported type 8\n"}},
      {"OPALSN-LVHD Mode", L"1", Fault::kRefuse, {"Unable to read QSHD parameters, 0 0x1.\n"}},
      {"OPALSN-SG Enable", 1, Fault::kFail, {"Unable to read QSHD parameters, 1167 0x0.\n"}},
  };
  for (const auto& [name, value, fault, lines] : cases) {
    Scribble();  // Every field reads as bytes 0xA5: -23131 in 16 bits, -1515870811 in 32.
    // Without this, a line logged by an earlier case could satisfy a later one.
    machine.Log().Clear();
    driver.Faults().At(0, fault);
    Put(name, value);
    for (const std::string& line : lines) {
      EXPECT_TRUE(machine.Log().Contains("| CZELAPOIntelDSP::put_Property_BRW | " + line)) << name << ": " << line;
    }
  }
}

TEST_F(BroadwellProperty, ReadGivesAnEnableAsZeroOrOneAndALevelAsItsWord) {
  // 0x10000 has an empty low half, so it reads as 1 only if an enable is taken as 32 bits. Levels
  // are signed 16-bit words and are not turned back into percentages: 50 is written as 16384 and
  // would read as 16384.
  const std::tuple<const wchar_t*, uint32_t, size_t, Bytes, long> cases[] = {
      {L"OPALSN-Process Enable", 0, 0, Pack(0), 0},
      {L"OPALSN-AEQ Enable", 6, 0, Pack(0x10000), 1},
      {L"OPALSN-LVHD Enable", 21, 48, Pack(0), 0},
      {L"OPALSN-LVHD Enable", 21, 48, Pack(0x10000), 1},
      {L"OPALSN-SG Level", 21, 28, Pack16(1), 1},
      {L"OPALSN-WUXHDX NUV3D Space Level", 21, 30, Pack16(2), 2},
      {L"OPALSN-WUXHDX NUV3D Center Level", 21, 32, Pack16(3), 3},
      {L"OPALSN-LVHD Level", 21, 52, Pack16(-16384), -16384},
      {L"OPALSN-Definition Level", 21, 80, Pack16(5), 5},
      {L"OPALSN-WUXHDX Focus Level", 21, 88, Pack16(32767), 32767},
  };
  driver.Faults().From(0, Fault::kLie);  // Whatever length the driver claims, only the block is taken.
  for (const auto& [name, type, offset, field, number] : cases) {
    SCOPED_TRACE(testing::Message() << name);
    // The bytes around the field are 0xA5, so a read at a wrong offset or width gives a wrong
    // number.
    driver.SetBlock(type, Patched(Scribble().at(type), offset, field));
    EXPECT_EQ(Read(name, 2), S_OK);
    EXPECT_EQ(read.vt, VT_I4);
    EXPECT_EQ(read.lVal, number);
    ExpectSetDefault(true);
    EXPECT_EQ(Sent(), "?" + std::to_string(type));
  }
}

TEST_F(BroadwellProperty, ReadThatFailsGivesNoValue) {
  driver.SetRefusal(1);
  for (const wchar_t* name : {L"OPALSN-AEQ Enable", L"OPALSN-SG Level"}) {
    // A failed call and a refusal are told apart here, while a write reports E_FAIL for both.
    for (const auto& [fault, result] : {std::pair(Fault::kFail, E_NOTIMPL), std::pair(Fault::kRefuse, E_FAIL)}) {
      driver.Faults().At(0, fault);
      EXPECT_EQ(Read(name), result);
      EXPECT_EQ(read.vt, VT_EMPTY);
    }
  }
}

TEST_F(BroadwellProperty, ApoEnableWritesZeroOrOneAndReportsARefusal) {
  // Any nonzero value is stored as 1.
  EXPECT_EQ(dsp->put_APOEnable(5, 1), S_OK);
  ExpectSetDefault(true);
  for (const Fault fault : {Fault::kFail, Fault::kRefuse}) {
    driver.Faults().At(0, fault);
    EXPECT_EQ(dsp->put_APOEnable(0, 0), E_FAIL);
  }
  // The block still holds the 1 of the first call, because neither faulty write changed it.
  EXPECT_EQ(driver.Block(0), Pack(1));
  EXPECT_EQ(dsp->put_APOEnable(0, 0), S_OK);
  EXPECT_EQ(driver.Block(0), Pack(0));
  EXPECT_FALSE(EventWasSet());
}

}  // namespace
}  // namespace broadwell
