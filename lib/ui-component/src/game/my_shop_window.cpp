#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/ui_component/game/my_shop_window.hpp>
#include <kelvanor/ui_component/helper/colors.hpp>
#include <kelvanor/ui_component/helper/format.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/dialog_buttons.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace own_ids = my_shop_window;
using events::GameEvent;

constexpr std::array<std::string_view, 12> kMyShopWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    dialog_buttons::kCancel[0],
    dialog_buttons::kCancel[1],
    dialog_buttons::kCancel[2],
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

constexpr ui_core::Color kMyShopText = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr float kMyShopWidth = 300.0F;
constexpr float kMyShopRowHeight = 22.0F;
constexpr float kMyShopIcon = 18.0F;

std::size_t my_shop_visible_rows(std::size_t count) {
  return std::clamp<std::size_t>(count, 1, MyShopWindow::kMaxVisibleRows);
}

GameEvent close_own_shop_intent() {
  return GameEvent::from_kind(events::GameEventKind::CloseOwnShop);
}

}  // namespace

namespace my_shop_window {

Sale sell_from(std::vector<MyShopRow>& rows, std::uint16_t index, std::uint16_t amount) {
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [index](const MyShopRow& r) { return r.item.index == index; });
  if (row == rows.end()) return Sale::UnknownIndex;
  // The stock is a signed 16-bit number; the difference wraps in 16 bits.
  const auto left = static_cast<std::int16_t>(static_cast<std::uint16_t>(row->item.count - amount));
  if (left <= 0) {
    rows.erase(row);
    return Sale::SoldOut;
  }
  row->item.count = static_cast<std::uint16_t>(left);
  return Sale::Lowered;
}

}  // namespace my_shop_window

std::span<const std::string_view> MyShopWindow::grf_texture_paths() { return kMyShopWindowPaths; }

void MyShopWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, dialog_buttons::kCancel[0], button_size);
}

ui_core::Vec2 MyShopWindow::window_size() const {
  return {kMyShopWidth,
          kMyShopRowHeight * static_cast<float>(my_shop_visible_rows(rows.size())) + 57.0F};
}

void MyShopWindow::open(std::string shop_title, std::vector<MyShopRow> list) {
  title = std::move(shop_title);
  rows = std::move(list);
  scroll = 0;
  open_ = true;
}

void MyShopWindow::close() {
  open_ = false;
  rows.clear();
}

void MyShopWindow::record_sale(std::uint16_t index, std::uint16_t amount) {
  (void)my_shop_window::sell_from(rows, index, amount);
}

std::vector<GameEvent> MyShopWindow::on_escape(const WindowData& /*data*/) {
  std::vector<GameEvent> out;
  out.push_back(close_own_shop_intent());
  return out;
}

std::vector<GameEvent> MyShopWindow::build(ui_core::UiFrame& frame, const WindowData& /*data*/) {
  std::vector<GameEvent> out;
  if (!open_) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const std::size_t count = rows.size();
  const std::size_t visible = my_shop_visible_rows(count);
  scroll = std::min(scroll, count > visible ? count - visible : 0);

  const ui_core::Vec2 size = window_size();
  const ui_core::Rect rect = frame.window_at(kId, size.x, size.y, kTitleBarHeight, 300.0F, 100.0F);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  const float list_height = kMyShopRowHeight * static_cast<float>(visible);

  chrome::draw_titlebar(frame, x, y, kMyShopWidth, kTitleBarHeight, has_textures);
  frame.text(x + 17, y + 14, title.empty() ? std::string("My Shop") : "My Shop - " + title,
             kMyShopText);
  chrome::draw_container(frame, x, y + kTitleBarHeight, kMyShopWidth, list_height + 12,
                         has_textures);
  chrome::draw_footer(frame, x, y + size.y - 28, kMyShopWidth, 28, has_textures);

  float w = 288.0F;
  if (count > MyShopWindow::kMaxVisibleRows) {
    scroll = helper::scrollbar::scrollbar(
        frame, {own_ids::kScrollUp, own_ids::kScrollDown, own_ids::kScrollThumb}, scroll, visible,
        count - visible, {x + 6, y + 23, 288, list_height}, x + 281, y + 23, list_height);
    w = 275.0F;
  } else {
    scroll = 0;
  }

  for (std::size_t i = 0; i < visible && scroll + i < count; ++i) {
    const MyShopRow& row = rows[scroll + i];
    const float top = y + 23 + kMyShopRowHeight * static_cast<float>(i);
    const float baseline = top + 16;
    if (row.icon) {
      chrome::draw_textured_quad(frame, x + 8, top + 2, kMyShopIcon, kMyShopIcon, *row.icon);
    }
    frame.text(row.icon ? x + 30 : x + 8, baseline, row.name, kMyShopText);
    const auto price = static_cast<std::int32_t>(row.item.price);
    const auto style = helper::colors::price_style(price);
    frame.text_with_shadow(x + w - 128, baseline, helper::format::format_thousands(price) + "z",
                           style.colour, style.shadow);
    frame.text(x + w - 38, baseline,
               "x" + std::to_string(static_cast<std::int16_t>(row.item.count)), kMyShopText);
  }

  const auto close_rect = rect.buttons_bottom_right(1, button_size.x, button_size.y, 5, 5, 3);
  if (frame
          .button(own_ids::kClose, close_rect[0], dialog_buttons::kCancel[0],
                  dialog_buttons::kCancel[1], dialog_buttons::kCancel[2], "Close")
          .clicked) {
    out.push_back(close_own_shop_intent());
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
