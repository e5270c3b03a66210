#include <kelvanor/game/character.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/format.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/window_place.hpp"
#include "helper/path_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace kelvanor::ui_component::game {

namespace basic_info_window {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using ui_core::Color;

#define KELVANOR_BASIC "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kBackground = KELVANOR_BASIC "basewin_bg.bmp";
constexpr std::string_view kCompactBackground = KELVANOR_BASIC "basewin_mini.bmp";
constexpr std::string_view kCornerOff = KELVANOR_BASIC "sys_base_off.bmp";
constexpr std::string_view kCornerOn = KELVANOR_BASIC "sys_base_on.bmp";
constexpr std::string_view kMiniOff = KELVANOR_BASIC "sys_mini_off.bmp";
constexpr std::string_view kMiniOn = KELVANOR_BASIC "sys_mini_on.bmp";
constexpr std::string_view kMenuButton = KELVANOR_BASIC "btn_equip_off.bmp";
constexpr auto kGauge = chrome::gauge_texture_paths();
// The blue set's left cap, whose size the window takes for both sets.
constexpr std::string_view kGaugeCap = kGauge[chrome::gauge_set(false)];
constexpr auto kPaths =
    helper::join_paths(std::array<std::string_view, 2>{kBackground, kCompactBackground}, kGauge,
                       std::array<std::string_view, 20>{
                           kCornerOff,
                           kCornerOn,
                           kMiniOff,
                           kMiniOn,
                           KELVANOR_BASIC "btn_option_off.bmp",
                           KELVANOR_BASIC "btn_option_on.bmp",
                           KELVANOR_BASIC "btn_status_off.bmp",
                           KELVANOR_BASIC "btn_status_on.bmp",
                           kMenuButton,
                           KELVANOR_BASIC "btn_equip_on.bmp",
                           KELVANOR_BASIC "btn_items_off.bmp",
                           KELVANOR_BASIC "btn_items_on.bmp",
                           KELVANOR_BASIC "btn_map_off.bmp",
                           KELVANOR_BASIC "btn_map_on.bmp",
                           KELVANOR_BASIC "btn_skill_off.bmp",
                           KELVANOR_BASIC "btn_skill_on.bmp",
                           KELVANOR_BASIC "btn_friend_off.bmp",
                           KELVANOR_BASIC "btn_friend_on.bmp",
                           KELVANOR_BASIC "btn_dialog_off.bmp",
                           KELVANOR_BASIC "btn_dialog_on.bmp",
                       });
#undef KELVANOR_BASIC

constexpr float kWidth = BasicInfoWindow::kDefaultRect.width;
constexpr float kFullHeight = BasicInfoWindow::kDefaultRect.height;
constexpr float kCompactHeight = 33.0F;
constexpr float kTitleBand = 17.0F;
// The drawn gauge's size and the textured gauge's middle at full fill.
constexpr float kGaugeWidth = 85.0F;
constexpr float kGaugeHeight = 8.0F;
constexpr float kGaugeMiddle = 77.0F;
constexpr float kExpBarWidth = 100.0F;
constexpr float kExpBarHeight = 4.0F;
// Below this HP share the HP gauge turns red.
constexpr float kLowHp = 0.25F;
// The share of the trail's distance to the value it closes per second.
constexpr float kTrailRate = 3.0F;
constexpr float kTrailSnap = 0.001F;

constexpr Color kBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kRed = {1.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kGaugeTrack = {0.15F, 0.15F, 0.15F, 0.9F};
constexpr Color kHpLow = {0.8F, 0.2F, 0.2F, 1.0F};
constexpr Color kHpFill = {0.2F, 0.4F, 0.8F, 1.0F};
constexpr Color kHpTrail = {0.4F, 0.4F, 0.6F, 0.7F};
constexpr Color kSpFill = {0.2F, 0.7F, 0.3F, 1.0F};
constexpr Color kSpTrail = {0.3F, 0.5F, 0.3F, 0.7F};

struct MenuButton {
  std::string_view caption;
  std::string_view tooltip;
  events::GameEventKind kind;
};

// In button order, 1410 to 1417: left then right column, row by row.
const std::array<MenuButton, 8> kMenu = {{
    {"Opç.", "Opções", events::GameEventKind::ToggleSystemMenu},
    {"Atr.", "Atributos", events::GameEventKind::ToggleStatus},
    {"Equip.", "Equipamentos (Alt+Q)", events::GameEventKind::ToggleEquipment},
    {"Itens", "Inventário (Alt+E)", events::GameEventKind::ToggleInventory},
    {"Mapa", "Mapa", events::GameEventKind::CycleMinimap},
    {"Hab.", "Habilidades (Alt+S)", events::GameEventKind::ToggleSkillTree},
    {"Grupo", "Grupo", events::GameEventKind::ToggleParty},
    {"Chat", "Sala de chat (Alt+C)", events::GameEventKind::ToggleChatRoomCreate},
}};

float share(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 0.0F : static_cast<float>(part) / static_cast<float>(whole);
}

// The share in per cent with one decimal cut off, not rounded: 12.39 %
// reads "12.3%". Worked in integers so that no rounding of the division
// can lift a value over the next tenth.
std::string truncated_percent(std::uint64_t part, std::uint64_t whole) {
  const std::uint64_t tenths = whole == 0 ? 0 : part * 1000 / whole;
  return fmt::format("{}.{}%", tenths / 10, tenths % 10);
}

// Moves a trail toward the value: down at the trail rate, up at once.
float follow(float trail, float value, float dt) {
  if (trail <= value) return value;
  const float next = trail - std::min(1.0F, kTrailRate * dt) * (trail - value);
  return next - value < kTrailSnap ? value : next;
}

bool inside(const ui_core::Vec2& p, float x0, float x1, float y0, float y1) {
  return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

// The name, or "Unknown" before the server sent one.
std::string_view shown_name(const std::string& name) {
  return name.empty() ? std::string_view("Unknown") : std::string_view(name);
}

}  // namespace

std::string format_zeny(std::int32_t amount) { return helper::format::format_thousands(amount); }

}  // namespace basic_info_window

namespace bi = basic_info_window;

std::span<const std::string_view> BasicInfoWindow::grf_texture_paths() { return bi::kPaths; }

void BasicInfoWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, bi::kBackground, bg_size);
  read_size(lookup, bi::kCompactBackground, compact_bg_size);
  read_size(lookup, bi::kGaugeCap, gauge_cap_size);
  read_size(lookup, bi::kMenuButton, menu_button_size);
  read_size(lookup, bi::kMiniOff, sys_button_size);
}

