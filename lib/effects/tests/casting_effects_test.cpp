#include <kelvanor/effects/casting_effects.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace kelvanor::effects::skill_effects {
namespace {

using models::enums::SkillEnum;

TEST(CastingSkill, SwitchesFollowThePlayerSkillAMercenarySkillCopies) {
  struct Case {
    SkillEnum skill;
    bool hide_cast_bar;
    bool no_cast_circle;
  };
  const std::vector<Case> cases{
      {SkillEnum::KnBrandishspear, true, true}, {SkillEnum::LkSpiralpierce, true, true},
      {SkillEnum::TkHighjump, true, false},     {SkillEnum::MsBowlingbash, true, true},
      {SkillEnum::MlBrandish, true, true},      {SkillEnum::SmBash, false, false},
      {SkillEnum::MsBash, false, false},
  };
  for (const auto& c : cases) {
    const auto cast = casting_skill(c.skill);
    EXPECT_EQ(cast.hide_cast_bar, c.hide_cast_bar) << SkillEnum(c.skill).id();
    EXPECT_EQ(cast.no_cast_circle, c.no_cast_circle) << SkillEnum(c.skill).id();
  }
}

}  // namespace
}  // namespace kelvanor::effects::skill_effects
