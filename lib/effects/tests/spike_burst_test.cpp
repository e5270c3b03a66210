#include "kinds/spike_burst.hpp"
#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/spike_util.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <variant>
#include <vector>

namespace kelvanor::effects::spike_burst_test {
namespace {

std::vector<BillboardOnTop> spike_draws(const SpikeBurst& burst, Float3 origin) {
  EffectDrawList list;
  burst.collect_draws(list, origin);
  EXPECT_TRUE(list.behind.empty());
  std::vector<BillboardOnTop> out;
  for (const auto& draw : list.front) out.push_back(std::get<BillboardOnTop>(draw));
  return out;
}

bool same_spikes(const SpikeBurst& a, const SpikeBurst& b) {
  if (a.spikes().size() != b.spikes().size()) return false;
  for (std::size_t i = 0; i < a.spikes().size(); ++i) {
    const Spike& x = a.spikes()[i];
    const Spike& y = b.spikes()[i];
    if (x.late_growth != y.late_growth || x.roll != y.roll || x.spin != y.spin ||
        x.length != y.length || x.growth != y.growth) {
      return false;
    }
  }
  return true;
}

TEST(SpikeBurst, DrawsFollowTheGeneratorAndTheCounts) {
  // An empty burst: no spikes, nothing drawn at any time.
  SpikeBurstParams none = kBashSpikes;
  none.count = 0;
  SpikeBurst empty(none, 1234);
  EXPECT_TRUE(empty.spikes().empty());
  empty.advance(15.0F);
  EXPECT_TRUE(spike_draws(empty, {0, 0, 0}).empty());

  // The first spike from seed 0, worked by hand: state 0 ^ 0x9E3779B9, then
  // one step per draw; each draw is the top 24 bits over 2^24.
  std::uint32_t state = 0x9E3779B9U;
  std::vector<float> u;
  for (int i = 0; i < 5; ++i) {
    state = state * 1664525U + 1013904223U;
    u.push_back(static_cast<float>(state >> 8U) / 16777216.0F);
  }
  const SpikeBurst haste(kHasteUpSpikes, 0);
  ASSERT_EQ(haste.spikes().size(), 20u);
  const Spike& first = haste.spikes()[0];
  EXPECT_FLOAT_EQ(first.roll, u[0] * 360.0F * 0.017453292F);
  EXPECT_FLOAT_EQ(first.spin, (1.0F + u[1] * 6.0F) * -0.017453292F);
  EXPECT_FLOAT_EQ(first.length, 0.0F);
  EXPECT_FLOAT_EQ(first.growth, 0.64166665F + u[3] * (0.885F - 0.64166665F));
  ASSERT_TRUE(first.late_growth.has_value());
  EXPECT_FLOAT_EQ(*first.late_growth, 0.25F + u[4] * 0.15F);
  // Without a late growth the next spike starts one draw earlier.
  const SpikeBurst bash(kBashSpikes, 0);
  EXPECT_FALSE(bash.spikes()[0].late_growth.has_value());
  EXPECT_FLOAT_EQ(bash.spikes()[1].roll, u[4] * 360.0F * 0.017453292F);

  // Equal seeds agree; the seed ignores the height; other spots differ.
  const SpikeBurst here(kSummonSlaveSpikes, spike_burst_seed({3.0F, -40.0F, 7.0F}));
  const SpikeBurst above(kSummonSlaveSpikes, spike_burst_seed({3.0F, 99.0F, 7.0F}));
  const SpikeBurst elsewhere(kSummonSlaveSpikes, spike_burst_seed({3.5F, -40.0F, 7.0F}));
  EXPECT_TRUE(same_spikes(here, above));
  EXPECT_FALSE(same_spikes(here, elsewhere));
}

TEST(SpikeBurst, FadeLengthAndTurnOverTime) {
  SpikeBurst burst(kBashSpikes, 99);
  // At elapsed 0 the fade-in has not started.
  EXPECT_EQ(burst.current_alpha(), 0.0F);
  EXPECT_TRUE(spike_draws(burst, {1, 2, 3}).empty());

  burst.advance(5.0F);
  const auto draws = spike_draws(burst, {1.0F, 2.0F, 3.0F});
  ASSERT_EQ(draws.size(), 20u);
  const float t = 5.0F;
  const Spike& s = burst.spikes()[0];
  const auto& d = draws[0];
  EXPECT_FLOAT_EQ(d.color[3], 200.0F / 255.0F * 0.5F);
  EXPECT_EQ(d.texture, "alpha_center.tga");
  EXPECT_FLOAT_EQ(d.width, 0.5F);
  EXPECT_FLOAT_EQ(d.height, 2.0F * (s.length + s.growth * t));
  EXPECT_EQ(d.position, (Float3{1.0F, -3.0F, 3.0F}));
  EXPECT_FLOAT_EQ(d.rotation,
                  s.roll + s.spin * t + (s.spin / 40.0F / -1.5F) * t * (1.0F + t) * 0.5F);
  EXPECT_EQ(d.uv, (CornerUvs{Float2{0, 0}, Float2{1, 0}, Float2{1, 1}, Float2{0, 1}}));
  EXPECT_EQ(d.blend, DrawBlend{DrawBlend::Alpha{}});

  // The late growth takes over only after frame 40.
  SpikeBurst haste(kHasteUpSpikes, 5);
  const Spike& h = haste.spikes()[3];
  haste.advance(40.0F);
  EXPECT_FLOAT_EQ(spike_draws(haste, {})[3].height, 2.0F * (h.growth * 40.0F));
  haste.advance(2.0F);
  EXPECT_FLOAT_EQ(spike_draws(haste, {})[3].height,
                  2.0F * (h.growth * 40.0F + *h.late_growth * 2.0F));

  // Turn undead: shrinking spikes are still at least 3 long when the fade
  // ends at frame 20, and all five are drawn just before.
  SpikeBurst undead(kTurnUndeadSpikes, 4242);
  for (const Spike& spike : undead.spikes()) EXPECT_GE(spike.length + spike.growth * 20.0F, 3.0F);
  undead.advance(19.5F);
  EXPECT_EQ(spike_draws(undead, {}).size(), 5u);
  undead.advance(0.5F);
  EXPECT_TRUE(spike_draws(undead, {}).empty());
}

TEST(SpikeBurst, ShrinkingSpikeHidesFromTheFrameItsLengthReachesZero) {
  SpikeBurstParams params = kBashSpikes;
  params.count = 1;
  params.length_min = params.length_max = 2.0F;
  params.growth_min = params.growth_max = -0.25F;
  params.end_frame = 1000.0F;
  params.fade_out_from = 900.0F;
  SpikeBurst burst(params, 7);
  const std::pair<float, std::size_t> rows[] = {{7.5F, 1}, {8.0F, 0}, {9.0F, 0}};
  float at = 0.0F;
  for (const auto& [t, drawn] : rows) {
    burst.advance(t - at);
    at = t;
    EXPECT_EQ(spike_draws(burst, {}).size(), drawn) << t;
  }
  EXPECT_EQ(burst.spikes().size(), 1u);  // hidden, not removed
}

TEST(FadeCurves, RampsHoldsAndZeroLengthRamps) {
  struct Row {
    float t, alpha, fade_in, fade_out_from, end, expected;
  };
  const Row rows[] = {
      {0.0F, 0.8F, 10.0F, 20.0F, 30.0F, 0.0F},      // fade-in starts at 0
      {5.0F, 0.8F, 10.0F, 20.0F, 30.0F, 0.4F},      // half way in
      {15.0F, 0.8F, 10.0F, 20.0F, 30.0F, 0.8F},     // held
      {20.0F, 0.8F, 10.0F, 20.0F, 30.0F, 0.8F},     // fade-out factor 1 at its start
      {25.0F, 0.8F, 10.0F, 20.0F, 30.0F, 0.4F},     // half way out
      {35.0F, 0.8F, 10.0F, 20.0F, 30.0F, 0.0F},     // past the end
      {0.0F, 1.0F, 0.0F, 20.0F, 30.0F, 0.0F},       // no fade-in: 0 / 0.001
      {0.0005F, 1.0F, 0.0F, 20.0F, 30.0F, 0.5F},    // ... ramps over 0.001
      {20.0F, 1.0F, 10.0F, 20.0F, 20.0F, 1.0F},     // end at the fade-out start
      {20.0005F, 1.0F, 10.0F, 20.0F, 20.0F, 0.5F},  // ... falls over 0.001
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(fade_in_out(r.t, r.alpha, r.fade_in, r.fade_out_from, r.end), r.expected, 2e-3F)
        << r.t;
  }

  struct TailRow {
    float t, duration, alpha, tail_frames, expected;
  };
  const TailRow tails[] = {
      {0.5F, 1.0F, 0.6F, 30.0F, 0.6F},     // the start: unchanged
      {0.75F, 1.0F, 0.6F, 30.0F, 0.3F},    // half the tail
      {1.0F, 1.0F, 0.6F, 30.0F, 0.0F},     // the end
      {2.0F, 1.0F, 0.6F, 30.0F, 0.0F},     // after it
      {0.0F, 1.0F, 0.6F, 120.0F, 0.6F},    // tail longer than the life: start 0
      {0.25F, 1.0F, 0.6F, 120.0F, 0.45F},  // ... fades over the whole life
  };
  for (const TailRow& r : tails) {
    EXPECT_NEAR(fade_tail_alpha(r.t, r.duration, r.alpha, r.tail_frames), r.expected, 1e-5F) << r.t;
  }
}

}  // namespace
}  // namespace kelvanor::effects::spike_burst_test
