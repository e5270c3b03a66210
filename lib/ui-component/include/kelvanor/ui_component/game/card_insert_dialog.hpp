// The dialog that inserts a card into an item. This form holds what it is
// opened with (the card, its name and the items that can take it), its open
// flag, the size of its OK button and whether its archive bitmaps are
// loaded; it draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

// One piece of equipment that can take the card.
struct EligibleItem {
  std::string display_name;
  std::optional<std::string> icon_path;
  std::uint16_t index = 0;  // the item's inventory index

  friend bool operator==(const EligibleItem&, const EligibleItem&) = default;
};

class CardInsertDialog final : public Window {
 public:
  // The OK button's size until its bitmap's size is known.
  static constexpr std::array<float, 2> kDefaultOkSize{42.0F, 20.0F};

  // No bitmaps of its own yet: it counts as not loaded.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The OK button takes the size of its bitmap when the lookup knows it.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // Shows the dialog for the card at inventory index `card`, named `name`,
  // with the items that can take it (in the order given), none selected.
  void open(std::uint16_t card, std::string name, std::vector<EligibleItem> rows);
  [[nodiscard]] bool is_open() const { return open_; }
  // The icons of the rows that have one, in row order.
  [[nodiscard]] std::vector<std::string> pending_texture_paths() const;

  // Draws nothing yet and asks for nothing; while it draws nothing it takes
  // no input either.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data) {
    (void)frame;
    (void)data;
    return {};
  }

  std::optional<std::size_t> selected;
  std::string title;  // the card's name
  std::vector<EligibleItem> items;
  std::size_t scroll_row = 0;
  std::array<float, 2> ok_size = kDefaultOkSize;
  std::uint16_t card_index = 0;
  bool has_textures = false;
  bool open_ = false;
};

}  // namespace kelvanor::ui_component::game
