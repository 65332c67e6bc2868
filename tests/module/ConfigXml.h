// The text of an endpoint's configuration file, made from its modes and controls.
#pragma once

#include <map>
#include <string>

// Controls by name, with their texts.
using ControlTexts = std::map<std::string, std::string>;

// An operating_mode element whose mode is named "ApoOpMode:<name>/Internal".
std::string ModeXml(const std::string& name, const ControlTexts& publicControls,
                    const ControlTexts& privateControls = {}, const std::string& selector = "");
// A whole configuration file around such elements.
std::string ConfigXml(const std::string& modes, const ControlTexts& properties = {{"Product Name", "Test"}});
