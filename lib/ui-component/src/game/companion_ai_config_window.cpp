#include <kelvanor/ai/config.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;
using events::GameEventKind;
using ui_core::Color;
using ui_core::Rect;
using AiWindow = CompanionAiConfigWindow;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kAiCloseOff = KELVANOR_UI "basic_interface/sys_close_off.bmp";
constexpr std::string_view kAiCloseOn = KELVANOR_UI "basic_interface/sys_close_on.bmp";
constexpr std::string_view kAiCheckOff = KELVANOR_UI "checkbox_0.bmp";
constexpr std::string_view kAiCheckOn = KELVANOR_UI "checkbox_1.bmp";
constexpr std::array<std::string_view, 3> kAiApplyFaces = {
    KELVANOR_UI "btn_ok.bmp", KELVANOR_UI "btn_ok_a.bmp", KELVANOR_UI "btn_ok_b.bmp"};
constexpr std::array<std::string_view, 3> kAiDeleteFaces = {
    KELVANOR_UI "btn_del.bmp", KELVANOR_UI "btn_del_a.bmp", KELVANOR_UI "btn_del_b.bmp"};
constexpr std::string_view kAiArrowLeft = KELVANOR_UI "basic_interface/arw_left.bmp";
constexpr std::string_view kAiArrowRight = KELVANOR_UI "basic_interface/arw_right.bmp";
constexpr std::string_view kAiArrowRightOn = KELVANOR_UI "basic_interface/arw_right_on.bmp";
constexpr std::string_view kAiPlus = KELVANOR_UI "map/map_plus0.bmp";
constexpr std::string_view kAiPlusOn = KELVANOR_UI "map/map_plus1.bmp";
constexpr std::string_view kAiMinus = KELVANOR_UI "map/map_minus0.bmp";
constexpr std::string_view kAiMinusOn = KELVANOR_UI "map/map_minus1.bmp";

constexpr std::array<std::string_view, 30> kCompanionAiConfigWindowPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp",
    kAiCloseOff,
    kAiCloseOn,
    kAiCheckOff,
    kAiCheckOn,
    kAiApplyFaces[0],
    kAiApplyFaces[1],
    kAiApplyFaces[2],
    KELVANOR_UI "btn_add.bmp",
    KELVANOR_UI "btn_add_a.bmp",
    KELVANOR_UI "btn_add_b.bmp",
    kAiDeleteFaces[0],
    kAiDeleteFaces[1],
    kAiDeleteFaces[2],
    kAiArrowLeft,
    kAiArrowRight,
    kAiArrowRightOn,
    kAiPlus,
    kAiPlusOn,
    kAiMinus,
    kAiMinusOn,
    KELVANOR_UI "scroll0up.bmp",
    KELVANOR_UI "scroll0down.bmp",
    KELVANOR_UI "scroll0mid.bmp",
    KELVANOR_UI "scroll0bar_up.bmp",
    KELVANOR_UI "scroll0bar_mid.bmp",
    KELVANOR_UI "scroll0bar_down.bmp",
    KELVANOR_UI "basic_interface/txtbox_btn_a.bmp",
    KELVANOR_UI "basic_interface/txtbox_btn_b.bmp",
    KELVANOR_UI "basic_interface/txtbox_btn_c.bmp",
};
#undef KELVANOR_UI

constexpr float kAiWidth = 384.0F;
constexpr float kAiHeight = 340.0F;
constexpr float kAiTabWidth = kAiWidth / 7.0F;
constexpr float kAiRowHeight = 18.0F;
constexpr float kAiListHeight = 277.0F;
constexpr float kAiListWidth = 369.0F;
constexpr Color kAiSelectedTab = {0.72F, 0.79F, 0.93F, 1.0F};
constexpr Color kAiTab = {0.70F, 0.70F, 0.74F, 1.0F};
constexpr Color kAiPlainTab = {0.95F, 0.95F, 0.96F, 1.0F};
constexpr Color kAiHeader = {0.51F, 0.58F, 0.78F, 1.0F};
constexpr Color kAiTitleBox = {0.95F, 0.95F, 0.96F, 1.0F};
constexpr Color kAiRed = {1.0F, 0.0F, 0.0F, 1.0F};
constexpr std::array<std::string_view, 7> kAiTabLabels = {
    "Homun", "Merc", "H.Tactics", "M.Tactics", "H.PVP", "M.PVP", "Extra"};

