#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/dialog_buttons.hpp"
#include "game/item_cell.hpp"
#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;

constexpr std::array<std::string_view, 9> kCardInsertOwnPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    item_cell::kSlotImage,
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    dialog_buttons::kOk[0],
    dialog_buttons::kOk[1],
    dialog_buttons::kOk[2],
    dialog_buttons::kCancel[0],
    dialog_buttons::kCancel[1],
    dialog_buttons::kCancel[2],
};

constexpr float kCardDialogWidth = 250.0F;
constexpr float kCardRowHeight = 28.0F;
constexpr ui_core::Color kCardSelected = {0.3F, 0.5F, 0.8F, 0.3F};
constexpr ui_core::Color kCardHovered = {0.4F, 0.4F, 0.6F, 0.2F};

// The number of rows shown for `count` items: 1 to 5.
std::size_t card_dialog_rows(std::size_t count) {
  return std::clamp<std::size_t>(count, 1, CardInsertDialog::kMaxVisibleRows);
}

}  // namespace

std::span<const std::string_view> CardInsertDialog::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kCardInsertOwnPaths, helper::scrollbar::grf_texture_paths());
  return paths;
}

void CardInsertDialog::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  if (!lookup) return;
  if (const auto size = lookup(std::string(dialog_buttons::kOk[0]))) {
    ok_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
}

ui_core::Vec2 CardInsertDialog::window_size() const {
  return {kCardDialogWidth,
          static_cast<float>(card_dialog_rows(items.size())) * kCardRowHeight + 48};
}

void CardInsertDialog::open(std::uint16_t card, std::string name, std::vector<EligibleItem> rows) {
  card_index = card;
  title = std::move(name);
  items = std::move(rows);
  selected.reset();
  scroll_row = 0;
  open_ = true;
}

void CardInsertDialog::close() {
  open_ = false;
  items.clear();
  selected.reset();
  scroll_row = 0;
}

std::vector<std::string> CardInsertDialog::pending_texture_paths() const {
  std::vector<std::string> paths;
  for (const auto& item : items) {
    if (item.icon_path) paths.push_back(*item.icon_path);
  }
  return paths;
}

std::vector<GameEvent> CardInsertDialog::build(ui_core::UiFrame& frame,
                                               const WindowData& /*data*/) {
  std::vector<GameEvent> out;
  if (!open_) return out;
  // The answer for the item at `k`; the dialog closes with it.
  const auto insert_into = [&](std::size_t k) {
    const auto equipment = static_cast<std::int16_t>(items[k].index);
    close();
    out.push_back(
        GameEvent::make(events::InsertCard{static_cast<std::int16_t>(card_index), equipment}));
  };
  if (frame.ctx.enter_pressed && selected && *selected < items.size()) {
    insert_into(*selected);
    return out;
  }

  const std::size_t n = items.size();
  const std::size_t rows = card_dialog_rows(n);
  const float body_h = static_cast<float>(rows) * kCardRowHeight;
  const auto size = window_size();
  const auto rect = frame.window(kId, size.x, size.y, kTitleBarHeight);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, kCardDialogWidth, kTitleBarHeight, has_textures);
  frame.text(x + 20, y + 13, "Card Insert - " + title, kBlack);
  chrome::draw_container(frame, x, y + kTitleBarHeight, kCardDialogWidth, body_h + 4, has_textures);

  float row_width = 246.0F;
  if (n > kMaxVisibleRows) {
    const float bar_h = kCardRowHeight * kMaxVisibleRows + 4;
    scroll_row = helper::scrollbar::scrollbar(frame, {kScrollUp, kScrollDown, kScrollTrack},
                                              scroll_row, kMaxVisibleRows, n - kMaxVisibleRows,
                                              {x, y + kTitleBarHeight, kCardDialogWidth, bar_h},
                                              x + 236, y + kTitleBarHeight, bar_h);
    row_width = 233.0F;
  }

  for (std::size_t i = 0; i < rows && scroll_row + i < n; ++i) {
    const std::size_t k = scroll_row + i;
    const auto& item = items[k];
    const float ry = y + 19 + kCardRowHeight * static_cast<float>(i);
    const ui_core::Rect hit_rect{x + 4, ry, row_width, kCardRowHeight};
    const auto hit = frame.interact(kFirstRow + static_cast<ui_core::WidgetId>(k), hit_rect);
    if (item.icon_path) chrome::draw_textured_quad(frame, x + 8, ry + 2, 24, 24, *item.icon_path);
    if (selected == k) {
      chrome::push_quad(frame, hit_rect.x, ry, row_width, kCardRowHeight, kCardSelected);
    } else if (hit.hovered) {
      chrome::push_quad(frame, hit_rect.x, ry, row_width, kCardRowHeight, kCardHovered);
    }
    frame.text(x + 36, ry + 20, item.display_name, kBlack);
    if (hit.clicked) selected = k;
    if (hit.double_clicked) {
      // Only the answer leaves this frame.
      out.clear();
      insert_into(k);
      return out;
    }
  }

  const float fy = y + kTitleBarHeight + body_h + 4;
  chrome::draw_footer(frame, x, fy, kCardDialogWidth, 27, has_textures);
  const ui_core::Rect footer{x, fy, kCardDialogWidth, 27};
  const auto buttons = footer.buttons_bottom_right(2, ok_size[0], ok_size[1], 4, 5, 3);
  const auto cancel_hit = dialog_buttons::cancel_button(frame, kCancelButton, buttons[0]);
  const auto ok_hit = dialog_buttons::ok_button(frame, kOkButton, buttons[1]);
  if (cancel_hit.clicked) {
    close();
    out.push_back(GameEvent::from_kind(events::GameEventKind::CloseTransientDialog));
  }
  if (ok_hit.clicked && selected && *selected < items.size()) insert_into(*selected);
  return out;
}

}  // namespace kelvanor::ui_component::game
