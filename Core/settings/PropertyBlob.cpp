#include "settings/PropertyBlob.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/Text.h"
#include "settings/TypedValue.h"

namespace {

using Bytes = std::span<const uint8_t>;

// The three fields follow in this order.
struct EntryHeader {
  uint32_t nameBytes;   // UTF-16, no terminator.
  uint32_t typeLen;     // 1 for a type code, more for a type name.
  uint32_t valueBytes;  // No terminator.
};
static_assert(sizeof(EntryHeader) == 12);

constexpr uint32_t kMaxNameBytes = 2048;
constexpr uint32_t kMaxTypeLen = 1024;

bool IsSound(const EntryHeader& header) {
  return header.nameBytes > 0 && header.nameBytes <= kMaxNameBytes && header.typeLen > 0 &&
         header.typeLen <= kMaxTypeLen && header.valueBytes > 0;
}

template <typename T>
Bytes BytesOf(const T& value) {
  if constexpr (std::is_trivially_copyable_v<T>) {
    return {reinterpret_cast<const uint8_t*>(&value), sizeof(value)};
  } else {
    return {reinterpret_cast<const uint8_t*>(value.data()), value.size() * sizeof(value[0])};
  }
}

// Fills count characters as far as the bytes reach, and cuts them at the first terminator.
template <typename Text>
Text TextFrom(Bytes bytes, size_t count) {
  Text text(count, 0);
  std::memcpy(text.data(), bytes.data(), std::min(bytes.size(), count * sizeof(text[0])));
  text.resize(TextWithin(text.data(), count).size());
  return text;
}

// The readers give an empty value for a field that is too short.
template <typename Number>
boost::any ReadNumber(Bytes field) {
  Number number{};
  if (field.size() < sizeof(number)) return {};
  std::memcpy(&number, field.data(), sizeof(number));
  return number;
}

boost::any ReadBool(Bytes field) { return field[0] != 0; }

template <typename Text>
boost::any ReadText(Bytes field) {
  return TextFrom<Text>(field, field.size() / sizeof(typename Text::value_type));
}

template <typename Vector>
boost::any ReadVector(Bytes field) {
  return Vector(field.begin(), field.end());
}

struct StoredType {
  const std::type_info& type;
  boost::any (*read)(Bytes field);
  std::string_view decoratedName;  // As Microsoft's run-time type information spells it.
};

// A type's code is its index.
constexpr StoredType kStoredTypes[] = {
    {typeid(long), ReadNumber<long>, ".J"},
    {typeid(int), ReadNumber<int>, ".H"},
    {typeid(short), ReadNumber<short>, ".F"},
    {typeid(float), ReadNumber<float>, ".M"},
    {typeid(double), ReadNumber<double>, ".N"},
    {typeid(bool), ReadBool, "._N"},
    {typeid(std::string), ReadText<std::string>, ".?AV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@"},
    {typeid(std::wstring), ReadText<std::wstring>,
     ".?AV?$basic_string@_WU?$char_traits@_W@std@@V?$allocator@_W@2@@std@@"},
    {typeid(ByteVector), ReadVector<ByteVector>, ".?AV?$vector@DV?$allocator@D@std@@@std@@"},
    {typeid(UnsignedByteVector), ReadVector<UnsignedByteVector>, ".?AV?$vector@EV?$allocator@E@std@@@std@@"},
};

template <typename Predicate>
std::optional<uint8_t> FindCode(Predicate matches) {
  const auto found = std::ranges::find_if(kStoredTypes, matches);
  if (found == std::end(kStoredTypes)) return std::nullopt;
  return static_cast<uint8_t>(found - kStoredTypes);
}

// Looked up once, because comparing two types compares their names.
template <typename T>
const std::optional<uint8_t> kCodeOf = FindCode([](const StoredType& stored) { return stored.type == typeid(T); });

std::optional<uint8_t> ReadCode(Bytes field) {
  if (field.size() == 1) return field[0];
  const std::string_view name = TextWithin(reinterpret_cast<const char*>(field.data()), field.size());
  return FindCode([&](const StoredType& stored) { return stored.decoratedName == name; });
}

// An entry as its fields, in their order. They point into the property.
struct EntryFields {
  EntryHeader header;
  Bytes name;
  uint8_t code;
  Bytes value;

