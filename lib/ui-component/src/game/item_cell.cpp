#include "game/item_cell.hpp"

#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/display_name.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include <fmt/format.h>

namespace kelvanor::ui_component::game::item_cell {

namespace {

constexpr ui_core::Color kBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr float kUnidentifiedGrey = 0.67F;

}  // namespace

void draw_slot(ui_core::UiFrame& frame, float x, float y, bool textured) {
  if (textured) {
    helper::window_chrome::draw_textured_quad(frame, x, y, kSlotSize, kSlotSize, kSlotImage);
  } else {
    helper::fallback::slot_cell(frame, x, y, kSlotSize, kSlotSize);
  }
}

void draw_item(ui_core::UiFrame& frame, float x, float y, const ::kelvanor::game::Item& item) {
  if (auto icon = item.icon_path()) {
    const float g = item.identified ? 1.0F : kUnidentifiedGrey;
    ui_core::draw::push_image_quad(frame.draw_calls, x, y, kSlotSize, kSlotSize, std::move(*icon),
                                   {g, g, g, 1.0F});
  }
  frame.text_right(x + kSlotSize - 2, y + kSlotSize + 2, fmt::to_string(item.amount), kBlack);
}

std::string tooltip_text(std::string_view name, std::int16_t amount) {
  if (amount <= 1) return std::string(name);
  return fmt::format("{}: {} ea.", name, amount);
}

std::string display_name(const ::kelvanor::game::Item& item,
                         const ::kelvanor::game::data_table::DataTables* tables,
                         const ::kelvanor::game::CharNameCache& names) {
  return ::kelvanor::game::display_name::format_equipment_display_name(
      item, tables ? &tables->item_slot_counts : nullptr, tables ? &tables->card_names : nullptr,
      names);
}

}  // namespace kelvanor::ui_component::game::item_cell
