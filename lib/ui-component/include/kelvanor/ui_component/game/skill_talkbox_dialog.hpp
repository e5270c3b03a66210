// The text prompt of the ground skills that leave a message (the talk box
// and the graffiti): it keeps the skill, its level and the cell it is aimed
// at until the player confirms a text, and the skill is then sent with it.
// A prompt in the full layout titled "Message:", 79 bytes, with OK and
// Cancel; Escape cancels.
//
// Threads: main thread only. Failure: nothing fails; OK on an empty text
// answers nothing and the prompt stays.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/window.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class SkillTalkboxDialog final : public Window {
 public:
  static constexpr std::uint32_t kDialogId = 430;  // field; 431 OK, 432 Cancel, 433 the box

  SkillTalkboxDialog(models::enums::SkillEnum skill, std::uint16_t level, std::uint16_t x,
                     std::uint16_t y);

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths() {
    return InputDialog::grf_texture_paths();
  }
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override {
    dialog.set_texture_sizes(lookup);
  }

  // Nothing yet; `UseGroundSkillWithText` with the text and the cast's
  // numbers on OK (button or Enter) with a text; `CloseTransientDialog` on
  // Cancel or Escape. The owner drops the prompt on either answer.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data);

  [[nodiscard]] models::enums::SkillEnum skill() const { return skill_; }
  [[nodiscard]] std::uint16_t level() const { return level_; }
  [[nodiscard]] std::uint16_t x() const { return x_; }
  [[nodiscard]] std::uint16_t y() const { return y_; }

  InputDialog dialog;
  bool has_textures = false;

 private:
  models::enums::SkillEnum skill_;
  std::uint16_t level_ = 0;
  std::uint16_t x_ = 0;
  std::uint16_t y_ = 0;
};

}  // namespace kelvanor::ui_component::game
