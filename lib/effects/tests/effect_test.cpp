#include <kelvanor/effects/effect.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace effect_test {
namespace {

using kelvanor::effects::Effect;
using kelvanor::effects::FrameContext;

using kelvanor::effects::EffectDrawList;
using kelvanor::effects::EffectPrimitiveDraw;

TEST(EffectDrawList, BehindAsListMovesTheBehindDrawsToTheFront) {
  EffectDrawList list;
  list.push(EffectPrimitiveDraw{});
  list.push_behind(EffectPrimitiveDraw{});
  list.push_behind(EffectPrimitiveDraw{});

  const auto behind = list.behind_as_list();
  EXPECT_EQ(behind.front.size(), 2u);
  EXPECT_TRUE(behind.behind.empty());
  // The source keeps both of its lists.
  EXPECT_EQ(list.front.size(), 1u);
  EXPECT_EQ(list.behind.size(), 2u);
}

// A kind that defines only what every kind must.
class BareEffect : public Effect {
 public:
  bool update(const FrameContext&) override { return false; }
  void collect_draws(EffectDrawList&, const kelvanor::effects::EffectView&) const override {}
};

TEST(Effect, OptionalOperationsAnswerWhatChangesNothing) {
  std::unique_ptr<Effect> effect = std::make_unique<BareEffect>();
  auto sampler =
      std::make_shared<const kelvanor::effects::GroundSampler>([](float, float) { return 1.0F; });
  effect->set_ground_sampler(sampler);
  EXPECT_EQ(sampler.use_count(), 1);  // released, not kept
  effect->set_link_endpoints({1, 2, 3}, {4, 5, 6});
  effect->set_position({1, 2, 3});
  EXPECT_FALSE(effect->is_placeholder());
  EXPECT_FALSE(effect->str_overlay());
  EXPECT_EQ(effect->weapon_trail(), 0U);
  EXPECT_FALSE(effect->body_tint());
  EXPECT_FALSE(effect->body_additive());
  EXPECT_FALSE(effect->take_sfx_request());
  EXPECT_FALSE(effect->take_number_request());
  EXPECT_FALSE(effect->take_camera_shake());
  EXPECT_FALSE(effect->body_edge_jitter());
  EXPECT_EQ(effect->body_weapon_light(), 0);
  EXPECT_FALSE(effect->body_afterimage());
  EXPECT_FALSE(effect->body_yaw());
  EXPECT_FALSE(effect->body_scale());
  EXPECT_FALSE(effect->take_body_action());
  EXPECT_FALSE(effect->body_vertical());
  EXPECT_FALSE(effect->body_angle());
  EXPECT_FALSE(effect->body_copies());
}

// A kind holding one sound request hands it out once.
class OneSoundEffect : public BareEffect {
 public:
  std::optional<std::string> take_sfx_request() override { return std::exchange(wave_, {}); }

 private:
  std::optional<std::string> wave_ = "effect\\ef_hit.wav";
};

TEST(Effect, TakingARequestClearsIt) {
  OneSoundEffect effect;
  EXPECT_EQ(effect.take_sfx_request(), std::optional<std::string>("effect\\ef_hit.wav"));
  EXPECT_FALSE(effect.take_sfx_request());
}

}  // namespace

namespace {

TEST(EffectDrawList, BehindAsListOfAnEmptyBehindIsEmpty) {
  kelvanor::effects::EffectDrawList list;
  list.push(kelvanor::effects::EffectPrimitiveDraw{});
  const auto behind = list.behind_as_list();
  EXPECT_TRUE(behind.front.empty());
  EXPECT_TRUE(behind.behind.empty());
}

}  // namespace
}  // namespace effect_test
