#include "enums/lookup.hpp"

#include <kelvanor/formats/text.hpp>

#include <algorithm>
#include <array>

namespace kelvanor::models::enums::detail {

namespace {

bool shorter_or_before(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Longest name of any enumeration the ASCII fast path can lower in place.
constexpr std::size_t kLowerBuffer = 64;

}  // namespace

std::optional<std::uint16_t> find_number(const NumberIndex& index, std::uint64_t value) noexcept {
  const auto& segments = index.segments;
  auto it = std::upper_bound(segments.begin(), segments.end(), value,
                             [](std::uint64_t v, const NumberSegment& s) { return v < s.first; });
  if (it == segments.begin()) return std::nullopt;
  --it;
  const std::uint64_t offset = value - it->first;
  if (offset >= it->count) return std::nullopt;
  const std::uint16_t slot = index.slots[it->offset + offset];
  if (slot == kNoMember) return std::nullopt;
  return slot;
}

std::optional<std::uint16_t> find_mask(std::span<const MaskEntry> entries,
                                       std::uint64_t mask) noexcept {
  auto it = std::lower_bound(entries.begin(), entries.end(), mask,
                             [](const MaskEntry& e, std::uint64_t m) { return e.mask < m; });
  if (it == entries.end() || it->mask != mask) return std::nullopt;
  return it->index;
}

std::optional<std::uint16_t> find_name(std::span<const NameEntry> entries,
                                       std::string_view text) noexcept {
  auto it = std::lower_bound(
      entries.begin(), entries.end(), text,
      [](const NameEntry& e, std::string_view t) { return shorter_or_before(e.name, t); });
  if (it == entries.end() || it->name != text) return std::nullopt;
  return it->index;
}

std::optional<std::uint16_t> find_name_ignore_case(std::span<const NameEntry> lower_entries,
                                                   std::size_t max_name_length,
                                                   std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    // ASCII lowers byte for byte, so the length is kept and no copy is needed.
    if (text.size() > max_name_length || text.size() > kLowerBuffer) return std::nullopt;
    std::array<char, kLowerBuffer> buffer{};
    std::transform(text.begin(), text.end(), buffer.begin(), [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return find_name(lower_entries, std::string_view(buffer.data(), text.size()));
  }
  // Beyond ASCII a character can lower into ASCII (KELVIN SIGN to 'k') and the
  // byte length can change: take the full Unicode mapping of the whole text.
  const std::string lowered = formats::unicode_lower(text);
  return find_name(lower_entries, lowered);
}

std::string refusal_text(std::string_view type, std::uint64_t value) {
  return fmt::format("Can't create enum_macro {} for value [{}]", type, value);
}

std::string refusal_text(std::string_view type, std::string_view text) {
  return fmt::format("Can't create enum_macro {} for value [{}]", type, text);
}

void log_refusal(std::string_view target, const std::string& text) {
  common::logger(target)->error("{}", text);
}

}  // namespace kelvanor::models::enums::detail
