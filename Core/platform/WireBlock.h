// The check on a struct whose bytes leave the module as they are.
#pragma once

#include <cstddef>
#include <type_traits>

// Of this size, and without padding whose bytes would be unknown.
template <typename Block, size_t kSize>
inline constexpr bool kIsWireBlock = std::has_unique_object_representations_v<Block> && sizeof(Block) == kSize;
