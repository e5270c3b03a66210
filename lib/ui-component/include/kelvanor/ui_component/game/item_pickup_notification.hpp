// The notice of items just obtained. This form holds its open flag, the
// item last shown and the archive bitmaps it draws with; it draws nothing
// yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class ItemPickupNotification final : public Window {
 public:
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  // Shows the item (replacing one shown) and starts its time again.
  void show(std::string name, std::uint16_t amount_, std::optional<std::string> icon) {
    item_name = std::move(name);
    amount = amount_;
    icon_path = std::move(icon);
    started = false;
  }

  // Draws nothing yet and asks for nothing; while it draws nothing it takes
  // no input either.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data) {
    (void)frame;
    (void)data;
    return {};
  }

  bool open = false;
  bool has_textures = false;
  // None: nothing is shown.
  std::optional<std::string> item_name;
  std::optional<std::string> icon_path;
  // The display time starts at the first frame drawn after `show`.
  bool started = false;
  std::uint16_t amount = 0;
};

}  // namespace kelvanor::ui_component::game
