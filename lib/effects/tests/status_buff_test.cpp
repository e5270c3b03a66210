#include <kelvanor/effects/status_buff.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace status_buff_test {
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

// What a status is expected to do; every field not given stays at rest.
struct StatusExpected {
  StatusEffects aura{};
  StatusEffects on_start{};
  StatusEffects on_end{};
  std::optional<StatusSound> sound{};
  bool self_only_sound = false;
  std::optional<std::uint8_t> aura_count{};
  bool soul_link = false;
  bool illusion = false;
  StatusSpecial special = StatusSpecial::None;
};

// Raw status values, with and without an icon of their own: what each one
// answers, field by field.
TEST(StatusBuff, ReactionForRawValues) {
  using E = EffectId;
  const struct {
    std::uint16_t value;
    StatusExpected expected;
  } rows[] = {
      {134,
       {.on_start = {E::Quakebody},
        .sound = StatusSound{placement::World{}, "effect\\t_벽튕김.wav"}}},
      {152,
       {.sound = StatusSound{placement::Interface{-100.0F}, "effect\\_blind.wav"},
        .self_only_sound = true,
        .special = StatusSpecial::Blind}},
      {160, {.soul_link = true}},
      {123, {.aura = {E::Spherewind2}}},
      {167, {.aura = {E::Doublegumgang, E::Redlightbody}}},
      {86, {.aura = {E::Gumgang, E::Makeblur}, .aura_count = 1}},
      {133, {.on_end = {E::Stopeffect}}},
      {149, {.aura = {E::Asurabody}, .soul_link = true}},
      {34, {.illusion = true}},
      {182,
       {.sound = StatusSound{placement::Interface{0.0F}, "lava_golem_move.wav"},
        .self_only_sound = true}},
      {673, {.special = StatusSpecial::Cart}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    const auto reaction = reaction_for_efst(row.value);
    ASSERT_TRUE(reaction.has_value());
    const auto& e = row.expected;
    EXPECT_EQ(status_effects(reaction->aura), e.aura);
    EXPECT_EQ(status_effects(reaction->on_start), e.on_start);
    EXPECT_EQ(status_effects(reaction->on_end), e.on_end);
    EXPECT_EQ(reaction->sound, e.sound);
    EXPECT_EQ(reaction->self_only_sound, e.self_only_sound);
    EXPECT_EQ(reaction->aura_count, e.aura_count);
    EXPECT_EQ(reaction->soul_link_flag, e.soul_link);
    EXPECT_EQ(reaction->illusion_flag, e.illusion);
    EXPECT_EQ(reaction->special, e.special);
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
}  // namespace status_buff_test
