#include <kelvanor/game/character.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/item_window_ids.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/helper/format.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/dialog_buttons.hpp"
#include "game/item_cell.hpp"
#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace ids = npc_shop_id;
using events::GameEvent;
using ::kelvanor::game::Item;
using ::kelvanor::game::NpcShopData;
using ::kelvanor::game::ShopMode;

constexpr std::array<std::string_view, 29> kNpcShopWindowPaths = {
    "data/texture/유저인터페이스/sysbox_lu.bmp",
    "data/texture/유저인터페이스/sysbox_mu.bmp",
    "data/texture/유저인터페이스/sysbox_ru.bmp",
    "data/texture/유저인터페이스/sysbox_lm.bmp",
    "data/texture/유저인터페이스/sysbox_bg.bmp",
    "data/texture/유저인터페이스/sysbox_rm.bmp",
    "data/texture/유저인터페이스/sysbox_ld.bmp",
    "data/texture/유저인터페이스/sysbox_md.bmp",
    "data/texture/유저인터페이스/sysbox_rd.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/btn_resize.bmp",
    "data/texture/유저인터페이스/checkbox_0.bmp",
    "data/texture/유저인터페이스/checkbox_1.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};
constexpr std::string_view kCheckboxClear = "data/texture/유저인터페이스/checkbox_0.bmp";
constexpr std::string_view kCheckboxSet = "data/texture/유저인터페이스/checkbox_1.bmp";

constexpr float kWidth = 280.0F;
constexpr float kRowHeight = 32.0F;
constexpr float kTitleHeight = 17.0F;
constexpr float kShopFooterHeight = 27.0F;
// Title bar, footer and the margins round the rows.
constexpr float kChromeHeight = 54.0F;
constexpr float kShopIconSize = 24.0F;
constexpr float kShopGripSize = 13.0F;
constexpr std::size_t kBasketMinRows = 2;
constexpr std::size_t kBasketMaxRows = 5;
constexpr std::uint16_t kSkipPromptMessage = 295;
constexpr std::string_view kSkipPromptFallback = "Informe a quantidade.";
constexpr ui_core::Color kSelectedRow = {0.2F, 0.42F, 0.88F, 0.5F};
constexpr ui_core::Color kHoveredBasketRow = {0.88F, 0.2F, 0.2F, 0.15F};
constexpr ui_core::Color kUnidentifiedTint = {0.67F, 0.67F, 0.67F, 1.0F};

// The rows of the current list in the order the list window shows them:
// the whole buy list, or the sell rows with pieces left outside the basket.
std::vector<std::size_t> shown_rows(const NpcShopData& shop) {
  if (shop.mode == ShopMode::Sell) return shop.visible_sell_indices();
  std::vector<std::size_t> rows(shop.mode == ShopMode::Buy ? shop.buy_items.size() : 0);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
  return rows;
}

// The list price of a row of the current list, before any discount or
// surcharge; 0 for a row that is not there.
std::int32_t list_price(const NpcShopData& shop, std::size_t row) {
  if (shop.mode == ShopMode::Buy && row < shop.buy_items.size()) return shop.buy_items[row].price;
  if (shop.mode == ShopMode::Sell && row < shop.sell_items.size()) {
    return shop.sell_items[row].price;
  }
  return 0;
}

// "1,000 -> 900 Z" when the charged price differs from the list price,
// else "900 Z".
std::string price_text(std::int32_t price, std::int32_t charged) {
  std::string text = helper::format::format_thousands(charged) + " Z";
  if (price == charged) return text;
  return helper::format::format_thousands(price) + " -> " + text;
}

std::string display_name(const NpcShopData& shop, std::size_t row, const WindowData& data) {
  return shop.item_display_name(row, &data.tables, data.character.name_cache);
}

// The item's cell at (x, y): the slot picture with textures, then the icon,
// grey for an item the player sells unidentified.
void draw_row_icon(ui_core::UiFrame& frame, const NpcShopData& shop, std::size_t row, float x,
                   float y, bool textured) {
  if (textured)
    chrome::draw_textured_quad(frame, x, y, kShopIconSize, kShopIconSize, item_cell::kSlotImage);
  const auto icon = shop.item_icon_path(row);
  if (!icon) return;
  const Item* item = shop.row_item(row);
  const bool dim = shop.mode == ShopMode::Sell && item != nullptr && !item->identified;
  ui_core::draw::push_image_quad(frame.draw_calls, x, y, kShopIconSize, kShopIconSize, *icon,
                                 dim ? kUnidentifiedTint : kWhite);
}

// One of the shop's two windows, `height` high: stacked above the ordinary
// windows, placed (by default at `place`), hit-tested whole, with its title
// bar and title, its body and its footer.
ui_core::Rect place_shop_window(ui_core::UiFrame& frame, ui_core::WidgetId id, float height,
                                ui_core::Vec2 place, std::string_view title, bool textured) {
  frame.ensure_in_z_order_with(id, ui_core::WindowOrder::Above);
  const ui_core::Rect rect = frame.window_at(id, kWidth, height, kTitleHeight, place.x, place.y);
  frame.interact(id, rect);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, kWidth, kTitleHeight, textured);
  frame.text(x + 17, y + 14, title, kBlack);
  chrome::draw_container(frame, x, y + kTitleHeight, kWidth,
                         height - kTitleHeight - kShopFooterHeight, textured);
  chrome::draw_footer(frame, x, y + height - kShopFooterHeight, kWidth, kShopFooterHeight,
                      textured);
  return rect;
}

