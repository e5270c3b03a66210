// The window that asks to choose one item of a list. This form holds its open flag, what
// the list is for, its refusal, and the archive bitmaps it draws with; it draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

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

  bool open = false;
  bool has_textures = false;
  std::int32_t purpose = kNoPurpose;
};

}  // namespace kelvanor::ui_component::game
