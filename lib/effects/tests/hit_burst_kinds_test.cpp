#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include "kinds/damage_number_effect.hpp"
#include "kinds/effect_texture.hpp"
#include "kinds/peong.hpp"
#include "kinds/peong_up.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

namespace kelvanor::effects::hit_burst_kinds_test {
namespace {

using models::enums::EffectId;

// 60/64 of a frame: exact in single precision, so one update takes at most
// one tick.
constexpr float kSubFrameDt = 1.0F / 64.0F;

FrameContext frame_of(float dt) {
  FrameContext context;
  context.dt = dt;
  return context;
}

TEST(DamageNumberEffect, AsksOnceForItsColourAndLivesThirtyFrames) {
  const std::pair<EffectId, Float3> colours[] = {
      {EffectId::BlueNumber, {64.0F / 255.0F, 124.0F / 255.0F, 1.0F}},
      {EffectId::Damage1, {1.0F, 0.0F, 0.0F}},
      {EffectId::Damage13, {1.0F, 100.0F / 255.0F, 1.0F}},
      {EffectId::PinkNumber, {1.0F, 85.0F / 255.0F, 177.0F / 255.0F}},
      {EffectId::BlackNumber, {0.0F, 0.0F, 0.0F}},
  };
  for (const auto& [id, colour] : colours) {
    EXPECT_EQ(damage_number_color(id), colour) << id.as_str();
  }
  EXPECT_EQ(damage_number_color(EffectId::Heal), std::nullopt);

  DamageNumberEffect number(*damage_number_color(EffectId::BlueNumber));
  const auto first = number.take_number_request();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->colour, (std::array{64.0F / 255.0F, 124.0F / 255.0F, 1.0F}));
  EXPECT_EQ(number.take_number_request(), std::nullopt);

  // Two frames per update, exactly: frame 30 is the 15th update.
  DamageNumberEffect timed(Float3{1.0F, 1.0F, 1.0F});
  const auto frames = harness::run_effect_frames(timed, harness::repeated_dt(16, 1.0F / 30.0F));
  EXPECT_EQ(harness::first_finished_frame(frames), std::optional<std::size_t>{14});
  ASSERT_TRUE(frames[0].number.has_value());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(frames[i].draws.front.empty());
    if (i > 0) {
      EXPECT_FALSE(frames[i].number.has_value());
    }
  }
}

TEST(EffectTextureEffect, GrowsFadesInToItsPeakAtTick22AndEndsAtTick44) {
  const Float3 origin{5.0F, -1.0F, 8.0F};
  EffectTextureEffect mark(kHitTextureMark, origin);
  bool saw_peak = false;
  bool finished = false;
  for (int frame = 0; frame < 200 && !finished; ++frame) {
    const float before = mark.tick();
    finished = mark.update(frame_of(1.0F / 60.0F));
    EXPECT_LE(mark.tick() - before, 1.0F);  // 0.45 ticks a frame
    if (mark.tick() == 22.0F && !saw_peak) {
      saw_peak = true;
      EXPECT_GE(frame, 47);
      EXPECT_LE(frame, 49);
      EXPECT_FLOAT_EQ(mark.opacity(), 176.0F / 255.0F);
      EXPECT_NEAR(mark.size(), 25.4F, 1e-4F);
      EffectDrawList list;
      mark.collect_draws(list, EffectView{});
      ASSERT_EQ(list.front.size(), 1u);
      const auto& draw = std::get<Texture3D>(list.front[0]);
      EXPECT_EQ(draw.orientation, 1u);
      EXPECT_FLOAT_EQ(draw.angle, 135.0F * 0.017453292F);
      EXPECT_EQ(draw.texture, "freeze_a.bmp");
      EXPECT_EQ(draw.half_width, mark.size());
      EXPECT_EQ(draw.half_height, mark.size());
      EXPECT_EQ(draw.center, (Float3{5.0F, -4.0F, 8.0F}));
      EXPECT_EQ(draw.color, (Float4{1.0F, 1.0F, 1.0F, 176.0F / 255.0F}));
      EXPECT_EQ(draw.blend, DrawBlend{DrawBlend::Additive{}});
    }
    if (!finished) {
      EXPECT_LT(mark.tick(), 44.0F);
    }
  }
  EXPECT_TRUE(saw_peak);
  EXPECT_TRUE(finished);
  EXPECT_EQ(mark.tick(), 44.0F);
  EffectDrawList list;
  mark.collect_draws(list, EffectView{});
  EXPECT_TRUE(list.front.empty());
}

