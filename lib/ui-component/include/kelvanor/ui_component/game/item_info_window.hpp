// The item information window. This form holds its open flag and the starting values it lays out
// with, the archive bitmaps it draws with, what Escape does to it, and what it was asked to show
// (an item, a card or an illustration) with the pictures that needs; it draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/event.hpp>
#include <kelvanor/game/item.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class ItemInfoWindow final : public Window {
 public:
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  // Draws nothing yet and asks for nothing; while it draws nothing it takes
  // no input either.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data) {
    (void)frame;
    (void)data;
    return {};
  }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // Escape on the window: the open window closes (no intent); none when it
  // was closed.
  [[nodiscard]] std::optional<std::vector<::kelvanor::game::event::GameEvent>> on_escape(
      const WindowData& data);

  // Opens on an item; `book` tells whether it can be read as a book.
  void show(const ::kelvanor::game::Item& shown,
            const ::kelvanor::game::data_table::DataTables& tables, bool book);
  // Opens on a card by its item id.
  void show_card(std::uint16_t card_id, const ::kelvanor::game::data_table::DataTables& tables);
  // Opens on an item's illustration: the item, its name and the picture.
  void show_illustration(std::uint16_t item_id, std::string name, std::string path);
  void close();
  // The archive pictures what it shows needs: the item's collection
  // picture, the card's illustration or the illustration shown.
  [[nodiscard]] std::vector<std::string> pending_texture_paths() const { return pending; }

  bool open = false;
  std::optional<::kelvanor::game::Item> item;
  bool has_book = false;
  std::optional<std::uint16_t> card_id;
  // The illustrated item, its name and picture.
  std::optional<std::uint16_t> illustration_id;
  std::string illustration_name;
  std::vector<std::string> pending;
  ui_core::Vec2 bg_size{280.0F, 120.0F};  // of "basic_interface/collection_bg.bmp"
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
