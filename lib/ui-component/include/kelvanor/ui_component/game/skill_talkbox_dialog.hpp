// The text prompt of the ground skills that write a text (the talk box and
// the graffiti): it keeps the skill, its level and the cell it is aimed at
// until the player confirms a text, and the skill is then sent with it.
// This form keeps what it was opened for.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>

#include <cstdint>

namespace kelvanor::ui_component::game {

class SkillTalkboxDialog {
 public:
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
