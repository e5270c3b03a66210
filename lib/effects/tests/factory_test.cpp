#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/kinds/heal.hpp>
#include <kelvanor/effects/kinds/particle_up.hpp>
#include "kinds/firstaid.hpp"
#include "kinds/healsp.hpp"
#include "kinds/placeholder.hpp"
#include "kinds/revive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace factory_test {
namespace {

using kelvanor::effects::EffectDrawList;
using kelvanor::effects::EffectEndpoints;
using kelvanor::effects::EffectView;
using kelvanor::effects::FrameContext;
using kelvanor::effects::HybridPlaceholderEffect;
using kelvanor::effects::PlaceholderEffect;
using kelvanor::models::enums::EffectId;
namespace factory = kelvanor::effects::factory;
namespace factory_endpoints = kelvanor::effects::endpoints;

// Every identifier, placed either way, with absent, zero and extreme counts
// and sizes, builds an effect that updates and draws without fault.
TEST(EffectFactory, EveryIdentifierBuildsAnEffectWhateverItsArguments) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float huge = std::numeric_limits<float>::max();
  const EffectEndpoints placements[] = {
      factory_endpoints::At{{1.0F, -2.0F, 3.0F}},
      factory_endpoints::Between{{1.0F, -2.0F, 3.0F}, {40.0F, 0.0F, -7.0F}}};
  const std::optional<std::uint8_t> counts[] = {std::nullopt, 0, 255};
  const std::optional<std::pair<float, float>> sizes[] = {std::nullopt, std::pair{nan, nan},
                                                          std::pair{huge, huge}};
  FrameContext context;
  context.dt = 1.0F / 60.0F;
  const EffectView view;
  for (std::size_t index = 0; index < EffectId::kCount; ++index) {
    const auto id = *EffectId::from_index(index);
    for (const auto& placement : placements) {
      for (const auto count : counts) {
        for (const auto& size : sizes) {
          auto effect = factory::make_effect(id, placement, count, size, 1000);
          ASSERT_NE(effect, nullptr) << id.as_str();
          effect->update(context);
          EffectDrawList list;
          effect->collect_draws(list, view);
        }
      }
    }
  }
}

TEST(EffectFactory, IdentifiersWithoutAKindGetAMarkerAtTheOrigin) {
  struct Row {
    EffectId id;
    std::optional<std::string> str_name;  // the hybrid marker's animation
  };
  const Row rows[] = {
      {EffectId::Decagilitybuf, std::nullopt},
      {EffectId::Steal, std::nullopt},
      {EffectId::Coin, "maemor"},
      {EffectId::Thunderstorm, "thunderstorm"},
      {EffectId::Aspersio, "Aspersio"},
      {EffectId::Joblvup50, "joblvup"},
      {EffectId::Hapgyeok, "itempokjuk"},
  };
  for (const auto& row : rows) {
    const auto effect =
        factory::make_effect(row.id, factory_endpoints::Between{{1, 2, 3}, {4, 5, 6}}, std::nullopt,
                             std::nullopt, std::nullopt);
    ASSERT_NE(effect, nullptr);
    if (row.str_name) {
      EXPECT_NE(dynamic_cast<const HybridPlaceholderEffect*>(effect.get()), nullptr)
          << row.id.as_str();
    } else {
      EXPECT_NE(dynamic_cast<const PlaceholderEffect*>(effect.get()), nullptr) << row.id.as_str();
    }
    EXPECT_EQ(effect->str_overlay(), row.str_name) << row.id.as_str();
    EffectDrawList list;
    effect->collect_draws(list, EffectView{});
    ASSERT_EQ(list.front.size(), 1u);
    EXPECT_EQ(std::get<kelvanor::effects::Billboard>(list.front[0]).position,
              (kelvanor::effects::Float3{1, 2, 3}));
  }
  // Kinds of their own are no markers.
  for (const auto id : {EffectId::Party, EffectId::Foot, EffectId::Ghost, EffectId::Wink}) {
    EXPECT_FALSE(factory::make_effect(id, factory_endpoints::At{}, {}, {}, {})->is_placeholder())
        << EffectId(id).as_str();
  }
}

