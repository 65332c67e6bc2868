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

// Where the markup that begins at that position ends; npos when it does not.
size_t MarkupEnd(std::string_view xml, size_t open) {
  const auto after = [&](std::string_view terminator) {
    const size_t at = xml.find(terminator, open);
    return at == kNotFound ? kNotFound : at + terminator.size();
  };
  const std::string_view markup = xml.substr(open);
  if (markup.starts_with("<!--")) return after("-->");
  if (markup.starts_with("<![CDATA[")) return after("]]>");
  if (markup.starts_with("<?")) return after("?>");
  char quote = 0;  // An attribute value may hold '>'.
  for (size_t at = open + 1; at < xml.size(); ++at) {
    if (quote) {
      quote = xml[at] == quote ? '\0' : quote;
    } else if (xml[at] == '"' || xml[at] == '\'') {
      quote = xml[at];
    } else if (xml[at] == '>') {
      return at + 1;
    }
  }
  return kNotFound;
}

// tinyxml2 drops a text made of blanks even when told to preserve white space, but such a text is a child node of its
// element: a control may have it as its value, and it keeps a properties element from being empty. In a CDATA section
// it survives.
std::string ProtectBlankTexts(std::string_view xml) {
  constexpr char kBlanks[] = " \t\n\v\f\r";  // What the parser skips.
  std::string result;
  size_t copied = 0;
  int depth = 0;  // Texts outside the root element are not nodes of it.
  for (size_t open = xml.find('<'); open != kNotFound;) {
    const size_t end = MarkupEnd(xml, open);
    if (end == kNotFound) break;
    const std::string_view markup = xml.substr(open, end - open);
    if (markup.starts_with("</")) {
      --depth;
    } else if (!markup.starts_with("<!") && !markup.starts_with("<?") && !markup.ends_with("/>")) {
      ++depth;
    }
    const size_t next = xml.find('<', end);
    if (next == kNotFound) break;
    if (depth > 0 && next > end && xml.find_first_not_of(kBlanks, end) >= next) {
      result.append(xml, copied, end - copied).append("<![CDATA[").append(xml, end, next - end).append("]]>");
      copied = next;
    }
    open = next;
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
  const std::string xml = ProtectBlankTexts(ReadWholeFile(path));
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
