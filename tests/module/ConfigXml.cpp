/*
 * Joins the XML as plain text without escaping, so names and texts must be free of markup
 * characters and single quotes. Controls come out sorted by name, the order of the map.
 */
#include "tests/module/ConfigXml.h"

namespace {

// The attributes go right behind the name's closing quote, so they must begin with a space.
std::string ControlsXml(const ControlTexts& controls, const std::string& attributes = "") {
  std::string xml;
  for (const auto& [name, text] : controls) {
    xml += "<control name='" + name + "'" + attributes + ">" + text + "</control>";
  }
  return xml;
}

}  // namespace

std::string ModeXml(const std::string& name, const ControlTexts& publicControls, const ControlTexts& privateControls,
                    const std::string& selector) {
  return "<operating_mode selector='" + selector + "'>" +
         ControlsXml({{"VANT3-Operating Mode", name}, {"VANT3-Speaker Type", "Internal"}}) +
         ControlsXml(publicControls, " public='true'") + ControlsXml(privateControls) + "</operating_mode>";
}

std::string ConfigXml(const std::string& modes, const ControlTexts& properties) {
  return "<nuv_configuration><properties>" + ControlsXml(properties) + "</properties>" + modes + "</nuv_configuration>";
}
