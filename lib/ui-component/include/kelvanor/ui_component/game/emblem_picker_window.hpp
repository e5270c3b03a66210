// The guild emblem picker (id 3480): the emblem files the client found in
// the player's emblem folder as a grid of thumbnails (4 x 3, scrolled by
// rows), a large preview of the selected file with its check result, and
// OK (a valid file only) and Cancel. OK hands the file's path to the
// client core, which reads and checks it again before sending it.
//
// Threads: main thread only. Failure: nothing fails; invalid files stay
// listed in red, selectable, with their error under the preview, and are
// never offered for OK; a picture missing from the texture cache still
// gets its quad.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

// One emblem file the client found in the player's emblem folder.
struct EmblemEntry {
  std::string name;         // the file name, for display
  std::string path;         // the file's full path, sent back on OK
  std::string texture_key;  // the texture-cache key of its decoded picture
  std::string message;      // the validation error; empty for a valid file
  bool valid = false;

  friend bool operator==(const EmblemEntry&, const EmblemEntry&) = default;
};

namespace emblem_picker {
inline constexpr ui_core::WidgetId kClose = 3481;
inline constexpr ui_core::WidgetId kOk = 3482;
inline constexpr ui_core::WidgetId kCancel = 3483;
inline constexpr ui_core::WidgetId kScrollUp = 3484;
inline constexpr ui_core::WidgetId kScrollDown = 3485;
inline constexpr ui_core::WidgetId kScrollThumb = 3486;
inline constexpr ui_core::WidgetId kFirstCell = 3490;  // + entry index

// The check result under the preview in lines of at most 16 characters,
// filled word by word (single blanks); a longer word stands alone.
[[nodiscard]] std::vector<std::string> wrap_status(std::string_view text);
}  // namespace emblem_picker

class EmblemPickerWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3480;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {322.0F, 258.0F}; }
  // Closed: nothing. Open: the grid, the preview and the buttons;
  // `ImportGuildEmblem` with the selected file's path on OK, which closes
  // the window, as Cancel and the close box do (without intent). The window
  // data plays no part.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open_;
  }
  // Closes the window; no intent.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open_ = false;
    return {};
  }

  // One quad of a texture-cache picture over the rectangle, white tint,
  // drawn whether or not the window's archive textures loaded.
  static void draw_named(ui_core::UiFrame& frame, float x, float y, float width, float height,
                         std::string_view texture_key);

  // Replaces the entries, selects the first valid one (none without one),
  // scrolls to the top and opens the window.
  void open(std::vector<EmblemEntry> list) {
    entries = std::move(list);
    selected.reset();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].valid) {
        selected = i;
        break;
      }
    }
    scroll_row = 0;
    open_ = true;
  }

  std::optional<std::size_t> selected;
  std::vector<EmblemEntry> entries;
  std::size_t scroll_row = 0;
  bool open_ = false;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
