// A mouse cursor for the tests that run the real program: the cursor sprite
// read from the archive at start-up, each shape (an action of its
// animation) one 8 × 8 square of a colour of its own, centred on where the
// shape is drawn. A capture then tells the shape of the cursor at the
// pointer, and shows the target cursor over the unit the player attacks.
// The colours are far from the patchwork map's, its model's and the
// interface's. Test-only.
#pragma once

#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/x_display.hpp>

#include "support/map_archive.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace kelvanor::client_core::testing {

// The cursor's shapes, by the action of its animation that draws them.
enum class CursorShape : std::uint8_t {
  Normal = 0,
  Talk = 1,
  Press = 2,         // pressing, or over a chat-room or shop board
  AttackTarget = 3,  // the target cursor over the unit being attacked
  Rotate = 4,
  Attack = 5,
  Warp = 7,
  Forbidden = 8,
  FloorItem = 9,
  TargetPending = 10,  // a skill or another target waits to be aimed
  CompanionTarget = 11,
};

inline constexpr std::array<std::array<std::uint8_t, 3>, 12> kCursorColours{{
    {255, 255, 0},  // normal
    {0, 255, 255},  // talk
    {255, 0, 255},  // press
    {255, 128, 0},  // attack target
    {128, 0, 255},  // rotate
    {255, 0, 0},    // attack
    {0, 128, 0},
    {0, 0, 255},    // warp
    {128, 0, 0},    // forbidden
    {0, 255, 0},    // floor item
    {0, 160, 160},  // target pending
    {128, 128, 0},  // companion target
}};

// The cursor sprite's files: a white 8 × 8 picture, one tinted action per
// shape.
inline void add_cursor_files(ArchiveFiles& files) {
  files["data/sprite/cursors.spr"] = test_support::spr_file(255, 255, 255, 8, 8);
  files["data/sprite/cursors.act"] = test_support::tinted_act_file(kCursorColours);
}

// The digits of damage numbers: a white 6 × 9 picture (each number tints
// it with its colour), one action of ten frames.
inline void add_damage_digits(ArchiveFiles& files) {
  files["data/sprite/이팩트/숫자.spr"] = test_support::spr_file(255, 255, 255, 6, 9);
  files["data/sprite/이팩트/숫자.act"] = test_support::one_layer_act_file(1, 10);
}

// The shape whose colour a pixel shows, if any.
inline std::optional<CursorShape> cursor_shape_of(test_support::Rgba p) {
  for (std::size_t shape = 0; shape < kCursorColours.size(); ++shape) {
    const auto& colour = kCursorColours[shape];
    if (test_support::colors_close(p, {colour[0], colour[1], colour[2], 255}, 12)) {
      return static_cast<CursorShape>(shape);
    }
  }
  return std::nullopt;
}

// The shape whose colour the pixel at (x, y) shows, if any.
inline std::optional<CursorShape> cursor_shape_at(const test_support::Capture& c, int x, int y) {
  return cursor_shape_of(c.at(x, y));
}

}  // namespace kelvanor::client_core::testing