void BasicInfoWindow::draw_bar_grf(ui_core::UiFrame& frame, float x, float y, float fraction,
                                   bool red, float cap_width, float height) {
  if (!(fraction > 0.0F)) return;
  namespace chrome = helper::window_chrome;
  const float middle = std::floor(std::min(1.0F, fraction) * bi::kGaugeMiddle);
  const std::size_t set = chrome::gauge_set(red);
  chrome::draw_textured_quad(frame, x, y, cap_width, height, bi::kGauge[set]);
  if (middle > 0.0F) {
    chrome::draw_textured_quad(frame, x + cap_width, y, middle, height, bi::kGauge[set + 1]);
  }
  chrome::draw_textured_quad(frame, x + cap_width + middle, y, cap_width, height,
                             bi::kGauge[set + 2]);
}

void BasicInfoWindow::draw_bar_fallback(ui_core::UiFrame& frame, float x, float y, float fraction,
                                        float trail, const ui_core::Color& fill,
                                        const ui_core::Color& trail_color) {
  namespace chrome = helper::window_chrome;
  chrome::push_quad(frame, x, y, bi::kGaugeWidth, bi::kGaugeHeight, bi::kGaugeTrack);
  if (trail > 0.0F) {
    chrome::push_quad(frame, x, y, std::max(0.0F, std::min(1.0F, trail) * bi::kGaugeWidth),
                      bi::kGaugeHeight, trail_color);
  }
  if (fraction > 0.0F) {
    chrome::push_quad(frame, x, y, std::max(0.0F, std::min(1.0F, fraction) * bi::kGaugeWidth),
                      bi::kGaugeHeight, fill);
  }
}

