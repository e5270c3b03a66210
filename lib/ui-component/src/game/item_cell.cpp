#include "game/item_cell.hpp"

#include "game/plain_colors.hpp"

#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/display_name.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace kelvanor::ui_component::game::item_cell {

namespace {

namespace draw = ui_core::draw;

constexpr float kUnidentifiedGrey = 0.67F;

}  // namespace

void draw_slots(ui_core::UiFrame& frame, float x, float y, std::size_t columns, std::size_t rows,
                float pitch, bool textured) {
  if (!textured) {
    for (std::size_t i = 0; i < columns * rows; ++i) {
      helper::fallback::slot_cell(frame, x + pitch * static_cast<float>(i % columns),
                                  y + pitch * static_cast<float>(i / columns), kSlotSize,
                                  kSlotSize);
    }
    return;
  }
  draw::Mesh quads;
  quads.vertices.reserve(4 * columns * rows);
  quads.indices.reserve(6 * columns * rows);
  for (std::size_t i = 0; i < columns * rows; ++i) {
    draw::append_quad(quads, x + pitch * static_cast<float>(i % columns),
                      y + pitch * static_cast<float>(i / columns), kSlotSize, kSlotSize, kWhite);
  }
  frame.draw_calls.push_back(
      draw::to_draw_call(std::move(quads), ui_core::texture_ref::Path{std::string(kSlotImage)}));
}

Icons::Icons(std::size_t cells) { cells_.reserve(cells); }

void Icons::add(float x, float y, const ::kelvanor::game::Item& item) {
  if (!item.resource_name) return;
  auto picture = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& p) {
    return *p.first->resource_name == *item.resource_name;
  });
  if (picture == pictures_.end()) picture = pictures_.insert(pictures_.end(), {&item, 0});
  ++picture->count;
  const auto index = static_cast<std::size_t>(picture - pictures_.begin());
  cells_.push_back({index, x, y, item.identified ? 1.0F : kUnidentifiedGrey});
}

void Icons::draw(ui_core::UiFrame& frame) {
  // Counted first, so every picture's mesh is allocated once at its size.
  for (std::size_t p = 0; p < pictures_.size(); ++p) {
    draw::Mesh quads;
    quads.vertices.reserve(4 * pictures_[p].count);
    quads.indices.reserve(6 * pictures_[p].count);
    for (const Cell& cell : cells_) {
      if (cell.picture != p) continue;
      draw::append_quad(quads, cell.x, cell.y, kSlotSize, kSlotSize,
                        {cell.grey, cell.grey, cell.grey, 1.0F});
    }
    frame.draw_calls.push_back(draw::to_draw_call(
        std::move(quads),
        ui_core::texture_ref::Path{pictures_[p].first->icon_path().value_or("")}));
  }
  pictures_.clear();
  cells_.clear();
}

Amounts::Amounts(std::size_t cells) {
  glyphs_.vertices.reserve(2 * 4 * cells);
  glyphs_.indices.reserve(2 * 6 * cells);
}

void Amounts::add(const ui_core::FontAtlas& font, float slot_x, float slot_y, std::int16_t amount) {
  const fmt::format_int digits(amount);
  const std::string_view text(digits.data(), digits.size());
  draw::append_text(glyphs_, text, slot_x + kSlotSize - 2 - font.measure_text(text),
                    slot_y + kSlotSize + 2, kBlack, font);
}

void Amounts::draw(ui_core::UiFrame& frame) {
  draw::push_glyphs(frame.draw_calls, std::move(glyphs_));
}

std::string tooltip_text(std::string_view name, std::int16_t amount) {
  if (amount <= 1) return std::string(name);
  return fmt::format("{}: {} ea.", name, amount);
}

std::string listed_tooltip_text(std::string_view name, std::int16_t amount) {
  if (amount <= 1) return std::string(name);
  return fmt::format("{} {} ea", name, amount);
}

std::string display_name(const ::kelvanor::game::Item& item,
                         const ::kelvanor::game::data_table::DataTables* tables,
                         const ::kelvanor::game::CharNameCache& names) {
  return ::kelvanor::game::display_name::format_equipment_display_name(
      item, tables ? &tables->item_slot_counts : nullptr, tables ? &tables->card_names : nullptr,
      names);
}

}  // namespace kelvanor::ui_component::game::item_cell
