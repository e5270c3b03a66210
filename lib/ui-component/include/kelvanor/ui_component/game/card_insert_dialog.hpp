// The dialog that inserts a card into a piece of equipment: one row per
// item that can take the card (at most five show, a scrollbar beside more),
// a click selects a row, a double click, Enter with a selection or OK
// inserts (intent 207: the card and the item), Cancel gives up (the
// close-prompt intent 248). Its owner drops it on either answer.
//
// Threads: main thread only. Failure: nothing fails; OK and Enter without a
// selection do nothing, an empty list still shows one empty row.
#pragma once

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

  static constexpr ui_core::WidgetId kId = 1101;
  static constexpr ui_core::WidgetId kOkButton = 1102;
  static constexpr ui_core::WidgetId kCancelButton = 1103;
  static constexpr ui_core::WidgetId kScrollUp = 1104;
  static constexpr ui_core::WidgetId kScrollDown = 1105;
  static constexpr ui_core::WidgetId kScrollTrack = 1106;
  // + the item's place in the list, so a row keeps its id as it scrolls.
  static constexpr ui_core::WidgetId kFirstRow = 1110;
  static constexpr std::size_t kMaxVisibleRows = 5;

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

  // 250 wide; the title band, the visible rows and the footer high.
  [[nodiscard]] ui_core::Vec2 window_size() const override;
  // Closed: nothing. Enter with a selection answers before anything is
  // drawn, a double click as soon as its row is reached; the window data
  // is not read.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data);
  // Closes without an answer.
  void close();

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
