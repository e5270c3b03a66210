#include "json_values.hpp"

#include <fmt/format.h>

#include "text.hpp"

namespace kelvanor::packets::json {

std::string invalid_value(std::string_view text, std::string_view field) {
  return fmt::format("Invalid value {} for {}", text, field);
}

std::optional<bool> parse_bool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

void fill_chars(std::span<char32_t> chars, std::string_view text) {
  for (char32_t& c : chars) c = 0;
  // After the lossy pass the text is well-formed, so decoding needs no checks.
  const std::string valid =
      text::utf8_lossy({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  std::size_t i = 0;
  for (char32_t& out : chars) {
    if (i >= valid.size()) break;
    const auto b = static_cast<unsigned char>(valid[i]);
    const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3F);
    }
    out = c;
    i += len;
  }
}

std::array<std::uint16_t, 3> pack_cell_wide(Cell cell) {
  const unsigned x = cell.x;
  const unsigned y = cell.y;
  return {static_cast<std::uint16_t>(x / 4), static_cast<std::uint16_t>(x * 64 + (y / 16) % 64),
          static_cast<std::uint16_t>(y * 16 + cell.dir % 16)};
}

tl::expected<Cell, std::string> read_cell(const JsonEntries& entries, std::string_view field) {
  Cell cell;
  const std::pair<std::string_view, std::uint16_t*> members[] = {
      {"x", &cell.x}, {"y", &cell.y}, {"dir", &cell.dir}};
  for (const auto& [member, target] : members) {
    const JsonEntry* entry = find_json_entry(entries, fmt::format("/{}/{}", field, member));
    std::optional<std::uint16_t> value;
    if (entry != nullptr && entry->value) value = parse_decimal<std::uint16_t>(*entry->value);
    if (!value) return tl::make_unexpected(fmt::format("Invalid value {} for {}", member, field));
    *target = *value;
  }
  return cell;
}

}  // namespace kelvanor::packets::json
