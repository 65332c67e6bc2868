// The stored form of a property. A blob, the content of a settings value in the registry, is a bare sequence of
// these entries. Other programs write blobs too, so nothing in one is believed before it is checked.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "settings/NUVProperty.h"

// Appends the property's entry. False, with nothing appended, for a property that has no entry: its name is empty or
// above 1024 characters, its value empty or of an unknown type, or without bytes.
bool WritePropertyBlobEntry(const NUVProperty& property, std::vector<uint8_t>& bytes);

// Replaces the blob with the entries of the properties in their order, each laid down as WritePropertyBlobEntry lays
// it, into a blob sized once. A property without an entry is left out, and makes the result false.
bool WritePropertyBlob(std::span<const NUVProperty* const> properties, std::vector<uint8_t>& blob);

// True when the blob is exactly what WritePropertyBlob would make of the properties. Cheaper, for nothing is copied.
bool IsBlobOf(std::span<const uint8_t> blob, std::span<const NUVProperty* const> properties);

// Reads the entry at the start of the bytes. An unknown type code succeeds with an empty value. On failure, consumed
// is 0 when the entry is malformed, and its length when only the name of its type is unknown.
bool ReadPropertyBlobEntry(std::span<const uint8_t> bytes, NUVProperty& property, size_t& consumed);
