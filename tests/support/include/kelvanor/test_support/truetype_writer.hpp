// Lays out a small TrueType font byte by byte: the tables a font reader
// needs (head, hhea, maxp, OS/2, hmtx, cmap, loca, glyf, post), four glyphs
// (an empty .notdef, a square, a triangle with a curved side and a glyph
// made of the other two) and a Unicode map that gives every printable ASCII
// character one of them through a glyph id array. Test-only.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::test_support {

namespace truetype_detail {

// TrueType is big-endian; the fixture writer is little-endian.
class BigEndian {
 public:
  BigEndian& u8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  BigEndian& u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v >> 8)).u8(v & 0xFF); }
  BigEndian& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
  BigEndian& u32(std::uint32_t v) {
    return u16(static_cast<std::uint16_t>(v >> 16)).u16(static_cast<std::uint16_t>(v));
  }
  BigEndian& zeros(std::size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
  }
  BigEndian& bytes(const std::vector<std::uint8_t>& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  BigEndian& text(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  [[nodiscard]] std::size_t size() const { return bytes_.size(); }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

struct Point {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool on_curve = true;
};

// A glyph of one closed contour; coordinates are written as 16-bit deltas.
inline std::vector<std::uint8_t> simple_glyph(const std::vector<Point>& points) {
  std::int16_t x_min = points[0].x, x_max = points[0].x, y_min = points[0].y, y_max = points[0].y;
  for (const auto& p : points) {
    x_min = std::min(x_min, p.x);
    x_max = std::max(x_max, p.x);
    y_min = std::min(y_min, p.y);
    y_max = std::max(y_max, p.y);
  }
  BigEndian g;
  g.i16(1).i16(x_min).i16(y_min).i16(x_max).i16(y_max);
  g.u16(static_cast<std::uint16_t>(points.size() - 1)).u16(0);  // end point, no instructions
  for (const auto& p : points) g.u8(p.on_curve ? 0x01 : 0x00);
  std::int16_t last = 0;
  for (const auto& p : points) {
    g.i16(static_cast<std::int16_t>(p.x - last));
    last = p.x;
  }
  last = 0;
  for (const auto& p : points) {
    g.i16(static_cast<std::int16_t>(p.y - last));
    last = p.y;
  }
  return g.take();
}

// A glyph made of glyphs 1 and 2, the second moved right.
inline std::vector<std::uint8_t> composite_glyph() {
  constexpr std::uint16_t kWords = 0x0001, kXy = 0x0002, kMore = 0x0020;
  BigEndian g;
  g.i16(-1).i16(0).i16(0).i16(900).i16(700);
  g.u16(kWords | kXy | kMore).u16(1).i16(0).i16(0);
  g.u16(kWords | kXy).u16(2).i16(400).i16(0);
  return g.take();
}

inline std::uint32_t table_checksum(const std::vector<std::uint8_t>& t) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < t.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < t.size() ? t[i + k] : 0);
    sum += word;
  }
  return sum;
}

}  // namespace truetype_detail

