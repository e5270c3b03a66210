// The taekwon stances and kicks: the action and first frame each shows.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>

#include <cstdint>

namespace kelvanor::game::detail {

struct TaekwonStep {
  models::enums::SkillEnum::Member skill;
  std::uint64_t action;
  std::uint64_t start_frame;
};

// The stances (held as a pose) show a cast or dodge action; the kicks that
// follow them show action 0.
inline constexpr TaekwonStep kTaekwonSteps[] = {
    {models::enums::SkillEnum::TkReadystorm, 12, 0},
    {models::enums::SkillEnum::TkStormkick, 0, 0},
    {models::enums::SkillEnum::TkReadydown, 12, 2},
    {models::enums::SkillEnum::TkDownkick, 0, 0},
    {models::enums::SkillEnum::TkReadyturn, 12, 3},
    {models::enums::SkillEnum::TkTurnkick, 0, 0},
    {models::enums::SkillEnum::TkReadycounter, 12, 4},
    {models::enums::SkillEnum::TkCounter, 0, 0},
    {models::enums::SkillEnum::TkDodge, 3, 1},
};

inline const TaekwonStep* taekwon_step(models::enums::SkillEnum skill) {
  for (const auto& step : kTaekwonSteps) {
    if (step.skill == skill) return &step;
  }
  return nullptr;
}

// A stance: a step whose action is not 0.
inline const TaekwonStep* taekwon_stance(models::enums::SkillEnum skill) {
  const auto* step = taekwon_step(skill);
  return step && step->action != 0 ? step : nullptr;
}

}  // namespace kelvanor::game::detail
