// The lookups the generated enumeration sources walk: dense number segments,
// masks sorted by value and names sorted by length then bytes. None of them
// allocates, except the lower-case copy of a non-ASCII text.
#pragma once

#include <kelvanor/common/log.hpp>
#include <kelvanor/models/enums/enum_support.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::models::enums::detail {

// Slot value of a number that belongs to no member.
inline constexpr std::uint16_t kNoMember = 0xFFFF;

// Values first .. first + count - 1 map to slots offset .. offset + count - 1.
struct NumberSegment {
  std::uint64_t first;
  std::uint32_t count;
  std::uint32_t offset;
};

struct NumberIndex {
  std::span<const NumberSegment> segments;  // ascending by `first`
  std::span<const std::uint16_t> slots;
};

struct MaskEntry {
  std::uint64_t mask;
  std::uint16_t index;
};

struct NameEntry {
  std::string_view name;
  std::uint16_t index;
};

[[nodiscard]] std::optional<std::uint16_t> find_number(const NumberIndex& index,
                                                       std::uint64_t value) noexcept;

// `entries` ascending by mask; only an exact mask matches.
[[nodiscard]] std::optional<std::uint16_t> find_mask(std::span<const MaskEntry> entries,
                                                     std::uint64_t mask) noexcept;

// `entries` ascending by (length, bytes); byte-for-byte match.
[[nodiscard]] std::optional<std::uint16_t> find_name(std::span<const NameEntry> entries,
                                                     std::string_view text) noexcept;

// `lower_entries` hold the names in lower case; the text is lowered by the full
// Unicode mapping (ASCII texts without a copy) and then looked up exactly.
[[nodiscard]] std::optional<std::uint16_t> find_name_ignore_case(
    std::span<const NameEntry> lower_entries, std::size_t max_name_length, std::string_view text);

[[nodiscard]] std::string refusal_text(std::string_view type, std::uint64_t value);
[[nodiscard]] std::string refusal_text(std::string_view type, std::string_view text);

template <class Enum, class Input>
[[nodiscard]] EnumResult<Enum> make_result(std::optional<std::uint16_t> index,
                                           std::string_view type, Input input) {
  if (index) return Enum(static_cast<typename Enum::Member>(*index));
  return tl::make_unexpected(refusal_text(type, input));
}

void log_refusal(std::string_view target, const std::string& text);

// The plain conversions: the same result as the try_ form, with a refusal
// logged at error level first.
template <class Enum>
[[nodiscard]] EnumResult<Enum> logged(EnumResult<Enum> result, std::string_view target) {
  if (!result) log_refusal(target, result.error());
  return result;
}

}  // namespace kelvanor::models::enums::detail