std::vector<bi::events::GameEvent> BasicInfoWindow::build(ui_core::UiFrame& frame,
                                                          const WindowData& data) {
  std::vector<bi::events::GameEvent> out;
  if (hidden) return out;
  const bi::chrome::TexturesFlagScope look(frame, has_textures);
  const float height = compact ? bi::kCompactHeight : bi::kFullHeight;
  const ui_core::Rect rect =
      frame.window_at(kId, bi::kWidth, height, bi::kTitleBand, kDefaultRect.x, kDefaultRect.y);
  (void)frame.interact(kId, {rect.x, rect.y, bi::kWidth, height});
  if (compact) {
    build_compact(frame, data, rect.x, rect.y);
  } else {
    build_full(frame, data, rect.x, rect.y, out);
  }
  return out;
}

ui_core::Rect BasicInfoWindow::compact_box_rect(float x, float y) const {
  return {x + 278 - sys_button_size.x, y + 3, sys_button_size.x, sys_button_size.y};
}

void BasicInfoWindow::build_full(ui_core::UiFrame& frame, const WindowData& data, float x, float y,
                                 std::vector<::kelvanor::game::event::GameEvent>& out) {
  namespace chrome = helper::window_chrome;
  const auto& c = data.character;
  if (has_textures && bg_size.x > 0.0F) {
    chrome::draw_textured_quad(frame, x, y, bg_size.x, bg_size.y, bi::kBackground);
  } else {
    helper::fallback::panel(frame, x, y, bi::kWidth, bi::kFullHeight);
  }
  // The corner box answers nothing.
  (void)chrome::title_box(frame, kCornerBox, {x + 4, y + 3, sys_button_size.x, sys_button_size.y},
                          has_textures, bi::kCornerOn, bi::kCornerOff, std::nullopt);
  frame.text(x + 18, y + 13, "Basic Info", bi::kBlack);
  // Switches to the compact form from the next frame.
  if (chrome::title_box(frame, kCompactBox, compact_box_rect(x, y), has_textures, bi::kMiniOn,
                        bi::kMiniOff, U'_')) {
    compact = true;
  }
  frame.text(x + 10, y + 30, bi::shown_name(c.name), bi::kBlack);
  frame.text(x + 10, y + 43, ::kelvanor::game::character::job_class_name(data.job), bi::kBlack);

  const float hp = bi::share(c.hp, c.max_hp);
  const float sp = bi::share(c.sp, c.max_sp);
  const float dt = last_frame_time ? std::max(0.0F, frame.time - *last_frame_time) : 0.0F;
  last_frame_time = frame.time;
  hp_trail = bi::follow(hp_trail, hp, dt);
  sp_trail = bi::follow(sp_trail, sp, dt);

  const bool low = hp < bi::kLowHp;
  frame.text(x + 90, y + 39, "HP", bi::kBlack);
  if (has_textures) {
    draw_bar_grf(frame, x + 110, y + 22, hp, low, gauge_cap_size.x, gauge_cap_size.y);
  } else {
    draw_bar_fallback(frame, x + 110, y + 22, hp, hp_trail, low ? bi::kHpLow : bi::kHpFill,
                      bi::kHpTrail);
  }
  frame.text_centered(x + 110, y + 39, bi::kGaugeWidth, fmt::format("{} / {}", c.hp, c.max_hp),
                      bi::kBlack);
  frame.text(x + 90, y + 59, "SP", bi::kBlack);
  if (has_textures) {
    draw_bar_grf(frame, x + 110, y + 43, sp, false, gauge_cap_size.x, gauge_cap_size.y);
  } else {
    draw_bar_fallback(frame, x + 110, y + 43, sp, sp_trail, bi::kSpFill, bi::kSpTrail);
  }
  frame.text_centered(x + 110, y + 60, bi::kGaugeWidth, fmt::format("{} / {}", c.sp, c.max_sp),
                      bi::kBlack);

  frame.text(x + 15, y + 80, fmt::format("Base Lv. {}", c.base_level), bi::kBlack);
  chrome::draw_exp_bar(frame, x + 84, y + 77, bi::kExpBarWidth, bi::kExpBarHeight,
                       bi::share(c.base_exp, c.next_base_exp), has_textures);
  frame.text(x + 15, y + 93, fmt::format("Job Lv. {}", c.job_level), bi::kBlack);
  chrome::draw_exp_bar(frame, x + 84, y + 88, bi::kExpBarWidth, bi::kExpBarHeight,
                       bi::share(c.job_exp, c.next_job_exp), has_textures);

  // Weight and limit are kept in tenths; both are signed on the wire.
  const auto weight = static_cast<std::int32_t>(c.inventory.weight);
  const auto limit = static_cast<std::int32_t>(c.inventory.max_weight);
  const bool heavy = limit > 0 && static_cast<double>(weight) / limit >= 0.5;
  const std::string weight_text = fmt::format("Weight : {} / {}", weight / 10, limit / 10);
  frame.text(x + 5, y + 115, weight_text, heavy ? bi::kRed : bi::kBlack);
  frame.text(x + 5 + frame.font.measure_text(weight_text) + 8, y + 115,
             "Zeny : " + bi::format_zeny(static_cast<std::int32_t>(c.inventory.zeny)), bi::kBlack);

  const float bw = menu_button_size.x;
  const float bh = menu_button_size.y;
  const float xr = x + bi::kWidth - 8 - bw;
  const float xl = xr - 4 - bw;
  for (std::size_t i = 0; i < bi::kMenu.size(); ++i) {
    const float bx = i % 2 == 0 ? xl : xr;
    const float by = y + 18 + static_cast<float>(i / 2) * (bh + 4);
    const auto hit = frame.text_button(kFirstMenuButton + static_cast<ui_core::WidgetId>(i),
                                       {bx, by, bw, bh}, bi::kMenu[i].caption);
    if (hit.clicked) out.push_back(bi::events::GameEvent::from_kind(bi::kMenu[i].kind));
    if (hit.hovered) frame.tooltip(frame.ctx.pointer.x, frame.ctx.pointer.y, bi::kMenu[i].tooltip);
  }

  const auto p = frame.ctx.pointer;
  const auto hover = [&](std::string_view text) { frame.tooltip(p.x + 10, p.y, text); };
  if (bi::inside(p, x + 110, x + 195, y + 22, y + 40)) {
    hover(fmt::format("{:.1f}%", static_cast<double>(hp) * 100.0));
  } else if (bi::inside(p, x + 110, x + 195, y + 43, y + 61)) {
    hover(fmt::format("{:.1f}%", static_cast<double>(sp) * 100.0));
  } else if (bi::inside(p, x + 84, x + 186, y + 77, y + 83)) {
    hover(bi::truncated_percent(c.base_exp, c.next_base_exp));
  } else if (bi::inside(p, x + 84, x + 186, y + 88, y + 94)) {
    hover(bi::truncated_percent(c.job_exp, c.next_job_exp));
  }
}