// The first spawn position whose motes include a spark (for `PeongEffect`,
// after one sub-frame update) starting at `start_tick`.
template <class Make, class Elements>
std::optional<std::pair<Float3, std::size_t>> find_start_tick(Make make, Elements elements,
                                                              std::int32_t start_tick) {
  for (int i = 0; i < 400; ++i) {
    const Float3 origin{static_cast<float>(i) * 0.37F, -3.0F, 11.0F};
    auto effect = make(origin);
    effect->update(frame_of(0.1F / 60.0F));
    const auto list = elements(*effect);
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (list[k].tick == start_tick) return std::pair{origin, k};
    }
  }
  return std::nullopt;
}

TEST(PeongEffect, FirstUpdateSpawnsEightyFourMotesThatMoveOnlyByWholeTicks) {
  const Float3 origin{12.0F, -2.0F, 30.0F};
  PeongEffect a(origin);
  PeongEffect b(origin);
  EXPECT_TRUE(a.motes().empty());
  EXPECT_FALSE(a.update(frame_of(0.5F / 60.0F)));
  ASSERT_EQ(a.motes().size(), 84u);
  b.update(frame_of(0.25F / 60.0F));
  std::size_t sparks = 0;
  for (std::size_t i = 0; i < a.motes().size(); ++i) {
    const PeongMote& m = a.motes()[i];
    EXPECT_EQ(m.position, b.motes()[i].position);
    EXPECT_LE(m.tick, 0);
    EXPECT_EQ(m.alpha, 0.0F);
    if (m.mode == PeongMote::kSpark) {
      ++sparks;
      EXPECT_EQ(m.sprite, "data/sprite/이팩트/particle1");
      EXPECT_GE(m.tick, -25);
    } else {
      EXPECT_FLOAT_EQ(m.lift, origin[1] - 6.4F);
      EXPECT_GE(m.tick, -10);
    }
  }
  EXPECT_EQ(sparks, 20u);
  EXPECT_EQ(a.motes()[20].sprite, "peong1.tga");
  EXPECT_EQ(a.motes()[23].sprite, "peong2.tga");
  EffectDrawList list;
  a.collect_draws(list, EffectView{});
  EXPECT_TRUE(list.front.empty());
}

TEST(PeongEffect, WaitingSparkRisesAfterItsWaitAndPictureLandsAtTick90) {
  const auto make = [](Float3 o) { return std::make_unique<PeongEffect>(o); };
  const auto motes = [](const PeongEffect& e) { return e.motes(); };
  const auto waiting = find_start_tick(make, motes, -25);
  ASSERT_TRUE(waiting.has_value());
  const std::size_t k = waiting->second;
  PeongEffect walk(waiting->first);
  walk.update(frame_of(0.1F / 60.0F));
  float y = walk.motes()[k].position[1];
  int ticks = 0;
  while (ticks < 26) {
    const std::int32_t before = walk.motes()[k].tick;
    walk.update(frame_of(kSubFrameDt));
    if (walk.motes()[k].tick == before) continue;
    ++ticks;
    if (ticks < 26) {
      EXPECT_EQ(walk.motes()[k].position[1], y) << ticks;
    }
  }
  EXPECT_LT(walk.motes()[k].position[1], y);  // rose on the 26th tick
  y = walk.motes()[k].position[1];
  EXPECT_GT(walk.motes()[k].alpha, 0.0F);

  // A picture that starts at once hops and is back at its resting height at
  // tick 90, then only fades.
  const auto at_once = find_start_tick(make, motes, 0);
  ASSERT_TRUE(at_once.has_value());
  PeongEffect hop(at_once->first);
  hop.update(frame_of(0.1F / 60.0F));
  std::size_t picture = hop.motes().size();
  for (std::size_t i = 0; i < hop.motes().size(); ++i) {
    if (hop.motes()[i].mode == PeongMote::kPicture && hop.motes()[i].tick == 0) {
      picture = i;
      break;
    }
  }
  if (picture == hop.motes().size()) GTEST_SKIP() << "no picture starts at once here";
  // Sparks go before pictures; only track while the index still holds it.
  while (hop.motes()[picture].tick < 90) hop.update(frame_of(kSubFrameDt));
  const PeongMote landed = hop.motes()[picture];
  EXPECT_NEAR(landed.position[1], landed.lift, 1e-5F);
  while (hop.motes()[picture].tick < 95) hop.update(frame_of(kSubFrameDt));
  EXPECT_EQ(hop.motes()[picture].position, landed.position);
  EXPECT_LT(hop.motes()[picture].alpha, landed.alpha);
}

