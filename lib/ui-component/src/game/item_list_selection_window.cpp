#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/item_list_selection.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/dialog_buttons.hpp"
#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;

constexpr std::array<std::string_view, 9> kItemListSelectionOwnPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    dialog_buttons::kOk[0],
    dialog_buttons::kOk[1],
    dialog_buttons::kOk[2],
    dialog_buttons::kCancel[0],
    dialog_buttons::kCancel[1],
    dialog_buttons::kCancel[2],
};

constexpr float kChoiceRowHeight = 20.0F;
constexpr ui_core::Color kChoiceSelected = {0.3F, 0.3F, 0.5F, 0.5F};
constexpr ui_core::Color kChoiceGripLit = {0.6F, 0.6F, 0.7F, 0.9F};
constexpr ui_core::Color kChoiceGripIdle = {0.5F, 0.5F, 0.6F, 0.8F};

// The answer that choosing `row` gives for `purpose`; none for a purpose
// that answers nothing.
std::optional<GameEvent> choice_answer(std::int32_t purpose, const ListRow& row) {
  switch (purpose) {
    case 0:
    case 1:
      return GameEvent::make(events::MakeArrow{row.item_id});
    case 2:
      // The server reads the index as a signed 16-bit number.
      return GameEvent::make(
          events::RefineWeapon{static_cast<std::int32_t>(static_cast<std::int16_t>(row.index))});
    case 3:
      return GameEvent::make(
          events::RepairItem{events::RefineItemRow{row.index, row.item_id, row.cards, row.refine}});
    case 4:
      return GameEvent::make(events::IdentifyItem{row.index});
    case 5:
      return GameEvent::make(events::SelectAutoSpell{row.skill_id});
    case 6:
      return GameEvent::make(events::SelectPetEgg{static_cast<std::int16_t>(row.index)});
    default:
      return std::nullopt;
  }
}

}  // namespace

std::span<const std::string_view> ItemListSelectionWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kItemListSelectionOwnPaths, helper::scrollbar::grf_texture_paths());
  return paths;
}

void ItemListSelectionWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  if (lookup) read_size(lookup, dialog_buttons::kOk[0], ok_size);
}

void ItemListSelectionWindow::open(std::string list_title, std::int32_t list_purpose,
                                   std::vector<ListRow> list) {
  title = std::move(list_title);
  purpose = list_purpose;
  entries = std::move(list);
  reply_number = 0;
  open_ = !entries.empty();
  selected = 0;
  scroll_row = 0;
}

void ItemListSelectionWindow::close() {
  open_ = false;
  entries.clear();
  purpose = kNoPurpose;
}

void ItemListSelectionWindow::confirm(std::vector<GameEvent>& out) {
  if (selected < entries.size()) {
    if (auto answer = choice_answer(purpose, entries[selected])) {
      out.push_back(std::move(*answer));
    }
  }
  close();
}

void ItemListSelectionWindow::cancel(std::vector<GameEvent>& out) {
  switch (purpose) {
    case 0:
    case 1:
      out.push_back(GameEvent::make(events::kCancelMakeArrow));
      break;
    case 2:
      out.push_back(GameEvent::make(events::kCancelRefineWeapon));
      break;
    case 3:
      out.push_back(GameEvent::make(events::kCancelRepairItem));
      break;
    case 4:
      out.push_back(GameEvent::make(events::kCancelIdentifyItem));
      break;
    case 5:
      out.push_back(GameEvent::make(events::kCancelSelectAutoSpell));
      break;
    default:
      break;
  }
  close();
}

std::size_t ItemListSelectionWindow::visible_rows() const {
  return std::clamp(rows, kMinRows, kMaxRows);
}

float ItemListSelectionWindow::height() const {
  return static_cast<float>(visible_rows()) * kChoiceRowHeight + 57.0F;
}