// The wired heal identifiers build their own kinds, with the texture of
// their row.
TEST(EffectFactory, HealIdentifiersBuildTheirKinds) {
  using kelvanor::effects::Effect;
  struct Row {
    EffectId id;
    std::function<bool(const Effect&)> is_kind;
    std::string_view texture;  // the rings' or motes' texture; empty: none checked
  };
  const auto heal = [](const Effect& e) {
    return dynamic_cast<const kelvanor::effects::HealEffect*>(&e) != nullptr;
  };
  const auto motes = [](const Effect& e) {
    return dynamic_cast<const kelvanor::effects::ParticleUpEffect*>(&e) != nullptr;
  };
  const Row rows[] = {
      {EffectId::Absorbspirits, heal, "ring_blue.tga"},
      {EffectId::Teleportation2, heal, "Magic_Violet.tga"},
      {EffectId::Heal, heal, "alpha_down.tga"},
      {EffectId::Heal2, heal, "ring_white.tga"},
      {EffectId::Exit2, heal, "ring_purple.tga"},
      {EffectId::Heal3, heal, "alpha_down.tga"},
      {EffectId::Heal4, heal, "ring_white.tga"},
      {EffectId::Entry2, heal, "ring_blue.tga"},
      {EffectId::Smdef, heal, "alpha_down.tga"},
      {EffectId::Sprinklesand, motes, "thunder_center.bmp"},
      {EffectId::Hptime, motes, "pok1.tga"},
      {EffectId::Sptime, motes, "pok1.tga"},
      {EffectId::Hated, motes, "pok1.tga"},
      {EffectId::SmaReady, motes, "pok1.tga"},
      {EffectId::Sma3, motes, "thunder_ball_0002.bmp"},
      {EffectId::Hated2, motes, "pok1.tga"},
      {EffectId::Healsp,
       [](const Effect& e) {
         return dynamic_cast<const kelvanor::effects::HealSpEffect*>(&e) != nullptr;
       },
       {}},
      {EffectId::Revive,
       [](const Effect& e) {
         return dynamic_cast<const kelvanor::effects::ReviveEffect*>(&e) != nullptr;
       },
       {}},
      {EffectId::Firstaid,
       [](const Effect& e) {
         return dynamic_cast<const kelvanor::effects::FirstaidEffect*>(&e) != nullptr;
       },
       {}},
  };
  for (const Row& row : rows) {
    const auto effect = factory::make_effect(
        row.id, factory_endpoints::Between{{1, 2, 3}, {9, 9, 9}}, std::nullopt, std::nullopt, 500);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->is_placeholder()) << row.id.as_str();
    EXPECT_TRUE(row.is_kind(*effect)) << row.id.as_str();
    if (row.texture.empty()) continue;
    if (const auto* params = kelvanor::effects::heal_params(row.id)) {
      EXPECT_EQ(params->texture, row.texture) << row.id.as_str();
    } else {
      ASSERT_NE(kelvanor::effects::particle_up_params(row.id), nullptr) << row.id.as_str();
      EXPECT_EQ(kelvanor::effects::particle_up_params(row.id)->texture, row.texture);
    }
  }
}

TEST(EffectFactory, ArgumentRulesGiveEachArmItsValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The lock-on radius by size.
  const std::pair<std::optional<std::pair<float, float>>, float> sizes[] = {
      {std::pair{3.0F, 10.0F}, 5.0F},
      {std::nullopt, 8.0F},
      {std::pair{nan, 6.0F}, 3.0F},
      {std::pair{6.0F, nan}, 3.0F}};
  for (const auto& [size, radius] : sizes) EXPECT_EQ(factory::lockon_radius(size), radius);
  // Lives from durations.
  EXPECT_EQ(factory::circle_life_frames(500), 70.0F);
  EXPECT_EQ(factory::circle_life_frames(2000), 120.0F);
  EXPECT_EQ(factory::circle_life_frames(std::nullopt), 70.0F);
  EXPECT_EQ(factory::body_life_frames(1000), std::optional<float>{60.0F});
  EXPECT_EQ(factory::body_life_frames(0), std::optional<float>{0.0F});
  EXPECT_EQ(factory::body_life_frames(std::nullopt), std::nullopt);
  EXPECT_EQ(factory::beginspell_n_life_frames(0), std::optional<float>{1.0F});
  EXPECT_EQ(factory::beginspell_n_life_frames(std::nullopt), std::nullopt);
  // The thrown potion's image.
  EXPECT_EQ(factory::thrown_potion_image(std::nullopt), 1);
  EXPECT_EQ(factory::thrown_potion_image(1), 1);
  EXPECT_EQ(factory::thrown_potion_image(8), 8);
  EXPECT_EQ(factory::thrown_potion_image(0), factory::kBerserkPotionImage);
  EXPECT_EQ(factory::thrown_potion_image(9), factory::kBerserkPotionImage);
  // Count defaults, and a present 0 kept.
  EXPECT_EQ(factory::count_or_default(EffectId::Chookgi, std::nullopt), 5);
  EXPECT_EQ(factory::count_or_default(EffectId::Soulstrike, std::nullopt), 1);
  EXPECT_EQ(factory::count_or_default(EffectId::Pierce, std::nullopt), 1);
  EXPECT_EQ(factory::count_or_default(EffectId::Cloud4, std::nullopt), 0);
  EXPECT_EQ(factory::count_or_default(EffectId::Chookgi, 0), 0);
  EXPECT_EQ(factory::count_or_default(EffectId::Soulstrike, 0), 0);
  // The blur preset.
  EXPECT_FALSE(factory::makeblur_uses_afterimage(1));
  EXPECT_TRUE(factory::makeblur_uses_afterimage(0));
  EXPECT_TRUE(factory::makeblur_uses_afterimage(2));
  EXPECT_TRUE(factory::makeblur_uses_afterimage(std::nullopt));
}

}  // namespace
}  // namespace factory_test