// Where a row's widgets stand: the field list and the tactic editor use
// the same widgets at different widths.
struct AiFieldLayout {
  float widget_x;      // from the window's left edge
  float value_width;   // the number between "-" and "+"
  float checkbox_x;    // from the widget column
  float choice_width;  // the choice box
};
constexpr AiFieldLayout kAiListLayout = {245.0F, 88.0F, 108.0F, 120.0F};
constexpr AiFieldLayout kAiTacticLayout = {235.0F, 98.0F, 118.0F, 130.0F};

// The row of the field list: a section header or a field of the table.
struct AiListRow {
  std::string_view header;
  std::size_t field = kNoField;  // the index in the table
  static constexpr std::size_t kNoField = static_cast<std::size_t>(-1);
};

// "-" takes one step down but not below the minimum, then "+" one step up
// but not above the maximum; a value already outside the range only moves
// by a step in the other direction.
std::int32_t ai_stepped(std::int32_t value, const field_kind::Number& range, bool minus,
                        bool plus) {
  std::int64_t out = value;
  if (minus) out = std::max<std::int64_t>(out - range.step, range.min);
  if (plus) out = std::min<std::int64_t>(out + range.step, range.max);
  return static_cast<std::int32_t>(out);
}

// The drawing of one frame's content area over the window's state.
class AiSettingsPainter {
 public:
  AiSettingsPainter(AiWindow& window, ui_core::UiFrame& frame, float x, float top)
      : w_(window), frame_(frame), x_(x), top_(top), clip_{x, top, kAiListWidth, kAiListHeight} {}

