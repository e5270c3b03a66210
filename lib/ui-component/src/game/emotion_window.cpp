#include <kelvanor/game/emotion.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/window_place.hpp"

#include <algorithm>
#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace emo_id = emotion_window_id;
using events::GameEvent;

#define KELVANOR_EMOTION_BASIC "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kEmotionCloseOff = KELVANOR_EMOTION_BASIC "sys_close_off.bmp";
constexpr std::string_view kEmotionCloseOn = KELVANOR_EMOTION_BASIC "sys_close_on.bmp";
// "@emo/0" is the renderer's key: asking for it builds every emotion icon.
constexpr std::array<std::string_view, 6> kEmotionWindowPaths = {
    KELVANOR_EMOTION_BASIC "titlebar_mid.bmp",
    KELVANOR_EMOTION_BASIC "sys_base_off.bmp",
    KELVANOR_EMOTION_BASIC "sys_base_on.bmp",
    kEmotionCloseOff,
    kEmotionCloseOn,
    "@emo/0",
};
#undef KELVANOR_EMOTION_BASIC

constexpr ui_core::Color kEmotionTitle = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr ui_core::Color kEmotionHover = {1.0F, 1.0F, 1.0F, 0.25F};
constexpr float kEmotionCell = 32.0F;
constexpr float kEmotionIcon = 26.0F;
constexpr std::size_t kEmotionColumns = 6;

}  // namespace

std::span<const std::string_view> EmotionWindow::grf_texture_paths() { return kEmotionWindowPaths; }

std::string EmotionWindow::icon_key(std::uint32_t action) {
  return "@emo/" + std::to_string(action);
}

void EmotionWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  const auto table = ::kelvanor::game::emotion::emotion_table();
  for (std::size_t p = 0; p < icon_sizes.size(); ++p) {
    icon_sizes[p].reset();
    if (p >= table.size()) continue;
    if (const auto found = lookup(icon_key(table[p].action))) {
      icon_sizes[p] =
          ui_core::Vec2{static_cast<float>(found->width), static_cast<float>(found->height)};
    }
  }
}

std::vector<GameEvent> EmotionWindow::build(ui_core::UiFrame& frame, const WindowData& /*data*/) {
  std::vector<GameEvent> out;
  if (!open) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const auto [w, h] = window_size();
  const auto first = first_places::emotion(frame);
  const ui_core::Rect rect = frame.window_at(kId, w, h, kTitleBarHeight, first.x, first.y);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;

  chrome::draw_titlebar(frame, x, y, w, kTitleBarHeight, has_textures);
  frame.text(x + 16, y + 14, "Emoticon", kEmotionTitle);
  if (chrome::title_box(frame, emo_id::kClose, {x + 194, y + 3, 11, 11}, has_textures,
                        kEmotionCloseOn, kEmotionCloseOff, U'x')) {
    open = false;
    return out;
  }
  chrome::draw_container(frame, x, y + kTitleBarHeight, w, h - kTitleBarHeight, has_textures);

  // The grid: cell p in column p mod 6, row p div 6.
  const auto table = ::kelvanor::game::emotion::emotion_table();
  const std::size_t cells = std::min(table.size(), icon_sizes.size());
  for (std::size_t p = 0; p < cells; ++p) {
    const auto& entry = table[p];
    const float cx = x + 8 + kEmotionCell * static_cast<float>(p % kEmotionColumns);
    const float cy = y + 25 + kEmotionCell * static_cast<float>(p / kEmotionColumns);
    const auto hit = frame.interact(emo_id::kCell0 + static_cast<ui_core::WidgetId>(p),
                                    {cx, cy, kEmotionCell, kEmotionCell});
    if (hit.hovered) {
      frame.pointer_on_control = true;
      chrome::push_quad(frame, cx, cy, kEmotionCell, kEmotionCell, kEmotionHover);
      frame.tooltip(cx, cy, "/" + std::string(entry.command));
    }
    // Shrunk to fit 26 × 26, never enlarged, centred in the cell.
    float iw = kEmotionIcon;
    float ih = kEmotionIcon;
    if (const auto& size = icon_sizes[p]; size && size->x > 0 && size->y > 0) {
      const float scale = std::min({kEmotionIcon / size->x, kEmotionIcon / size->y, 1.0F});
      iw = size->x * scale;
      ih = size->y * scale;
    }
    chrome::draw_textured_quad(frame, cx + (kEmotionCell - iw) / 2, cy + (kEmotionCell - ih) / 2,
                               iw, ih, icon_key(entry.action));
    if (hit.clicked) out.push_back(GameEvent::make(events::SendEmotion{entry.emotion}));
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
