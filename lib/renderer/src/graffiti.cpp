#include <kelvanor/common/text.hpp>
#include <kelvanor/renderer/graffiti.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::renderer::graffiti {
namespace {

constexpr std::int64_t kCell = 32;
constexpr std::int64_t kLineHeight = 36;
constexpr std::int64_t kLineEnd = 512;
constexpr std::int64_t kNarrow = 16;

struct Glyph {
  std::int64_t cell = 0;
  std::int64_t width = kCell;
};

// Stands for every character beyond ASCII: the sheet has no cell for any.
constexpr char32_t kOther = U'\uFFFD';

// The text's characters: an ASCII byte is itself, and every other UTF-8
// sequence (or maximal invalid run, as U+FFFD would replace it) is one
// character, so that a "ç" takes one pen step as an "a" does.
std::vector<char32_t> characters(std::span<const std::uint8_t> text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < 0x80) {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    i += common::text::utf8_step(text, i).length;
    out.push_back(kOther);
  }
  return out;
}

std::optional<Glyph> glyph_of(char32_t c) {
  if (c >= 'A' && c <= 'Z') return Glyph{c - 'A'};
  if (c >= 'a' && c <= 'z') return Glyph{26 + (c - 'a')};
  if (c >= '0' && c <= '9') return Glyph{54 + (c - '0')};
  if (c == '?') return Glyph{53, kNarrow};
  // The sheet has no cell of its own for "!": it shows the squeezed "0".
  if (c == '!') return Glyph{54, kNarrow};
  return std::nullopt;
}

void draw(const RgbaImage& sheet, const Glyph& glyph, std::int64_t x, std::int64_t y,
          RgbaImage& picture) {
  const std::int64_t size = kPictureSize;
  // Most of a long text falls below or right of the picture.
  if (x >= size || y >= size) return;
  const std::int64_t sheet_width = sheet.width;
  const std::int64_t sheet_height = sheet.height;
  if (sheet.pixels.size() < static_cast<std::size_t>(sheet_width * sheet_height * 4)) return;
  const std::int64_t cell_x = kCell * (glyph.cell % 8);
  const std::int64_t cell_y = kCell * (glyph.cell / 8);
  for (std::int64_t r = 0; r < kCell; ++r) {
    for (std::int64_t k = 0; k < glyph.width; ++k) {
      // A narrow glyph takes every second column of its cell.
      const std::int64_t sx = cell_x + k * kCell / glyph.width;
      const std::int64_t sy = cell_y + r;
      const std::int64_t px = x + k;
      const std::int64_t py = y + r;
      if (sx >= sheet_width || sy >= sheet_height || px >= size || py >= size) continue;
      const auto from = static_cast<std::size_t>((sy * sheet_width + sx) * 4);
      if (sheet.pixels[from + 3] == 0) continue;
      const auto to = static_cast<std::size_t>((py * size + px) * 4);
      for (std::size_t b = 0; b < 4; ++b) picture.pixels[to + b] = sheet.pixels[from + b];
    }
  }
}

}  // namespace

std::string texture_key(std::uint32_t id) { return "graffiti/" + std::to_string(id); }

RgbaImage compose(const RgbaImage& sheet, std::span<const std::uint8_t> text) {
  RgbaImage picture{kPictureSize, kPictureSize,
                    std::vector<std::uint8_t>(std::size_t{kPictureSize} * kPictureSize * 4, 0)};
  const auto chars = characters(text);
  const auto n = static_cast<std::int64_t>(chars.size());
  std::int64_t x = 0;
  // Short texts start lower on the picture.
  std::int64_t y = n <= 144 ? (144 - n) / 24 * kLineHeight : 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == U' ') {
      std::int64_t word = 0;
      for (std::size_t j = i + 1; j < chars.size() && chars[j] != U' '; ++j) ++word;
      if (x + kCell * word < kLineEnd) {
        x += kNarrow;
      } else {
        y += kLineHeight;
        x = kNarrow;
      }
      continue;
    }
    if (const auto glyph = glyph_of(c)) {
      if (x + glyph->width >= kLineEnd) {
        y += kLineHeight;
        x = 0;
      }
      draw(sheet, *glyph, x, y, picture);
      x += glyph->width;
      continue;
    }
    if (x >= kLineEnd - kNarrow) {
      y += kLineHeight;
      x = 0;
    }
    x += kNarrow;
  }
  return picture;
}

}  // namespace kelvanor::renderer::graffiti
