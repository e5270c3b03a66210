#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace kelvanor::ui_component::game {

namespace skill_tree_window {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace draw = ui_core::draw;
using ::kelvanor::game::skill::SkillData;
using ::kelvanor::models::enums::SkillEnum;
using ::kelvanor::models::enums::SkillTargetType;
using ui_core::Color;

#define KELVANOR_UI "data/texture/유저인터페이스/"
#define KELVANOR_BASIC KELVANOR_UI "basic_interface/"
constexpr std::string_view kCloseOff = KELVANOR_BASIC "sys_close_off.bmp";
constexpr std::string_view kCloseOn = KELVANOR_BASIC "sys_close_on.bmp";
constexpr std::string_view kArrowLeft = KELVANOR_BASIC "arw_left.bmp";
constexpr std::string_view kArrowRight = KELVANOR_BASIC "arw_right.bmp";
constexpr std::string_view kLevelUp = KELVANOR_BASIC "skill_up_a.bmp";
constexpr std::string_view kLevelUpHovered = KELVANOR_BASIC "skill_up_b.bmp";
constexpr std::string_view kLevelUpPressed = KELVANOR_BASIC "skill_up_c.bmp";
constexpr std::string_view kFooterClose = KELVANOR_UI "btn_close.bmp";
constexpr std::string_view kFooterCloseHovered = KELVANOR_UI "btn_close_a.bmp";
constexpr std::string_view kFooterClosePressed = KELVANOR_UI "btn_close_b.bmp";
constexpr std::array<std::string_view, 30> kPaths = {
    KELVANOR_BASIC "titlebar_mid.bmp",
    KELVANOR_BASIC "btnbar_mid2.bmp",
    kCloseOff,
    kCloseOn,
    kArrowLeft,
    kArrowRight,
    kLevelUp,
    kLevelUpHovered,
    kLevelUpPressed,
    KELVANOR_UI "btn_ok.bmp",
    KELVANOR_UI "btn_ok_a.bmp",
    KELVANOR_UI "btn_ok_b.bmp",
    kFooterClose,
    kFooterCloseHovered,
    kFooterClosePressed,
    KELVANOR_UI "scroll0up.bmp",
    KELVANOR_UI "scroll0down.bmp",
    KELVANOR_UI "scroll0mid.bmp",
    KELVANOR_UI "scroll0bar_up.bmp",
    KELVANOR_UI "scroll0bar_mid.bmp",
    KELVANOR_UI "scroll0bar_down.bmp",
    KELVANOR_UI "sysbox_lu.bmp",
    KELVANOR_UI "sysbox_mu.bmp",
    KELVANOR_UI "sysbox_ru.bmp",
    KELVANOR_UI "sysbox_lm.bmp",
    KELVANOR_UI "sysbox_bg.bmp",
    KELVANOR_UI "sysbox_rm.bmp",
    KELVANOR_UI "sysbox_ld.bmp",
    KELVANOR_UI "sysbox_md.bmp",
    KELVANOR_UI "sysbox_rd.bmp",
};
#undef KELVANOR_BASIC
#undef KELVANOR_UI

constexpr float kWidth = 270.0F;
constexpr float kHeight = 296.0F;
constexpr float kTitleBand = 17.0F;
constexpr float kBodyHeight = 252.0F;
constexpr float kFooterHeight = 27.0F;
constexpr float kRowHeight = 36.0F;
constexpr float kBox = 11.0F;
constexpr float kIcon = 24.0F;
constexpr float kTooltipWrap = 220.0F;
constexpr float kTooltipPadding = 8.0F;

constexpr Color kBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kWhite = {1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kUnlearnedIcon = {0.5F, 0.5F, 0.5F, 0.5F};
constexpr Color kBoxHovered = {1.0F, 1.0F, 0.5F, 1.0F};
constexpr Color kSeparator = {0.8F, 0.8F, 0.8F, 1.0F};
constexpr Color kDrawnSeparator = {0.3F, 0.3F, 0.4F, 1.0F};
constexpr Color kRowHovered = {0.85F, 0.85F, 0.8F, 0.5F};
constexpr Color kDrawnRowHovered = {0.3F, 0.3F, 0.4F, 0.3F};

// A use-level change a row's box asked for, applied after all rows.
struct LevelStep {
  SkillEnum skill;
  bool up;
};

bool learned(const SkillData& s) { return s.level >= 1; }
bool passive(const SkillData& s) { return s.target_type == SkillTargetType::Passive; }

// The tooltip of a row: the name, the type, the SP cost when there is one
// and the description lines, wrapped and framed right of the window.
void draw_tooltip(ui_core::UiFrame& frame, const helper::DialogContainer& box, const SkillData& s,
                  const std::string& name,
                  const ::kelvanor::game::data_table::SkillDescriptionTable& descriptions, float x,
                  float top) {
  std::string text = name;
  text += fmt::format("\nTipo: {}", target_type_name(s.target_type));
  if (s.sp > 0) text += fmt::format("\nCusto de SP: {}", s.sp);
  if (const auto* lines = descriptions.get_description(s.skill)) {
    for (const auto& line : *lines) text += "\n" + line;
  }
  const auto measure = [&frame](std::string_view t) { return frame.font.measure_text(t); };
  const auto lines = draw::colored_word_wrap(text, kTooltipWrap, measure, false);
  float widest = 0.0F;
  for (const auto& line : lines) {
    widest = std::max(widest, frame.font.measure_text(draw::strip_color_codes(line)));
  }
  const float lh = frame.font.line_height();
  const float bx = x + 254;
  box.draw(frame.overlay_calls, bx, top, widest + 2 * kTooltipPadding,
           static_cast<float>(lines.size()) * lh + 2 * kTooltipPadding, kWhite);
  const Color colour = box.skinned && box.has_textures ? kBlack : kWhite;
  float ly = top + kTooltipPadding + lh;
  for (const auto& line : lines) {
    draw::push_glyphs(frame.overlay_calls, draw::colored_text_vertices(line, bx + kTooltipPadding,
                                                                       ly, colour, frame.font));
    ly += lh;
  }
}

}  // namespace

std::string_view target_type_name(SkillTargetType type) {
  switch (type) {
    case SkillTargetType::Passive:
      return "Passiva";
    case SkillTargetType::Target:
      return "Alvo";
    case SkillTargetType::Ground:
      return "Terreno";
    case SkillTargetType::MySelf:
      return "Próprio personagem";
    case SkillTargetType::Trap:
      return "Armadilha";
    case SkillTargetType::Party:
    case SkillTargetType::Friend:
      break;
  }
  return "Desconhecido";
}

}  // namespace skill_tree_window