// The size a grip drag of `delta` pixels gives a list of `start` rows:
// rounded half away from zero (no number counts as 0), within 2 to 9.
std::size_t resized_rows(float delta, std::size_t start) {
  float rows = std::round(delta / kRowHeight + static_cast<float>(start));
  if (std::isnan(rows)) rows = 0.0F;
  return static_cast<std::size_t>(std::clamp(rows,
                                             static_cast<float>(NpcShopWindow::kMinVisibleRows),
                                             static_cast<float>(NpcShopWindow::kMaxVisibleRows)));
}

}  // namespace

std::span<const std::string_view> NpcShopWindow::grf_texture_paths() { return kNpcShopWindowPaths; }

void NpcShopWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, dialog_buttons::kOk[0], button_size);
  prompt_container.set_texture_sizes(lookup);
  prompt_container.skinned = true;
}

void NpcShopWindow::setup_modal(ui_core::UiFrame& frame) const {
  if (!is_open()) return;
  std::vector<ui_core::WidgetId> modal = {ids::kListWindow, ids::kBasketWindow, ids::kItemInfo};
  if (quantity_prompt) modal.push_back(ids::kPromptWindow);
  frame.set_modal(modal);
}

std::vector<GameEvent> NpcShopWindow::on_escape() {
  std::vector<GameEvent> answer;
  if (quantity_prompt) {
    quantity_prompt.reset();
    return answer;
  }
  answer.push_back(GameEvent::from_kind(events::GameEventKind::CloseNpcShop));
  return answer;
}

void NpcShopWindow::close() {
  data.close();
  quantity_prompt.reset();
  list_first_row = 0;
  basket_first_row = 0;
  visible_rows = kDefaultVisibleRows;
  resizing = false;
}

void NpcShopWindow::open_qty_popup(bool from_basket, std::size_t index, std::string label) {
  std::int32_t initial = 0;
  if (from_basket) {
    if (index < data.basket.size()) initial = data.basket[index].amount;
  } else if (data.mode == ShopMode::Sell) {
    initial = data.sell_item_remaining(index);
  }
  InputDialogConfig config;
  config.initial_text = initial > 0 ? std::to_string(initial) : std::string();
  config.layout = input_dialog_layout::Full{std::move(label), true};
  config.max_len = 6;
  config.digits_only = true;
  // Escape goes to the shop, which closes the prompt first.
  config.escape_cancels = false;
  quantity_prompt.emplace(NpcShopQuantityPrompt{
      from_basket, index, InputDialog(std::move(config), ids::kAmountPrompt)});
}

