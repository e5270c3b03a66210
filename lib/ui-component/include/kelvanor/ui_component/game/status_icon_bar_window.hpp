// The bar of status icons: the character's active statuses as a column of
// 24 x 24 icons along the right edge of the screen, starting a new column
// to the left when one reaches the bottom. A timed status carries a clock
// wipe of how much of its time has run (white, then orange in its last
// minute); hovering an icon shows the status's name and description. It
// keeps no state, takes no clicks and returns no events; the in-game
// assembly builds it every frame under the ids 1901 + list position.
//
// Threads: main thread only. Failure: nothing fails; a status without a
// record is skipped, an icon that did not load is a square in the status's
// category colour.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class StatusIconBarWindow final : public Window {
 public:
  static constexpr ui_core::WidgetId kFirstIconId = 1901;  // + list position

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  // Draws the icons of `data.character`'s active statuses at the frame's
  // clock (its time in milliseconds, the statuses' clock). Always empty.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data);

  // The share of a timed status's wipe at `now` (0 to 1) and whether it is
  // in its last minute. Times are compared signed, so that an end already
  // past or a start still ahead does not wrap around.
  struct Wipe {
    float fraction = 0.0F;
    bool last_minute = false;
  };
  [[nodiscard]] static Wipe wipe_at(std::uint64_t start, std::uint64_t end, std::uint64_t now);

  bool open = false;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
