// The crafting window (id 2200): the server's offer of items the character
// can make, in two stages. First the player picks one item of the list
// (Up/Down, a click, OK or Enter); then, for most items, puts up to three
// materials from the inventory into its slots by dragging them there and
// presses Make. The choice leaves as one intent (358: the item id and the
// three material ids); Cancel and Escape send zeros. A material in a slot
// is one piece taken out of the inventory model, put back whenever it
// leaves its slot without being used (a press on the slot, Cancel, Escape,
// a new offer, a close); Make leaves it out, since the server consumes it.
//
// Threads: main thread only. Failure: nothing fails; drops that are no
// material, a second element item, a full set of slots and indices the
// inventory does not hold are ignored.
#pragma once

#include <kelvanor/game/item.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game {
class InventoryData;
}  // namespace kelvanor::game

namespace kelvanor::ui_component::game {

// One item the server offers to make.
struct ProducibleRow {
  std::uint16_t item_id = 0;
  std::string name{};
  std::optional<std::string> icon_path{};

  friend bool operator==(const ProducibleRow&, const ProducibleRow&) = default;
};

// One material held in a slot: a copy of the inventory item with amount 1.
struct MaterialSlot {
  ::kelvanor::game::Item item;
  std::optional<std::string> icon_path;
};

class MakeItemWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2200;
  static constexpr ui_core::WidgetId kMakeButton = 2201;
  static constexpr ui_core::WidgetId kCancelButton = 2202;
  static constexpr ui_core::WidgetId kOkButton = 2203;
  static constexpr ui_core::WidgetId kScrollUp = 2204;
  static constexpr ui_core::WidgetId kScrollDown = 2205;
  static constexpr ui_core::WidgetId kScrollTrack = 2206;
  static constexpr ui_core::WidgetId kFirstSlot = 2220;  // 2220 to 2222
  static constexpr ui_core::WidgetId kFirstRow = 2230;   // + visible row, 2230 to 2236
  static constexpr std::size_t kVisibleRows = 7;
  static constexpr std::size_t kSlots = 3;
  // The size of both buttons until the Make bitmap's size is known.
  static constexpr ui_core::Vec2 kDefaultMakeSize{42.0F, 20.0F};

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // Both buttons take the size of the Make bitmap when the lookup knows it.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // Closed: nothing. Open: the list or the materials stage; the stage is
  // the one the frame began in, so one Enter moves one step.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override;
  [[nodiscard]] bool owns_keyboard(const WindowData& data) const override;
  // Puts the held materials back, closes and declines the offer (358 with
  // zeros).
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;

  // Shows a new offer in the list stage; open only when the list is not
  // empty. Materials still held from an earlier offer go back first.
  void open(std::vector<ProducibleRow> list, ::kelvanor::game::InventoryData& inventory);
  // Puts the held materials back and closes.
  void close(::kelvanor::game::InventoryData& inventory);
  // Closes unanswered, the held materials dropped with the offer: the
  // server that made it is left, and the inventory comes again from the
  // next.
  void drop_offer();
  // Puts the material of `slot` (0 to 2), if any, back into the inventory.
  void return_material(::kelvanor::game::InventoryData& inventory, std::size_t slot);

  // The window's height for `rows` offered items (it is 240 wide).
  [[nodiscard]] static float height_for(std::size_t rows);

  std::vector<ProducibleRow> producible_rows;
  std::array<std::optional<MaterialSlot>, kSlots> materials;
  std::size_t selected = 0;
  std::size_t scroll_row = 0;
  ui_core::Vec2 make_size = kDefaultMakeSize;
  bool materials_stage = false;
  bool open_ = false;
  bool has_textures = false;

 private:
  void build_list(ui_core::UiFrame& frame, const ui_core::Rect& rect,
                  ::kelvanor::game::InventoryData& inventory,
                  std::vector<::kelvanor::game::event::GameEvent>& out);
  void build_materials(ui_core::UiFrame& frame, const ui_core::Rect& rect,
                       ::kelvanor::game::InventoryData& inventory,
                       std::vector<::kelvanor::game::event::GameEvent>& out);
  // Takes one piece of the inventory item at `index` into the first empty
  // slot when it is a material the slots accept.
  void accept_drop(::kelvanor::game::InventoryData& inventory, std::int16_t index);
  void return_all(::kelvanor::game::InventoryData& inventory);
};

}  // namespace kelvanor::ui_component::game
