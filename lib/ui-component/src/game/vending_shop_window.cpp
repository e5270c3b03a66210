#include <kelvanor/common/numeric.hpp>
#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>
#include <kelvanor/ui_component/helper/colors.hpp>
#include <kelvanor/ui_component/helper/format.hpp>
#include <kelvanor/ui_component/helper/head_board.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include "game/dialog_buttons.hpp"
#include "game/item_cell.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace shop_ids = vending_shop_window;
using events::GameEvent;

constexpr std::array<std::string_view, 3> kVendingBuyFaces = {
    "data/texture/유저인터페이스/btn_buy.bmp", "data/texture/유저인터페이스/btn_buy_a.bmp",
    "data/texture/유저인터페이스/btn_buy_b.bmp"};

constexpr std::array<std::string_view, 15> kVendingShopWindowOwnPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    kVendingBuyFaces[0],
    kVendingBuyFaces[1],
    kVendingBuyFaces[2],
    dialog_buttons::kCancel[0],
    dialog_buttons::kCancel[1],
    dialog_buttons::kCancel[2],
    item_cell::kSlotImage,
    ui_core::kResizeGripImage,
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

constexpr float kVendingWidth = 280.0F;
constexpr float kVendingSlot = 24.0F;
constexpr float kVendingGrip = 16.0F;
// The width a buying line's name is cut to.
constexpr float kStagedNameWidth = 146.0F;
constexpr ui_core::Color kVendingShopInk = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr ui_core::Color kGripHovered = {0.6F, 0.6F, 0.7F, 0.9F};
constexpr ui_core::Color kGripPlain = {0.5F, 0.5F, 0.6F, 0.8F};

// The stock and the price as the window reads them: signed.
std::int16_t vending_stock(const ShopRow& row) { return static_cast<std::int16_t>(row.item.count); }
std::int64_t vending_price(std::uint32_t price) { return static_cast<std::int32_t>(price); }

// The pen y of a single line centred on a 30-pixel row at `top`.
float vending_single_line(const ui_core::UiFrame& frame, float top) {
  return top + (frame.font.ascent() + shop_ids::kRowHeight) / 2 - 2;
}

// The slot frame of a row's item at (x, y).
void vending_slot(ui_core::UiFrame& frame, float x, float y, bool textured) {
  item_cell::draw_slots(frame, x, y, 1, 1, kVendingSlot, textured);
}

// The words of a text split at Unicode white space, empty ones left out.
std::vector<std::string> vending_words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = ui_core::utf8::next_char(text, pos);
    if (formats::is_unicode_white_space(c)) {
      if (!word.empty()) words.push_back(std::exchange(word, {}));
    } else {
      word.append(text.substr(start, pos - start));
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

namespace vending_shop_window {

void draw_amount(ui_core::UiFrame& frame, float x, float y, std::int16_t amount) {
  if (amount <= 0) return;
  frame.text_right(x + 24, y + 23, std::to_string(amount), kVendingShopInk);
}

std::vector<std::string> fit_name(std::string_view name, float max_width,
                                  const ui_core::FontAtlas& font) {
  if (font.measure_text(name) <= max_width) return {std::string(name)};
  std::string first;
  std::string second;
  for (const auto& word : vending_words(name)) {
    if (first.empty()) {
      first = word;
    } else if (!second.empty()) {
      second += " " + word;
    } else if (font.measure_text(first + " " + word) <= max_width) {
      first += " " + word;
    } else {
      second = word;
    }
  }
  if (second.empty()) return {helper::head_board::truncate_to_width(name, max_width, font)};
  return {std::move(first), helper::head_board::truncate_to_width(second, max_width, font)};
}

}  // namespace vending_shop_window

std::span<const std::string_view> VendingShopWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kVendingShopWindowOwnPaths, InputDialog::grf_texture_paths());
  return paths;
}

void VendingShopWindow::set_has_grf_textures(bool loaded) {
  has_textures = loaded;
  prompt_frame.textured = loaded;
  if (prompt) prompt->textured = loaded;
}

void VendingShopWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, kVendingBuyFaces[0], button_size);
  prompt_frame.set_texture_sizes(lookup);
}

