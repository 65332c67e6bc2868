#include "config/ConfigDocument.h"

#include <tinyxml2.h>

#include "platform/Handles.h"
#include "platform/ProcessWide.h"
#include "platform/Text.h"

namespace {

constexpr size_t kNotFound = std::string_view::npos;

// Far above any configuration, and low enough that a path to some other file cannot use up the host's address space.
constexpr LONGLONG kLargestFile = 64 << 20;

// Root, operating mode, chain, control. Nothing deeper is ever read.
constexpr int kLevels = 4;

using DocumentsByPath = std::map<std::wstring, std::shared_ptr<const ConfigDocument>>;

// Held while a missing document is parsed too, so that two threads never parse one path.
constinit SlimLock ConfigDocumentMutex;
constinit ProcessWide<DocumentsByPath> ConfigDocumentCache(ConfigDocumentMutex);

// Empty on failure.
std::string ReadWholeFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  const UniqueHandle owner(file);

  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart > kLargestFile) return {};
  std::string bytes(size.LowPart, '\0');
  DWORD read = 0;
  if (!ReadFile(file, bytes.data(), size.LowPart, &read, nullptr) || read != size.LowPart) return {};
  return bytes;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  return EqualsNoCase(text.substr(0, start.size()), start);
}

// Where the markup after the one at that position begins.
size_t NextMarkup(std::string_view xml, size_t position) {
  const std::string_view markup = xml.substr(position);
  if (markup.starts_with("<!--")) return xml.find('<', xml.find("-->", position));
  if (markup.starts_with("<![CDATA[")) return xml.find('<', xml.find("]]>", position));
  return xml.find('<', position + 1);
}

// tinyxml2 drops a text made of blanks even when told to preserve white space, but a control may have such a value.
// In a CDATA section it survives.
std::string ProtectBlankValues(std::string_view xml) {
  std::string result;
  size_t copied = 0;
  for (size_t open = xml.find('<'), close = 0; open != kNotFound; open = close) {
    close = NextMarkup(xml, open);
    if (close == kNotFound) break;
    if (!StartsWithNoCase(xml.substr(open), "<control") || !StartsWithNoCase(xml.substr(close), "</control")) continue;
    const size_t blanks = xml.find_last_not_of(" \t\r\n", close - 1) + 1;
    if (blanks == close || xml[blanks - 1] != '>') continue;
    result.append(xml, copied, blanks - copied).append("<![CDATA[").append(xml, blanks, close - blanks).append("]]>");
    copied = close;
  }
  result.append(xml, copied);
  return result;
}

ConfigElement CopyElement(const tinyxml2::XMLElement& source, int levels) {
  ConfigElement element;
  element.name = TextOf(source.Name());
  element.hasChildNodes = !source.NoChildren();
  for (const tinyxml2::XMLAttribute* attribute = source.FirstAttribute(); attribute; attribute = attribute->Next()) {
    element.attributes.emplace(attribute->Name(), attribute->Value());
  }
  for (const tinyxml2::XMLNode* node = source.FirstChild(); node; node = node->NextSibling()) {
    element.text += TextOf(node->Value());
    if (levels > 1 && node->ToElement()) element.children.push_back(CopyElement(*node->ToElement(), levels - 1));
  }
  return element;
}

std::shared_ptr<const ConfigDocument> ParseFile(const std::wstring& path) {
  const std::string xml = ProtectBlankValues(ReadWholeFile(path));
  // The parser refuses nesting beyond TINYXML2_MAX_ELEMENT_DEPTH, which bounds its use of the caller's stack.
  tinyxml2::XMLDocument parsed(/*processEntities=*/true, tinyxml2::PRESERVE_WHITESPACE);
  if (parsed.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return nullptr;

  auto document = std::make_shared<ConfigDocument>();
  if (const tinyxml2::XMLElement* root = parsed.RootElement()) document->root = CopyElement(*root, kLevels);
  return document;
}

}  // namespace

bool ConfigElement::Is(std::string_view elementName) const noexcept { return EqualsNoCase(name, elementName); }

std::string_view ConfigElement::Attribute(std::string_view attributeName) const {
  const auto found = attributes.find(attributeName);
  return found == attributes.end() ? std::string_view() : found->second;
}

std::shared_ptr<const ConfigDocument> LoadConfigDocument(const std::wstring& path) {
  return ConfigDocumentCache.With([&](auto& documents) {
    if (const auto cached = documents.find(path); cached != documents.end()) return cached->second;
    std::shared_ptr<const ConfigDocument> document = ParseFile(path);
    if (document) documents.emplace(path, document);
    return document;
  });
}
