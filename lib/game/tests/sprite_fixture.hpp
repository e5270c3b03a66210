// Small sprite files laid out byte by byte for the loader tests: an SPR with
// one 1x1 indexed picture, an ACT with a given number of empty actions, an
// IMF with two layers, and palettes.
#pragma once

#include <kelvanor/test_support/fixture_writer.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace kelvanor::game::testing {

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

// Version 2.0: one raw 1x1 picture of index 1, then a palette of (r, g, b).
inline SpriteBytes spr_file(std::uint8_t r = 10, std::uint8_t g = 20, std::uint8_t b = 30) {
  test_support::FixtureWriter w;
  w.text("SP").u8(0).u8(2).u16(1).u16(0);
  w.u16(1).u16(1).u8(1);
  const auto palette = flat_palette(r, g, b);
  w.bytes(palette);
  return w.take();
}

// Version 1.0: one indexed picture and no palette of its own.
inline SpriteBytes spr_without_palette() {
  test_support::FixtureWriter w;
  w.text("SP").u8(0).u8(1).u16(1);
  w.u16(1).u16(1).u8(1);
  return w.take();
}

// Version 2.0 with `actions` actions of no frames.
inline SpriteBytes act_file(std::uint16_t actions = 1) {
  test_support::FixtureWriter w;
  w.text("AC").u8(0).u8(2).u16(actions).zeros(10);
  for (std::uint16_t i = 0; i < actions; ++i) w.u32(0);
  return w.take();
}

// Two layers of `actions` actions with one frame each.
inline SpriteBytes imf_file(std::int32_t actions) {
  test_support::FixtureWriter w;
  w.f32(1.0f).i32(0).i32(1);
  for (int layer = 0; layer < 2; ++layer) {
    w.i32(actions);
    for (std::int32_t a = 0; a < actions; ++a) w.i32(1).i32(0).i32(0).i32(0);
  }
  return w.take();
}

}  // namespace kelvanor::game::testing
