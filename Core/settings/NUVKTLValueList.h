// Control values by their exact name. Iterating yields [name, value] pairs in byte order of the names.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "settings/NUVKTLNameList.h"
#include "settings/NUVKTLValue.h"

enum class MergeMode : int32_t {
  kReplace = 0,  // Become a copy of the other list; also what any number not listed here does.
  kOverwriteAndAdd = 1,
  kOverwriteExisting = 2,
  kAddMissing = 3,
  kRemove = 4,  // Lose the other list's names.
};

class NUVKTLValueList {
 public:
  NUVKTLValueList() = default;
  NUVKTLValueList(std::initializer_list<NUVKTLValue> values);

  // Adds the value or replaces the one of the same name.
  void SetValue(const NUVKTLValue& value);
  void SetValue(NUVKTLValue&& value);

  // Null when the name is missing. Never rename a value through the result.
  NUVKTLValue* Find(std::string_view name);
  const NUVKTLValue* FindConst(std::string_view name) const;
  NUVKTLValue* FindCStr(const char* name) { return Find(name); }
  const NUVKTLValue* FindConstCStr(const char* name) const { return FindConst(name); }

  void Merge(const NUVKTLValueList& other, MergeMode mode);
  void RemoveNames(const NUVKTLNameList& names);

  void clear() noexcept { m_values.clear(); }
  bool empty() const noexcept { return m_values.empty(); }
  size_t size() const noexcept { return m_values.size(); }

  using Map = std::map<std::string, NUVKTLValue, std::less<>>;
  using iterator = Map::iterator;
  using const_iterator = Map::const_iterator;
  iterator begin() noexcept { return m_values.begin(); }
  iterator end() noexcept { return m_values.end(); }
  const_iterator begin() const noexcept { return m_values.begin(); }
  const_iterator end() const noexcept { return m_values.end(); }

 private:
  Map m_values;
};