void NpcShopWindow::drop_on_output(std::size_t row, const WindowData& window_data) {
  // A drag that began before the list was replaced names a row of the old
  // list; the basket only ever holds rows of the current one.
  if (data.row_item(row) == nullptr) return;
  if (!data.needs_quantity_prompt(row)) {
    data.add_to_basket(row, 1);
    return;
  }
  if (data.mode == ShopMode::Sell && skip_quantity_prompt) {
    const std::int16_t remaining = data.sell_item_remaining(row);
    if (remaining > 0) data.add_to_basket(row, remaining);
    return;
  }
  open_qty_popup(false, row, display_name(data, row, window_data));
}

void NpcShopWindow::drop_on_input(std::size_t position, const WindowData& window_data) {
  if (position >= data.basket.size()) return;
  const auto entry = data.basket[position];
  if (entry.amount <= 0) return;
  if (entry.amount == 1 || skip_quantity_prompt) {
    data.remove_from_basket(position, entry.amount);
    return;
  }
  open_qty_popup(true, position, display_name(data, entry.row, window_data));
}

float NpcShopWindow::list_height() const {
  const std::size_t shown = shown_rows(data).size();
  const std::size_t slots = std::max(std::min(shown, visible_rows), std::size_t{2});
  return static_cast<float>(slots) * kRowHeight + kChromeHeight;
}

std::vector<GameEvent> NpcShopWindow::build(ui_core::UiFrame& frame,
                                            const WindowData& window_data) {
  std::vector<GameEvent> out;
  if (!is_open()) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  build_list_window(frame, window_data, out);
  build_output_window(frame, window_data, out);
  if (is_open()) build_prompt(frame);
  return out;
}

void NpcShopWindow::build_list_window(ui_core::UiFrame& frame, const WindowData& window_data,
                                      std::vector<GameEvent>& out) {
  const auto shown = shown_rows(data);
  const std::size_t count = shown.size();
  const std::size_t slots = std::max(std::min(count, visible_rows), std::size_t{2});
  const float height = list_height();
  const bool selling = data.mode == ShopMode::Sell;
  const ui_core::Rect rect =
      place_shop_window(frame, ids::kListWindow, height, {100.0F, 100.0F},
                        selling ? "Itens disponíveis para venda" : "Itens da loja", has_textures);
  const float x = rect.x;
  const float y = rect.y;

  std::optional<std::size_t> double_clicked;
  for (std::size_t j = 0; j < slots; ++j) {
    const std::size_t at = list_first_row + j;
    if (at >= count) break;
    const std::size_t row = shown[at];
    const float top = y + 22 + kRowHeight * static_cast<float>(j);
    const auto hit = frame.interact(ids::kFirstListRow + static_cast<ui_core::WidgetId>(j),
                                    {x + 16, top, 248, kRowHeight});
    draw_row_icon(frame, data, row, x + 20, top + 2, has_textures);
    if (data.selected_row == row) {
      chrome::push_quad(frame, x + 16, top, 248, kRowHeight, kSelectedRow);
    }
    if (selling) {
      frame.text_right(x + 46, top + 30, std::to_string(data.sell_item_remaining(row)), kBlack);
    }
    frame.text(x + 48, top + 24, display_name(data, row, window_data), kBlack);
    frame.text_right(x + 256, top + 24, price_text(list_price(data, row), data.unit_price(row)),
                     kBlack);

    const Item* item = data.row_item(row);
    if (hit.clicked) {
      data.selected_row = row;
      frame.drag_source(ids::kListWindow, row, data.item_icon_path(row).value_or(std::string()),
                        kShopIconSize, kShopIconSize);
    }
    if (hit.double_clicked) double_clicked = row;
    if (hit.right_clicked && item != nullptr) {
      out.push_back(GameEvent::make(events::ShowItemInfo{*item}));
    }
  }
  // Applied once the rows are drawn, so the list does not change under
  // them.
  if (double_clicked) drop_on_output(*double_clicked, window_data);

  if (visible_rows < count) {
    list_first_row = helper::scrollbar::scrollbar(
        frame, {ids::kListScrollUp, ids::kListScrollDown, ids::kListScrollThumb}, list_first_row,
        visible_rows, count - visible_rows,
        {x, y + kTitleHeight, kWidth, height - kTitleHeight - kShopFooterHeight}, x + 266,
        y + kTitleHeight, height - kTitleHeight - kShopFooterHeight);
  }

  // The footer: the check box (only selling asks to change it) and the grip.
  const ui_core::Rect box{x + 12, y + height - 20, 12, 12};
  if (selling) {
    frame.checkbox(ids::kSkipPrompt, box, skip_quantity_prompt, kCheckboxClear, kCheckboxSet);
  } else {
    frame.checkbox_display(box, skip_quantity_prompt, kCheckboxClear, kCheckboxSet);
  }
  const auto caption = window_data.tables.messages.get(kSkipPromptMessage);
  frame.text(x + 28, y + height - 10, caption ? *caption : kSkipPromptFallback, kBlack);
  const auto grip = frame.resize_handle(
      ids::kResizeGrip, {x + 267, y + height - kShopGripSize, kShopGripSize, kShopGripSize});
  if (grip.started) {
    resizing = true;
    resize_start_rows = visible_rows;
  }
  if (grip.dragging && resizing) visible_rows = resized_rows(grip.delta.y, resize_start_rows);

  if (const auto drop = frame.drop_zone(rect)) {
    if (drop->kind == ids::kBasketWindow) drop_on_input(drop->value, window_data);
  }
}

