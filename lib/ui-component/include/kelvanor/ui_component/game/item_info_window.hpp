// The item information window: what the game data says about one item (its
// display name, description, collection picture and, for equipment, the
// card slots with the cards in them), beside which a second panel may show
// one card (the card view) and a large picture of a card (the
// illustration). Each of the three is shown and hidden on its own; asking
// again for what is shown hides it. The in-game assembly builds it every
// frame; the dispatch opens its views and preloads the pictures each one
// still needs. From it come three requests: a card's view (226), a card's
// illustration (227) and reading the item's book (228).
//
// Threads: main thread only. Failure: nothing fails; a missing table leaves
// its part empty ("Item #" and the id for a name), missing textures give the
// drawn look.
#pragma once

#include <kelvanor/game/char_name.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/event.hpp>
#include <kelvanor/game/item.hpp>
#include <kelvanor/ui_component/helper/dialog_container.hpp>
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

namespace kelvanor::ui_component::game {

// One view's content.
struct ItemInfoData {
  std::string display_name;  // may carry colour codes
  std::vector<std::string> description;
  std::optional<::kelvanor::game::Item> item;  // the main view's item
  std::optional<std::string> collection_image;
  std::array<std::optional<std::string>, 4> card_icons;
  std::array<std::uint16_t, 4> cards{};
  std::uint16_t item_id = 0;  // also what the show/hide toggle compares
  bool damaged = false;
  bool is_equipment = false;
  bool is_card = false;
  bool has_book = false;
  std::uint8_t slot_count = 0;
};

// The large picture of a card.
struct ItemIllustration {
  std::string title;
  std::string path;
  std::uint16_t item_id = 0;
};

class ItemInfoWindow final : public Window {
 public:
  static constexpr ui_core::WidgetId kMainId = 1000;  // + 1 close box, + 2 to 4 scrollbar
  static constexpr ui_core::WidgetId kFirstSlotId = 1005;
  static constexpr ui_core::WidgetId kCardId = 1010;
  static constexpr ui_core::WidgetId kViewButtonId = 1016;
  static constexpr ui_core::WidgetId kReadButtonId = 1017;
  static constexpr ui_core::WidgetId kIllustrationId = 1020;
  static constexpr ui_core::WidgetId kIllustrationCloseId = 1021;
  static constexpr float kWrapWidth = 170.0F;       // of the description
  static constexpr float kTitleWrapWidth = 174.0F;  // of a wrapped title
  static constexpr float kRowHeight = 16.0F;

  // Collection background, slot pictures, close box, "View" button,
  // scrollbar and the slot row's frame: 23 paths.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The collection background's size, then the slot row frame's corners.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // Draws the shown views; the requests of this frame.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data);
  // The same as `close`; nothing to ask for. Called while the main view is
  // shown.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(const WindowData& data);

  // Shows the item in the main view, or hides it when the view shows the
  // same item id; `book` tells whether the item can be read as a book.
  void show(const ::kelvanor::game::Item& shown,
            const ::kelvanor::game::data_table::DataTables& tables,
            const ::kelvanor::game::CharNameCache& names, bool book);
  // Shows the card in the card view, or hides the view when it shows it.
  void show_card(std::uint16_t card_id, const ::kelvanor::game::data_table::DataTables& tables);
  // Shows the picture, or hides it when the same item's picture is shown.
  void show_illustration(std::uint16_t item_id, std::string title, std::string path);
  // Each hides its own view alone.
  void close();
  void close_card();
  void close_illustration();

  // The pictures each view needs, for the preloader: the main view's
  // collection picture then its card icons in slot order; the card view's
  // collection picture; the illustration's picture. Empty when hidden.
  [[nodiscard]] std::vector<std::string> pending_texture_paths() const;
  [[nodiscard]] std::vector<std::string> pending_card_texture_paths() const;
  [[nodiscard]] std::vector<std::string> pending_illustration_texture_paths() const;

  std::vector<std::string> main_lines;  // wrapped lazily by `build`
  std::vector<std::string> card_lines;
  std::optional<ItemInfoData> main_view;
  std::optional<ItemInfoData> card_view;
  std::optional<ItemIllustration> illustration;
  helper::DialogContainer slot_frame;
  std::size_t main_scroll = 0;  // first visible description row
  std::size_t card_scroll = 0;
  ui_core::Vec2 background_size{280.0F, 120.0F};  // of the collection background
  bool has_textures = false;
  // A long title wraps over several lines, taking rows from the
  // description; set once at start-up.
  bool wrap_title = false;
};

}  // namespace kelvanor::ui_component::game