ui_core::Vec2 VendingShopWindow::window_size() const {
  return {kVendingWidth, shop_ids::kRowHeight * static_cast<float>(shop_rows) + 57.0F};
}

void VendingShopWindow::open(std::uint32_t account_id, std::uint32_t unique_id,
                             std::string shop_title, std::vector<ShopRow> list) {
  vendor_account_id = account_id;
  shop_id = unique_id;
  title = std::move(shop_title);
  rows = std::move(list);
  staged.clear();
  list_scroll = 0;
  prompt.reset();
  pending_row.reset();
  open_ = !rows.empty();
}

void VendingShopWindow::close() {
  open_ = false;
  rows.clear();
  staged.clear();
  prompt.reset();
  pending_row.reset();
}

void VendingShopWindow::stage(std::size_t row, std::int16_t amount) {
  if (row >= rows.size() || amount <= 0) return;
  const ShopRow& shop_row = rows[row];
  const std::int16_t stock = vending_stock(shop_row);
  if (stock <= 0) return;
  const auto line = std::find_if(staged.begin(), staged.end(), [&](const StagedBuy& s) {
    return s.index == shop_row.item.index;
  });
  if (line != staged.end()) {
    // Added in 32 bits, so two large amounts cannot wrap before the limit.
    const std::int32_t wanted = std::int32_t{line->amount} + amount;
    line->amount = static_cast<std::int16_t>(std::min<std::int32_t>(wanted, stock));
    return;
  }
  staged.push_back({shop_row.name, shop_row.icon, shop_row.item.price, shop_row.item.index,
                    std::min(amount, stock)});
}

void VendingShopWindow::record_sale(std::uint16_t index, std::uint16_t amount) {
  if (rows.empty()) {
    open_ = false;
    return;
  }
  if (my_shop_window::sell_from(rows, index, amount) != my_shop_window::Sale::SoldOut) return;
  std::erase_if(staged, [index](const StagedBuy& s) { return s.index == index; });
  if (rows.empty()) open_ = false;
}

std::vector<GameEvent> VendingShopWindow::on_escape(const WindowData& /*data*/) {
  if (prompt) {
    prompt.reset();
    pending_row.reset();
  } else {
    close();
  }
  return {};
}

std::vector<GameEvent> VendingShopWindow::build(ui_core::UiFrame& frame,
                                                const WindowData& /*data*/) {
  std::vector<GameEvent> out;
  if (!open_) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  if (prompt) {
    // Nothing below the prompt takes the pointer while it asks.
    const std::array<ui_core::WidgetId, 1> modal = {shop_ids::kPromptWindow};
    frame.set_modal(modal);
  }
  build_shop(frame);
  build_buying(frame, out);
  build_prompt(frame);
  return out;
}