void NpcShopWindow::build_output_window(ui_core::UiFrame& frame, const WindowData& window_data,
                                        std::vector<GameEvent>& out) {
  const std::size_t count = data.basket.size();
  const std::size_t slots = std::clamp(count, kBasketMinRows, kBasketMaxRows);
  const float height = static_cast<float>(slots) * kRowHeight + kChromeHeight;
  const bool selling = data.mode == ShopMode::Sell;
  // By default the two windows' bottom edges line up.
  const ui_core::Rect rect = place_shop_window(
      frame, ids::kBasketWindow, height, {390.0F, 100.0F + list_height() - height},
      selling ? "Itens para vender" : "Itens para comprar", has_textures);
  const float x = rect.x;
  const float y = rect.y;
  const float footer_y = y + height - kShopFooterHeight;

  const bool scrolled = count > kBasketMaxRows;
  const float s = scrolled ? helper::scrollbar::kWidth : 0.0F;
  std::optional<std::size_t> double_clicked;
  for (std::size_t k = 0; k < slots; ++k) {
    const std::size_t position = basket_first_row + k;
    if (position >= count) break;
    const auto entry = data.basket[position];
    const float top = y + 22 + kRowHeight * static_cast<float>(k);
    const auto hit = frame.interact(ids::kFirstBasketRow + static_cast<ui_core::WidgetId>(k),
                                    {x + 16, top, 261 - s, kRowHeight});
    draw_row_icon(frame, data, entry.row, x + 20, top + 2, has_textures);
    if (hit.hovered) {
      chrome::push_quad(frame, x + 16, top, 261 - s, kRowHeight, kHoveredBasketRow);
      frame.pointer_on_control = true;
    }
    frame.text_right(x + 44, top + 24, std::to_string(entry.amount), kBlack);
    frame.text(x + 48, top + 24, display_name(data, entry.row, window_data), kBlack);
    const std::int64_t line_total =
        static_cast<std::int64_t>(data.unit_price(entry.row)) * entry.amount;
    frame.text_right(x + 265 - s, top + 24, helper::format::format_thousands(line_total), kBlack);
    frame.text(x + 267 - s, top + 24, "Z", kBlack);

    if (hit.clicked) {
      frame.drag_source(ids::kBasketWindow, position,
                        data.item_icon_path(entry.row).value_or(std::string()), kShopIconSize,
                        kShopIconSize);
    }
    if (hit.right_clicked) {
      if (const Item* item = data.row_item(entry.row)) {
        out.push_back(GameEvent::make(events::ShowItemInfo{*item}));
      }
    }
    if (hit.double_clicked) double_clicked = position;
  }
  // The basket does not change while it is drawn.
  if (double_clicked) drop_on_input(*double_clicked, window_data);

  if (scrolled) {
    basket_first_row = helper::scrollbar::scrollbar(
        frame, {ids::kBasketScrollUp, ids::kBasketScrollDown, ids::kBasketScrollThumb},
        basket_first_row, kBasketMaxRows, count - kBasketMaxRows,
        {x, y + kTitleHeight, kWidth, height - kTitleHeight - kShopFooterHeight}, x + 266,
        y + kTitleHeight, 170);
  }

  // The total is the server's to check against the purse.
  frame.text(x + 10, y + height - 10,
             "Total: " + helper::format::format_thousands(data.basket_total()) + " Zeny", kBlack);
  const float w = button_size.x;
  const float h = button_size.y;
  const bool confirmed =
      frame
          .button(ids::kConfirm, {x + 260 - 2 * w, footer_y + 4, w, h}, dialog_buttons::kOk[0],
                  dialog_buttons::kOk[1], dialog_buttons::kOk[2], selling ? "Vender" : "Comprar")
          .clicked;
  const bool cancelled =
      frame
          .button(ids::kCancel, {x + 265 - w, footer_y + 4, w, h}, dialog_buttons::kCancel[0],
                  dialog_buttons::kCancel[1], dialog_buttons::kCancel[2], "Cancelar")
          .clicked;

  if (const auto drop = frame.drop_zone(rect)) {
    if (drop->kind == ids::kListWindow) drop_on_output(drop->value, window_data);
  }

  if (cancelled) out.push_back(GameEvent::from_kind(events::GameEventKind::CloseNpcShop));
  if (confirmed && !data.basket.empty()) {
    if (selling) {
      events::NpcSell sale;
      for (const auto& entry : data.basket) {
        if (entry.row >= data.sell_items.size()) continue;
        sale.orders.push_back({data.sell_items[entry.row].item.index, entry.amount});
      }
      out.push_back(GameEvent::make(std::move(sale)));
    } else {
      events::NpcBuy purchase;
      for (const auto& entry : data.basket) {
        if (entry.row >= data.buy_items.size()) continue;
        purchase.orders.push_back({entry.amount, data.buy_items[entry.row].item.item_id});
      }
      out.push_back(GameEvent::make(std::move(purchase)));
    }
    // The request carries the whole basket: the shop closes at once.
    close();
  }
}

