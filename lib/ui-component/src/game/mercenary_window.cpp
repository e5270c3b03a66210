#include <kelvanor/game/companion.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/window_place.hpp"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using events::GameEventKind;
using ui_core::Color;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kMercCloseOff = KELVANOR_UI "basic_interface/sys_close_off.bmp";
constexpr std::string_view kMercCloseOn = KELVANOR_UI "basic_interface/sys_close_on.bmp";
constexpr std::string_view kMercGaugeCap = KELVANOR_UI "basic_interface/gzeblue_left.bmp";
constexpr std::array<std::string_view, 3> kMercDismissFaces = {
    KELVANOR_UI "btn_fired.bmp", KELVANOR_UI "btn_fired_a.bmp", KELVANOR_UI "btn_fired_b.bmp"};
constexpr std::array<std::string_view, 3> kMercSkillFaces = {
    KELVANOR_UI "btn_skill.bmp", KELVANOR_UI "btn_skill_a.bmp", KELVANOR_UI "btn_skill_b.bmp"};

constexpr std::array<std::string_view, 15> kMercenaryWindowPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp",
    kMercCloseOff,
    kMercCloseOn,
    kMercDismissFaces[0],
    kMercDismissFaces[1],
    kMercDismissFaces[2],
    kMercSkillFaces[0],
    kMercSkillFaces[1],
    kMercSkillFaces[2],
    KELVANOR_UI "basic_interface/gzered_left.bmp",
    KELVANOR_UI "basic_interface/gzered_mid.bmp",
    KELVANOR_UI "basic_interface/gzered_right.bmp",
    kMercGaugeCap,
    KELVANOR_UI "basic_interface/gzeblue_mid.bmp",
    KELVANOR_UI "basic_interface/gzeblue_right.bmp",
};
#undef KELVANOR_UI

constexpr float kMercWidth = 236.0F;
constexpr float kMercHeight = 190.0F;
constexpr Color kMercBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kMercRed = {1.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kMercSkinnedLabel = {0.14F, 0.2F, 0.38F, 1.0F};
constexpr Color kMercDrawnLabel = {0.45F, 0.65F, 1.0F, 1.0F};
constexpr std::array<std::string_view, 8> kMercValueLabels = {"Atk", "Matk", "Hit",  "Critical",
                                                              "Def", "Mdef", "Flee", "Aspd"};

}  // namespace

namespace mercenary_window {

std::string expiry_text(std::int32_t expiry) {
  if (expiry <= 0) return "-";
  const std::chrono::sys_days day{std::chrono::days{expiry / 86400}};
  const std::chrono::year_month_day date{day};
  return fmt::format("{:02}/{:02} {:02}:{:02}", static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()), (expiry % 86400) / 3600,
                     (expiry % 3600) / 60);
}

}  // namespace mercenary_window

std::span<const std::string_view> MercenaryWindow::grf_texture_paths() {
  return kMercenaryWindowPaths;
}

void MercenaryWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_width(lookup, kMercGaugeCap, gauge_cap_width);
  read_size(lookup, kMercDismissFaces[0], dismiss_button_size);
  read_size(lookup, kMercSkillFaces[0], skill_button_size);
}

std::vector<GameEvent> MercenaryWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open || data.mercenary == nullptr) return out;
  const auto& merc = *data.mercenary;
  const bool textured = has_textures;
  const chrome::TexturesFlagScope look(frame, textured);
  const Color& label_color = textured ? kMercSkinnedLabel : kMercDrawnLabel;

  const ui_core::Rect rect =
      frame.window_at(kId, kMercWidth, kMercHeight, kTitleBarHeight, 240, 140);
  const float x = rect.x;
  const float y = rect.y;
  (void)frame.interact(kId, rect);

  chrome::draw_titlebar(frame, x, y, kMercWidth, kTitleBarHeight, textured);
  frame.text(x + 16, y + 13, "Mercenary Info", kMercBlack);
  // The rest of this frame is still drawn after a close.
  if (chrome::title_box(frame, kCloseBox, {x + 222, y + 3, 11, 11}, textured, kMercCloseOn,
                        kMercCloseOff, U'x')) {
    open = false;
  }
  chrome::draw_container(frame, x, y + kTitleBarHeight, kMercWidth, kMercHeight - kTitleBarHeight,
                         textured);

  for (std::size_t k = 0; k < kMercValueLabels.size(); ++k) {
    const float row_y = y + 31 + 21 * static_cast<float>(k);
    const std::int16_t value =
        k == 7 ? homun_window::shown_aspd(merc.fighting_values[k]) : merc.fighting_values[k];
    frame.text_bold(x + 10, row_y, kMercValueLabels[k], label_color);
    frame.text_right(x + 84, row_y, fmt::to_string(value), kMercBlack);
    chrome::draw_hline(frame, x + 6, row_y + 3, 82);
  }

  frame.text(x + 94, y + 31, "Name", kMercBlack);
  frame.text_bold(x + 128, y + 31, merc.name, label_color);
  frame.text(x + 94, y + 51, fmt::format("lvl {}", merc.level), kMercBlack);

  // Both buttons stand right-aligned against x + 230, "Dismiss" 4 pixels
  // left of "Skill".
  const float skill_x = x + 230 - skill_button_size.x;
  const float dismiss_x = skill_x - 4 - dismiss_button_size.x;
  if (frame
          .button(kDismissButton, {dismiss_x, y + 41, dismiss_button_size.x, dismiss_button_size.y},
                  kMercDismissFaces[0], kMercDismissFaces[1], kMercDismissFaces[2], "Dismiss")
          .clicked) {
    out.push_back(GameEvent::make(events::MercenaryCommand{2}));
  }
  if (frame
          .button(kSkillButton, {skill_x, y + 41, skill_button_size.x, skill_button_size.y},
                  kMercSkillFaces[0], kMercSkillFaces[1], kMercSkillFaces[2], "Skill")
          .clicked) {
    out.push_back(GameEvent::from_kind(GameEventKind::ToggleMercenarySkills));
  }

  const float sp_top = homun_window::bar(frame, x + 94, y + 65, 136, "HP", merc.hp, merc.max_hp,
                                         false, gauge_cap_width, kMercBlack, textured);
  (void)homun_window::bar(frame, x + 94, sp_top, 136, "SP", merc.sp, merc.max_sp, true,
                          gauge_cap_width, kMercBlack, textured);

  // The record keeps the server's signed end of contract in an unsigned
  // field: 2^31 and above are past values.
  frame.text(x + 94, y + 109, "Expiration", kMercBlack);
  frame.text(x + 154, y + 109,
             mercenary_window::expiry_text(static_cast<std::int32_t>(merc.contract_expiry)),
             kMercRed);

  frame.text(x + 94, y + 131, "Loyalty", kMercBlack);
  frame.text(x + 146, y + 131, fmt::to_string(merc.loyalty), kMercBlack);
  frame.text(x + 170, y + 131, "Kill", kMercBlack);
  frame.text(x + 94, y + 147, "Summons", kMercBlack);
  frame.text(x + 146, y + 147, fmt::to_string(merc.summon_count), kMercBlack);
  frame.text_right(x + 230, y + 147, fmt::to_string(merc.kill_count), kMercBlack);
  return out;
}

}  // namespace kelvanor::ui_component::game
