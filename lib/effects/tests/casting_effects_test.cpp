#include <kelvanor/effects/casting_effects.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace kelvanor::effects::skill_effects::casting_effects_test {
namespace {

using models::enums::EffectId;
using models::enums::SkillEnum;

TEST(CastingSkill, SwitchesFollowThePlayerSkillAMercenarySkillCopies) {
  struct Case {
    SkillEnum skill;
    bool hide_cast_bar;
    bool no_cast_circle;
    std::vector<EffectId> effects;
  };
  const std::vector<Case> cases{
      {SkillEnum::KnBrandishspear, true, true, {}},
      {SkillEnum::LkSpiralpierce, true, true, {EffectId::Piercebody}},
      {SkillEnum::TkHighjump, true, false, {EffectId::Jumpbody, EffectId::Peong}},
      {SkillEnum::MsBowlingbash, true, true, {}},
      {SkillEnum::MlBrandish, true, true, {}},
      {SkillEnum::MlSpiralpierce, true, true, {EffectId::Piercebody}},
      {SkillEnum::SmBash, false, false, {}},
      {SkillEnum::MsBash, false, false, {}},
      // Its own row and the borrowed one agree; the borrowed one answers.
      {SkillEnum::MerBlessing, false, false, {EffectId::Beginspell}},
      {SkillEnum::MaSharpshooting, false, false, {EffectId::Beginspell6}},
      {SkillEnum::MgFirebolt, false, false, {EffectId::Beginspell}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SkillEnum(c.skill).id());
    const auto cast = casting_skill(c.skill);
    EXPECT_EQ(cast.hide_cast_bar, c.hide_cast_bar);
    EXPECT_EQ(cast.no_cast_circle, c.no_cast_circle);
    EXPECT_EQ(std::vector<EffectId>(cast.effects.begin(), cast.effects.end()), c.effects);
  }
}

}  // namespace
}  // namespace kelvanor::effects::skill_effects::casting_effects_test
