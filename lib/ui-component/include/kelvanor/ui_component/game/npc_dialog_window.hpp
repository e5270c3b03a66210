// The NPC conversation window. This form holds whether it is showing,
// which the mouse handling reads (a click into the world is ignored while
// an NPC talks), the conversation it shows and what Escape does to it.
// It lists the archive bitmaps it draws with and keeps their look flag.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/game/npc_dialog.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class NpcDialogWindow final : public Window {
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
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  ui_core::TextInput input = text_field(70);  // the input field (603)
  ui_core::Vec2 button_size{42.0F, 20.0F};    // of "btn_next.bmp"
  ui_core::Vec2 msgbox_size{280.0F, 120.0F};  // of "win_msgbox.bmp"
  bool has_textures = false;

  void show() { showing_ = true; }
  void close() { showing_ = false; }
  [[nodiscard]] bool is_showing() const { return showing_; }
  // Escape on the conversation: a page waiting for Close closes with the
  // close intent, a menu with its cancel choice (255), the buy-or-sell
  // choice without an intent; none (nothing changed) while the server
  // waits for Next, a number or a text.
  [[nodiscard]] std::optional<std::vector<::kelvanor::game::event::GameEvent>> on_escape();

  ::kelvanor::game::NpcDialogData data;

 private:
  bool showing_ = false;
};

}  // namespace kelvanor::ui_component::game
