#include <kelvanor/game/companion.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/rename_field.hpp"
#include "game/window_place.hpp"
#include "helper/path_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using events::GameEventKind;
using ui_core::Color;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kHomunBackground = KELVANOR_UI "basic_interface/homuninfo_bg.bmp";
constexpr std::string_view kHomunCloseOff = KELVANOR_UI "basic_interface/sys_close_off.bmp";
constexpr std::string_view kHomunCloseOn = KELVANOR_UI "basic_interface/sys_close_on.bmp";
constexpr std::array<std::string_view, 3> kHomunDeleteFaces = {
    KELVANOR_UI "btn_del.bmp", KELVANOR_UI "btn_del_a.bmp", KELVANOR_UI "btn_del_b.bmp"};
constexpr std::array<std::string_view, 3> kHomunSkillFaces = {
    KELVANOR_UI "btn_skill.bmp", KELVANOR_UI "btn_skill_a.bmp", KELVANOR_UI "btn_skill_b.bmp"};
constexpr std::array<std::string_view, 3> kHomunRenameFaces = {KELVANOR_UI "btn_rewrite.bmp",
                                                               KELVANOR_UI "btn_rewrite_a.bmp",
                                                               KELVANOR_UI "btn_rewrite_b.bmp"};
constexpr std::array<std::string_view, 3> kHomunFeedFaces = {
    KELVANOR_UI "btn_feed.bmp", KELVANOR_UI "btn_feed_a.bmp", KELVANOR_UI "btn_feed_b.bmp"};

constexpr auto kHomunWindowPaths = helper::join_paths(
    std::array<std::string_view, 16>{
        kHomunBackground,
        KELVANOR_UI "basic_interface/titlebar_mid.bmp",
        kHomunCloseOff,
        kHomunCloseOn,
        kHomunDeleteFaces[0],
        kHomunDeleteFaces[1],
        kHomunDeleteFaces[2],
        kHomunSkillFaces[0],
        kHomunSkillFaces[1],
        kHomunSkillFaces[2],
        kHomunRenameFaces[0],
        kHomunRenameFaces[1],
        kHomunRenameFaces[2],
        kHomunFeedFaces[0],
        kHomunFeedFaces[1],
        kHomunFeedFaces[2],
    },
    chrome::gauge_texture_paths());
// The gauge's cap, whose width the window takes for both sets.
constexpr std::string_view kHomunGaugeCap = chrome::gauge_texture_paths()[chrome::gauge_set(false)];
#undef KELVANOR_UI

constexpr float kHomunWidth = 280.0F;
constexpr float kHomunHeight = 180.0F;
constexpr Color kHomunBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kHomunShadow = {0.0F, 1.0F, 0.0F, 1.0F};
constexpr Color kHomunDrawnLabel = {0.45F, 0.65F, 1.0F, 1.0F};
constexpr Color kHomunFedBar = {0.26F, 0.38F, 0.65F, 1.0F};
constexpr Color kHomunHungry = {1.0F, 0.0F, 0.0F, 1.0F};
constexpr std::array<std::string_view, 8> kHomunValueLabels = {"Atk", "Matk", "Hit",  "Critical",
                                                               "Def", "Mdef", "Flee", "Aspd"};

// current / maximum, at most 1; 0 without a maximum.
float homun_gauge_ratio(std::uint32_t current, std::uint32_t maximum) {
  if (maximum == 0) return 0.0F;
  return std::min(static_cast<float>(current) / static_cast<float>(maximum), 1.0F);
}

ui_core::Rect homun_button_rect(float x, float y, ui_core::Vec2 size) {
  return {x, y, size.x, size.y};
}

}  // namespace

