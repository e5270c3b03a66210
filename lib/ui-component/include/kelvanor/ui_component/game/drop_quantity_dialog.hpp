// The prompt for how many of an inventory stack to drop on the floor: a
// compact input dialog over the item's name, digits only, starting at the
// whole stack, that answers with the drop intent or the intent that closes
// it.
//
// Threads: main thread only.
// Failure: nothing fails; an amount above the stack is clamped to it on OK,
// an amount of 0 or one that is no number closes the prompt without a drop.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/window.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class DropQuantityDialog final : public InGameWindow {
 public:
  // The prompt for the stack at inventory `index` holding `amount`.
  DropQuantityDialog(std::int16_t index, std::int16_t amount, std::string_view item_name);

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths() {
    return InputDialog::grf_texture_paths();
  }
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_grf_textures_; }
  void set_has_grf_textures(bool loaded) override { has_grf_textures_ = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override {
    dialog.set_texture_sizes(lookup);
  }
  // No intent yet; `DropItem` (index and amount) on OK with an amount above
  // 0; `CloseTransientDialog` on any other OK and on Cancel. The window data
  // is not read.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  // Escape reaches the prompt through its own field (it cancels).
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  InputDialog dialog;
  std::int16_t index = 0;
  std::int16_t amount = 0;
  bool has_grf_textures_ = false;  // set by the client once the textures are loaded
};

}  // namespace kelvanor::ui_component::game
