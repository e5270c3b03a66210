#include <kelvanor/game/character.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/status_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace kelvanor::ui_component::game {

namespace status_window {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using ui_core::Color;

#define KELVANOR_BASIC "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kCloseOff = KELVANOR_BASIC "sys_close_off.bmp";
constexpr std::string_view kCloseOn = KELVANOR_BASIC "sys_close_on.bmp";
constexpr std::string_view kMiniOff = KELVANOR_BASIC "sys_mini_off.bmp";
constexpr std::string_view kMiniOn = KELVANOR_BASIC "sys_mini_on.bmp";
constexpr std::string_view kArrow = KELVANOR_BASIC "arw_right.bmp";
constexpr std::string_view kArrowOn = KELVANOR_BASIC "arw_right_on.bmp";
constexpr std::array<std::string_view, 8> kPaths = {
    KELVANOR_BASIC "statwin0_bg.bmp",
    KELVANOR_BASIC "titlebar_mid.bmp",
    kCloseOff,
    kCloseOn,
    kMiniOff,
    kMiniOn,
    kArrow,
    kArrowOn,
};
#undef KELVANOR_BASIC

constexpr float kWidth = 280.0F;
constexpr float kHeight = 120.0F;
constexpr float kTitleBand = 17.0F;
constexpr float kRowStep = 16.0F;
constexpr Color kBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kDrawnArrow = {0.7F, 0.7F, 0.3F, 1.0F};
constexpr Color kDrawnArrowHovered = {0.95F, 0.95F, 0.4F, 1.0F};
constexpr std::array<std::string_view, 6> kStatNames = {"STR", "AGI", "VIT", "INT", "DEX", "LUK"};

// The combat values as the server numbers them, from parameter 41.
struct Combat {
  const std::array<std::uint32_t, 13>& values;
  [[nodiscard]] std::int32_t operator()(std::uint16_t parameter) const {
    return static_cast<std::int32_t>(values.at(parameter - 41U));
  }
};

std::string two_part(std::int32_t first, std::int32_t second) {
  return fmt::format("{} {}", first, signed_part(second));
}

}  // namespace

std::string signed_part(std::int64_t value) {
  return value < 0 ? fmt::format("- {}", -value) : fmt::format("+ {}", value);
}

std::int64_t displayed_aspd(std::int32_t aspd) {
  return static_cast<std::int64_t>(std::floor(std::max(0.0, 200.0 - aspd / 10.0)));
}

}  // namespace status_window

namespace sw = status_window;

std::span<const std::string_view> StatusWindow::grf_texture_paths() { return sw::kPaths; }

void StatusWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, sw::kCloseOff, close_size);
  read_size(lookup, sw::kArrow, arrow_size);
}

std::vector<sw::events::GameEvent> StatusWindow::build(ui_core::UiFrame& frame,
                                                       const WindowData& data) {
  std::vector<sw::events::GameEvent> out;
  if (!open) return out;
  const sw::chrome::TexturesFlagScope look(frame, has_textures);
  const ui_core::Rect rect = frame.window_at(
      kId, sw::kWidth, collapsed ? sw::kTitleBand : sw::kHeight, sw::kTitleBand, 60, 140);
  const float x = rect.x;
  const float y = rect.y;
  // The whole area takes the pointer, also while only the bar shows.
  (void)frame.interact(kId, {x, y, sw::kWidth, sw::kHeight});

  sw::chrome::draw_titlebar(frame, x, y, sw::kWidth, sw::kTitleBand, has_textures);
  frame.text(x + 18, y + 13, "Atributos", sw::kBlack);
  const float cw = close_size.x;
  // The rest of this frame is still drawn after a close.
  if (sw::chrome::title_box(frame, kCloseBox, {x + 277 - cw, y + 3, cw, close_size.y}, has_textures,
                            sw::kCloseOn, sw::kCloseOff, U'x')) {
    open = false;
  }
  if (sw::chrome::title_box(frame, kCollapseBox, {x + 276 - 2 * cw, y + 3, cw, close_size.y},
                            has_textures, sw::kMiniOn, sw::kMiniOff, U'_')) {
    collapsed = !collapsed;
  }
  if (collapsed) return out;

  helper::fallback::window_body(frame, x, y + sw::kTitleBand, sw::kWidth,
                                sw::kHeight - sw::kTitleBand);
  const auto& c = data.character;
  const sw::Combat p{c.combat_values};
  const auto row_y = [y](int k) { return y + 32 + sw::kRowStep * static_cast<float>(k); };

  for (int k = 0; k < 6; ++k) {
    const auto stat = static_cast<std::size_t>(k);
    const float ty = row_y(k);
    frame.text(x + 10, ty, sw::kStatNames[stat], sw::kBlack);
    frame.text(x + 53, ty, std::to_string(c.base_stats[stat]), sw::kBlack);
    // Bonuses are signed; the record keeps their 16 bits.
    const auto bonus = static_cast<std::int16_t>(c.stat_bonuses[stat]);
    if (bonus != 0) frame.text(x + 70, ty, sw::signed_part(bonus), sw::kBlack);
    const std::uint16_t cost = c.stat_costs[stat];
    if (cost != 0 && c.status_points >= cost) {
      const ui_core::Rect box{x + 89, y + 23 + static_cast<float>(k) * (arrow_size.y + 5),
                              arrow_size.x, arrow_size.y};
      const auto id = kFirstRaiseBox + static_cast<ui_core::WidgetId>(k);
      const auto hit = frame.interact(id, box);
      if (hit.hovered) frame.pointer_on_control = true;
      if (hit.clicked) {
        out.push_back(sw::events::GameEvent::make(
            sw::events::RaiseStat{static_cast<std::uint16_t>(kFirstStatParameter + k), 1}));
      }
      if (has_textures) {
        sw::chrome::draw_textured_quad(frame, box.x, box.y, box.width, box.height,
                                       hit.hovered ? sw::kArrowOn : sw::kArrow);
      } else {
        sw::chrome::push_quad(frame, box.x, box.y, box.width, box.height,
                              hit.hovered ? sw::kDrawnArrowHovered : sw::kDrawnArrow);
      }
    }
    frame.text_right(x + 108, ty, std::to_string(cost), sw::kBlack);
  }

  struct Value {
    int row;
    float label_x;
    std::string_view label;
    float right;
    std::string text;
  };
  const Value values[] = {
      {0, x + 110, "ATK", x + 193, sw::two_part(p(41), p(42))},
      {1, x + 110, "MATK", x + 193, sw::two_part(p(44), p(43))},
      {2, x + 110, "HIT", x + 193, std::to_string(p(49))},
      {3, x + 110, "CRIT", x + 193, std::to_string(p(52))},
      {0, x + 195, "DEF", x + 275, sw::two_part(p(45), p(46))},
      {1, x + 195, "MDEF", x + 275, sw::two_part(p(47), p(48))},
      {2, x + 195, "FLEE", x + 275, sw::two_part(p(50), p(51))},
      {3, x + 195, "ASPD", x + 275, std::to_string(sw::displayed_aspd(p(53)))},
      {4, x + 195, "Pontos", x + 275, std::to_string(c.status_points)},
  };
  for (const Value& v : values) {
    frame.text(v.label_x, row_y(v.row), v.label, sw::kBlack);
    frame.text_right(v.right, row_y(v.row), v.text, sw::kBlack);
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
