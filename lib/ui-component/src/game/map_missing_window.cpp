#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include <fmt/format.h>

#include <optional>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using ui_core::Color;

constexpr float kMapMissingWidth = 340.0F;
constexpr float kHeight = 150.0F;
constexpr Color kDimming = {0.0F, 0.0F, 0.0F, 0.55F};
constexpr Color kPanel = {0.11F, 0.12F, 0.18F, 1.0F};
constexpr Color kBorder = {0.5F, 0.62F, 0.9F, 1.0F};
constexpr Color kTitle = {1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kMessage = {0.85F, 0.86F, 0.92F, 1.0F};
constexpr std::string_view kTitleText = "Map data missing";

}  // namespace

namespace map_missing_window {
void push_color_quad(ui_core::UiFrame& frame, float x, float y, float width, float height,
                     const Color& color) {
  helper::window_chrome::push_quad(frame, x, y, width, height, color);
}
}  // namespace map_missing_window

std::vector<GameEvent> MapMissingWindow::build(ui_core::UiFrame& frame) {
  std::vector<GameEvent> out;
  if (!open_) return out;
  using map_missing_window::push_color_quad;
  const bool saved_textures = std::exchange(frame.textures_loaded, false);
  // The notice is no window: its buttons must not share the pointer rule of
  // the window built before it, which may lie under another one.
  const std::optional<ui_core::WidgetId> saved_window = std::exchange(frame.current_window, {});

  const float w = frame.ctx.screen_size.x;
  const float h = frame.ctx.screen_size.y;
  const float px = (w - kMapMissingWidth) / 2;
  const float py = (h - kHeight) / 2;
  const float line = frame.font.line_height();
  push_color_quad(frame, 0, 0, w, h, kDimming);
  push_color_quad(frame, px, py, kMapMissingWidth, kHeight, kPanel);
  push_color_quad(frame, px, py, kMapMissingWidth, 1, kBorder);
  push_color_quad(frame, px, py + kHeight - 1, kMapMissingWidth, 1, kBorder);
  push_color_quad(frame, px, py, 1, kHeight, kBorder);
  push_color_quad(frame, px + kMapMissingWidth - 1, py, 1, kHeight, kBorder);
  frame.text(px + (kMapMissingWidth - frame.font.measure_text(kTitleText)) / 2, py + 8 + line,
             kTitleText, kTitle);
  frame.text(px + 16, py + 8 + 2.6F * line,
             fmt::format("Map '{}' is not in your game data.", map_name_), kMessage);
  const bool warp = frame
                        .button(map_missing_id::kWarp, {px + 20, py + 78, 300, 26}, "", "", "",
                                "Warp to Vudirivi")
                        .clicked;
  const bool back = frame
                        .button(map_missing_id::kReturn, {px + 20, py + 112, 300, 26}, "", "", "",
                                "Return to Character Select")
                        .clicked;
  if (warp) out.push_back(GameEvent::from_kind(GameEventKind::SendRecoveryCommand));
  if (back) {
    out.push_back(GameEvent::from_kind(GameEventKind::ReturnToCharacterSelect));
    open_ = false;
  }

  frame.current_window = saved_window;
  frame.textures_loaded = saved_textures;
  return out;
}

}  // namespace kelvanor::ui_component::game