void BasicInfoWindow::build_compact(ui_core::UiFrame& frame, const WindowData& data, float x,
                                    float y) {
  const auto& c = data.character;
  if (has_textures && compact_bg_size.x > 0.0F) {
    helper::window_chrome::draw_textured_quad(frame, x, y, compact_bg_size.x, compact_bg_size.y,
                                              bi::kCompactBackground);
  } else {
    helper::fallback::panel(frame, x, y, bi::kWidth, bi::kCompactHeight);
  }
  frame.text(x + 18, y + 12, bi::shown_name(c.name), bi::kBlack);
  // Back to the full form from the next frame.
  if (helper::window_chrome::title_box(frame, kCompactBox, compact_box_rect(x, y), has_textures,
                                       bi::kMiniOn, bi::kMiniOff, U'+')) {
    compact = false;
  }
  const double exp = static_cast<double>(bi::share(c.base_exp, c.next_base_exp)) * 100.0;
  frame.text_right(
      x + 262, y + 12,
      fmt::format("Lv.{} / {} / Lv.{} / Exp. {:.1f}%", c.base_level,
                  ::kelvanor::game::character::job_class_name(data.job), c.job_level, exp),
      bi::kBlack);
  frame.text_right(x + 275, y + 28,
                   fmt::format("HP. {} / {} | SP. {} / {}", c.hp, c.max_hp, c.sp, c.max_sp),
                   bi::kBlack);
}

}  // namespace kelvanor::ui_component::game
