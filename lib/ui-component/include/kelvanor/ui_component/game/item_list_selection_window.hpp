// The window that asks to choose one entry of a list the server sent:
// which item to identify, which arrow or element stone to make, which
// weapon to refine or repair, which spell to bind, which pet egg to hatch.
// A fixed window in the middle of the screen with one row per entry, OK and
// Cancel, Up/Down and Enter, and a grip that sets how many rows show. The
// answer is an intent whose kind and payload depend on what the list is for.
//
// Threads: main thread only. Failure: nothing fails; an empty list never
// opens, a selection beyond the list closes without an answer.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

// One row to choose from: an item (skill id 65535) or an auto-cast skill.
struct ListRow {
  static constexpr std::uint16_t kNoSkill = 65535;

  std::string name{};
  std::optional<std::string> icon_path{};
  std::array<std::uint16_t, 4> cards{};
  std::uint16_t skill_id = kNoSkill;
  std::uint16_t index = 0;  // the server's inventory index; 0 where the list has none
  std::uint16_t item_id = 0;
  std::uint8_t refine = 0;

  friend bool operator==(const ListRow&, const ListRow&) = default;
};

class ItemListSelectionWindow final : public Window {
 public:
  static constexpr ui_core::WidgetId kId = 2100;
  static constexpr ui_core::WidgetId kOkButton = 2101;
  static constexpr ui_core::WidgetId kCancelButton = 2102;
  static constexpr ui_core::WidgetId kScreenCatcher = 2103;
  static constexpr ui_core::WidgetId kScrollUp = 2104;
  static constexpr ui_core::WidgetId kScrollDown = 2105;
  static constexpr ui_core::WidgetId kScrollTrack = 2106;
  static constexpr ui_core::WidgetId kGrip = 2107;
  static constexpr ui_core::WidgetId kFirstRow = 2110;  // + visible position, 0 to 15
  static constexpr std::size_t kMinRows = 2;
  static constexpr std::size_t kMaxRows = 16;
  static constexpr float kWidth = 200.0F;
  // The size of both buttons until the OK bitmap's size is known.
  static constexpr ui_core::Vec2 kDefaultOkSize{42.0F, 20.0F};

  // What the list is for: 0 arrows, 1 element converter, 2 refine, 3 repair,
  // 4 identify, 5 auto spell, 6 pet egg; -1 none.
  static constexpr std::int32_t kNoPurpose = -1;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // Both buttons take the size of the OK bitmap when the lookup knows it.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // Closed: nothing. Open: the keys, the rows, the buttons and the grip;
  // Enter or a double click answers at once and draws nothing more.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data);

  // Shows the rows under the title for `list_purpose`, the first selected;
  // opens only when there is a row. The number of visible rows stays the
  // player's last choice.
  void open(std::string list_title, std::int32_t list_purpose, std::vector<ListRow> list);
  // As above; `number` is kept beside the rows (the repair list's target).
  void open(std::string list_title, std::uint8_t kind, std::uint32_t number,
            std::vector<ListRow> list) {
    open(std::move(list_title), static_cast<std::int32_t>(kind), std::move(list));
    reply_number = number;
  }
  // Appends the answer of the selected row, when it lies in the list, and
  // closes.
  void confirm(std::vector<::kelvanor::game::event::GameEvent>& events);
  // Refuses the choice: the refusal of the list's purpose (the pet-egg list
  // and a list without purpose have none), then closes.
  void cancel(std::vector<::kelvanor::game::event::GameEvent>& events);
  void close();

  // The visible row count the grip set, kept within its range.
  [[nodiscard]] std::size_t visible_rows() const;
  // The window's height for the visible row count.
  [[nodiscard]] float height() const;

  bool open_ = false;
  bool has_textures = false;
  bool resizing = false;
  std::int32_t purpose = kNoPurpose;
  std::string title;
  std::uint32_t reply_number = 0;
  std::vector<ListRow> entries;
  std::size_t selected = 0;
  std::size_t scroll_row = 0;
  std::size_t rows = 4;
  std::size_t resize_start_rows = 0;
  float resize_start_y = 0.0F;
  ui_core::Vec2 ok_size = kDefaultOkSize;
};

}  // namespace kelvanor::ui_component::game