inline std::vector<std::uint8_t> write_truetype_font() {
  using truetype_detail::BigEndian;
  using truetype_detail::Point;
  constexpr std::uint16_t kGlyphs = 4;
  constexpr std::uint16_t kUnitsPerEm = 1000;

  std::vector<std::vector<std::uint8_t>> glyphs = {
      {},
      truetype_detail::simple_glyph({{100, 0}, {100, 500}, {500, 500}, {500, 0}}),
      truetype_detail::simple_glyph({{0, 0}, {250, 700}, {500, 0}, {250, -100, false}}),
      truetype_detail::composite_glyph()};
  BigEndian glyf;
  BigEndian loca;
  for (const auto& g : glyphs) {
    loca.u16(static_cast<std::uint16_t>(glyf.size() / 2));
    glyf.bytes(g);
    if (glyf.size() % 2 == 1) glyf.u8(0);
  }
  loca.u16(static_cast<std::uint16_t>(glyf.size() / 2));

  BigEndian head;
  head.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5).u16(0x000B).u16(kUnitsPerEm);
  head.zeros(16).i16(0).i16(-100).i16(900).i16(700).u16(0).u16(8).i16(2).i16(0).i16(0);

  BigEndian hhea;
  hhea.u32(0x00010000).i16(800).i16(-200).i16(0).u16(1000).i16(0).i16(0).i16(900);
  hhea.i16(1).i16(0).i16(0).zeros(8).i16(0).u16(kGlyphs);

  BigEndian maxp;
  // Glyphs, points, contours, composite points and contours, zones, six
  // limits of the hinting machine (none used), components and their depth.
  maxp.u32(0x00010000).u16(kGlyphs).u16(4).u16(1).u16(8).u16(2).u16(2).zeros(12).u16(2).u16(1);

  // Version 1: width, weight and class, the sub- and superscripts, the
  // strikeout, no family class or panose, the ranges, the vendor, regular,
  // the first and last character, the typographic and Windows metrics and
  // the Latin code page.
  BigEndian os2;
  os2.u16(1).i16(500).u16(400).u16(5).u16(0).zeros(16).i16(50).i16(300).i16(0);
  os2.zeros(10).zeros(16).text("KELV").u16(0x0040).u16(0x20).u16(0x7E);
  os2.i16(800).i16(-200).i16(0).u16(800).u16(200).u32(1).u32(0);

  BigEndian hmtx;
  for (std::uint16_t g = 0; g < kGlyphs; ++g) hmtx.u16(g == 3 ? 1000 : 600).i16(g == 0 ? 0 : 100);

  // Format 4: one segment of the printable ASCII through the glyph id array,
  // then the closing segment at 0xFFFF.
  constexpr std::uint16_t kFirst = 0x20, kLast = 0x7E;
  BigEndian map;
  map.u16(4).u16(0).u16(0);         // the length is set below
  map.u16(4).u16(4).u16(1).u16(0);  // two segments
  map.u16(kLast).u16(0xFFFF).u16(0).u16(kFirst).u16(0xFFFF);
  map.i16(0).i16(1);
  map.u16(4).u16(0);  // the array starts right after the two offsets
  for (std::uint16_t c = kFirst; c <= kLast; ++c) map.u16(static_cast<std::uint16_t>(c % 3 + 1));
  auto subtable = map.take();
  subtable[2] = static_cast<std::uint8_t>(subtable.size() >> 8);
  subtable[3] = static_cast<std::uint8_t>(subtable.size());
  BigEndian cmap;
  cmap.u16(0).u16(1).u16(3).u16(1).u32(12).bytes(subtable);

  BigEndian post;
  post.u32(0x00030000).u32(0).i16(-100).i16(50).u32(0).zeros(16);

  // Table records in tag order, as readers may search them.
  std::vector<std::pair<std::string_view, std::vector<std::uint8_t>>> tables = {
      {"OS/2", os2.take()},  {"cmap", cmap.take()}, {"glyf", glyf.take()},
      {"head", head.take()}, {"hhea", hhea.take()}, {"hmtx", hmtx.take()},
      {"loca", loca.take()}, {"maxp", maxp.take()}, {"post", post.take()}};
  const auto count = static_cast<std::uint16_t>(tables.size());
  BigEndian font;
  font.u32(0x00010000).u16(count).u16(128).u16(3).u16(static_cast<std::uint16_t>(count * 16 - 128));
  std::uint32_t offset = 12 + 16U * count;
  for (const auto& [tag, data] : tables) {
    font.text(tag).u32(truetype_detail::table_checksum(data)).u32(offset);
    font.u32(static_cast<std::uint32_t>(data.size()));
    offset += static_cast<std::uint32_t>((data.size() + 3) & ~std::size_t{3});
  }
  for (auto& [tag, data] : tables) {
    data.resize((data.size() + 3) & ~std::size_t{3}, 0);
    font.bytes(data);
  }
  return font.take();
}

}  // namespace kelvanor::test_support