void VendingShopWindow::build_shop(ui_core::UiFrame& frame) {
  const std::size_t count = rows.size();
  const std::size_t visible = shop_rows;
  const float list_height = shop_ids::kRowHeight * static_cast<float>(visible);
  const float height = list_height + 57;
  const ui_core::Rect rect =
      frame.window_at(kId, kVendingWidth, height, kTitleBarHeight, 260.0F, 120.0F);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, kVendingWidth, kTitleBarHeight, has_textures);
  frame.text(x + 17, y + 13, "Merchant Shop - " + title, kVendingShopInk);
  chrome::draw_container(frame, x, y + kTitleBarHeight, kVendingWidth, list_height + 12,
                         has_textures);
  chrome::draw_footer(frame, x, y + height - 28, kVendingWidth, 28, has_textures);

  float w = 268.0F;
  if (count > visible) {
    list_scroll = helper::scrollbar::scrollbar(
        frame, {shop_ids::kScrollUp, shop_ids::kScrollDown, shop_ids::kScrollThumb},
        std::min(list_scroll, count - visible), visible, count - visible,
        {x + 6, y + 23, 268, list_height}, x + 261, y + 23, list_height);
    w = 255.0F;
  } else {
    list_scroll = 0;
  }

  const float name_width = w - 122;
  for (std::size_t i = 0; i < visible && list_scroll + i < count; ++i) {
    const std::size_t r = list_scroll + i;
    const ShopRow& row = rows[r];
    const float top = y + 23 + shop_ids::kRowHeight * static_cast<float>(i);
    const auto hit = frame.interact(shop_ids::kFirstShopRow + static_cast<ui_core::WidgetId>(i),
                                    {x + 6, top, w, shop_ids::kRowHeight});
    if (hit.hovered) frame.pointer_on_control = true;
    if (hit.clicked) {
      frame.drag_source(drag_kind::kVendingShop, r, row.icon.value_or(std::string()), kVendingSlot,
                        kVendingSlot);
    }
    vending_slot(frame, x + 8, top + 3, has_textures);
    if (row.icon) {
      chrome::draw_textured_quad(frame, x + 8, top + 3, kVendingSlot, kVendingSlot, *row.icon);
    }
    shop_ids::draw_amount(frame, x + 8, top + 3, vending_stock(row));
    const auto lines = shop_ids::fit_name(row.name, name_width, frame.font);
    if (lines.size() == 1) {
      frame.text(x + 36, vending_single_line(frame, top), lines[0], kVendingShopInk);
    } else {
      frame.text(x + 36, top + 12, lines[0], kVendingShopInk);
      frame.text(x + 36, top + 24, lines[1], kVendingShopInk);
    }
    const std::int64_t price = vending_price(row.item.price);
    helper::colors::draw_price_right(frame, x + 2 + w, vending_single_line(frame, top),
                                     helper::format::format_thousands(price) + " Z", price);
  }
  resize_grip(shop_rows, frame, shop_ids::kShopGrip, x, y, height);
}

void VendingShopWindow::build_buying(ui_core::UiFrame& frame, std::vector<GameEvent>& out) {
  const std::size_t visible = buying_rows;
  const float list_height = shop_ids::kRowHeight * static_cast<float>(visible);
  const float height = list_height + 77;
  const ui_core::Rect rect = frame.window_at(shop_ids::kBuyingWindow, kVendingWidth, height,
                                             kTitleBarHeight, 550.0F, 120.0F);
  frame.interact(shop_ids::kBuyingWindow, rect);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, kVendingWidth, kTitleBarHeight, has_textures);
  frame.text(x + 17, y + 13, "Buying Items", kVendingShopInk);
  chrome::draw_container(frame, x, y + kTitleBarHeight, kVendingWidth, list_height + 32,
                         has_textures);
  chrome::draw_footer(frame, x, y + height - 28, kVendingWidth, 28, has_textures);

  std::optional<std::size_t> pressed;
  for (std::size_t i = 0; i < visible; ++i) {
    const float top = y + 23 + shop_ids::kRowHeight * static_cast<float>(i);
    vending_slot(frame, x + 8, top + 3, has_textures);
    if (i >= staged.size()) continue;
    const StagedBuy& line = staged[i];
    const auto hit = frame.interact(shop_ids::kFirstBuyingLine + static_cast<ui_core::WidgetId>(i),
                                    {x + 6, top, 268, shop_ids::kRowHeight});
    if (hit.hovered) frame.pointer_on_control = true;
    if (hit.clicked) pressed = i;
    if (line.icon) {
      chrome::draw_textured_quad(frame, x + 8, top + 3, kVendingSlot, kVendingSlot, *line.icon);
    }
    shop_ids::draw_amount(frame, x + 8, top + 3, line.amount);
    const float baseline = vending_single_line(frame, top);
    frame.text(x + 36, baseline,
               helper::head_board::truncate_to_width(line.name, kStagedNameWidth, frame.font),
               kVendingShopInk);
    const std::int64_t subtotal = std::int64_t{line.amount} * vending_price(line.price);
    helper::colors::draw_price_right(frame, x + 270, baseline,
                                     helper::format::format_thousands(subtotal) + " Z", subtotal);
  }
  // Removed once every line is drawn, so the list does not change under them.
  if (pressed) staged.erase(staged.begin() + static_cast<std::ptrdiff_t>(*pressed));

  if (const auto drop = frame.drop_zone({x + 6, y + 23, 268, list_height})) {
    if (drop->kind == drag_kind::kVendingShop && drop->value < rows.size()) {
      drop_row(static_cast<std::size_t>(drop->value));
    }
  }

  std::int64_t total = 0;
  for (const StagedBuy& line : staged)
    total += std::int64_t{line.amount} * vending_price(line.price);
  frame.text(x + 6, y + height - 10, "Total : " + helper::format::format_thousands(total) + " Zeny",
             kVendingShopInk);

  const auto buttons = rect.buttons_bottom_right(2, button_size.x, button_size.y, 5, 19, 3);
  const bool buy = frame
                       .button(shop_ids::kBuy, buttons[1], kVendingBuyFaces[0], kVendingBuyFaces[1],
                               kVendingBuyFaces[2], "Buy")
                       .clicked;
  const bool cancel = frame
                          .button(shop_ids::kCancel, buttons[0], dialog_buttons::kCancel[0],
                                  dialog_buttons::kCancel[1], dialog_buttons::kCancel[2], "Cancel")
                          .clicked;
  if (buy && !staged.empty()) {
    events::BuyFromVendingShop purchase;
    purchase.account_id = vendor_account_id;
    purchase.shop_id = shop_id;
    for (const StagedBuy& line : staged) {
      purchase.orders.push_back({line.amount, static_cast<std::int16_t>(line.index)});
    }
    out.push_back(GameEvent::make(std::move(purchase)));
    close();
  } else if (cancel) {
    close();
  }
  resize_grip(buying_rows, frame, shop_ids::kBuyingGrip, x, y, height);
}

