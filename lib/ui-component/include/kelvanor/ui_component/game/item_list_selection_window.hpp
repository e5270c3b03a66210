// The window that asks to choose one item of a list. This form holds its open flag, what
// the list is for, its refusal, and the archive bitmaps it draws with; it draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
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

  std::string name;
  std::optional<std::string> icon_path;
  std::array<std::uint16_t, 4> cards{};
  std::uint16_t skill_id = kNoSkill;
  std::uint16_t index = 0;  // the server's inventory index; 0 where the list has none
  std::uint16_t item_id = 0;
  std::uint8_t refine = 0;

  friend bool operator==(const ListRow&, const ListRow&) = default;
};

class ItemListSelectionWindow final : public Window {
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

  // What the list is for: 0 arrows, 1 element converter, 2 refine, 3 repair,
  // 4 identify, 5 auto spell, 6 pet egg; -1 none.
  static constexpr std::int32_t kNoPurpose = -1;

  // Refuses the choice: the refusal of the list's purpose (the pet-egg list
  // and a list without purpose have none), then closes.
  void cancel(std::vector<::kelvanor::game::event::GameEvent>& events);

  // Shows the rows under the title for `kind`; `reply_number` goes back with
  // the choice. Opens only when there is a row.
  void open(std::string list_title, std::uint8_t kind, std::uint32_t number,
            std::vector<ListRow> list) {
    title = std::move(list_title);
    purpose = kind;
    reply_number = number;
    entries = std::move(list);
    open_ = !entries.empty();
  }

  bool open_ = false;
  bool has_textures = false;
  std::int32_t purpose = kNoPurpose;
  std::string title;
  std::uint32_t reply_number = 0;
  std::vector<ListRow> entries;
};

}  // namespace kelvanor::ui_component::game
