#include "effect_harness.hpp"

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/table.hpp>
#include "kinds/electric.hpp"
#include "kinds/heavensdrive.hpp"
#include "kinds/linelink.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace kelvanor::effects::bolt_link_kinds_test {
namespace {

using harness::draws_of;
using harness::first_finished_frame;
using harness::frame_context;
using harness::repeated_dt;
using harness::run_effect_frames;
using models::enums::EffectId;

constexpr float kFrame = 1.0F / 60.0F;

// The strip an arc is drawn as: arcs that are not shown draw nothing.
std::optional<LineStrip> strip_of_arc(const ElectricEffect& effect, std::size_t arc) {
  const auto strips = draws_of<LineStrip>(effect);
  std::size_t shown = 0;
  for (std::size_t i = 0; i < effect.arcs().size(); ++i) {
    const auto& a = effect.arcs()[i];
    if (a.counter <= 0 || !(a.alpha > 0.0F)) continue;
    if (i == arc) return strips.at(shown);
    ++shown;
  }
  return std::nullopt;
}

TEST(ElectricEffect, AimedArcsAreBuiltWithHashedHeightsAndAimedAtTheTarget) {
  // Height factors 0.2 + 0.01 × (hash mod 6), worked out apart for indices 0 to 7.
  const unsigned steps[] = {4, 3, 3, 1, 1, 5, 2, 5};
  const auto arcs = electric::make_arcs(0, 8, 33.0F);
  ASSERT_EQ(arcs.size(), 8U);
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    EXPECT_EQ(arcs[i].samples[0], i % 2 == 1 ? 180.0F : 0.0F);
    EXPECT_FLOAT_EQ(arcs[i].height_factor, 0.2F + 0.01F * static_cast<float>(steps[i]));
    EXPECT_EQ(arcs[i].aim, 33.0F);
    EXPECT_EQ(arcs[i].counter, 0);
    EXPECT_EQ(arcs[i].alpha, 0.0F);
  }
  EXPECT_TRUE(electric::make_arcs(5, 5, 0.0F).empty());

  const struct {
    Float3 target;
    float aim;
  } rows[] = {{{2.0F, 1.0F, 3.0F}, 0.0F},  // the source itself: atan2(0, 0)
              {{2.0F, 0.0F, 8.0F}, 90.0F},
              {{-3.0F, 0.0F, 3.0F}, 180.0F}};
  for (const auto& row : rows) {
    const auto effect = ElectricEffect::new_aimed({2.0F, 1.0F, 3.0F}, row.target);
    ASSERT_EQ(effect->arcs().size(), 8U);
    for (const auto& arc : effect->arcs()) EXPECT_NEAR(arc.aim, row.aim, 1e-4F);
  }
}

TEST(ElectricEffect, ChangesOnlyOnWholeFramesAndNeverEndsBeforeTheFirst) {
  std::unique_ptr<ElectricEffect> effects[] = {
      ElectricEffect::new_ring({0.0F, 0.0F, 0.0F}),
      ElectricEffect::new_aimed({0.0F, 0.0F, 0.0F}, {4.0F, 0.0F, 0.0F})};
  for (const auto& effect : effects) {
    const auto before = effect->arcs();
    EXPECT_FALSE(effect->update(frame_context(0.5F * kFrame)));
    EXPECT_FALSE(effect->update(frame_context(0.0F)));
    EXPECT_EQ(effect->frame_count(), 0U);
    EXPECT_EQ(effect->arcs(), before);
    // Crossing frame 1 steps once.
    effect->update(frame_context(0.6F * kFrame));
    EXPECT_EQ(effect->frame_count(), 1U);
  }
}

TEST(ElectricEffect, RingGroupsStartLateAndAFlatArcStaysInTheGroundPlane) {
  auto effect = ElectricEffect::new_ring({5.0F, -1.0F, 5.0F});
  ASSERT_EQ(effect->arcs().size(), 32U);
  EXPECT_EQ(effect->arcs()[0].counter, -20);
  EXPECT_EQ(effect->arcs()[31].counter, -23);
  EXPECT_EQ(effect->arcs()[3].aim, 135.0F);
  const auto frames = run_effect_frames(*effect, repeated_dt(20));
  for (const auto& frame : frames) EXPECT_TRUE(frame.draws.front.empty());
  run_effect_frames(*effect, repeated_dt(40));
  // Arc 12 (group 1, aim 180) has height factor 0; arc 2 has 0.1.
  const auto flat = strip_of_arc(*effect, 12);
  const auto bulged = strip_of_arc(*effect, 2);
  ASSERT_TRUE(flat && bulged);
  ASSERT_EQ(flat->points.size(), 19U);
  float highest = 0.0F;
  for (const auto& p : flat->points) EXPECT_NEAR(p[1], -3.0F, 0.3F + 1e-5F);
  for (const auto& p : bulged->points) highest = std::max(highest, -3.0F - p[1]);
  EXPECT_GT(highest, 1.0F);
  // Out to the radius along its aim (x falls for aim 180).
  EXPECT_LT(flat->points.front()[0], 5.0F - 10.0F);
  EXPECT_EQ(flat->texture, "elec1.tga");
  EXPECT_EQ(flat->uv_along_v, 0);  // the texture runs along the strip in v
  EXPECT_FLOAT_EQ(flat->width, 0.35F);
  ASSERT_TRUE(flat->point_colors.has_value());
  EXPECT_EQ(flat->point_colors->size(), 19U);
  EXPECT_FLOAT_EQ((*flat->point_colors)[0][0], 6.0F / 255.0F);
  const auto rest = run_effect_frames(*effect, repeated_dt(180));
  const auto finished = first_finished_frame(rest);
  ASSERT_TRUE(finished.has_value());  // within the 3 s the runtime gives it
  EXPECT_TRUE(rest[*finished].draws.front.empty());
}

