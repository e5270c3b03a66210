// The "Map data missing" notice, opened when a map the server names cannot
// be loaded from the game data: a panel centred over the dimmed screen that
// names the map and offers two ways out, warping to the start town (the
// client sends the configured recovery command) or returning to character
// select. It is no toolkit window: it registers no id, cannot be dragged
// and takes the pointer only on its two buttons.
//
// Threads: main thread only.
// Failure: nothing fails; closed, it draws nothing and raises nothing.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace map_missing_id {
inline constexpr ui_core::WidgetId kWarp = 2701;
inline constexpr ui_core::WidgetId kReturn = 2702;
}  // namespace map_missing_id

class MapMissingWindow {
 public:
  // Opens the notice for `map_name`, replacing an earlier name.
  void show(std::string_view map_name) {
    map_name_ = map_name;
    open_ = true;
  }
  void close() { open_ = false; }
  [[nodiscard]] bool is_open() const { return open_; }
  [[nodiscard]] const std::string& map_name() const { return map_name_; }

  // Draws the open notice and returns the choice: the warp
  // (`SendRecoveryCommand`, the notice stays open), then the return
  // (`ReturnToCharacterSelect`, the notice closes).
  std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame);

 private:
  std::string map_name_;
  bool open_ = false;
};

namespace map_missing_window {
// One flat quad of the notice.
void push_color_quad(ui_core::UiFrame& frame, float x, float y, float width, float height,
                     const ui_core::Color& color);
}  // namespace map_missing_window

}  // namespace kelvanor::ui_component::game
