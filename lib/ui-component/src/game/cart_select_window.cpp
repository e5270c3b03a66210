#include <kelvanor/game/character.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/window_place.hpp"

#include <fmt/format.h>

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
constexpr ui_core::Color kCartSelectText = {0.0F, 0.0F, 0.0F, 1.0F};

#define KELVANOR_BASIC "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kCartSelectCloseOff = KELVANOR_BASIC "sys_close_off.bmp";
constexpr std::string_view kCartSelectCloseOn = KELVANOR_BASIC "sys_close_on.bmp";
constexpr std::array<std::string_view, 5> kCartSelectWindowPaths = {
    KELVANOR_BASIC "titlebar_mid.bmp",
    KELVANOR_BASIC "sys_base_off.bmp",
    KELVANOR_BASIC "sys_base_on.bmp",
    kCartSelectCloseOff,
    kCartSelectCloseOn,
};
#undef KELVANOR_BASIC

constexpr ui_core::WidgetId kCartSelectClose = 1851;
constexpr ui_core::WidgetId kCartSelectFirstRow = 1855;
constexpr float kCartSelectWidth = 170.0F;
constexpr float kCartSelectHeight = 249.0F;
constexpr ui_core::Color kCartSelectLocked = {0.5F, 0.5F, 0.5F, 1.0F};
constexpr ui_core::Color kCartSelectHoverSkinned = {0.85F, 0.85F, 0.8F, 0.5F};
constexpr ui_core::Color kCartSelectHoverDrawn = {0.3F, 0.3F, 0.4F, 0.3F};

}  // namespace

std::span<const std::string_view> CartSelectWindow::grf_texture_paths() {
  return kCartSelectWindowPaths;
}

std::vector<events::GameEvent> CartSelectWindow::build(ui_core::UiFrame& frame,
                                                       const WindowData& data) {
  std::vector<events::GameEvent> out;
  previews.clear();
  preview_index.reset();
  if (!open) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const ui_core::Rect rect =
      frame.window_at(kId, kCartSelectWidth, kCartSelectHeight, kTitleBarHeight, 200, 160);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;

  // 1. Title bar; the close box closes at once.
  chrome::draw_titlebar(frame, x, y, kCartSelectWidth, kTitleBarHeight, has_textures);
  frame.text(x + 17, y + 14, "Change Cart", kCartSelectText);
  if (chrome::title_box(frame, kCartSelectClose, {x + 156, y + 3, 11, 11}, has_textures,
                        kCartSelectCloseOn, kCartSelectCloseOff, U'x')) {
    open = false;
    return out;
  }

  // 2. The carts; a locked one only shows the level it needs.
  chrome::draw_container(frame, x, y + kTitleBarHeight, kCartSelectWidth,
                         kCartSelectHeight - kTitleBarHeight, has_textures);
  const std::uint16_t level = data.character.base_level;
  for (std::size_t k = 0; k < kCartLevels.size(); ++k) {
    const auto cart = static_cast<std::uint8_t>(k + 1);
    const float ry = y + 23 + 44 * static_cast<float>(k);
    const auto hit = frame.interact(kCartSelectFirstRow + static_cast<ui_core::WidgetId>(k),
                                    {x + 6, ry, 158, 42});
    if (level < kCartLevels[k]) {
      frame.text(x + 54, ry + 23, fmt::format("Cart {} (Lv {})", cart, kCartLevels[k]),
                 kCartSelectLocked);
      continue;
    }
    if (hit.hovered) {
      frame.pointer_on_control = true;
      chrome::push_quad(frame, x + 6, ry, 158, 42,
                        has_textures ? kCartSelectHoverSkinned : kCartSelectHoverDrawn);
    }
    previews.push_back({cart, {x + 28, ry + 36}});
    frame.text(x + 54, ry + 23, fmt::format("Cart {}", cart), kCartSelectText);
    if (hit.clicked) {
      out.push_back(events::GameEvent::make(events::ChangeCart{cart}));
      open = false;
    }
  }

  // 3. The previews go on top of the window.
  preview_index = frame.draw_calls.size();
  return out;
}

}  // namespace kelvanor::ui_component::game