  template <class Record>
  void field_list(std::span<const FieldSpec<Record>> fields, Record& record) {
    std::vector<AiListRow> rows;
    std::string_view group;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].group != group) {
        group = fields[i].group;
        rows.push_back({group, AiListRow::kNoField});
      }
      rows.push_back({{}, i});
    }
    const std::size_t largest_first =
        rows.size() > AiWindow::kVisibleRows ? rows.size() - AiWindow::kVisibleRows : 0;
    const std::size_t scrolled = helper::scrollbar::scrollbar(
        frame_, {AiWindow::kScrollUp, AiWindow::kScrollDown, AiWindow::kScrollThumb}, w_.scroll,
        AiWindow::kVisibleRows, largest_first, clip_, x_ + kAiListWidth + 1, top_, kAiListHeight);
    if (scrolled != w_.scroll) w_.open_dropdown.reset();
    w_.scroll = scrolled;

    const FieldSpec<Record>* listed = nullptr;
    for (std::size_t k = 0; k < AiWindow::kVisibleRows && w_.scroll + k < rows.size(); ++k) {
      const float y = top_ + kAiRowHeight * static_cast<float>(k);
      const AiListRow& row = rows[w_.scroll + k];
      if (row.field == AiListRow::kNoField) {
        chrome::push_quad(frame_, x_ + 2, y, kAiListWidth - 2, 17, kAiHeader);
        frame_.text(x_ + 6, y + 12, row.header, kWhite);
        continue;
      }
      const auto& field = fields[row.field];
      if (edit(field, record, y, k, kAiListLayout)) listed = &field;
      const auto pointer = frame_.ctx.pointer;
      if (!field.help.empty() && pointer.x >= x_ + 14 && pointer.x <= x_ + kAiListLayout.widget_x &&
          pointer.y >= y && pointer.y <= y + kAiRowHeight) {
        frame_.tooltip(pointer.x, pointer.y, field.help);
      }
    }
    option_list(listed, record);
  }

  void tactic_editor(std::vector<ai::Tactic>& rows) {
    if (rows.empty()) rows.push_back(ai::Tactic::default_row());
    w_.tactic_row = std::min(w_.tactic_row, rows.size() - 1);

    if (frame_
            .button(AiWindow::kPreviousRow, {x_ + 6, top_, 22, 16}, kAiArrowLeft, kAiArrowLeft,
                    kAiArrowLeft, "<")
            .clicked &&
        w_.tactic_row > 0) {
      --w_.tactic_row;
      w_.open_dropdown.reset();
    }
    const ai::Tactic& shown = rows[w_.tactic_row];
    chrome::push_quad(frame_, x_ + 30, top_, 204, 16, kAiTitleBox);
    frame_.text(x_ + 34, top_ + 12,
                fmt::format("#{}  {}", shown.id, shown.name.empty() ? "(unnamed)" : shown.name),
                kBlack);
    if (frame_
            .button(AiWindow::kNextRow, {x_ + 236, top_, 22, 16}, kAiArrowRight, kAiArrowRightOn,
                    kAiArrowRightOn, ">")
            .clicked &&
        w_.tactic_row + 1 < rows.size()) {
      ++w_.tactic_row;
      w_.open_dropdown.reset();
    }
    if (frame_.text_button(AiWindow::kAddRow, {x_ + 262, top_, 32, 18}, "Add").clicked) {
      std::uint32_t id = 1001;
      while (
          std::any_of(rows.begin(), rows.end(), [&](const ai::Tactic& t) { return t.id == id; })) {
        ++id;
      }
      ai::Tactic added = ai::Tactic::default_row();
      added.id = id;
      added.name = "New";
      rows.push_back(std::move(added));
      w_.tactic_row = rows.size() - 1;
      w_.open_dropdown.reset();
    }
    if (frame_
            .button(AiWindow::kDeleteRow, {x_ + 320, top_, 32, 18}, kAiDeleteFaces[0],
                    kAiDeleteFaces[1], kAiDeleteFaces[2], "Del")
            .clicked) {
      // The default row and the treasure-box row stay.
      const std::uint32_t id = rows[w_.tactic_row].id;
      if (id != 0 && id != 13) {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(w_.tactic_row));
        if (w_.tactic_row > 0) --w_.tactic_row;
        w_.open_dropdown.reset();
      }
    }
    if (rows.empty()) rows.push_back(ai::Tactic::default_row());

    ai::Tactic& row = rows[w_.tactic_row];
    const auto columns = tactic_cols();
    const FieldSpec<ai::Tactic>* listed = nullptr;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const float y = top_ + 22 + kAiRowHeight * static_cast<float>(c);
      if (edit(columns[c], row, y, c, kAiTacticLayout)) listed = &columns[c];
    }
    option_list(listed, row);
  }

 private:
  // Draws the label and widget of one setting at `y` (slot `k` of the
  // widget ids) and writes its edit; whether its option list is open.
  template <class Record>
  bool edit(const FieldSpec<Record>& field, Record& record, float y, std::size_t k,
            const AiFieldLayout& layout) {
    frame_.text(x_ + 14, y + 12, field.label, kBlack);
    const std::int32_t value = field.get(record);
    const float x0 = x_ + layout.widget_x;
    const auto a = static_cast<ui_core::WidgetId>(AiWindow::kFirstField + 3 * k);
    const auto b = a + 1;
    if (std::holds_alternative<field_kind::Toggle>(field.kind)) {
      bool checked = value != 0;
      if (frame_
              .checkbox(a, {x0 + layout.checkbox_x, y + 2, 12, 12}, checked, kAiCheckOff,
                        kAiCheckOn)
              .clicked) {
        const std::int32_t flipped = value == 0 ? 1 : 0;
        if (flipped != value) field.set(record, flipped);
      }
      return false;
    }
    if (const auto* range = std::get_if<field_kind::Number>(&field.kind)) {
      const bool minus =
          frame_.button(a, {x0, y + 1, 16, 15}, kAiMinus, kAiMinusOn, kAiMinusOn, "-").clicked;
      const bool plus = frame_
                            .button(b, {x0 + 16 + layout.value_width, y + 1, 16, 15}, kAiPlus,
                                    kAiPlusOn, kAiPlusOn, "+")
                            .clicked;
      frame_.text_centered(x0 + 16, y + 11, layout.value_width, fmt::to_string(value), kBlack);
      const std::int32_t next = ai_stepped(value, *range, minus, plus);
      if (next != value) field.set(record, next);
      return false;
    }
    const auto& options = std::get<field_kind::Choice>(field.kind).options;
    std::string_view shown = "?";
    for (const auto& option : options) {
      if (option.value == value) {
        shown = option.text;
        break;
      }
    }
    w_.dropdown.open = w_.open_dropdown == a;
    const bool was_open = w_.dropdown.open;
    // A press on the open list must not also reach a box under it.
    const bool blocked = w_.open_dropdown.has_value() && *w_.open_dropdown != a &&
                         w_.last_overlay.has_value() &&
                         w_.last_overlay->contains(frame_.ctx.pointer);
    const auto response = w_.dropdown.show(frame_, a, {x0, y + 1, layout.choice_width, 15}, shown,
                                           options.size(), clip_, blocked);
    if (w_.dropdown.open != was_open) {
      w_.open_dropdown = w_.dropdown.open ? std::optional<ui_core::WidgetId>(a)
                                          : std::optional<ui_core::WidgetId>();
    }
    if (!w_.dropdown.open || !response.list) return false;
    w_.pending_overlay = AiWindow::PendingOverlay{*response.list, AiWindow::kFirstOption, options};
    return true;
  }

  // The open option list over every row; a pick writes the setting whose
  // list it is.
  template <class Record>
  void option_list(const FieldSpec<Record>* listed, Record& record) {
    if (!w_.pending_overlay) {
      w_.last_overlay.reset();
      return;
    }
    const auto& overlay = *w_.pending_overlay;
    std::vector<std::string> texts;
    texts.reserve(overlay.options.size());
    for (const auto& option : overlay.options) texts.emplace_back(option.text);
    const auto chosen = w_.dropdown.show_overlay(frame_, overlay.rect, overlay.first_id, texts);
    if (chosen && listed != nullptr && *chosen < overlay.options.size()) {
      listed->set(record, overlay.options[*chosen].value);
      w_.open_dropdown.reset();
    }
    w_.last_overlay = overlay.rect;
  }

  AiWindow& w_;
  ui_core::UiFrame& frame_;
  float x_;
  float top_;
  Rect clip_;
};

}  // namespace