void VendingShopWindow::drop_row(std::size_t row) {
  if (row < rows.size() && vending_stock(rows[row]) >= 2) {
    const ShopRow& shop_row = rows[row];
    prompt = amount_prompt(shop_ids::kAmountPrompt, vending_stock(shop_row), shop_row.name,
                           prompt_frame);
    pending_row = row;
    return;
  }
  stage(row, 1);
}

void VendingShopWindow::build_prompt(ui_core::UiFrame& frame) {
  if (!prompt) return;
  frame.ensure_in_z_order_with(shop_ids::kPromptWindow, ui_core::WindowOrder::Above);
  const auto answer = prompt->build(frame);
  if (answer == InputDialogAnswer::None) return;
  if (answer == InputDialogAnswer::Ok) {
    const std::int16_t amount = prompt->value_i16().value_or(0);
    if (const auto row = std::exchange(pending_row, std::nullopt)) stage(*row, amount);
  }
  pending_row.reset();
  prompt.reset();
}

void VendingShopWindow::resize_grip(std::size_t& row_count, ui_core::UiFrame& frame,
                                    ui_core::WidgetId id, float x, float y, float height) {
  const ui_core::Rect grip{x + 264, y + height - kVendingGrip, kVendingGrip, kVendingGrip};
  (void)frame.interact(id, grip);
  // The grip answers wherever the pointer is, whatever lies above it.
  const bool hovered = grip.contains(frame.ctx.pointer);
  if (hovered) {
    frame.pointer_on_control = true;
    if (frame.ctx.left_pressed) resize = {true, id, frame.ctx.pointer.y, row_count};
  }
  if (resize.active && resize.id == id) {
    if (frame.ctx.left_down) {
      const auto moved = common::saturating_cast<std::int64_t>(
          std::round((frame.ctx.pointer.y - resize.press_y) / shop_ids::kRowHeight));
      const auto wanted = static_cast<std::int64_t>(resize.rows_at_press) + moved;
      row_count = static_cast<std::size_t>(
          std::clamp<std::int64_t>(wanted, static_cast<std::int64_t>(shop_ids::kMinRows),
                                   static_cast<std::int64_t>(shop_ids::kMaxRows)));
    } else {
      resize.active = false;
    }
  }
  if (has_textures) {
    chrome::draw_textured_quad(frame, grip.x, grip.y, kVendingGrip, kVendingGrip,
                               ui_core::kResizeGripImage);
  } else {
    chrome::push_quad(frame, grip.x, grip.y, kVendingGrip, kVendingGrip,
                      hovered ? kGripHovered : kGripPlain);
  }
}

}  // namespace kelvanor::ui_component::game
