#include <kelvanor/game/sound/tables.hpp>

#include <gtest/gtest.h>

#include "skill_names.hpp"

#include <cmath>

namespace {

using kelvanor::formats::Vec3;
using kelvanor::game::sound::SoundQueue;
using kelvanor::game::sound::tables::CuePlacement;
using kelvanor::game::sound::tables::queue_skill_cue;
using kelvanor::game::sound::tables::skill_cast_begin_sound;
using kelvanor::game::sound::tables::skill_hit_sound;
using kelvanor::game::sound::tables::skill_projectile_sound;
using kelvanor::game::sound::tables::skill_use_sound;
using kelvanor::game::sound::tables::SkillCue;
using kelvanor::game::sound::tables::weapon_hit_sound;
using kelvanor::game::test::skill;
using kelvanor::models::enums::SkillEnum;

TEST(SoundTables, HitSounds) {
  EXPECT_EQ(skill_hit_sound(0), "_enemy_hit_normal1.wav");
  EXPECT_EQ(skill_hit_sound(7), "_enemy_hit_normal4.wav");
  EXPECT_EQ(skill_hit_sound(0xFFFFFFFE), "_enemy_hit_normal3.wav");
  struct Case {
    int type;
    std::uint32_t variant;
    bool bare_hand;
    const char* file;
  };
  const Case cases[] = {
      {0, 5, false, "_hit_fist2.wav"},
      {0, 5, true, "_hit_mace.wav"},
      {255, 3, false, "_hit_fist4.wav"},
      {1, 0, false, "_hit_mace.wav"},
      {1, 0, true, "_hit_mace.wav"},
      {2, 0, false, "_hit_sword.wav"},
      {3, 0, true, "_hit_sword.wav"},
      {5, 0, false, "_hit_spear.wav"},
      {7, 0, false, "_hit_axe.wav"},
      {10, 0, false, "_hit_rod.wav"},
      {24, 0, false, "_hit_rod.wav"},
      {11, 0, false, "_hit_arrow.wav"},
      {17, 0, false, "_hit_권총.wav"},
      {18, 0, false, "_hit_라이플.wav"},
      {19, 0, false, "_hit_개틀링한발.wav"},
      {20, 0, false, "_hit_샷건.wav"},
      {21, 0, false, "_hit_그레네이드런쳐.wav"},
      {22, 0, false, "_hit_mace.wav"},
      {254, 0, false, "_hit_mace.wav"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(weapon_hit_sound(static_cast<std::uint8_t>(c.type), c.variant, c.bare_hand), c.file)
        << c.type;
  }
}

TEST(SoundTables, RowCountsOverEverySkill) {
  int use = 0;
  int cast = 0;
  int projectile = 0;
  for (std::size_t i = 0; i < SkillEnum::kCount; ++i) {
    const auto member = *SkillEnum::from_index(i);
    use += skill_use_sound(member) ? 1 : 0;
    cast += skill_cast_begin_sound(member) ? 1 : 0;
    projectile += skill_projectile_sound(member) ? 1 : 0;
  }
  EXPECT_EQ(use, 60);
  EXPECT_EQ(cast, 7);
  EXPECT_EQ(projectile, 5);
}

TEST(SoundTables, SkillUseCues) {
  // The tables are keyed by the skill's position in the enumeration: the
  // stone curse (position 15, id 16) has a cue, the fire ball (position 16,
  // id 17) none.
  ASSERT_EQ(skill("MG_STONECURSE").index(), 15u);
  ASSERT_EQ(skill("MG_STONECURSE").id(), 16u);
  struct Case {
    const char* skill;
    std::optional<SkillCue> cue;
  };
  const Case cases[] = {
      {"MG_STONECURSE", SkillCue{"_stonecurse.wav", CuePlacement::AtUnit, 0}},
      {"MG_FIREBALL", std::nullopt},
      {"TK_DODGE", SkillCue{"effect\\t_낙법.wav", CuePlacement::InterfaceAtDepth, -150.0f}},
      {"CR_AUTOGUARD", SkillCue{"effect\\kyrie_guard.wav", CuePlacement::Interface, 0}},
      {"BD_ETERNALCHAOS", SkillCue{"effect\\영원의 혼돈.wav", CuePlacement::Interface, 0}},
      {"SL_SWOO", SkillCue{"effect\\t_슈웃.wav", CuePlacement::InterfaceAtDepth, -50.0f}},
      {"TK_MISSION", SkillCue{"effect\\t_피링.wav", CuePlacement::InterfaceAtDepth, -100.0f}},
      {"NPC_WIDESTONE", SkillCue{"_stonecurse.wav", CuePlacement::Interface, 0}},
      {"NPC_WIDECONFUSE", SkillCue{"amon_ra_die01.wav", CuePlacement::Interface, 0}},
      {"BS_GREED", SkillCue{"effect\\ef_entry.wav", CuePlacement::Interface, 0}},
      {"ML_AUTOGUARD", SkillCue{"effect\\kyrie_guard.wav", CuePlacement::Interface, 0}},
      {"AL_HEAL", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(skill_use_sound(skill(c.skill)), c.cue) << c.skill;
}

TEST(SoundTables, CastBeginAndProjectileCues) {
  EXPECT_EQ(skill_cast_begin_sound(skill("CR_SLIMPITCHER")),
            (SkillCue{"assulter_attack.wav", CuePlacement::InterfaceAtDepth, -150.0f}));
  EXPECT_EQ(skill_cast_begin_sound(skill("WS_WEAPONREFINE")), std::nullopt);  // position 466
  EXPECT_EQ(skill_cast_begin_sound(skill("NJ_SUITON")),
            (SkillCue{"effect\\수둔.wav", CuePlacement::Interface, 0}));
  EXPECT_EQ(skill_projectile_sound(skill("NJ_ZENYNAGE")),
            std::optional<std::string_view>("effect\\닌자_던지기.wav"));
  EXPECT_EQ(skill_projectile_sound(skill("MO_EXTREMITYFIST")),
            std::optional<std::string_view>("effect\\mon_아수라 패황권.wav"));
  // The member before the first throwing skill has no cue.
  const auto before = SkillEnum::from_index(skill("NJ_SYURIKEN").index() - 1);
  ASSERT_TRUE(before);
  EXPECT_EQ(skill_projectile_sound(*before), std::nullopt);
}

TEST(SoundTables, CuesQueueByPlacement) {
  SoundQueue queue;
  const auto dodge = skill_use_sound(skill("TK_DODGE"));
  ASSERT_TRUE(dodge);
  queue_skill_cue(queue, *dodge, Vec3{1, 2, 3});
  auto resolved = queue.drain_resolved(Vec3{}, [](float, float) { return 0.0f; });
  ASSERT_EQ(resolved.size(), 1u);
  EXPECT_NEAR(resolved[0].volume, 0.267f, 0.001f);

  const auto stone = skill_use_sound(skill("MG_STONECURSE"));
  ASSERT_TRUE(stone);
  queue_skill_cue(queue, *stone, Vec3{1, 2, 3});
  queue_skill_cue(queue, *stone, std::nullopt);
  queue_skill_cue(queue, SkillCue{"x.wav", CuePlacement::Interface, -99.0f}, Vec3{1, 2, 3});
  const auto requests = queue.drain();
  ASSERT_EQ(requests.size(), 3u);
  using kelvanor::game::sound::Ui;
  using kelvanor::game::sound::World;
  EXPECT_EQ(requests[0].placement, (kelvanor::game::sound::Placement{World{Vec3{1, 2, 3}, 0}}));
  EXPECT_EQ(requests[1].placement, (kelvanor::game::sound::Placement{Ui{0}}));
  EXPECT_EQ(requests[2].placement, (kelvanor::game::sound::Placement{Ui{0}}));
}

}  // namespace