TEST(ElectricEffect, AimedArcsFlashAndFadeWithinTheirLifetime) {
  auto effect = ElectricEffect::new_aimed({0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 10.0F});
  const auto frames = run_effect_frames(*effect, repeated_dt(90));
  // Shown from the second frame step: the first fills the samples.
  EXPECT_EQ(std::get<LineStrip>(frames[0].draws.front.at(0)).points.size(), 19U);
  const auto finished = first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());  // within the 1.5 s the runtime gives it
  for (std::size_t i = *finished; i < frames.size(); ++i) EXPECT_TRUE(frames[i].finished);
  // Fixed height 15: arcs bulge up to 15 × 0.25 above the offset of -8.
  float highest = 0.0F;
  for (const auto& draw : frames[5].draws.front) {
    for (const auto& p : std::get<LineStrip>(draw).points)
      highest = std::max(highest, -p[1] - 8.0F);
  }
  EXPECT_GT(highest, 2.0F);
  EXPECT_LT(highest, 15.0F * 0.25F + 0.5F);
}

TEST(HeavensDriveEffect, ACrossingOfFrames11And14MovesBackAndRests) {
  HeavensDriveEffect effect({10.0F, -2.0F, 20.0F});
  const auto& spikes = effect.spikes();
  EXPECT_EQ(spikes[0].start, (Float3{0.0F, 8.0F, 10.0F}));
  EXPECT_EQ(spikes[24].start, (Float3{20.0F, 8.0F, 30.0F}));
  for (const auto& spike : spikes) {
    EXPECT_GE(spike.elevation, 80.0F);
    EXPECT_LE(spike.elevation, 100.0F);
    EXPECT_GE(spike.half_width, 3.0F);
    EXPECT_LE(spike.height, 15.0F);
    EXPECT_NEAR(std::hypot(spike.direction[0], spike.direction[1], spike.direction[2]), 1.0F,
                1e-5F);
  }
  effect.update(frame_context(10.5F * kFrame));
  const auto before = effect.spikes();
  const float k = 4.0F * kFrame * 60.0F;
  effect.update(frame_context(4.0F * kFrame));
  for (std::size_t i = 0; i < spikes.size(); ++i) {
    EXPECT_NEAR(spikes[i].distance - before[i].distance, -1.2F * k, 1e-4F);
    EXPECT_EQ(spikes[i].speed, 0.0F);
    EXPECT_EQ(spikes[i].acceleration, 0.0F);
  }
  const auto rested = effect.spikes();
  effect.update(frame_context(100.0F * kFrame));
  EXPECT_EQ(effect.spikes(), rested);
  const auto horns = draws_of<QuadHorn>(effect);
  ASSERT_EQ(horns.size(), 25U);
  EXPECT_EQ(horns[0].texture, "stone.bmp");
  EXPECT_EQ(horns[0].elevation_degrees, spikes[0].elevation);
  EXPECT_EQ(horns[0].heading_degrees, spikes[0].azimuth);
  // Frame 270 starts the sinking; frame 300 ends it.
  const auto frames = run_effect_frames(effect, repeated_dt(200));
  EXPECT_LT(effect.spikes()[0].distance, rested[0].distance - 10.0F);
  const auto finished = first_finished_frame(frames);
  ASSERT_TRUE(finished.has_value());
  EXPECT_NEAR(static_cast<double>(*finished), 300.0 - 114.5 - 1.0, 1.0);
}

TEST(HeavensDriveEffect, ThePlaceDecidesTheSpikes) {
  const HeavensDriveEffect a({1.0F, 2.0F, 3.0F});
  const HeavensDriveEffect b({1.0F, 2.0F, 3.0F});
  const HeavensDriveEffect c({1.0F, 2.5F, 3.0F});
  EXPECT_EQ(a.spikes(), b.spikes());
  EXPECT_NE(a.spikes()[0].azimuth, c.spikes()[0].azimuth);
}

