/*
 * Parses a registry script into a tree of ScriptKey and then applies that tree to the registry.
 * ScriptParser consumes the text by recursive descent and throws on the first malformed part.
 * Registrar::Run picks the root, the path prefix and one of two tree walks, WriteSubkeys or
 * RemoveSubkeys. Failures travel as CAtlException up to the Guarded in Run, which turns them into
 * its result.
 */
#include "platform/Registrar.h"

#include <algorithm>
#include <span>

#include "platform/CRegKey.h"
#include "platform/Guarded.h"
#include "platform/Text.h"

namespace {

struct ScriptValue {
  std::wstring name;  // Empty for the default value.
  std::wstring text;
};

struct ScriptKey {
  bool noRemove = false;
  bool forceRemove = false;
  std::wstring name;
  std::vector<ScriptValue> values;
  std::vector<ScriptKey> subkeys;
};

class ScriptParser {
 public:
  // Only views are kept, so the script and the replacements must outlive the parser; the tree it
  // returns owns its texts.
  ScriptParser(std::string_view script, std::span<const Registrar::Replacement> replacements) noexcept
      : m_rest(script), m_replacements(replacements) {}

  ScriptKey ParseRoot() {
    ScriptKey root;
    Require(Accept("HKCR") && Accept("{"));
    ParseBlock(root);
    // Only blanks may follow the closing brace. Values directly below HKCR are refused, since both
    // tree walks look at the root's subkeys alone.
    Require(PeekWord().empty() && root.values.empty());
    return root;
  }

 private:
  static constexpr std::string_view kBlanks = " \t\r\n";