// A mote brightens by 5/255 a tick from tick 0 to 145/255 at tick 29, then
// fades by 2/255 a tick and goes at tick 102; those that wait start later.
template <class Effect, class Elements>
void expect_mote_life(Effect& effect, Elements elements, std::size_t k) {
  std::size_t count = elements(effect).size();
  const std::int32_t start = elements(effect)[k].tick;
  std::size_t starters = 0;
  for (const auto& e : elements(effect)) starters += e.tick == start ? 1 : 0;
  bool saw_peak = false;
  for (int guard = 0; guard < 400; ++guard) {
    effect.update(frame_of(kSubFrameDt));
    const auto list = elements(effect);
    if (list.size() < count) {
      // The starters leave together, first of all.
      EXPECT_EQ(count - list.size(), starters);
      break;
    }
    const auto& mote = list[k];
    if (mote.tick == 29) {
      saw_peak = true;
      EXPECT_NEAR(mote.alpha, 145.0F / 255.0F, 1e-5F);
    }
    if (mote.tick >= 30) {
      EXPECT_LE(mote.tick, 101);
      EXPECT_GT(mote.alpha, 0.0F);
    }
    count = list.size();
  }
  EXPECT_TRUE(saw_peak);
}

TEST(PeongEffect, SparkFadesOutAtTick102) {
  // Only sparks: pictures live longer. Sparks always wait an odd number of
  // ticks (the generator alternates its low bit), so the shortest wait is 1.
  const auto sparks = [](const PeongEffect& e) {
    std::vector<PeongMote> out;
    for (const auto& m : e.motes()) {
      if (m.mode == PeongMote::kSpark) out.push_back(m);
    }
    return out;
  };
  const auto make = [](Float3 o) { return std::make_unique<PeongEffect>(o); };
  const auto found = find_start_tick(make, sparks, -1);
  ASSERT_TRUE(found.has_value());
  PeongEffect effect(found->first);
  effect.update(frame_of(0.1F / 60.0F));
  expect_mote_life(effect, sparks, found->second);
}

TEST(PeongUpEffect, MotesWaitDriftOutwardsAndFadeOutAtTick102) {
  const Float3 origin{3.0F, -1.0F, 4.0F};
  PeongUpEffect still(origin, kStormKickMotes);
  ASSERT_EQ(still.particles().size(), 30u);
  const std::vector<PeongUpParticle> start(still.particles().begin(), still.particles().end());
  for (const auto& p : start) {
    const float dx = p.position[0] - origin[0];
    const float dz = p.position[2] - origin[2];
    const float r = std::sqrt(dx * dx + dz * dz);
    EXPECT_GE(r, 2.0F - 1e-4F);
    EXPECT_LE(r, 2.55F + 1e-4F);
    EXPECT_EQ(p.position[1], origin[1]);
    EXPECT_NEAR(std::sqrt(p.velocity_x * p.velocity_x + p.velocity_z * p.velocity_z), 3.5F, 1e-4F);
    EXPECT_LE(p.tick, 0);
    EXPECT_GE(p.tick, -25);
  }
  // Less than a whole frame: nothing moves.
  EXPECT_FALSE(still.update(frame_of(0.9F / 60.0F)));
  for (std::size_t i = 0; i < start.size(); ++i) {
    EXPECT_EQ(still.particles()[i].position, start[i].position);
    EXPECT_EQ(still.particles()[i].tick, start[i].tick);
  }

  const auto make = [](Float3 o) { return std::make_unique<PeongUpEffect>(o, kStormKickMotes); };
  const auto particles = [](const PeongUpEffect& e) { return e.particles(); };
  const auto found = find_start_tick(make, particles, 0);
  ASSERT_TRUE(found.has_value());
  PeongUpEffect effect(found->first, kStormKickMotes);
  std::size_t k = 0;
  while (effect.particles()[k].tick != 0) ++k;
  expect_mote_life(effect, particles, k);

  // It ends once the last mote has faded.
  const auto frames = harness::run_effect_frames(effect, harness::repeated_dt(200));
  EXPECT_TRUE(frames.back().finished);
  EXPECT_TRUE(frames.back().draws.front.empty());
}

}  // namespace
}  // namespace kelvanor::effects::hit_burst_kinds_test