namespace st = skill_tree_window;

std::span<const std::string_view> SkillTreeWindow::grf_texture_paths() { return st::kPaths; }

void SkillTreeWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, st::kFooterClose, close_size);
  read_size(lookup, st::kLevelUp, level_up_size);
  tooltip_frame.set_texture_sizes(lookup);
}

std::vector<st::events::GameEvent> SkillTreeWindow::build(ui_core::UiFrame& frame,
                                                          const WindowData& data) {
  using st::events::GameEvent;
  std::vector<GameEvent> out;
  if (!open) return out;
  // The frame's textures flag stays as it is: the scrollbar and the
  // buttons follow the frame, the window's own parts its own flag.
  const ui_core::Rect rect =
      frame.window_at(kId, st::kWidth, st::kHeight, st::kTitleBand, 400, 100);
  (void)frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;

  st::chrome::draw_titlebar(frame, x, y, st::kWidth, st::kTitleBand, has_textures);
  frame.text(x + 20, y + 13, "Árvore de habilidades", st::kBlack);
  const auto close = frame.interact(kCloseBox, {x + 253, y + 3, st::kBox, st::kBox});
  if (has_textures) {
    st::chrome::draw_textured_quad(frame, x + 253, y + 3, st::kBox, st::kBox,
                                   close.hovered ? st::kCloseOn : st::kCloseOff);
  } else {
    helper::fallback::sys_button(frame, x + 253, y + 3, st::kBox, close.hovered, U'x');
  }
  if (close.clicked) {
    open = false;
    return out;
  }

  st::chrome::draw_container(frame, x, y + st::kTitleBand, st::kWidth, st::kBodyHeight,
                             has_textures);
  auto& list = data.skills;
  const std::size_t n = list.skills().size();
  const std::size_t max_first = n > kVisibleRows ? n - kVisibleRows : 0;
  const ui_core::Rect body{x, y + st::kTitleBand, st::kWidth, st::kBodyHeight};
  scroll_row = helper::scrollbar::scrollbar(frame, {kScrollUp, kScrollDown, kScrollTrack},
                                            scroll_row, kVisibleRows, max_first, body, x + 256,
                                            y + st::kTitleBand, st::kBodyHeight);

  // The rows look each skill up again, so take the visible skills first.
  std::vector<st::SkillEnum> visible;
  for (auto row = list.skills().from(scroll_row);
       row != list.skills().end() && visible.size() < kVisibleRows; ++row) {
    visible.push_back(row->skill);
  }
  const auto& tables = data.tables;
  const std::uint32_t points = data.character.skill_points;
  std::vector<st::LevelStep> steps;
  for (std::size_t i = 0; i < visible.size(); ++i) {
    const st::SkillData* found = list.get_skill_mut(visible[i]);
    if (found == nullptr) continue;
    const st::SkillData& s = *found;
    const auto wid = static_cast<ui_core::WidgetId>(i);
    const float r = y + st::kTitleBand + st::kRowHeight * static_cast<float>(i);
    const bool is_learned = st::learned(s);
    const bool is_passive = st::passive(s);

    if (i > 0) {
      st::chrome::push_quad(frame, x + 6, r, 244, 1,
                            has_textures ? st::kSeparator : st::kDrawnSeparator);
    }
    const ui_core::Rect row{x + 6, r, 244, st::kRowHeight};
    const auto row_hit = frame.interact(kFirstRow + wid, row);
    if (row_hit.hovered) {
      st::chrome::push_quad(frame, row.x, row.y, row.width, row.height,
                            has_textures ? st::kRowHovered : st::kDrawnRowHovered);
    }
    const std::string icon = s.icon_path();
    st::draw::push_image_quad(frame.draw_calls, x + 8, r + 6, st::kIcon, st::kIcon, icon,
                              is_learned ? st::kWhite : st::kUnlearnedIcon);
    const std::string name =
        ::kelvanor::game::data_table::skill_name_table::format_skill_display_name(
            s.skill, &tables.skill_names);
    frame.text(x + 38, r + 14, name, st::kBlack);

    bool on_box = false;
    if (is_learned && !is_passive && tables.skill_use_levels.supports_level_select(s.skill)) {
      const std::int16_t use = s.use_level();
      const std::string level = fmt::format("Lv : {} / {}", use, s.level);
      frame.text(x + 51, r + 28, level, st::kBlack);
      const float tw = frame.font.measure_text(level);
      const auto lower = frame.interact(kFirstLowerBox + wid, {x + 38, r + 19, st::kBox, st::kBox});
      const auto higher =
          frame.interact(kFirstHigherBox + wid, {x + 53 + tw, r + 19, st::kBox, st::kBox});
      if (has_textures) {
        st::chrome::draw_textured_quad(frame, x + 38, r + 19, st::kBox, st::kBox, st::kArrowLeft);
        st::chrome::draw_textured_quad(frame, x + 53 + tw, r + 19, st::kBox, st::kBox,
                                       st::kArrowRight);
      } else {
        frame.text(x + 38, r + 28, "<", lower.hovered ? st::kBoxHovered : st::kBlack);
        frame.text(x + 53 + tw, r + 28, ">", higher.hovered ? st::kBoxHovered : st::kBlack);
      }
      if (lower.clicked) steps.push_back({s.skill, false});
      if (higher.clicked) steps.push_back({s.skill, true});
      on_box = lower.hovered || higher.hovered;
      const auto sp = tables.skill_use_levels.sp_at_level(s.skill, static_cast<std::uint16_t>(use));
      frame.text(x + 201, r + 22, fmt::format("Sp : {}", sp ? static_cast<int>(*sp) : s.sp),
                 st::kBlack);
    } else {
      frame.text(x + 38, r + 28, fmt::format("Lv : {}", s.level), st::kBlack);
      frame.text(x + 201, r + 22,
                 is_passive ? std::string("Passiva") : fmt::format("Sp : {}", s.sp), st::kBlack);
    }

    if (s.upgradable != 0 && points >= 1) {
      const float w = level_up_size.x;
      const float h = level_up_size.y;
      const auto up =
          frame.button(kFirstLevelUp + wid, {x + 197 - w, r + (st::kRowHeight - h) / 2, w, h},
                       st::kLevelUp, st::kLevelUpHovered, st::kLevelUpPressed, "+");
      if (up.clicked) {
        out.push_back(
            GameEvent::make(st::events::UpgradeSkill{static_cast<std::uint16_t>(s.skill.id())}));
      }
      on_box = on_box || up.hovered;
    }

    if (!on_box && is_learned && !is_passive) {
      if (row_hit.double_clicked) {
        out.push_back(GameEvent::make(
            st::events::UseSkill{static_cast<std::uint16_t>(s.skill.id()), s.use_level()}));
      } else if (row_hit.clicked) {
        frame.drag_source(drag_kind::kSkills, s.skill.id(), icon, st::kIcon, st::kIcon);
      }
    }
    if (row_hit.hovered) {
      st::draw_tooltip(frame, tooltip_frame, s, name, tables.skill_descriptions, x, r);
    }
  }
  for (const st::LevelStep& step : steps) list.step_use_level(step.skill, step.up);

  const float fy = y + st::kTitleBand + st::kBodyHeight;
  st::chrome::draw_footer(frame, x, fy, st::kWidth, st::kFooterHeight, has_textures);
  frame.text(x + 6, y + 286, fmt::format("Pontos de habilidade: {}", points), st::kBlack);
  const float cw = close_size.x;
  const float ch = close_size.y;
  if (frame
          .button(kFooterClose, {x + 262 - cw, fy + (st::kFooterHeight - ch) / 2, cw, ch},
                  st::kFooterClose, st::kFooterCloseHovered, st::kFooterClosePressed, "close")
          .clicked) {
    open = false;
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