std::span<const std::string_view> CompanionAiConfigWindow::grf_texture_paths() {
  return kCompanionAiConfigWindowPaths;
}

std::vector<GameEvent> CompanionAiConfigWindow::build(ui_core::UiFrame& frame,
                                                      const WindowData& data) {
  if (!open) return {};
  const bool textured = textures_loaded;
  const chrome::TexturesFlagScope look(frame, textured);
  dropdown.just_opened = false;
  pending_overlay.reset();
  std::vector<GameEvent> out;

  const Rect rect = frame.window_at(kId, kAiWidth, kAiHeight, kTitleBarHeight, 160, 90);
  const float x = rect.x;
  const float y = rect.y;
  (void)frame.interact(kId, rect);
  chrome::draw_titlebar(frame, x, y, kAiWidth, kTitleBarHeight, textured);
  frame.text(x + 16, y + 13, "Companion AI Settings", kBlack);
  // The rest of this frame is still drawn after a close.
  if (chrome::title_box(frame, kCloseBox, {x + 370, y + 3, 11, 11}, textured, kAiCloseOn,
                        kAiCloseOff, U'x')) {
    open = false;
    open_dropdown.reset();
  }
  chrome::draw_container(frame, x, y + kTitleBarHeight, kAiWidth, kAiHeight - kTitleBarHeight,
                         textured);

  for (std::size_t i = 0; i < kTabCount; ++i) {
    const float tab_x = x + static_cast<float>(i) * kAiTabWidth;
    const auto id = static_cast<ui_core::WidgetId>(kFirstTab + i);
    if (frame.interact(id, {tab_x, y + 17, kAiTabWidth, 18}).clicked && i != tab) {
      tab = i;
      scroll = 0;
      open_dropdown.reset();
    }
    const Color& fill = i == tab ? kAiSelectedTab : textured ? kAiTab : kAiPlainTab;
    chrome::push_quad(frame, tab_x, y + 17, kAiTabWidth - 1, 17, fill);
    chrome::tab_label(frame, {tab_x, y + 17, kAiTabWidth - 1, 17}, y + 29, kAiTabLabels[i], kBlack);
  }

  const float top = y + 37;
  auto& config = data.companion_ai;
  AiSettingsPainter painter(*this, frame, x, top);
  switch (tab) {
    case 0:
      painter.field_list(homun_specs(), config.homunculus);
      break;
    case 1:
      painter.field_list(merc_specs(), config.mercenary);
      break;
    case 2:
      painter.tactic_editor(config.homun_tactics);
      break;
    case 3:
      painter.tactic_editor(config.merc_tactics);
      break;
    default:
      frame.text(x + 6, top + 24, "This tab arrives with a later tier.", kAiRed);
      break;
  }

  if (frame
          .button(kApply, {x + 6, y + 319, 32, 18}, kAiApplyFaces[0], kAiApplyFaces[1],
                  kAiApplyFaces[2], "Apply")
          .clicked) {
    out.push_back(GameEvent::from_kind(GameEventKind::SaveCompanionAiConfig));
  }
  if (frame.text_button(kRevert, {x + 96, y + 319, 84, 18}, "Revert").clicked) {
    out.push_back(GameEvent::from_kind(GameEventKind::ReloadCompanionAiConfig));
  }
  if (frame.text_button(kDefaults, {x + 186, y + 319, 84, 18}, "Defaults").clicked) {
    out.push_back(GameEvent::from_kind(GameEventKind::ResetCompanionAiConfig));
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
