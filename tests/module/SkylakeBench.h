// The fixture for what a Skylake DSP is sent: variations of the full mode in, variations of its blocks out.
#pragma once

#include "sim/SkylakeDsp.h"
#include "tests/module/IntelTest.h"
#include "tests/module/SkylakeMode.h"

namespace skylake {

using Blocks = std::map<uint32_t, sim::Bytes>;

// Bytes at an offset of a block. At offset 0 they may be a block that was not there.
struct Patch {
  uint32_t id;
  size_t offset;
  sim::Bytes bytes;
};

inline Patch At16(uint32_t id, size_t offset, int16_t word) { return {id, offset, sim::Pack(word)}; }
inline Patch At32(uint32_t id, size_t offset, int32_t word) { return {id, offset, sim::Pack(word)}; }

inline Blocks Patched(Blocks blocks, const std::vector<Patch>& patches) {
  for (const Patch& patch : patches) {
    sim::Bytes& block = blocks[patch.id];
    block.resize(std::max(block.size(), patch.offset + patch.bytes.size()));
    std::ranges::copy(patch.bytes, block.data() + patch.offset);
  }
  return blocks;
}

// In a list of changes, takes the control away.
inline const std::string kMissing = "(missing)";

inline ControlTexts Changed(ControlTexts controls, const ControlTexts& changes) {
  for (const auto& [name, text] : changes) {
    if (text != kMissing) {
      controls[name] = text;
    } else if (controls.erase(name) == 0) {
      throw std::invalid_argument("no control " + name);
    }
  }
  return controls;
}

// Push and Put each start with an empty log and no recorded request.
class Bench : public IntelTest {
 protected:
  ~Bench() override { EXPECT_THAT(dsp.Complaints(), testing::IsEmpty()); }

  // Through a configuration file, which leaves the object's control list empty.
  HRESULT Push(const ControlTexts& controls, bool setDefault = false) {
    const CComBSTR path = DspConfigFile(controls);
    Forget();
    return intel->ProcessConfigFile(path.Get(), nullptr, setDefault);
  }
  HRESULT PushChanged(const ControlTexts& changes) { return Push(Changed(FullMode(), changes)); }

  HRESULT Put(const std::string& name, const VARIANT& value, LONG setDefault = 0) {
    Forget();
    return intel->put_Property(CComBSTR(std::wstring(name.begin(), name.end()).c_str()).Get(), setDefault, value);
  }
  HRESULT Put(const std::string& name, int32_t number, LONG setDefault = 0) {
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = number;
    return Put(name, value, setDefault);
  }

  void Load(const Blocks& blocks) {
    for (const auto& [id, bytes] : blocks) dsp.SetBlock(id, bytes);
  }

  Blocks Written() const {
    Blocks blocks;
    for (const auto& write : dsp.Writes()) blocks[write.parameterId] = write.data;
    return blocks;
  }

  auto Logged(const std::string& text) {
    return machine.Log().Contains(text) ? testing::AssertionSuccess() << "logged: " << text
                                        : testing::AssertionFailure() << "not logged: " << text;
  }

  sim::Endpoint& speakers = AddEndpointWith(FullMode());
  sim::SkylakeDriver& dsp = sim::AddSkylakeDsp(machine, speakers);
  CComPtr<INUVEndpointInfo5> endpoint = Open(speakers);
  CComPtr<IZELAPOIntelDSP4> intel = DspOf(endpoint);

 private:
  void Forget() {
    dsp.ClearRequests();
    machine.Log().Clear();
  }
};

}  // namespace skylake