namespace homun_window {

void gauge_row(ui_core::UiFrame& frame, float x, float y, std::string_view label,
               std::uint32_t current, std::uint32_t maximum, bool warn_low, float cap_width,
               const Color& text_color, bool textured) {
  const float ratio = homun_gauge_ratio(current, maximum);
  if (!textured) frame.text(x + 100, y + 10, label, text_color);
  chrome::draw_gauge(frame, x + 117, y, 85, 9, cap_width, ratio, warn_low && ratio < 0.25F,
                     textured);
  frame.text(x + 218, y + 7, fmt::format("{} / {}", current, maximum), text_color);
}

float bar(ui_core::UiFrame& frame, float x, float y, float width, std::string_view label,
          std::uint32_t current, std::uint32_t maximum, bool never_warn, float cap_width,
          const Color& text_color, bool textured) {
  const float ratio = homun_gauge_ratio(current, maximum);
  frame.text(x, y + 9, label, text_color);
  chrome::draw_gauge(frame, x + 22, y, width - 22, 11, cap_width, ratio,
                     !never_warn && ratio < 0.25F, textured);
  frame.text_centered(x + 22, y + 9, width - 22, fmt::format("{} / {}", current, maximum),
                      text_color);
  return y + 14;
}

std::int16_t shown_aspd(std::int16_t attack_delay) {
  // The difference wraps like the server's 16-bit value before dividing.
  const auto difference = static_cast<std::int16_t>(2000 - attack_delay);
  return static_cast<std::int16_t>(difference / 10);
}

std::string_view intimacy_word(std::int16_t intimacy) {
  if (intimacy > 1000) return "Unknown";
  if (intimacy > 910) return "Loyal";
  if (intimacy > 750) return "Cordial";
  if (intimacy > 250) return "Neutral";
  if (intimacy > 100) return "Shy";
  if (intimacy > 10) return "Awkward";
  if (intimacy > 3) return "Hate";
  return "Hate with passion";
}

}  // namespace homun_window

std::span<const std::string_view> HomunWindow::grf_texture_paths() { return kHomunWindowPaths; }

void HomunWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_width(lookup, kHomunGaugeCap, gauge_cap_width);
  read_size(lookup, kHomunBackground, background_size);
  read_size(lookup, kHomunRenameFaces[0], rename_button_size);
  read_size(lookup, kHomunDeleteFaces[0], delete_button_size);
  read_size(lookup, kHomunSkillFaces[0], skill_button_size);
  read_size(lookup, kHomunFeedFaces[0], feed_button_size);
}

