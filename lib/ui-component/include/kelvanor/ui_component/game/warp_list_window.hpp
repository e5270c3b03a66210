// The list of warp destinations a skill offers. This form holds its open flag, the skill
// and destinations it offers, its refusal, and the archive bitmaps it draws with; it draws
// nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class WarpListWindow final : public Window {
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

  // Refuses the offer: the refusal for the skill (none without one), then
  // closes and forgets the destinations.
  void cancel(std::vector<::kelvanor::game::event::GameEvent>& events);

  // Offers the destinations of the skill; opens only when there is one.
  void open(std::uint16_t skill, std::vector<std::string> names) {
    skill_id = skill;
    destinations = std::move(names);
    open_ = !destinations.empty();
  }

  bool open_ = false;
  bool has_textures = false;
  std::uint16_t skill_id = 0xFFFF;  // none
  std::vector<std::string> destinations;
};

}  // namespace kelvanor::ui_component::game
