#include <kelvanor/ui_component/game/warp_list_window.hpp>

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include "game/dialog_buttons.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::ui_component::game {

namespace {

namespace event = ::kelvanor::game::event;
namespace warp_ids = warp_list_id;

constexpr std::array<std::string_view, 7> kWarpListWindowPaths = {
    "data/texture/유저인터페이스/win_msgbox.bmp",   "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",     "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",   "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
};

constexpr float kWarpWidth = 200.0F;
constexpr float kWarpMinHeight = 90.0F;
constexpr float kWarpRowHeight = 18.0F;
constexpr float kWarpInset = 8.0F;
constexpr ui_core::Color kWarpBox{0.2F, 0.2F, 0.28F, 0.97F};
constexpr ui_core::Color kWarpEdge{0.5F, 0.5F, 0.6F, 1.0F};
constexpr ui_core::Color kWarpSelected{0.3F, 0.3F, 0.5F, 0.5F};

}  // namespace

std::span<const std::string_view> WarpListWindow::grf_texture_paths() {
  return kWarpListWindowPaths;
}

void WarpListWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, dialog_buttons::kOk[0], button_size);
}

std::string WarpListWindow::display_name(std::string_view name) {
  if (name.size() > 3) {
    const auto ending = name.substr(name.size() - 4);
    if (ending == ".gat" || ending == ".rsw" || ending == ".gnd") {
      return std::string(name.substr(0, name.size() - 4));
    }
  }
  return std::string(name);
}

void WarpListWindow::open(std::uint16_t skill, const std::vector<std::string>& names) {
  skill_id = skill;
  destinations.clear();
  for (const auto& name : names) destinations.push_back({name, display_name(name)});
  selection = 0;
  open_ = !destinations.empty();
}

void WarpListWindow::confirm(std::vector<event::GameEvent>& events) {
  if (skill_id != 0xFFFF && selection < destinations.size()) {
    events.push_back(
        event::GameEvent::make(event::SelectWarpPoint{skill_id, destinations[selection].map_name}));
  }
  open_ = false;
  destinations.clear();
}

void WarpListWindow::cancel(std::vector<event::GameEvent>& events) {
  if (skill_id != 0xFFFF) {
    events.push_back(event::GameEvent::make(event::SelectWarpPoint{skill_id, "cancel"}));
  }
  open_ = false;
  destinations.clear();
}

std::vector<event::GameEvent> WarpListWindow::build(ui_core::UiFrame& frame,
                                                    const WindowData& data) {
  (void)data;
  std::vector<event::GameEvent> events;
  if (!open_) return events;
  const auto& ctx = frame.ctx;
  if (ctx.up_arrow_pressed && selection > 0) --selection;
  if (ctx.down_arrow_pressed && selection + 1 < destinations.size()) ++selection;
  if (ctx.enter_pressed) {
    confirm(events);
    return events;
  }

  const TexturedScope textured(frame, has_textures);
  const float count = static_cast<float>(destinations.size());
  const float h = std::max(kWarpMinHeight, count * kWarpRowHeight + 3 * kWarpInset + button_size.y);
  const ui_core::Vec2 screen = ctx.screen_size;
  const float x = std::floor(std::max((screen.x - kWarpWidth) * 0.5F, 0.0F));
  const float y = std::floor(std::max((screen.y - h) * 0.5F, 0.0F));

  frame.interact(warp_ids::kScreenClaim, {0.0F, 0.0F, screen.x, screen.y});
  frame.ensure_in_z_order_with(warp_ids::kWindow, ui_core::WindowOrder::Above);
  const ui_core::Rect win = frame.window_fixed(warp_ids::kWindow, kWarpWidth, h, x, y);
  frame.interact(warp_ids::kWindow, win);

  push_message_box(frame.draw_calls, win, has_textures, kWarpBox, kWarpEdge);

  const ui_core::Color colour = has_textures ? ui_core::Color{0.0F, 0.0F, 0.0F, 1.0F}
                                             : ui_core::Color{1.0F, 1.0F, 1.0F, 1.0F};
  std::size_t pressed = selection;
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    const ui_core::Rect row{win.x + kWarpInset,
                            win.y + kWarpInset + kWarpRowHeight * static_cast<float>(i),
                            kWarpWidth - 2 * kWarpInset, kWarpRowHeight};
    const auto hit = frame.interact(warp_ids::kFirstRow + static_cast<ui_core::WidgetId>(i), row);
    if (hit.hovered) frame.pointer_on_control = true;
    if (hit.clicked) pressed = i;
    if (i == selection) {
      ui_core::draw::push_flat_quad(frame.draw_calls, row.x, row.y, row.width, row.height,
                                    kWarpSelected);
    }
    frame.text(win.x + 12.0F, row.y + 14.0F, destinations[i].display_name, colour);
  }
  selection = pressed;

  const auto slots = win.buttons_bottom_right(2, button_size.x, button_size.y, 4.0F, 5.0F, 3.0F);
  const bool cancelled =
      frame
          .button(warp_ids::kCancel, slots[0], dialog_buttons::kCancel[0],
                  dialog_buttons::kCancel[1], dialog_buttons::kCancel[2], "Cancel")
          .clicked;
  const bool ok = frame
                      .button(warp_ids::kOk, slots[1], dialog_buttons::kOk[0],
                              dialog_buttons::kOk[1], dialog_buttons::kOk[2], "OK")
                      .clicked;
  if (ok) {
    confirm(events);
  } else if (cancelled) {
    cancel(events);
  }
  return events;
}

}  // namespace kelvanor::ui_component::game
