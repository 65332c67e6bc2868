// Names in the order of their insertion, such as a control's options. Duplicates are allowed.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

struct NUVKTLNameList : std::vector<std::string> {
  using vector::vector;

  bool Contains(std::string_view name) const { return std::find(begin(), end(), name) != end(); }

  // Removes the first match only.
  void Remove(std::string_view name) {
    if (const auto found = std::find(begin(), end(), name); found != end()) erase(found);
  }
};
