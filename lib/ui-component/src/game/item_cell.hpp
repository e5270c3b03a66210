// The item cells the item windows draw their items with: a 24 x 24 slot
// (the archive's item-window square, or the drawn slot), the item's icon
// over it, grey while unidentified, and the amount right-aligned over the
// slot's lower right corner; plus the tooltip text of an item and the
// values an item drag carries.
//
// A grid is drawn in three passes: every slot, then the icons, then every
// amount. Cells never overlap, so the picture is the one a cell-by-cell
// drawing gives, with far fewer draw calls: the textured slots make one
// call, the icons one per picture and the amounts one.
//
// Threads: main thread only, while the frame is built.
// Failure: nothing fails; an item without icon shows no icon.
#pragma once

#include <kelvanor/game/char_name.hpp>
#include <kelvanor/game/item.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game::data_table {
struct DataTables;
}  // namespace kelvanor::game::data_table

namespace kelvanor::ui_component::game::item_cell {

inline constexpr float kSlotSize = 24.0F;
inline constexpr std::string_view kSlotImage =
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp";

// The slots of a grid whose first slot lies at (x, y), `pitch` apart.
void draw_slots(ui_core::UiFrame& frame, float x, float y, std::size_t columns, std::size_t rows,
                float pitch, bool textured);
// The icons of a grid, gathered cell by cell.
class Icons {
 public:
  // Room for `cells` icons, so that a full grid gathers without regrowing.
  explicit Icons(std::size_t cells = 0);
  // The item's icon over the slot at (x, y); nothing without an icon. The
  // item must outlive `draw`.
  void add(float x, float y, const ::kelvanor::game::Item& item);
  // One draw call per picture, in the order the pictures first appeared.
  void draw(ui_core::UiFrame& frame);

 private:
  struct Picture {
    const ::kelvanor::game::Item* first;  // names the picture
    std::size_t count = 0;
  };
  struct Cell {
    std::size_t picture;
    float x;
    float y;
    float grey;
  };
  std::vector<Picture> pictures_;
  std::vector<Cell> cells_;
};

// The amounts of a grid, gathered cell by cell and drawn as one text call.
class Amounts {
 public:
  // Room for `cells` amounts of two digits, so that a full grid gathers
  // without regrowing.
  explicit Amounts(std::size_t cells = 0);
  // The item's amount in decimal, ending at the slot's right edge less 2,
  // on the slot's bottom edge plus 2.
  void add(const ui_core::FontAtlas& font, float slot_x, float slot_y, std::int16_t amount);
  void draw(ui_core::UiFrame& frame);

 private:
  ui_core::draw::Mesh glyphs_;
};

// The tooltip of an item: the name alone for an amount of 1 or less, else
// "{name}: {amount} ea.".
[[nodiscard]] std::string tooltip_text(std::string_view name, std::int16_t amount);
// The tooltip of a storage or cart item: the name alone for an amount of 1
// or less, else "{name} {amount} ea".
[[nodiscard]] std::string listed_tooltip_text(std::string_view name, std::int16_t amount);
// The name the item windows show, without colour codes.
[[nodiscard]] std::string display_name(const ::kelvanor::game::Item& item,
                                       const ::kelvanor::game::data_table::DataTables* tables,
                                       const ::kelvanor::game::CharNameCache& names);

// What a drag carries as the value of an item: its server index, unsigned.
[[nodiscard]] inline std::uint64_t drag_value(const ::kelvanor::game::Item& item) {
  return static_cast<std::uint16_t>(item.index);
}
// The server index a dropped value names (the low 16 bits, as dragged).
[[nodiscard]] inline std::int16_t dropped_index(std::uint64_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace kelvanor::ui_component::game::item_cell
