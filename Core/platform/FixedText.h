// A line put together in a buffer of fixed size, for the debug output that is written at every call. The runtime's
// formatting would cost more there than the rest of the call; a text from outside never becomes a format either.
#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>

template <typename Char>
class FixedText {
 public:
  // Keeps the last place of the buffer for the terminator. What does not fit is cut off.
  template <size_t N>
  explicit FixedText(Char (&buffer)[N]) noexcept : m_buffer(buffer, N - 1) {
    Terminate();
  }

  // Each byte becomes the character of the same number, as the texts are ASCII.
  FixedText& Append(std::string_view text) noexcept {
    const size_t count = std::min(text.size(), m_buffer.size() - m_size);
    std::ranges::transform(text.substr(0, count), m_buffer.subspan(m_size).begin(),
                           [](char c) { return static_cast<Char>(static_cast<unsigned char>(c)); });
    m_size += count;
    return Terminate();
  }

  FixedText& AppendNumber(std::integral auto number) noexcept {
    char digits[24];
    return Append({digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr});
  }

  // Lower-case hexadecimal, two digits per byte of a pointer: what "%p" gives.
  FixedText& AppendAddress(const void* address) noexcept {
    constexpr size_t kDigits = 2 * sizeof(address);
    char digits[kDigits];
    std::ranges::fill(digits, '0');
    const auto number = reinterpret_cast<uintptr_t>(address);
    char* const end = std::to_chars(std::begin(digits), std::end(digits), number, 16).ptr;
    std::rotate(std::begin(digits), end, std::end(digits));  // The zeros in front.
    return Append({digits, kDigits});
  }

  size_t Size() const noexcept { return m_size; }

 private:
  FixedText& Terminate() noexcept {
    m_buffer.data()[m_size] = 0;  // The place after m_buffer when it is full.
    return *this;
  }

  std::span<Char> m_buffer;
  size_t m_size = 0;
};
