#include "game/companion_skill_list.hpp"

#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/data_table/skill_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace companion_skill_list {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace draw = ui_core::draw;
using ::kelvanor::game::skill::SkillData;
using ::kelvanor::models::enums::SkillTargetType;
using ui_core::Color;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kSkillListCloseOff = KELVANOR_UI "basic_interface/sys_close_off.bmp";
constexpr std::string_view kSkillListCloseOn = KELVANOR_UI "basic_interface/sys_close_on.bmp";
constexpr std::array<std::string_view, 3> kSkillListUseFaces = {
    KELVANOR_UI "btn_use.bmp", KELVANOR_UI "btn_use_a.bmp", KELVANOR_UI "btn_use_b.bmp"};
constexpr std::array<std::string_view, 3> kSkillListCloseFaces = {
    KELVANOR_UI "basic_interface/btn_close.bmp", KELVANOR_UI "basic_interface/btn_close_a.bmp",
    KELVANOR_UI "basic_interface/btn_close_b.bmp"};
constexpr std::array<std::string_view, 3> kSkillListUpFaces = {
    KELVANOR_UI "basic_interface/skill_up_a.bmp", KELVANOR_UI "basic_interface/skill_up_b.bmp",
    KELVANOR_UI "basic_interface/skill_up_c.bmp"};
#undef KELVANOR_UI

constexpr float kSkillListWidth = 232.0F;
constexpr float kSkillListHeight = 221.0F;
constexpr float kSkillListBodyHeight = 180.0F;
constexpr float kSkillListFooterTop = 197.0F;
constexpr float kSkillListFooterHeight = 24.0F;
constexpr float kSkillListRowHeight = 36.0F;
constexpr float kSkillListRight = 224.0F;  // where the SP texts and buttons end
constexpr float kSkillListIcon = 24.0F;
constexpr std::size_t kSkillListRows = 5;
constexpr float kTooltipWrapWidth = 220.0F;
constexpr float kTooltipInset = 8.0F;

constexpr Color kSkillListBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kSkillListWhite = {1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kSkillListSkinnedFill = {0.85F, 0.85F, 0.8F, 0.4F};
constexpr Color kSkillListDrawnFill = {0.3F, 0.3F, 0.4F, 0.4F};

std::string_view companion_target_type_name(SkillTargetType type) {
  switch (type) {
    case SkillTargetType::Passive:
      return "Passive";
    case SkillTargetType::Target:
      return "Target";
    case SkillTargetType::Ground:
      return "Ground";
    case SkillTargetType::MySelf:
      return "Self";
    case SkillTargetType::Party:
    case SkillTargetType::Friend:
      return "Support";
    case SkillTargetType::Trap:
      break;
  }
  return "Trap";
}

events::GameEvent use_event(const SkillData& skill, std::uint8_t companion_kind) {
  return events::GameEvent::make(events::UseCompanionSkill{
      companion_kind, static_cast<std::uint16_t>(skill.skill.id()), skill.level});
}

}  // namespace

std::span<const std::string_view> use_faces() { return kSkillListUseFaces; }
std::span<const std::string_view> close_faces() { return kSkillListCloseFaces; }
std::span<const std::string_view> skill_up_faces() { return kSkillListUpFaces; }

