#include <kelvanor/formats/euc_kr.hpp>
#include <kelvanor/game/book.hpp>

#include <optional>
#include <string_view>

namespace kelvanor::game::book {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour of a "%RRGGBB" header, when the text starts with one.
std::optional<std::array<float, 3>> header_colour(std::string_view text) {
  if (text.size() < 7 || text[0] != '%') return std::nullopt;
  std::array<float, 3> colour{};
  for (std::size_t i = 0; i < 3; ++i) {
    const int high = hex_value(text[1 + 2 * i]);
    const int low = hex_value(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    colour[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return colour;
}

}  // namespace

BookContent BookContent::parse(std::span<const std::uint8_t> bytes) {
  const std::string text = formats::lua_table::decode_euc_kr(bytes);
  std::string_view body = text;
  BookContent book;
  if (auto colour = header_colour(body)) {
    book.colour = *colour;
    body.remove_prefix(7);
  }
  while (true) {
    const std::size_t end = body.find('\n');
    std::string_view line = body.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    book.lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 1);
  }
  return book;
}

}  // namespace kelvanor::game::book
