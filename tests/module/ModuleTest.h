// The fixture of every test that drives the built DLL: a freshly loaded copy on a simulated machine of its own.
//
//   TEST_F(ModuleTest, Example) {
//     const auto endpoint = Open(AddEndpointWith({{"AT3D-Bass Gain", "30"}}));
//     EXPECT_EQ(ValueOf(ControlOf(CurrentModeOf(endpoint), L"AT3D-Bass Gain")), 30);
//   }
#pragma once

#include <initializer_list>
#include <string>

#include <gmock/gmock.h>

#include "sim/Machine.h"
#include "tests/module/Client.h"
#include "tests/module/ConfigXml.h"

class ModuleTest : public testing::Test {
 protected:
  // Checks that the DLL can be unloaded and that it then holds nothing of the machine. The members of a derived
  // fixture are gone by now, so they may hold objects.
  ~ModuleTest() override;

  // An endpoint with the one mode "Music". Its controls are public, and the catalogue knows them as plain numbers.
  sim::Endpoint& AddEndpointWith(const ControlTexts& controls, sim::EndpointDescription description = {});

  // The endpoint's object, under a new system object with the catalogue as it is now.
  CComPtr<INUVEndpointInfo5> Open(const sim::Endpoint& endpoint);

  // Unloads the DLL, with the same checks, and loads it again. The machine stays, but for its log.
  void Reload();

  // Expects a debug line that ends with each of the texts.
  void ExpectLogged(std::initializer_list<const char*> endings);

  client::Dll dll;
  sim::Machine machine{dll.Handle()};

 private:
  void UnloadAndCheck();
};

// A number that a client passes where the interface has an enumeration.
template <typename Enumeration>
Enumeration Forged(int32_t number) {
  return static_cast<Enumeration>(number);
}

using client::As;
using client::ControlOf;
using client::ControlsOf;
using client::CurrentModeOf;
using client::EndpointOf;
using client::Get;
using client::ModesOf;
using client::Rest;
using client::ValueOf;