std::vector<events::GameEvent> build(ui_core::UiFrame& frame, const WindowData& data,
                                     const Layout& layout, State state,
                                     std::span<const SkillData> skills,
                                     std::optional<std::int16_t> skill_points) {
  std::vector<events::GameEvent> out;
  const bool textured = state.textured;
  const chrome::TexturesFlagScope look(frame, textured);

  const ui_core::Rect rect =
      frame.window_at(layout.window, kSkillListWidth, kSkillListHeight, kTitleBarHeight, 240, 340);
  const float x = rect.x;
  const float y = rect.y;
  (void)frame.interact(layout.window, rect);
  chrome::draw_titlebar(frame, x, y, kSkillListWidth, kTitleBarHeight, textured);
  frame.text(x + 16, y + 13, layout.title, kSkillListBlack);
  // The rest of this frame is still drawn after a close.
  if (chrome::title_box(frame, layout.close_box, {x + 218, y + 3, 11, 11}, textured,
                        kSkillListCloseOn, kSkillListCloseOff, U'x')) {
    state.open = false;
  }
  chrome::draw_container(frame, x, y + kTitleBarHeight, kSkillListWidth, kSkillListBodyHeight,
                         textured);

  const bool can_raise = skill_points && *skill_points > 0;
  const std::size_t rows = std::min(skills.size(), kSkillListRows);
  for (std::size_t j = 0; j < rows; ++j) {
    const SkillData& skill = skills[j];
    const auto wid = static_cast<ui_core::WidgetId>(j);
    const float top = y + kTitleBarHeight + kSkillListRowHeight * static_cast<float>(j);
    const ui_core::Rect row{x, top, kSkillListWidth, kSkillListRowHeight};
    const ui_core::Vec2 up = state.skill_up_size;
    const bool plus = can_raise && skill.upgradable == 1;
    const ui_core::Rect plus_rect{x + kSkillListRight - up.x,
                                  top + (kSkillListRowHeight - up.y) / 2, up.x, up.y};

    const auto hit = frame.interact(layout.first_row + wid, row);
    if (hit.hovered) frame.pointer_on_control = true;
    // A press on the "+" only raises the skill: it neither selects, drags
    // nor (pressed twice) uses it.
    const bool on_plus = plus && plus_rect.contains(frame.ctx.pointer);
    if (hit.clicked && !on_plus) {
      state.selected = j;
      if (hit.double_clicked) {
        out.push_back(use_event(skill, layout.companion_kind));
      } else {
        frame.drag_source(layout.window, skill.skill.id(), skill.icon_path(), kSkillListIcon,
                          kSkillListIcon);
      }
    }
    if (hit.hovered || state.selected == j) {
      chrome::push_quad(frame, row.x, row.y, row.width, row.height,
                        textured ? kSkillListSkinnedFill : kSkillListDrawnFill);
    }
    draw::push_image_quad(frame.draw_calls, x + 8, top + 6, kSkillListIcon, kSkillListIcon,
                          skill.icon_path());
    frame.text(x + 40, top + 14,
               ::kelvanor::game::data_table::skill_name_table::format_skill_display_name(
                   skill.skill, &data.tables.skill_names),
               kSkillListBlack);
    frame.text(x + 40, top + 28, fmt::format("Lv : {}", skill.level), kSkillListBlack);
    float sp_right = x + kSkillListRight;
    if (plus) {
      const auto up_hit = frame.button(layout.first_skill_up + wid, plus_rect, kSkillListUpFaces[0],
                                       kSkillListUpFaces[1], kSkillListUpFaces[2], "+");
      if (up_hit.clicked) {
        out.push_back(events::GameEvent::make(
            events::UpgradeSkill{static_cast<std::uint16_t>(skill.skill.id())}));
      }
      sp_right = plus_rect.x - 4;
    }
    frame.text_right(sp_right, top + 24, fmt::format("Sp : {}", skill.sp), kSkillListBlack);
    if (hit.hovered) {
      homun_skill_window::draw_companion_skill_tooltip(frame, state.container, data.tables, skill,
                                                       x + kSkillListWidth + 4, top);
    }
  }

  const float footer = y + kSkillListFooterTop;
  chrome::draw_footer(frame, x, footer, kSkillListWidth, kSkillListFooterHeight, textured);
  frame.text(x + 8, y + 212, fmt::format("Skill Point: {}", skill_points.value_or(0)),
             kSkillListBlack);
  const ui_core::Vec2 close = state.close_button_size;
  const ui_core::Vec2 use = state.use_button_size;
  const float button_y = footer + (kSkillListFooterHeight - close.y) / 2;
  const float close_x = x + kSkillListRight - close.x;
  if (frame
          .button(layout.use_button, {close_x - 4 - use.x, button_y, use.x, use.y},
                  kSkillListUseFaces[0], kSkillListUseFaces[1], kSkillListUseFaces[2], "use")
          .clicked &&
      state.selected < skills.size()) {
    out.push_back(use_event(skills[state.selected], layout.companion_kind));
  }
  if (frame
          .button(layout.close_button, {close_x, button_y, close.x, close.y},
                  kSkillListCloseFaces[0], kSkillListCloseFaces[1], kSkillListCloseFaces[2],
                  "close")
          .clicked) {
    state.open = false;
  }
  return out;
}

}  // namespace companion_skill_list

namespace homun_skill_window {

void draw_companion_skill_tooltip(ui_core::UiFrame& frame, const helper::DialogContainer& container,
                                  const ::kelvanor::game::data_table::DataTables& tables,
                                  const ::kelvanor::game::skill::SkillData& skill, float x,
                                  float y) {
  namespace csl = companion_skill_list;
  std::string text = ::kelvanor::game::data_table::skill_name_table::format_skill_display_name(
      skill.skill, &tables.skill_names);
  text += fmt::format("\nType: {}", csl::companion_target_type_name(skill.target_type));
  text += fmt::format("\nLv: {}", skill.level);
  if (skill.sp > 0) text += fmt::format("\nSP Cost: {}", skill.sp);
  if (const auto* lines = tables.skill_descriptions.get_description(skill.skill)) {
    for (const auto& line : *lines) text += "\n" + line;
  }
  const auto measure = [&frame](std::string_view t) { return frame.font.measure_text(t); };
  const auto lines = csl::draw::colored_word_wrap(text, csl::kTooltipWrapWidth, measure, false);
  float widest = 0.0F;
  for (const auto& line : lines) {
    widest = std::max(widest, frame.font.measure_text(csl::draw::strip_color_codes(line)));
  }
  const float lh = frame.font.line_height();
  container.draw(frame.overlay_calls, x, y, widest + 2 * csl::kTooltipInset,
                 static_cast<float>(lines.size()) * lh + 2 * csl::kTooltipInset,
                 csl::kSkillListWhite);
  const ui_core::Color colour =
      container.skinned && container.has_textures ? csl::kSkillListBlack : csl::kSkillListWhite;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float baseline = y + csl::kTooltipInset + static_cast<float>(i + 1) * lh;
    csl::draw::push_glyphs(frame.overlay_calls,
                           csl::draw::colored_text_vertices(lines[i], x + csl::kTooltipInset,
                                                            baseline, colour, frame.font));
  }
}

}  // namespace homun_skill_window

}  // namespace kelvanor::ui_component::game
