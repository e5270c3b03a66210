#include <kelvanor/effects/status_buff.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using kelvanor::effects::SfxPlacement;
using kelvanor::effects::status_buff::persistent_aura;
using kelvanor::effects::status_buff::reaction_for_efst;
using kelvanor::effects::status_buff::status_reaction;
using kelvanor::effects::status_buff::StatusSound;
using kelvanor::effects::status_buff::StatusSpecial;
using kelvanor::models::enums::ClientEffectIcon;
using kelvanor::models::enums::EffectId;
namespace placement = kelvanor::effects::sfx_placement;
using StatusEffects = std::vector<EffectId>;

StatusEffects status_effects(std::span<const EffectId> list) { return {list.begin(), list.end()}; }

// Raw status values, with and without an icon of their own: what each one
// answers, field by field.
TEST(StatusBuff, ReactionForRawValues) {
  const struct {
    std::uint16_t value;
    StatusEffects aura;
    StatusEffects on_start;
    StatusEffects on_end;
    std::optional<StatusSound> sound;
    bool self_only_sound;
    std::optional<std::uint8_t> aura_count;
    bool soul_link;
    bool illusion;
    StatusSpecial special;
  } rows[] = {
      // t_벽튕김.wav: the 7th byte is a backslash, not a tab.
      {134,
       {},
       {EffectId::Quakebody},
       {},
       StatusSound{placement::World{}, "effect\\t_벽튕김.wav"},
       false,
       std::nullopt,
       false,
       false,
       StatusSpecial::None},
      {152,
       {},
       {},
       {},
       StatusSound{placement::Interface{-100.0F}, "effect\\_blind.wav"},
       true,
       std::nullopt,
       false,
       false,
       StatusSpecial::Blind},
      {160, {}, {}, {}, std::nullopt, false, std::nullopt, true, false, StatusSpecial::None},
      {123,
       {EffectId::Spherewind2},
       {},
       {},
       std::nullopt,
       false,
       std::nullopt,
       false,
       false,
       StatusSpecial::None},
      {167,
       {EffectId::Doublegumgang, EffectId::Redlightbody},
       {},
       {},
       std::nullopt,
       false,
       std::nullopt,
       false,
       false,
       StatusSpecial::None},
      {86,
       {EffectId::Gumgang, EffectId::Makeblur},
       {},
       {},
       std::nullopt,
       false,
       std::uint8_t{1},
       false,
       false,
       StatusSpecial::None},
      {133,
       {},
       {},
       {EffectId::Stopeffect},
       std::nullopt,
       false,
       std::nullopt,
       false,
       false,
       StatusSpecial::None},
      {149,
       {EffectId::Asurabody},
       {},
       {},
       std::nullopt,
       false,
       std::nullopt,
       true,
       false,
       StatusSpecial::None},
      {34, {}, {}, {}, std::nullopt, false, std::nullopt, false, true, StatusSpecial::None},
      {182,
       {},
       {},
       {},
       StatusSound{placement::Interface{0.0F}, "lava_golem_move.wav"},
       true,
       std::nullopt,
       false,
       false,
       StatusSpecial::None},
      {673, {}, {}, {}, std::nullopt, false, std::nullopt, false, false, StatusSpecial::Cart},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    const auto reaction = reaction_for_efst(row.value);
    ASSERT_TRUE(reaction.has_value());
    EXPECT_EQ(status_effects(reaction->aura), row.aura);
    EXPECT_EQ(status_effects(reaction->on_start), row.on_start);
    EXPECT_EQ(status_effects(reaction->on_end), row.on_end);
    EXPECT_EQ(reaction->sound, row.sound);
    EXPECT_EQ(reaction->self_only_sound, row.self_only_sound);
    EXPECT_EQ(reaction->aura_count, row.aura_count);
    EXPECT_EQ(reaction->soul_link_flag, row.soul_link);
    EXPECT_EQ(reaction->illusion_flag, row.illusion);
    EXPECT_EQ(reaction->special, row.special);
  }
  const auto ting = reaction_for_efst(134);
  ASSERT_TRUE(ting && ting->sound);
  EXPECT_EQ(ting->sound->wave[6], '\\');
}

TEST(StatusBuff, StatusesWithoutAReaction) {
  // 173: an icon without a row; 1172: no icon at all; 0: the first icon.
  for (const std::uint16_t value : {173, 1172, 0, 65535}) {
    EXPECT_FALSE(reaction_for_efst(value).has_value()) << value;
  }
  std::size_t icons_with_reaction = 0;
  for (std::size_t i = 0; i < ClientEffectIcon::kCount; ++i) {
    if (status_reaction(*ClientEffectIcon::from_index(i))) ++icons_with_reaction;
  }
  EXPECT_EQ(icons_with_reaction, 26U);
}

TEST(StatusBuff, PersistentAuraOnlyWhereAnAuraIsKept) {
  EXPECT_FALSE(persistent_aura(133).has_value());  // Run: an end effect only
  EXPECT_FALSE(persistent_aura(152).has_value());
  EXPECT_FALSE(persistent_aura(1172).has_value());
  const auto spirits = persistent_aura(86);
  ASSERT_TRUE(spirits.has_value());
  EXPECT_EQ(status_effects(spirits->aura), (StatusEffects{EffectId::Gumgang, EffectId::Makeblur}));
  EXPECT_EQ(spirits->aura_count, std::uint8_t{1});
  const auto wind = persistent_aura(123);
  ASSERT_TRUE(wind.has_value());
  EXPECT_EQ(status_effects(wind->aura), (StatusEffects{EffectId::Spherewind2}));
  EXPECT_EQ(wind->aura_count, std::nullopt);
}

}  // namespace