std::vector<GameEvent> ItemListSelectionWindow::build(ui_core::UiFrame& frame,
                                                      const WindowData& /*data*/) {
  std::vector<GameEvent> out;
  if (!open_) return out;
  auto& ctx = frame.ctx;
  const std::size_t n = entries.size();
  if (ctx.up_arrow_pressed && selected > 0) --selected;
  if (ctx.down_arrow_pressed && selected + 1 < n) ++selected;
  if (ctx.enter_pressed) {
    confirm(out);
    return out;
  }
  const chrome::TexturesFlagScope look(frame, has_textures);

  const std::size_t visible = visible_rows();
  const std::size_t max_first = n > visible ? n - visible : 0;
  const float h = height();
  const float list_h = static_cast<float>(visible) * kChoiceRowHeight;
  (void)frame.interact(kScreenCatcher, {0, 0, ctx.screen_size.x, ctx.screen_size.y});
  frame.ensure_in_z_order_with(kId, ui_core::WindowOrder::Above);
  const auto rect = frame.window_fixed(kId, kWidth, h,
                                       std::floor(std::max(0.0F, (ctx.screen_size.x - kWidth) / 2)),
                                       std::floor(std::max(0.0F, (ctx.screen_size.y - h) / 2)));
  (void)frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;

  chrome::draw_titlebar(frame, x, y, kWidth, kTitleBarHeight, has_textures);
  frame.text(x + 17, y + 14, title, kBlack);
  chrome::draw_container(frame, x, y + kTitleBarHeight, kWidth, list_h + 12, has_textures);
  chrome::draw_footer(frame, x, y + h - 28, kWidth, 28, has_textures);

  float row_width = 188.0F;
  if (n > visible) {
    scroll_row = helper::scrollbar::scrollbar(
        frame, {kScrollUp, kScrollDown, kScrollTrack}, scroll_row, visible, max_first,
        {x + 6, y + 23, 188, list_h}, x + 181, y + 23, list_h);
    row_width = 175.0F;
  } else {
    scroll_row = 0;
  }

  const std::size_t selected_before = selected;
  std::optional<std::size_t> marked;
  bool double_clicked = false;
  for (std::size_t i = 0; i < visible && scroll_row + i < n; ++i) {
    const std::size_t k = scroll_row + i;
    const auto& row = entries[k];
    const float ry = y + 23 + kChoiceRowHeight * static_cast<float>(i);
    const auto hit = frame.interact(kFirstRow + static_cast<ui_core::WidgetId>(i),
                                    {x + 6, ry, row_width, kChoiceRowHeight});
    if (hit.hovered) frame.pointer_on_control = true;
    if (k == selected_before) {
      chrome::push_quad(frame, x + 6, ry, row_width, kChoiceRowHeight, kChoiceSelected);
    }
    if (row.icon_path) chrome::draw_textured_quad(frame, x + 8, ry + 1, 18, 18, *row.icon_path);
    frame.text(row.icon_path ? x + 30 : x + 8, ry + 15, row.name, kBlack);
    if (hit.clicked || hit.double_clicked) marked = k;
    double_clicked = double_clicked || hit.double_clicked;
  }
  if (marked) selected = *marked;
  if (double_clicked) {
    confirm(out);
    return out;
  }

  const auto buttons = rect.buttons_bottom_right(2, ok_size.x, ok_size.y, 5, 5, 3);
  const auto cancel_hit = dialog_buttons::cancel_button(frame, kCancelButton, buttons[0]);
  const auto ok_hit = dialog_buttons::ok_button(frame, kOkButton, buttons[1]);
  if (ok_hit.clicked) {
    confirm(out);
  } else if (cancel_hit.clicked) {
    cancel(out);
  }

  // The grip: whole rows of 20 pixels from where its drag began.
  const float gy = y + h - 6;
  const ui_core::Rect grip{x + 6, gy, 40, 6};
  (void)frame.interact(kGrip, grip);
  const bool grip_hovered = grip.contains(ctx.pointer);
  if (grip_hovered) {
    frame.pointer_on_control = true;
    if (ctx.left_pressed) {
      resizing = true;
      resize_start_y = ctx.pointer.y;
      resize_start_rows = visible;
    }
  }
  bool changing = false;
  if (!ctx.left_down) {
    resizing = false;
  } else if (resizing) {
    const float steps = std::round((ctx.pointer.y - resize_start_y) / kChoiceRowHeight);
    const float wanted = static_cast<float>(resize_start_rows) + (std::isnan(steps) ? 0 : steps);
    const auto new_rows = static_cast<std::size_t>(
        std::clamp(wanted, static_cast<float>(kMinRows), static_cast<float>(kMaxRows)));
    changing = new_rows != rows;
    rows = new_rows;
  }
  chrome::push_quad(frame, x + 6, gy + 2, 40, 2,
                    grip_hovered || changing ? kChoiceGripLit : kChoiceGripIdle);
  return out;
}

}  // namespace kelvanor::ui_component::game
