// The notice of items just obtained: a framed line near the top of the
// screen, centred on its width, with the item's icon and "{name} - {n}
// obtained.", shown for four seconds and fading out during the last one. A
// new pickup replaces the notice and starts its time again. It takes no
// input and returns no events.
//
// Threads: main thread only. Failure: nothing fails; without an icon the
// text takes its place, without the frame bitmaps the frame is the dark box
// and the text white.
#pragma once

#include <kelvanor/ui_component/helper/dialog_container.hpp>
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
  static constexpr float kShowSeconds = 4.0F;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // Asks for the skinned frame and takes its corner sizes.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // Shows the item (replacing one shown) and starts its time again.
  void show(std::string name, std::uint16_t amount_, std::optional<std::string> icon) {
    item_name = std::move(name);
    amount = amount_;
    icon_path = std::move(icon);
    started = false;
  }

  // Draws the notice; its time starts at the first frame after `show`, and
  // the first frame more than four seconds later hides it. Always empty.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data);

  bool open = false;
  bool has_textures = false;
  // None: nothing is shown.
  std::optional<std::string> item_name;
  std::optional<std::string> icon_path;
  bool started = false;
  float start_time = 0.0F;  // frame time of the first frame drawn after `show`
  std::uint16_t amount = 0;
  helper::DialogContainer notice_frame;
};

}  // namespace kelvanor::ui_component::game
