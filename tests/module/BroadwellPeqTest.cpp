// Equaliser bands that a client hands to SetPEQ as arrays.
#include <limits>

#include "tests/module/BroadwellTest.h"

namespace broadwell {
namespace {

using Array = std::shared_ptr<SAFEARRAY>;

// Destroying an array fails while it is locked.
Array Own(SAFEARRAY* array) {
  // The check runs when the last copy of the pointer goes, so a lock that SetPEQ leaves behind
  // fails the test that passed the array.
  return {array, [](SAFEARRAY* owned) { EXPECT_EQ(SafeArrayDestroy(owned), S_OK); }};
}

// The copy goes through a typed pointer, so Element must have the size that `type` stands for:
// float for VT_R4, the 32-bit long of Windows for VT_I4.
template <typename Element>
Array ArrayOf(VARTYPE type, const std::vector<Element>& elements, LONG lowerBound) {
  const Array array = Own(SafeArrayCreateVector(type, lowerBound, elements.size()));
  std::ranges::copy(elements, static_cast<Element*>(array->pvData));
  return array;
}

// The lower bound moves the index of the first element and leaves the count as it is.
Array Floats(const std::vector<float>& elements, LONG lowerBound = 0) { return ArrayOf(VT_R4, elements, lowerBound); }
Array Longs(const std::vector<long>& elements, LONG lowerBound = 0) { return ArrayOf(VT_I4, elements, lowerBound); }

// By default the right channel of kMode.
struct Bands {
  Array gains = Floats({2});
  Array q = Floats({1});
  Array frequencies = Longs({8000});
};

class BroadwellPeq : public BroadwellTest {
 protected:
  // The channel is a plain number so that tests can pass values outside the enumeration. An empty
  // pointer in `bands` reaches SetPEQ as null.
  HRESULT Set(int32_t channel, const Bands& bands = {}, long setDefault = 0) {
    return dsp->SetPEQ(Forged<ZELChannel>(channel), bands.gains.get(), bands.q.get(), bands.frequencies.get(),
                       setDefault);
  }
};

TEST_F(BroadwellPeq, BandsAreShelvesAtTheEndsAndPeaksBetween) {
  // Three bands make 84 bytes: a count, six words for each band and two closing words, so 4 + 3 *
  // 24 + 8.
  EXPECT_EQ(Set(0, {Floats({3, -4.5, 2}), Floats({0.75, 1.5, 1}), Longs({200, 2000, 8000})}, 0x100), S_OK);
  ExpectSetDefault(true);
  EXPECT_EQ(driver.Block(25),
            Pack(3, 2, 753194176, -1471426432, 718831680, 2105507200, -1032372608, 2, 869985344, -1588181632, 774221248,
                 1889551104, -882465472, 1, 2077810304, -1412565888, 528781664, 1200876928, -488344576, 3, 1098358272));

  EXPECT_EQ(Set(1), S_OK);
  EXPECT_EQ(driver.Block(26), kModeBlocks.at(26));  // A single band is a high shelf.

  // Without bands the count and the two closing words remain. Channel 2 goes to block 26, as
  // channel 1 does, and a lower bound of 1 is accepted on an array with no elements.
  EXPECT_EQ(Set(2, {Floats({}), Floats({}, 1), Longs({})}), S_OK);
  EXPECT_EQ(driver.Block(26), Pack(0, 2, 1073741824));

  EXPECT_EQ(Sent(), "25 26 26");
  EXPECT_FALSE(EventWasSet());
}

TEST_F(BroadwellPeq, BadArgumentsSendNothing) {
  // The element count comes first in each bound, so this is one by none: two dimensions and no
  // element.
  SAFEARRAYBOUND emptyMatrix[] = {{1, 0}, {0, 0}};
  // Each case replaces one array and keeps the other two of the default band.
  const std::pair<const char*, Bands> cases[] = {
      {"null gains", {.gains = nullptr}},
      {"null frequencies", {.frequencies = nullptr}},
      {"whole numbers for Q", {.q = Longs({1})}},
      {"floats for frequencies", {.frequencies = Floats({8000})}},
      {"more Q factors", {.q = Floats({1, 1})}},
      {"fewer frequencies", {.frequencies = Longs({})}},
      {"gains from index 1", {.gains = Floats({2}, 1)}},
      {"Q factors from index 1", {.q = Floats({1}, 1)}},
      {"frequencies from index -1", {.frequencies = Longs({8000}, -1)}},
      {"two dimensions", {.gains = Own(SafeArrayCreate(VT_R4, 2, emptyMatrix))}},
      {"half the sample rate", {.frequencies = Longs({24000})}},
      {"an unstable filter", {.frequencies = Longs({-8000})}},
      {"a Q of zero", {.q = Floats({0})}},
      {"a gain that is no number", {.gains = Floats({std::numeric_limits<float>::quiet_NaN()})}},
  };
  for (const auto& [what, bands] : cases) EXPECT_EQ(Set(0, bands), E_INVALIDARG) << what;
  EXPECT_EQ(Set(3), E_INVALIDARG);
  EXPECT_EQ(Set(-1), E_INVALIDARG);
  // Even the cases that pass the shape checks and fail on their values, such as a Q of zero, are
  // refused before a request goes out.
  EXPECT_EQ(Sent(), "");
}

TEST_F(BroadwellPeq, TakesAsManyBandsAsARequestHolds) {
  const auto flat = [](size_t count) {
    // These bands are valid in themselves, so the count alone decides the result.
    return Bands{Floats(std::vector(count, 0.0f)), Floats(std::vector(count, 1.0f)), Longs(std::vector(count, 12000L))};
  };
  EXPECT_EQ(Set(0, flat(2666)), S_OK);
  // 2666 bands take 4 + 2666 * 24 + 8 = 63996 bytes; one more would make 64020.
  EXPECT_EQ(driver.Block(25).size(), 63996u);
  EXPECT_EQ(Set(0, flat(2667)), E_INVALIDARG);
  EXPECT_EQ(Sent(), "25");
}

TEST_F(BroadwellPeq, BlockThatIsNotAcceptedIsAFailure) {
  for (const Fault fault : {Fault::kFail, Fault::kRefuse}) {
    // The index counts from this call on, so the fault has to be set again for each round.
    driver.Faults().At(0, fault);
    EXPECT_EQ(Set(0), E_FAIL);
  }
}

// The driver opens and would take the block, but its module is somebody else's.
TEST_F(BroadwellPeq, ObjectWithoutABroadwellDspFails) {
  machine.Interfaces().RemoveAll();
  const auto& foreign = machine.AddDriver<sim::BroadwellDriver>("OtherPP");
  dsp = CreateDsp();
  EXPECT_EQ(Set(0), E_FAIL);
  // An empty trace shows that the foreign module was not sent a single request.
  EXPECT_EQ(foreign.Trace(), "");
}

}  // namespace
}  // namespace broadwell
