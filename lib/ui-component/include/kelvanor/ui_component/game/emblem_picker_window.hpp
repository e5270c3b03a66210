// The guild emblem picker (id 3480). This form holds its open flag, the
// emblem files it was opened with and the selected one, and the archive
// bitmaps it draws with; open, it takes its place on the screen and draws
// nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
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

class EmblemPickerWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3480;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {322.0F, 258.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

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
