// The hotkey bar window. This form holds its open flag, what the in-game
// assembly tells it every frame (whether the chat line takes the keys, the
// companions' skills), and the archive bitmaps it draws with; it draws
// nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/skill.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class HotkeyBarWindow final : public Window {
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

  bool open = false;
  bool has_textures = false;
  // Set every frame: the chat line takes the keys, and the skills of the
  // mercenary followed by those of the homunculus.
  bool chat_active = false;
  std::vector<::kelvanor::game::skill::SkillData> companion_skills;
  // A slot dragged off the bar: the drag's kind, its value the slot index.
  static constexpr std::uint32_t kDragKind = 1300;
};

}  // namespace kelvanor::ui_component::game