  static void Require(bool wellFormed) {
    if (!wellFormed) throw CAtlException(HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
  }

  void ParseBlock(ScriptKey& key) {
    // A script that ends inside a block cannot loop here: the empty word matches no keyword, and
    // TakeText, reached through ParseKey, throws.
    while (!Accept("}")) {
      if (Accept("val")) {
        std::wstring name = TakeText();
        Require(Accept("="));
        key.values.push_back({std::move(name), TakeValueText()});
      } else {
        key.subkeys.push_back(ParseKey());
      }
    }
  }

  ScriptKey ParseKey() {
    ScriptKey key;
    key.noRemove = Accept("NoRemove");
    // After NoRemove, the word ForceRemove is no longer a keyword but is read as the key's name.
    key.forceRemove = !key.noRemove && Accept("ForceRemove");
    key.name = TakeText();
    Require(!key.name.empty());  // To the registry an empty name means the parent.
    if (Accept("=")) key.values.push_back({L"", TakeValueText()});
    if (Accept("{")) ParseBlock(key);
    return key;
  }

  std::wstring TakeValueText() {
    Require(Accept("s"));
    return TakeText();
  }

  std::string_view PeekWord() {
    // With nothing but blanks left, the search gives npos, and the minimum then drops the whole
    // rest instead of running past its end.
    m_rest.remove_prefix(std::min(m_rest.find_first_not_of(kBlanks), m_rest.size()));
    return m_rest.substr(0, m_rest.find_first_of(kBlanks));
  }

  bool Accept(std::string_view keyword) {
    // The whole word must match, so braces need blanks around them, and a quoted 'val' is a name
    // because its quotes belong to the word.
    if (!EqualsNoCase(PeekWord(), keyword)) return false;
    m_rest.remove_prefix(keyword.size());
    return true;
  }

  // A bare word or a quoted text.
  std::wstring TakeText() {
    const std::string_view word = PeekWord();
    Require(!word.empty());
    if (word.front() == '\'') return Expand(TakeQuoted());
    m_rest.remove_prefix(word.size());
    return Expand(std::wstring(word.begin(), word.end()));
  }

  std::wstring TakeQuoted() {
    std::wstring text;
    while (true) {
      // Position 0 is the opening quote, or the second of a doubled pair. For 'a''b' the first
      // pass takes a, sees another quote and adds one; the second pass takes b, which gives a'b.
      const size_t close = m_rest.find('\'', 1);
      Require(close != std::string_view::npos);
      text.append(m_rest.begin() + 1, m_rest.begin() + close);
      m_rest.remove_prefix(close + 1);
      if (!m_rest.starts_with('\'')) return text;
      text += L'\'';
    }
  }

  std::wstring Expand(std::wstring_view text) const {
    std::wstring expanded;
    // Takes one pair of percent signs per pass and drops it from the front, so inserted text is
    // not scanned. In 50%% the name between the signs is empty, which Replacement answers with a
    // percent sign: 50%.
    for (size_t open = text.find(L'%'); open != text.npos; open = text.find(L'%')) {
      const size_t close = text.find(L'%', open + 1);
      Require(close != text.npos);
      expanded.append(text.substr(0, open)).append(Replacement(text.substr(open + 1, close - open - 1)));
      text.remove_prefix(close + 1);
    }
    return expanded.append(text);
  }

  std::wstring_view Replacement(std::wstring_view name) const {
    if (name.empty()) return L"%";
    const auto found = std::ranges::find_if(m_replacements, [&](const auto& r) { return EqualsNoCase(r.name, name); });
    Require(found != m_replacements.end());
    return found->text;
  }

  std::string_view m_rest;
  std::span<const Registrar::Replacement> m_replacements;
};

void Check(LSTATUS status) {
  if (status != ERROR_SUCCESS) throw CAtlException(HRESULT_FROM_WIN32(status));
}

void DeleteTree(HKEY root, const std::wstring& path) {
  const LSTATUS status = RegDeleteTreeW(root, path.c_str());
  // A tree that is already absent counts as deleted, so removal can be repeated and ForceRemove
  // works on a first registration.
  if (status != ERROR_FILE_NOT_FOUND) Check(status);
}

// Both work by path from the root, so a key that a script only passes through is opened for nothing but reading.
void WriteSubkeys(HKEY root, const std::wstring& prefix, const ScriptKey& parent) {
  for (const ScriptKey& key : parent.subkeys) {
    const std::wstring path = prefix + key.name;
    if (key.forceRemove) DeleteTree(root, path);
    CRegKey created;
    Check(created.Create(root, path, key.values.empty() ? KEY_QUERY_VALUE : KEY_SET_VALUE));
    for (const ScriptValue& value : key.values) Check(created.SetText(value.name.c_str(), value.text));
    WriteSubkeys(root, path + L'\\', key);
  }
}

void RemoveSubkeys(HKEY root, const std::wstring& prefix, const ScriptKey& parent) {
  for (const ScriptKey& key : parent.subkeys) {
    const std::wstring path = prefix + key.name;
    // Below a NoRemove key only the listed subkeys are visited, and values written to the key
    // itself stay. Any other key goes in one call, so its subkeys need no visit.
    key.noRemove ? RemoveSubkeys(root, path + L'\\', key) : DeleteTree(root, path);
  }
}

}  // namespace

void Registrar::AddReplacement(std::wstring name, std::wstring text) {
  m_replacements.push_back({std::move(name), std::move(text)});
}

HRESULT Registrar::Run(std::string_view script, ScriptAction action) const noexcept {
  return Guarded([&] {
    // The whole script is parsed before the first registry call, so a malformed one leaves no
    // partial changes.
    const ScriptKey classes = ScriptParser(script, m_replacements).ParseRoot();
    const bool perUser = m_scope == RegistryScope::kUser;
    const auto apply = action == ScriptAction::kRegister ? WriteSubkeys : RemoveSubkeys;
    // Paths are built by plain joining, so a prefix must be empty or end in a backslash: CLSID
    // becomes Software\Classes\CLSID for a user.
    apply(perUser ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT, perUser ? L"Software\\Classes\\" : L"", classes);
    return S_OK;
  });
}

HRESULT Registrar::RunResource(HMODULE module, WORD id, ScriptAction action) const noexcept {
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), L"REGISTRY");
  const HGLOBAL data = resource ? LoadResource(module, resource) : nullptr;
  if (!data) return LastErrorAsResult();
  return Run({static_cast<const char*>(LockResource(data)), SizeofResource(module, resource)}, action);
}