void NpcShopWindow::build_prompt(ui_core::UiFrame& frame) {
  if (!quantity_prompt) return;
  auto& prompt = *quantity_prompt;
  frame.ensure_in_z_order_with(ids::kPromptWindow, ui_core::WindowOrder::Above);
  prompt.dialog.container = prompt_container;
  prompt.dialog.textured = prompt_container.skinned;
  prompt.dialog.button_size = button_size;
  const auto answer = prompt.dialog.build(frame);
  if (answer == InputDialogAnswer::None) return;
  if (answer == InputDialogAnswer::Ok) {
    const std::int16_t amount = prompt.dialog.value_i16().value_or(0);
    if (amount > 0) {
      if (prompt.from_basket) {
        data.remove_from_basket(prompt.index, amount);
      } else if (data.row_item(prompt.index) != nullptr) {
        // A prompt left open across a new list may name a row the list no
        // longer has; and a basket row never grows past what 16 bits hold.
        const auto held =
            std::find_if(data.basket.begin(), data.basket.end(),
                         [&](const auto& entry) { return entry.row == prompt.index; });
        const std::int16_t room =
            held == data.basket.end()
                ? kMaxBasketAmount
                : static_cast<std::int16_t>(kMaxBasketAmount -
                                            std::max<std::int16_t>(held->amount, 0));
        const auto added = std::min(amount, room);
        if (added > 0) data.add_to_basket(prompt.index, added);
      }
    }
  }
  quantity_prompt.reset();
}

}  // namespace kelvanor::ui_component::game