TEST(LinelinkEffect, CoincidingEndsCollapseToTheRingsAndNewEndsAreFollowed) {
  LinelinkEffect link(*linelink_params(EffectId::Linelink), {3.0F, 0.0F, 3.0F}, {3.0F, 0.0F, 3.0F});
  link.update(frame_context(20.0F * kFrame));
  const auto quads = draws_of<WorldQuad>(link);
  ASSERT_EQ(quads.size(), 32U);
  for (const auto& q : quads) {
    EXPECT_EQ(q.corners[0], q.corners[3]);
    EXPECT_EQ(q.corners[1], q.corners[2]);
    // Turned by atan2(0, 0) + pi/2: the ring stands across x.
    EXPECT_NEAR(q.corners[0][0], 3.0F, 1e-5F);
    EXPECT_EQ(q.blend, DrawBlend(DrawBlend::Additive{}));
  }
  EXPECT_NEAR(quads[4].corners[0][1], 0.4F, 1e-5F);   // inner ring, a quarter turn
  EXPECT_NEAR(quads[20].corners[0][1], 0.8F, 1e-5F);  // outer ring, twice the radius

  link.set_link_endpoints({0.0F, -1.0F, 0.0F}, {10.0F, -1.0F, 0.0F});
  const auto moved = draws_of<WorldQuad>(link);
  // Ring point 0 lies along the angle's cosine: atan2(0, -10) + pi/2 turns
  // it to -z.
  EXPECT_NEAR(moved[0].corners[0][0], 0.0F, 1e-5F);
  EXPECT_NEAR(moved[0].corners[0][2], -0.4F, 1e-5F);
  EXPECT_NEAR(moved[0].corners[3][0], 10.0F, 1e-5F);
  EXPECT_NEAR(moved[0].corners[3][1], -1.0F, 1e-5F);
  EXPECT_EQ(moved[0].texture, "alpha_center.tga");
  // After 20 steps of the pulse (+2 four times, -2 five times, ...) the
  // alpha is back at 120.
  EXPECT_NEAR(moved[0].color[3], 120.0F / 255.0F, 1e-5F);
  EXPECT_NEAR(moved[16].color[3], 240.0F / 255.0F, 1e-5F);
}

TEST(LinelinkEffect, ShootsOutOverFifteenStepsAndPulsesFadesOrSwellsByMode) {
  LinelinkEffect link(*linelink_params(EffectId::Linelink), {0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 8.0F});
  link.update(frame_context(5.0F * kFrame));
  // sin(30 degrees): half-way out.
  EXPECT_NEAR(draws_of<WorldQuad>(link)[0].corners[3][2], 4.0F, 1e-4F);

  const struct {
    EffectId id;
    int steps;
    float alpha;
  } rows[] = {{EffectId::Linelink, 4, 128.0F},   {EffectId::Linelink, 9, 118.0F},
              {EffectId::Linelink, 14, 128.0F},  {EffectId::Linelink2, 19, 114.0F},
              {EffectId::Linelink2, 40, 114.0F}, {EffectId::Linelink2, 45, 99.0F},
              {EffectId::Linelink2, 200, 0.0F},  {EffectId::Linelink3, 80, 80.0F},
              {EffectId::Linelink3, 200, 80.0F}};
  for (const auto& row : rows) {
    LinelinkEffect effect(*linelink_params(row.id), {0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 8.0F});
    // Whole steps only, whatever the frame length.
    const auto frames = run_effect_frames(effect, repeated_dt(2 * row.steps, 0.5F * kFrame));
    EXPECT_FALSE(first_finished_frame(frames).has_value());
    EXPECT_FLOAT_EQ(effect.alpha(), row.alpha) << row.steps;
    if (row.alpha == 0.0F) {
      EXPECT_TRUE(frames.back().draws.front.empty());
    }
  }
  LinelinkEffect swelling(*linelink_params(EffectId::Linelink3), {}, {0.0F, 0.0F, 8.0F});
  swelling.update(frame_context(90.0F * kFrame));
  EXPECT_GT(swelling.radius(), 0.7F);
}

TEST(LinelinkEffect, LifetimesComeFromTheTable) {
  EXPECT_EQ(table::custom_duration_ms(EffectId::Linelink), 999990U);
  EXPECT_EQ(table::custom_duration_ms(EffectId::Linelink2), 2000U);
  EXPECT_EQ(table::custom_duration_ms(EffectId::Linelink3), 4294967295U);
  EXPECT_EQ(linelink_params(EffectId::Hit1), nullptr);
}

}  // namespace
}  // namespace kelvanor::effects::bolt_link_kinds_test
