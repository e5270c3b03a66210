// The text prompt of the ground skills that write a text (the talk box and
// the graffiti): it keeps the skill, its level and the cell it is aimed at
// until the player confirms a text, and the skill is then sent with it.
// This form keeps what it was opened for.
// It lists the archive bitmaps it draws with and keeps their look flag.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <kelvanor/models/enums/skill_enums.hpp>

namespace kelvanor::ui_component::game {

class SkillTalkboxDialog final : public Window {
 public:
  // No bitmaps of its own yet: it counts as not loaded.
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

  bool has_textures = false;

  SkillTalkboxDialog(models::enums::SkillEnum skill, std::uint16_t level, std::uint16_t x,
                     std::uint16_t y)
      : skill_(skill), level_(level), x_(x), y_(y) {}

  [[nodiscard]] models::enums::SkillEnum skill() const { return skill_; }
  [[nodiscard]] std::uint16_t level() const { return level_; }
  [[nodiscard]] std::uint16_t x() const { return x_; }
  [[nodiscard]] std::uint16_t y() const { return y_; }

 private:
  models::enums::SkillEnum skill_;
  std::uint16_t level_ = 0;
  std::uint16_t x_ = 0;
  std::uint16_t y_ = 0;
};

}  // namespace kelvanor::ui_component::game
