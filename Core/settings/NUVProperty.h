// One setting: a name, compared without regard to case, and a value of one of the types of TypedValue.h.
#pragma once

#include <string>

#include <boost/any.hpp>

struct NUVProperty {
  std::wstring name;
  boost::any value;
};
