#include <kelvanor/effects/skill_effects.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::effects::skill_effects::skill_effects_test {
namespace {

using models::enums::EffectId;
using models::enums::SkillEnum;

using SkillFxIds = std::vector<EffectId>;

SkillFxIds skillfx_ids(EffectList list) { return {list.begin(), list.end()}; }

struct SkillFxHitCase {
  std::string name;
  std::optional<SkillEnum> skill;
  bool critical;
  std::uint8_t job;
  bool self_hit;
  std::uint16_t hit_index;
  SkillFxIds primary;
  SkillFxIds on_hit;
  bool spins;
};

TEST(SkillEffects, HitEffectsFollowTheHitRules) {
  const std::optional<SkillEnum> plain;
  const std::vector<SkillFxHitCase> cases{
      {"self hit of a skill", SkillEnum::SmBash, false, 0, true, 0, {}, {}, false},
      {"critical self hit", plain, true, 0, true, 0, {}, {}, false},
      {"critical plain attack",
       plain,
       true,
       0,
       false,
       0,
       {EffectId::Hit2, EffectId::Hit1},
       {},
       false},
      {"plain attack, job 66", plain, false, 66, false, 0, {EffectId::Hit1}, {}, false},
      {"plain attack, job 67", plain, false, 67, false, 0, {EffectId::Hitline7}, {}, false},
      {"critical plain attack, job 67",
       plain,
       true,
       67,
       false,
       0,
       {EffectId::Hit2, EffectId::Hit1},
       {},
       false},
      {"first hit carries on_hit",
       SkillEnum::SmBash,
       false,
       0,
       false,
       0,
       {EffectId::Hit1},
       {EffectId::Hit2},
       false},
      {"later hit drops on_hit",
       SkillEnum::SmBash,
       false,
       0,
       false,
       1,
       {EffectId::Hit1},
       {},
       false},
      {"sonic blow spins, first hit",
       SkillEnum::AsSonicblow,
       false,
       0,
       false,
       0,
       {EffectId::Hit1},
       {},
       true},
      {"sonic blow spins, later hit",
       SkillEnum::AsSonicblow,
       false,
       0,
       false,
       3,
       {EffectId::Hit1},
       {},
       true},
      {"chain combo spins", SkillEnum::MoChaincombo, true, 0, false, 0, {EffectId::Hit1}, {}, true},
      {"explicit primary",
       SkillEnum::MgColdbolt,
       false,
       0,
       false,
       0,
       {EffectId::Coldhit},
       {},
       false},
      {"explicit primary of a soul skill",
       SkillEnum::SlStin,
       false,
       0,
       false,
       0,
       {EffectId::BlueHit},
       {},
       false},
      {"empty primary", SkillEnum::KnPierce, false, 0, false, 0, {}, {EffectId::Pierce}, false},
      {"mercenary magnum", SkillEnum::MsMagnum, false, 0, false, 0, {EffectId::Firehit}, {}, false},
      {"mercenary bash as bash",
       SkillEnum::MsBash,
       false,
       0,
       false,
       0,
       {EffectId::Hit1},
       {EffectId::Hit2},
       false},
      {"mercenary berserk by its equivalent id",
       SkillEnum::MsBerserk,
       false,
       0,
       false,
       0,
       {EffectId::Hit1},
       {},
       false},
      {"mercenary without equivalent", SkillEnum::MerScapegoat, false, 0, false, 0, {}, {}, false},
      {"id in the Taekwon band", SkillEnum::TkStormkick, false, 0, false, 0, {}, {}, false},
      {"id just below 493",
       SkillEnum::CrAciddemonstration,
       false,
       0,
       false,
       0,
       {EffectId::Hit1},
       {},
       false},
      {"id 493", SkillEnum::TkMission, false, 0, false, 0, {}, {}, false},
      {"id above 493", SkillEnum::HtPower, false, 0, false, 0, {}, {EffectId::Hit2}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = derive_hit_effect(c.skill, c.critical, c.job, c.self_hit, c.hit_index);
    EXPECT_EQ(skillfx_ids(hit.primary), c.primary);
    EXPECT_EQ(skillfx_ids(hit.on_hit), c.on_hit);
    EXPECT_EQ(hit.spins_target, c.spins);
    SkillFxIds all = c.primary;
    all.insert(all.end(), c.on_hit.begin(), c.on_hit.end());
    EXPECT_EQ(hit.iter(), all);
  }
}

TEST(SkillEffects, MercenaryMagnumLooksLikeMagnumBreak) {
  for (const SkillEnum skill : {SkillEnum::SmMagnum, SkillEnum::MsMagnum}) {
    SCOPED_TRACE(skill.id());
    EXPECT_EQ(skillfx_ids(caster_skill_effects(skill)), SkillFxIds{EffectId::Magnumbreak});
    EXPECT_TRUE(caster_cast_on_use(skill));
    const auto target = target_skill_effects(skill);
    EXPECT_FLOAT_EQ(target.hit_delay, 8.0F / 60.0F);
    EXPECT_TRUE(target.on_hit.empty());
  }
}

TEST(SkillEffects, LevelRulesClampAndStep) {
  EXPECT_EQ(sevenwind_aura(0), EffectId::Beginasura1);
  EXPECT_EQ(sevenwind_aura(4), EffectId::Beginasura4);
  EXPECT_EQ(sevenwind_aura(7), EffectId::Beginasura7);
  EXPECT_EQ(sevenwind_aura(9), EffectId::Beginasura7);

  struct Case {
    SkillEnum skill;
    std::uint16_t level;
    std::optional<std::uint8_t> potion;
    SkillFxIds placed;
  };
  const std::vector<Case> cases{
      {SkillEnum::AmPotionpitcher, 0, 1, {}},
      {SkillEnum::AmPotionpitcher, 3, 3, {}},
      {SkillEnum::AmPotionpitcher, 7, 5, {}},
      {SkillEnum::CrSlimpitcher, 5, 6, {EffectId::Slim}},
      {SkillEnum::CrSlimpitcher, 6, 7, {EffectId::Slim2}},
      {SkillEnum::CrSlimpitcher, 9, 7, {EffectId::Slim2}},
      {SkillEnum::CrSlimpitcher, 10, 8, {EffectId::Slim3}},
      {SkillEnum::BsHammerfall, 5, std::nullopt, {EffectId::Crashearth}},
      {SkillEnum::SmBash, 5, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skill.id() << " level " << c.level);
    EXPECT_EQ(potion_throw_index(c.skill, c.level), c.potion);
    EXPECT_EQ(skillfx_ids(ground_placed_effect(c.skill, c.level)), c.placed);
  }
}

TEST(SkillEffects, ResurrectionDamageHidesTheVisuals) {
  EXPECT_TRUE(suppresses_visuals_on_damage(SkillEnum::AllResurrection, 120));
  EXPECT_TRUE(suppresses_visuals_on_damage(SkillEnum::AllResurrection, -1));
  EXPECT_FALSE(suppresses_visuals_on_damage(SkillEnum::AllResurrection, 0));
  EXPECT_FALSE(suppresses_visuals_on_damage(SkillEnum::AlHeal, 120));
}

// A weighted sum over every skill's lists: each effect counts by its place in
// the list and in the enumeration, each skill by its place in the
// enumeration, so a shifted row, a swapped pair or a table keyed by skill id
// changes it. The expected sums were worked out apart from the data files.
std::uint64_t skillfx_list_sum(EffectList list) {
  std::uint64_t sum = 0;
  for (std::size_t k = 0; k < list.size(); ++k) sum += (k + 1) * (list[k].index() + 1);
  return sum;
}

TEST(SkillEffects, TablesHoldEverySkillInItsPlace) {
  std::size_t begin_rows = 0, ground_rows = 0, caster_rows = 0, target_rows = 0;
  std::uint64_t begin_sum = 0, ground_sum = 0, caster_sum = 0, target_sum = 0;
  for (std::size_t i = 0; i < SkillEnum::kCount; ++i) {
    const SkillEnum skill = *SkillEnum::from_index(i);
    const std::uint64_t weight = i + 1;
    if (const auto list = begin_cast_effect(skill); !list.empty()) {
      ++begin_rows;
      begin_sum += weight * skillfx_list_sum(list);
    }
    if (is_ground_cast(skill)) {
      ++ground_rows;
      ground_sum += weight;
    }
    if (const auto list = caster_skill_effects(skill); !list.empty()) {
      ++caster_rows;
      caster_sum += weight * skillfx_list_sum(list);
    }
    const auto target = target_skill_effects(skill);
    const auto frames = static_cast<std::uint64_t>(target.hit_delay * 60.0F + 0.5F);
    EXPECT_FLOAT_EQ(target.hit_delay, static_cast<float>(frames) / 60.0F);
    if (!target.on_target.empty() || !target.trail.empty() || !target.on_hit.empty() ||
        frames != 0) {
      ++target_rows;
      target_sum +=
          weight * (skillfx_list_sum(target.on_target) + 3 * skillfx_list_sum(target.trail) +
                    5 * skillfx_list_sum(target.on_hit) + 7 * frames);
    }
  }
  EXPECT_EQ(begin_rows, 209U);
  EXPECT_EQ(ground_rows, 51U);
  EXPECT_EQ(caster_rows, 142U);
  EXPECT_EQ(target_rows, 254U);
  EXPECT_EQ(begin_sum, 13004271U);
  EXPECT_EQ(ground_sum, 12260U);
  EXPECT_EQ(caster_sum, 22604010U);
  EXPECT_EQ(target_sum, 54788926U);
}

TEST(SkillEffects, RowsTypedByHand) {
  // Mercenary skills sit far from their ids (MER_BLESSING is id 8239).
  EXPECT_EQ(skillfx_ids(begin_cast_effect(SkillEnum::MerBlessing)),
            SkillFxIds{EffectId::Beginspell});
  EXPECT_EQ(skillfx_ids(begin_cast_effect(SkillEnum::TkHighjump)),
            (SkillFxIds{EffectId::Jumpbody, EffectId::Peong}));
  EXPECT_TRUE(begin_cast_effect(SkillEnum::KnBowlingbash).empty());
  EXPECT_TRUE(is_ground_cast(SkillEnum::MaFreezingtrap));
  EXPECT_FALSE(is_ground_cast(SkillEnum::HtRemovetrap));
  EXPECT_EQ(skillfx_ids(fire_glyph_effect(SkillEnum::MlBrandish)), SkillFxIds{EffectId::Brandish2});
  EXPECT_TRUE(fire_glyph_effect(SkillEnum::MsMagnum).empty());
  EXPECT_EQ(skillfx_ids(caster_skill_effects(SkillEnum::PfSoulchange)),
            (SkillFxIds{EffectId::Linelink2, EffectId::Linklight, EffectId::Soulchange}));
  EXPECT_EQ(skillfx_ids(ground_placed_effect(SkillEnum::MgThunderstorm, 1)),
            SkillFxIds{EffectId::Thunderstorm});
  const auto resurrection = target_skill_effects(SkillEnum::AllResurrection);
  EXPECT_EQ(skillfx_ids(resurrection.on_target),
            (SkillFxIds{EffectId::Resurrection, EffectId::Revive}));
  const auto soul_strike = target_skill_effects(SkillEnum::MgSoulstrike);
  EXPECT_EQ(skillfx_ids(soul_strike.trail), SkillFxIds{EffectId::Soulstrike});
  EXPECT_EQ(skillfx_ids(soul_strike.on_hit), SkillFxIds{EffectId::Hit2});
  EXPECT_FLOAT_EQ(target_skill_effects(SkillEnum::PrTurnundead).hit_delay, 50.0F / 60.0F);
}

}  // namespace
}  // namespace kelvanor::effects::skill_effects::skill_effects_test
