// The stored form of a property. A blob, the content of a settings value in the registry, is a bare sequence of
// these entries. Other programs write blobs too, so nothing in one is believed before it is checked.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "settings/NUVProperty.h"

// Appends the property's entry. False, with nothing appended, for a property that could not be read back: a name
// that is empty or above 1024 characters, an unknown type, or a value without bytes.
bool WritePropertyBlobEntry(const NUVProperty& property, std::vector<uint8_t>& blob);

// Reads the entry at the start of the bytes. An unknown type code succeeds with an empty value. On failure, consumed
// is 0 when the entry is malformed, and its length when only the name of its type is unknown.
bool ReadPropertyBlobEntry(std::span<const uint8_t> bytes, NUVProperty& property, size_t& consumed);
