// Parsed configuration files, and the process-wide cache through which each is read from disk once.
//
// tinyxml2 resolves a text when it is first read, so even readers change its documents. The cache therefore keeps a
// plain copy of each, which any number of threads can walk.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ConfigElement {
  // Ignores case.
  bool Is(std::string_view elementName) const noexcept;
  // Empty when it is missing.
  std::string_view Attribute(std::string_view attributeName) const;

  std::string name;
  std::map<std::string, std::string, std::less<>> attributes;
  bool hasChildNodes = false;  // Of any kind: elements, texts, comments.
  std::string text;            // The values of all child nodes, joined; that of an element is its name.
  std::vector<ConfigElement> children;
};

struct ConfigDocument {
  std::optional<ConfigElement> root;
};

// Null for a file that cannot be read or parsed, which the next call tries again. A file that parsed is never read
// again under exactly that path.
std::shared_ptr<const ConfigDocument> LoadConfigDocument(const std::wstring& path);
