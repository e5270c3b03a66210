// Small sprite files laid out byte by byte: an SPR of one solid indexed
// picture with its palette (or, in the oldest version, without one) or of
// one true-colour picture, and ACTs of one layer (plain, or tinted by a
// colour per action) or of empty actions. Test-only.
#pragma once

#include <kelvanor/test_support/fixture_writer.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::test_support {

using SpriteBytes = std::vector<std::uint8_t>;

// A palette whose every entry is (r, g, b).
inline SpriteBytes flat_palette(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                std::size_t size = 1024) {
  SpriteBytes palette(size, 0);
  for (std::size_t i = 0; i + 3 < size; i += 4) {
    palette[i] = r;
    palette[i + 1] = g;
    palette[i + 2] = b;
  }
  return palette;
}

// Version 2.0: one raw width × height picture of index 1, then a palette of
// (r, g, b).
inline SpriteBytes spr_file(std::uint8_t r = 10, std::uint8_t g = 20, std::uint8_t b = 30,
                            std::uint16_t width = 1, std::uint16_t height = 1) {
  FixtureWriter w;
  w.text("SP").u8(0).u8(2).u16(1).u16(0);
  w.u16(width).u16(height);
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) w.u8(1);
  const auto palette = flat_palette(r, g, b);
  w.bytes(palette);
  return w.take();
}

// Version 1.0: one raw 1 × 1 picture of index 1 and, as that version has,
// no palette: it reads, but cannot be drawn without a palette from
// elsewhere.
inline SpriteBytes paletteless_spr_file() {
  FixtureWriter w;
  w.text("SP").u8(0).u8(1).u16(1);
  w.u16(1).u16(1).u8(1);
  return w.take();
}

// Version 2.0 with one true-colour picture of width × height and no indexed
// one; `rgba` gives its pixels row by row from the top, four bytes (red,
// green, blue, alpha) each.
inline SpriteBytes rgba_spr_file(std::uint16_t width, std::uint16_t height,
                                 const std::vector<std::uint8_t>& rgba) {
  FixtureWriter w;
  w.text("SP").u8(0).u8(2).u16(0).u16(1);
  w.u16(width).u16(height);
  // Stored bottom row first, each pixel as alpha, blue, green, red.
  for (std::size_t row = height; row-- > 0;) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t i = (row * width + x) * 4;
      w.u8(rgba[i + 3]).u8(rgba[i + 2]).u8(rgba[i + 1]).u8(rgba[i]);
    }
  }
  w.bytes(flat_palette(0, 0, 0));
  return w.take();
}

// One frame of an ACT (version 2.0) with one layer showing picture 0
// centred on the anchor (or `x` pixels right of it), tinted by `rgba`.
inline void one_layer_act_frame(FixtureWriter& w, std::array<std::uint8_t, 4> rgba,
                                std::int32_t x = 0) {
  for (int i = 0; i < 8; ++i) w.i32(0);               // the frame's words
  w.u32(1);                                           // layers
  w.i32(x).i32(0).i32(0).i32(0);                      // x, y, picture, mirror
  w.u8(rgba[0]).u8(rgba[1]).u8(rgba[2]).u8(rgba[3]);  // colour
  w.f32(1.0F).i32(0).i32(0);                          // scale, rotation, indexed picture
  w.i32(-1);                                          // no event
}

// Version 2.0 with `actions` actions, each of `frames` frames with one
// layer showing picture 0 centred on the anchor (or `x` pixels right of it).
inline SpriteBytes one_layer_act_file(std::uint16_t actions = 1, std::uint32_t frames = 1,
                                      std::int32_t x = 0) {
  FixtureWriter w;
  w.text("AC").u8(0).u8(2).u16(actions).zeros(10);
  for (std::uint16_t a = 0; a < actions; ++a) {
    w.u32(frames);
    for (std::uint32_t f = 0; f < frames; ++f) one_layer_act_frame(w, {255, 255, 255, 255}, x);
  }
  return w.take();
}

// Version 2.0 with one action per colour, each one frame of one layer
// showing picture 0 centred on the anchor in that action's colour: over a
// white picture, each action is told by its colour on screen.
inline SpriteBytes tinted_act_file(std::span<const std::array<std::uint8_t, 3>> colours) {
  FixtureWriter w;
  w.text("AC").u8(0).u8(2).u16(static_cast<std::uint16_t>(colours.size())).zeros(10);
  for (const auto& c : colours) {
    w.u32(1);
    one_layer_act_frame(w, {c[0], c[1], c[2], 255});
  }
  return w.take();
}

// Version 2.0 with `actions` actions of no frames.
inline SpriteBytes act_file(std::uint16_t actions = 1) {
  FixtureWriter w;
  w.text("AC").u8(0).u8(2).u16(actions).zeros(10);
  for (std::uint16_t i = 0; i < actions; ++i) w.u32(0);
  return w.take();
}

}  // namespace kelvanor::test_support
