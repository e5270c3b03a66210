// The texts of character and number-array fields in the readable form of
// every message: characters as UTF-8 with every NUL left out, number arrays
// as their decimal elements run together in brackets ("[1230]" for 1, 2, 30).
//
// Pure functions; any thread; nothing fails.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::packets {

// Each character in UTF-8 (a value that is no Unicode scalar value becomes
// U+FFFD); NUL characters are left out wherever they stand.
[[nodiscard]] std::string pretty_output(std::span<const char32_t> chars);

// "[", every element's decimal text with no separator, "]".
[[nodiscard]] std::string pretty_output(std::span<const std::uint8_t> numbers);
[[nodiscard]] std::string pretty_output(std::span<const std::int8_t> numbers);
[[nodiscard]] std::string pretty_output(std::span<const std::int16_t> numbers);
[[nodiscard]] std::string pretty_output(std::span<const std::uint16_t> numbers);
[[nodiscard]] std::string pretty_output(std::span<const std::int32_t> numbers);
[[nodiscard]] std::string pretty_output(std::span<const std::uint32_t> numbers);

// A growable byte list is the one kind printed in the standard list form,
// "[1, 2, 30]", unlike the fixed arrays above; no message field uses it.
[[nodiscard]] std::string pretty_output(const std::vector<std::uint8_t>& list);

}  // namespace kelvanor::packets
