// What the tests that run the real program read of units and the cursor
// on a capture of its window: where a unit's one-colour look
// (`unit_messages.hpp`) stands, whether the cursor (`cursor_sprite.hpp`)
// shows a shape at a point, where a unit's board floats, a unit the zone
// shows, waited for until its look is drawn, and a row of another player's
// menu chosen as a player chooses it. Test-only.
#pragma once

#include "support/cursor_sprite.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"
#include "support/unit_messages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kelvanor::client_core::testing {

// The box of the pixels within 12 of `colour`: where a look (or any
// picture) of that one colour shows; none when nothing does.
inline std::optional<PixelBox> look_box(const test_support::Capture& c,
                                        std::array<std::uint8_t, 3> colour) {
  return box_of(c, [&](test_support::Rgba p) {
    return test_support::colors_close(p, rgb(colour[0], colour[1], colour[2]), 12);
  });
}

// A board over a unit (a shop's sign, a chat room's), in its texture-less
// look: the box of the rows of `within` that hold an unbroken run of at
// least 100 pixels of its slate (the board is 140 wide, so that nothing
// smaller of that colour counts); the whole window when none is given.
inline std::optional<PixelBox> board_in(const test_support::Capture& c,
                                        std::optional<PixelBox> within = std::nullopt) {
  const test_support::Rgba slate{38, 38, 56, 255};
  const auto area = clipped(c, within);
  std::optional<PixelBox> out;
  for (int y = area.top; y <= area.bottom; ++y) {
    int run = 0;
    for (int x = area.left; x <= area.right; ++x) {
      run = test_support::colors_close(c.at(x, y), slate, 16) ? run + 1 : 0;
      if (run < 100) continue;
      const PixelBox row{x - run + 1, y, x, y};
      if (!out) out = row;
      out = PixelBox{std::min(out->left, row.left), std::min(out->top, y),
                     std::max(out->right, row.right), y};
    }
  }
  return out;
}

// Whether the cursor shows `shape` at (x, y), as a condition to wait for.
inline std::function<bool(const test_support::Capture&)> cursor_shows(CursorShape shape, int x,
                                                                      int y) {
  return [=](const test_support::Capture& c) { return cursor_shape_at(c, x, y) == shape; };
}

// The zone shows `unit`, whose look is drawn in `colour`; the box its look
// shows in once drawn. Fails the test when that colour shows before or the
// look never does.
inline std::optional<PixelBox> show_unit(RunningClient& client, const ShownUnit& unit,
                                         std::array<std::uint8_t, 3> colour) {
  EXPECT_FALSE(look_box(client.last, colour)) << "the unit's colour shows before the unit";
  client.servers.zone.push(unit_standing(unit, client.servers.script().packetver));
  if (!client.wait_for_screen(
          [&](const test_support::Capture& c) { return look_box(c, colour).has_value(); },
          "the unit's look")) {
    ADD_FAILURE() << "unit " << unit.id << " never showed";
    return std::nullopt;
  }
  return look_box(client.last, colour);
}

// The rows of another player's right-click menu, top to bottom.
enum class PlayerMenuRow : int { kDeal = 0, kInviteToParty = 1 };

// Where the menu of the player whose look shows in `unit` opens: at the
// pointer resting on the unit's middle, rows of 18 pixels, 120 wide, on its
// light body.
struct PlayerMenuPlace {
  int x = 0;
  int y = 0;

  [[nodiscard]] int row_y(PlayerMenuRow row) const { return y + 9 + 18 * static_cast<int>(row); }
  [[nodiscard]] bool shown(const test_support::Capture& c) const {
    return test_support::colors_close(c.at(x + 110, y + 30), test_support::Rgba{250, 251, 255, 255},
                                      8);
  }
  // The row lit under the pointer.
  [[nodiscard]] bool row_lit(const test_support::Capture& c, PlayerMenuRow row) const {
    return test_support::colors_close(c.at(x + 110, row_y(row)),
                                      test_support::Rgba{184, 201, 237, 255}, 8);
  }
};
inline PlayerMenuPlace player_menu_place(const PixelBox& unit) {
  return {unit.centre_x(), unit.centre_y()};
}

// Opens the menu of the player whose look shows in `unit`: the pointer
// rests on the unit's middle until the cursor is the normal one there, and
// a right click opens the menu.
inline ::testing::AssertionResult open_player_menu(RunningClient& client, const PixelBox& unit) {
  const auto menu = player_menu_place(unit);
  if (auto pointed =
          client.point_at(menu.x, menu.y, cursor_shows(CursorShape::Normal, menu.x, menu.y),
                          "the normal cursor over the player");
      !pointed) {
    return pointed;
  }
  client.x->right_click();
  return client.wait_for_screen([&](const test_support::Capture& c) { return menu.shown(c); },
                                "the player's menu");
}

// Chooses `row` of the menu of the player whose look shows in `unit`: the
// menu opens, the row lights under the pointer, a click chooses it and the
// menu closes.
inline ::testing::AssertionResult choose_in_player_menu(RunningClient& client, const PixelBox& unit,
                                                        PlayerMenuRow row) {
  const auto menu = player_menu_place(unit);
  if (auto opened = open_player_menu(client, unit); !opened) return opened;
  if (auto lit = client.point_at(
          menu.x + 60, menu.row_y(row),
          [&](const test_support::Capture& c) { return menu.row_lit(c, row); },
          "the lit row of the player's menu");
      !lit) {
    return lit;
  }
  client.x->click();
  return client.wait_for_screen([&](const test_support::Capture& c) { return !menu.shown(c); },
                                "the menu closed after the choice");
}

}  // namespace kelvanor::client_core::testing