  size_t Size() const { return sizeof(header) + name.size() + sizeof(code) + value.size(); }

  // Each field apart, because they lie in different places.
  template <typename Use>
  void ForEachField(Use use) const {
    use(BytesOf(header));
    use(name);
    use(BytesOf(code));
    use(value);
  }
};

std::optional<EntryFields> FieldsOf(const NUVProperty& property) {
  Bytes value;
  std::optional<uint8_t> code;
  VisitKnown(property.value, [&]<typename T>(const T& held) {
    code = kCodeOf<T>;
    value = BytesOf(held);
  });
  const Bytes name = BytesOf(property.name);
  const EntryHeader header{name.size(), 1, value.size()};
  if (!code || !IsSound(header)) return std::nullopt;
  return EntryFields{header, name, *code, value};
}

}  // namespace

bool WritePropertyBlobEntry(const NUVProperty& property, std::vector<uint8_t>& bytes) {
  const std::optional<EntryFields> entry = FieldsOf(property);
  if (!entry) return false;
  // Grown once and then filled: inserting field by field costs a write of two values a fifth more.
  const size_t start = bytes.size();
  bytes.resize(start + entry->Size());
  uint8_t* next = bytes.data() + start;
  entry->ForEachField([&](Bytes field) { next = std::ranges::copy(field, next).out; });
  return true;
}

bool WritePropertyBlob(std::span<const NUVProperty* const> properties, std::vector<uint8_t>& blob) {
  // Sized first: growing the blob entry by entry would cost more than finding the fields twice.
  size_t size = 0;
  for (const NUVProperty* property : properties) {
    if (const std::optional<EntryFields> entry = FieldsOf(*property)) size += entry->Size();
  }
  blob.clear();
  blob.reserve(size);
  bool complete = true;
  for (const NUVProperty* property : properties) complete &= WritePropertyBlobEntry(*property, blob);
  return complete;
}

bool IsBlobOf(Bytes blob, std::span<const NUVProperty* const> properties) {
  for (const NUVProperty* property : properties) {
    const std::optional<EntryFields> entry = FieldsOf(*property);
    if (!entry) continue;
    if (blob.size() < entry->Size()) return false;
    bool equal = true;
    entry->ForEachField([&](Bytes field) {
      equal = equal && std::ranges::equal(blob.first(field.size()), field);
      blob = blob.subspan(field.size());
    });
    if (!equal) return false;
  }
  return blob.empty();
}

bool ReadPropertyBlobEntry(Bytes bytes, NUVProperty& property, size_t& consumed) {
  property = {};
  consumed = 0;
  EntryHeader header{};
  if (bytes.size() < sizeof(header)) return false;
  std::memcpy(&header, bytes.data(), sizeof(header));
  const uint64_t length = uint64_t{sizeof(header)} + header.nameBytes + header.typeLen + header.valueBytes;
  if (!IsSound(header) || length > bytes.size()) return false;

  const Bytes name = bytes.subspan(sizeof(header), header.nameBytes);
  const Bytes type = bytes.subspan(sizeof(header) + name.size(), header.typeLen);
  const Bytes value = bytes.subspan(sizeof(header) + name.size() + type.size(), header.valueBytes);

  property.name = TextFrom<std::wstring>(name, (name.size() + 1) / 2);  // An odd byte starts one more character.
  const std::optional<uint8_t> code = ReadCode(type);
  if (code && *code < std::size(kStoredTypes)) {
    property.value = kStoredTypes[*code].read(value);
    if (property.value.empty()) return false;
  }
  consumed = static_cast<size_t>(length);
  return code.has_value();
}
