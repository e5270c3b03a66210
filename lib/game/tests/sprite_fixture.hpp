// Small sprite files laid out byte by byte for the loader tests: an SPR with
// one 1x1 indexed picture, an ACT with a given number of empty actions, an
// IMF with two layers, and palettes.
#pragma once

#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace kelvanor::game::testing {

using test_support::act_file;
using test_support::flat_palette;
using test_support::spr_file;
using test_support::SpriteBytes;

// Version 1.0: one indexed picture and no palette of its own.
inline SpriteBytes spr_without_palette() {
  test_support::FixtureWriter w;
  w.text("SP").u8(0).u8(1).u16(1);
  w.u16(1).u16(1).u8(1);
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