std::vector<GameEvent> HomunWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open || data.homunculus == nullptr) return out;
  const auto& homun = *data.homunculus;
  const bool textured = has_textures;
  const chrome::TexturesFlagScope look(frame, textured);

  const ui_core::Rect rect =
      frame.window_at(kId, kHomunWidth, kHomunHeight, kTitleBarHeight, 200, 120);
  const float x = rect.x;
  const float y = rect.y;
  (void)frame.interact(kId, rect);

  if (textured && background_size.x > 0.0F) {
    chrome::draw_textured_quad(frame, x, y, background_size.x, background_size.y, kHomunBackground);
  } else {
    chrome::draw_titlebar(frame, x, y, kHomunWidth, kTitleBarHeight, textured);
    chrome::draw_container(frame, x, y + kTitleBarHeight, kHomunWidth,
                           kHomunHeight - kTitleBarHeight, textured);
  }
  frame.text(x + 5, y + 12, "Homunculus Info", kHomunBlack);
  // The rest of this frame is still drawn after a close.
  if (chrome::title_box(frame, kCloseBox, {x + 266, y + 3, 11, 11}, textured, kHomunCloseOn,
                        kHomunCloseOff, U'x')) {
    open = false;
  }

  // The combat values; the labels and rules of the drawn look stand where
  // the background image has its own.
  for (std::size_t k = 0; k < kHomunValueLabels.size(); ++k) {
    const float row_y = y + 34 + 18 * static_cast<float>(k);
    const std::int16_t value =
        k == 7 ? homun_window::shown_aspd(homun.fighting_values[k]) : homun.fighting_values[k];
    frame.text_right(x + 79, row_y, fmt::to_string(value), kHomunBlack);
    if (!textured) {
      frame.text_bold(x + 6, row_y, kHomunValueLabels[k], kHomunDrawnLabel);
      chrome::draw_hline(frame, x + 6, row_y + 4, 73);
    }
  }

  // The name, or the field that renames the homunculus once.
  if (homun.rename_flag != 0) {
    if (!textured) frame.text(x + 100, y + 34, "Name", kHomunBlack);
    frame.text_with_shadow(x + 135, y + 34, homun.name, kHomunBlack, kHomunShadow);
  } else {
    const ui_core::TextFieldStyle style =
        textured ? ui_core::TextFieldStyle{ui_core::text_field_style::Shaded{}}
                 : ui_core::TextFieldStyle{ui_core::text_field_style::Themed{}};
    (void)frame.text_input(kNameField, {x + 135, y + 22, 80, 16}, name_input, style);
    if (frame
            .button(kRenameButton, homun_button_rect(x + 232, y + 21, rename_button_size),
                    kHomunRenameFaces[0], kHomunRenameFaces[1], kHomunRenameFaces[2], "Name")
            .clicked) {
      if (auto name = take_new_name(name_input)) {
        out.push_back(GameEvent::make(events::RenameHomunculus{std::move(*name)}));
      }
    }
  }

  if (frame
          .button(kDeleteButton, homun_button_rect(x + 187, y + 44, delete_button_size),
                  kHomunDeleteFaces[0], kHomunDeleteFaces[1], kHomunDeleteFaces[2], "Delete")
          .clicked) {
    out.push_back(GameEvent::from_kind(GameEventKind::AskDeleteHomunculus));
  }
  if (frame
          .button(kSkillButton, homun_button_rect(x + 232, y + 44, skill_button_size),
                  kHomunSkillFaces[0], kHomunSkillFaces[1], kHomunSkillFaces[2], "Skill")
          .clicked) {
    out.push_back(GameEvent::from_kind(GameEventKind::ToggleHomunculusSkills));
  }

  if (!textured) frame.text(x + 100, y + 57, "Level", kHomunBlack);
  frame.text(x + 135, y + 57, fmt::to_string(homun.level), kHomunBlack);

  homun_window::gauge_row(frame, x, y + 73, "HP", homun.hp, homun.max_hp, true, gauge_cap_width,
                          kHomunBlack, textured);
  homun_window::gauge_row(frame, x, y + 88, "SP", homun.sp, homun.max_sp, false, gauge_cap_width,
                          kHomunBlack, textured);

  // Experience: the record keeps the server's signed values in unsigned
  // fields.
  const auto exp = std::max(static_cast<std::int32_t>(homun.exp), 0);
  const auto max_exp = std::max(static_cast<std::int32_t>(homun.next_exp), 0);
  if (!textured) frame.text(x + 100, y + 115, "EXP", kHomunBlack);
  frame.text_right(x + 200, y + 114, fmt::to_string(max_exp), kHomunBlack);
  const float exp_ratio =
      max_exp > 0 ? std::min(static_cast<float>(exp) / static_cast<float>(max_exp), 1.0F) : 0.0F;
  chrome::draw_exp_bar(frame, x + 101, y + 119, 102, 4, exp_ratio, textured);

  if (!textured) frame.text(x + 216, y + 115, "Accessory", kHomunBlack);
  const auto resource = homun.accessory != 0
                            ? data.tables.item_resources.get_resource_name(homun.accessory)
                            : std::nullopt;
  if (resource) {
    chrome::draw_textured_quad(frame, x + 235, y + 122, 24, 24,
                               resources::ui::item::icon(*resource));
  } else {
    frame.text(x + 220, y + 140, "Unequipped", kHomunBlack);
  }

  if (!textured) frame.text(x + 100, y + 141, "Hunger", kHomunBlack);
  frame.text_right(x + 200, y + 140, fmt::format("{} / 100", homun.hunger), kHomunBlack);
  const float hunger_ratio =
      std::min(static_cast<float>(std::max<std::int16_t>(homun.hunger, 0)) / 100.0F, 1.0F);
  chrome::draw_value_bar(frame, x + 101, y + 145, 102, 4, hunger_ratio,
                         homun.hunger < 25 ? kHomunHungry : kHomunFedBar, textured);

  if (!textured) frame.text(x + 100, y + 169, "Intimacy", kHomunBlack);
  frame.text(x + 140, y + 169, ":", kHomunBlack);
  frame.text(x + 150, y + 169, homun_window::intimacy_word(homun.intimacy), kHomunBlack);
  if (frame
          .button(kFeedButton, homun_button_rect(x + 210, y + 155, feed_button_size),
                  kHomunFeedFaces[0], kHomunFeedFaces[1], kHomunFeedFaces[2], "Feed")
          .clicked) {
    out.push_back(GameEvent::make(events::HomunculusCommand{1}));
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
