#include <kelvanor/formats/sprite_animation.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace sprite_animation_test {
namespace {

using kelvanor::formats::act::ActFile;
using kelvanor::formats::act::Action;
using kelvanor::formats::act::Motion;
using kelvanor::formats::act::SpriteAnimationState;

// `action_count` actions of `frames` frames each; frame k's event id is
// event_ids[k] when given, else -1.
ActFile animation(std::size_t action_count, std::size_t frames,
                  std::vector<std::int32_t> event_ids = {}) {
  ActFile f;
  f.actions.resize(action_count);
  for (auto& a : f.actions) {
    a.frames.resize(frames);
    for (std::size_t k = 0; k < frames && k < event_ids.size(); ++k) {
      a.frames[k].event_id = event_ids[k];
    }
  }
  return f;
}

TEST(SpriteAnimationState, SetActionClampedReducesGroupAndRestartsOnlyWhenNeeded) {
  const ActFile four = animation(4, 3);
  SpriteAnimationState s;
  s.group = 1;
  s.set_action_clamped(3, 0, four);  // one group only: 3 becomes 0
  EXPECT_EQ(s.group, 0u);

  const ActFile sixteen = animation(16, 3);
  s = {};
  s.group = 1;
  s.frame = 2;
  s.elapsed = 10;
  s.mode = 1;
  s.finished = true;
  s.repeats_left = 2;
  s.hold = 5;
  s.fixed_duration = 300;
  s.speed_factor = 2;
  s.frame_limit = 1;
  // Same group, mode 0 after mode 1: frame and time stay, the rest clears.
  s.set_action_clamped(3, 0, sixteen);  // 3 mod 2 groups = 1
  EXPECT_EQ(s.group, 1u);
  EXPECT_EQ(s.frame, 2u);
  EXPECT_EQ(s.elapsed, 10);
  EXPECT_EQ(s.mode, 0);
  EXPECT_FALSE(s.finished);
  EXPECT_EQ(s.repeats_left, 0);
  EXPECT_EQ(s.hold, 0);
  EXPECT_FALSE(s.fixed_duration || s.speed_factor || s.frame_limit);

  // Same group and mode: nothing changes, not even a set speed factor.
  s.speed_factor = 3;
  s.set_action_clamped(1, 0, sixteen);
  EXPECT_EQ(s.speed_factor, 3.0f);

  // Same group, mode 1 while finished: restart from frame 0.
  s.mode = 1;
  s.finished = true;
  s.set_action_clamped(1, 1, sixteen);
  EXPECT_EQ(s.frame, 0u);
  EXPECT_EQ(s.elapsed, 0);
  EXPECT_FALSE(s.finished);
}

TEST(SpriteAnimationState, LoopsOnIntervalFrameTimeAndKeepsLeftoverTime) {
  ActFile f = animation(8, 5);
  f.intervals.assign(8, 4.0f);  // 96 ms frames
  SpriteAnimationState s;
  s.advance(0, f, 0.05f);
  EXPECT_EQ(s.frame, 0u);
  s.advance(0, f, 0.05f);
  EXPECT_EQ(s.frame, 1u);
  EXPECT_FLOAT_EQ(s.elapsed, 4.0f);

  // A long step catches up several frames and wraps.
  s.advance(0, f, 0.4f);  // 404 ms: four frames
  EXPECT_EQ(s.frame, 0u);
  EXPECT_FLOAT_EQ(s.elapsed, 20.0f);

  // Intervals below 1 and NaN count as 1; a missing interval is 24 ms too.
  for (float interval : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
    f.intervals[0] = interval;
    s = {};
    s.advance(0, f, 0.024f);
    EXPECT_EQ(s.frame, 1u) << interval;
  }
  f.intervals.clear();
  s = {};
  s.advance(0, f, 0.05f);
  EXPECT_EQ(s.frame, 2u);
}

TEST(SpriteAnimationState, FixedDurationAndSpeedFactorSetTheFrameTime) {
  ActFile f = animation(8, 6);
  f.intervals.assign(8, 10.0f);  // 240 ms frames when nothing overrides them
  SpriteAnimationState s;
  s.fixed_duration = 600;  // 100 ms a frame, whatever the interval and speed
  s.speed_factor = 5;
  s.advance(0, f, 0.099f);
  EXPECT_EQ(s.frame, 0u);
  s.advance(0, f, 0.001f);
  EXPECT_EQ(s.frame, 1u);

  s = {};
  s.speed_factor = 0.5f;  // 120 ms
  s.advance(0, f, 0.119f);
  EXPECT_EQ(s.frame, 0u);
  s.advance(0, f, 0.001f);
  EXPECT_EQ(s.frame, 1u);
}

TEST(SpriteAnimationState, PlayRepeatedRunsThenFinishesOnTheLastFrame) {
  const ActFile f = animation(8, 3);
  SpriteAnimationState s;
  s.event_frame = 2;
  s.event_group = 4;
  s.play_repeated(9, 900, 3);
  EXPECT_EQ(s.group, 9u);  // stored unreduced
  EXPECT_EQ(s.fixed_duration, 300.0f);
  EXPECT_EQ(s.repeats_left, 2);
  EXPECT_EQ(s.mode, 1);
  EXPECT_EQ(s.event_frame, 2u);
  EXPECT_EQ(s.event_group, 4u);

  // Steps 1, 2, 0, 1, 2, 0, 1, 2 in one call.
  s.advance(0, f, 0.85f);
  EXPECT_EQ(s.frame, 2u);
  EXPECT_EQ(s.repeats_left, 0);
  EXPECT_FLOAT_EQ(s.elapsed, 50.0f);
  EXPECT_FALSE(s.finished);
  s.advance(0, f, 0.05f);
  EXPECT_TRUE(s.finished);
  EXPECT_EQ(s.frame, 2u);
  EXPECT_EQ(s.elapsed, 0.0f);
  s.advance(0, f, 1.0f);  // finished: nothing moves
  EXPECT_EQ(s.frame, 2u);

  s.play_repeated(0, 900, 3);
  s.advance(0, f, 0.9f);  // the ninth step finishes at once
  EXPECT_TRUE(s.finished);
  EXPECT_EQ(s.frame, 2u);

  s.play_repeated(0, 500, 0);  // a count of 0 is one run
  EXPECT_EQ(s.fixed_duration, 500.0f);
  EXPECT_EQ(s.repeats_left, 0);
}

TEST(SpriteAnimationState, FrameLimitAndHoldInRunMode) {
  const ActFile f = animation(8, 6);  // 24 ms frames
  SpriteAnimationState s;
  s.mode = 1;
  s.frame_limit = 2;
  s.hold = 48;
  std::vector<std::uint32_t> seen;
  for (int i = 0; i < 10 && !s.finished; ++i) {
    s.advance(0, f, 0.024f);
    seen.push_back(s.frame);
  }
  // Up to frame 2, held for two frame times, then finished on frame 2.
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 2, 2, 2}));
  EXPECT_TRUE(s.finished);
}

TEST(SpriteAnimationState, FrozenModesAndEmptyActionsDoNothing) {
  const ActFile f = animation(8, 4);
  SpriteAnimationState frozen;
  frozen.mode = 2;
  const auto before = frozen;
  frozen.advance(0, f, 1.0f);
  EXPECT_EQ(frozen, before);
  for (std::uint8_t mode : {3, 255}) {
    SpriteAnimationState unknown;
    unknown.mode = mode;
    unknown.advance(0, f, 1.0f);
    EXPECT_EQ(unknown.frame, 0u);
    EXPECT_FALSE(unknown.finished);
  }
  SpriteAnimationState s;
  s.advance(8, f, 1.0f);  // past the list
  s.advance(0, animation(8, 0), 1.0f);
  s.update(1.0f, ActFile{}, 0);
  s.update_flat(1.0f, ActFile{});
  EXPECT_EQ(s, SpriteAnimationState{});
}

TEST(SpriteAnimationState, UpdatePicksTheDirectionSlotFromTheCamera) {
  // Only action `target` has frames, so only it can move the frame on.
  const auto only = [](std::size_t count, std::size_t target) {
    ActFile f = animation(count, 0);
    f.actions[target].frames.resize(2);
    return f;
  };
  const struct {
    std::uint32_t group;
    std::uint32_t stored;
    std::uint8_t view;
    std::size_t actions;
    std::size_t expected_action;
  } cases[] = {
      {0, 0, 0, 8, 4},    // facing the camera's way shows slot 4
      {0, 7, 6, 8, 3},    // (6 + 4 - 7) mod 8
      {0, 2, 0, 8, 2},    // (0 + 4 - 2)
      {1, 6, 1, 16, 15},  // (1 + 4 - 6) is -1: the remainder is taken non-negative
      {3, 0, 0, 16, 12},  // (3 * 8 + 4) mod 16
      {0, 12, 0, 8, 0},   // stored direction 12 behaves as 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << " view " << int{c.view});
    SpriteAnimationState s;
    s.group = c.group;
    s.direction = c.stored;
    s.update(0.024f, only(c.actions, c.expected_action), c.view);
    EXPECT_EQ(s.frame, 1u);
  }

  // The flat form uses the stored direction as it is, not reduced mod 8.
  SpriteAnimationState s;
  s.direction = 9;
  s.update_flat(0.024f, only(8, 1));
  EXPECT_EQ(s.frame, 1u);
}

TEST(SpriteAnimationState, CrossedEventIds) {
  // Frame k carries event k * 10 except frames 3 and 4 (none) and 6 (-2,
  // a negative id that is still reported).
  const ActFile f = animation(16, 7, {0, 10, 20, -1, -1, 50, -2});
  SpriteAnimationState s;

  s.frame = 5;
  EXPECT_EQ(s.crossed_event_ids(f, 0), (std::vector<std::int32_t>{10, 20, 50}));
  EXPECT_TRUE(s.crossed_event_ids(f, 0).empty());  // no change, nothing new

  s.frame = 1;  // wrapped around: 6, 0, 1
  EXPECT_EQ(s.crossed_event_ids(f, 0), (std::vector<std::int32_t>{-2, 0, 10}));

  // A new group reports from frame 1 on, never frame 0.
  s.group = 1;
  s.frame = 2;
  EXPECT_EQ(s.crossed_event_ids(f, 8), (std::vector<std::int32_t>{10, 20}));
  EXPECT_EQ(s.event_group, 1u);
  EXPECT_EQ(s.event_frame, 2u);

  // A frame past the action is taken as its last frame.
  s.frame = 40;
  EXPECT_EQ(s.crossed_event_ids(f, 8), (std::vector<std::int32_t>{50, -2}));
  EXPECT_EQ(s.event_frame, 6u);

  // No such action: nothing reported, nothing recorded.
  const auto before = s;
  EXPECT_TRUE(s.crossed_event_ids(f, 99).empty());
  EXPECT_EQ(s, before);
}

TEST(SpriteAnimationState, DegenerateFrameTimesNeverLoopForever) {
  const float kInf = std::numeric_limits<float>::infinity();
  const ActFile f = animation(8, 5);
  struct Case {
    const char* what;
    SpriteAnimationState state;
    float seconds;
  };
  const auto with = [](auto set) {
    SpriteAnimationState s;
    set(s);
    return s;
  };
  const Case cases[] = {
      {"zero fixed duration", with([](auto& s) { s.fixed_duration = 0.0f; }), 1.0f},
      {"negative fixed duration", with([](auto& s) { s.fixed_duration = -50.0f; }), 1.0f},
      {"fixed duration underflowing to zero", with([](auto& s) { s.fixed_duration = 1e-45f; }),
       1.0f},
      {"zero speed factor", with([](auto& s) { s.speed_factor = 0.0f; }), 1.0f},
      {"negative speed factor", with([](auto& s) { s.speed_factor = -1.0f; }), 1.0f},
      {"speed factor too small to count", with([](auto& s) { s.speed_factor = 1e-30f; }), 1.0f},
      {"same in run mode", with([](auto& s) {
         s.speed_factor = 1e-30f;
         s.mode = 1;
         s.repeats_left = 60000;
       }),
       1.0f},
      {"hold too long to wear down", with([](auto& s) {
         s.speed_factor = 1e-30f;
         s.mode = 1;
         s.frame = 4;
         s.hold = 1e30f;
       }),
       1.0f},
      {"infinite time step", SpriteAnimationState{}, kInf},
      {"huge gathered time", with([](auto& s) { s.elapsed = 1e30f; }), 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteAnimationState s = c.state;
    for (int call = 0; call < 3; ++call) s.advance(0, f, c.seconds);
    EXPECT_LT(s.frame, 5u);
    // Whatever time was left is now small enough to be spent normally.
    EXPECT_FALSE(std::isinf(s.elapsed));
    EXPECT_LT(s.elapsed, 1e6f);
  }
}

TEST(SpriteAnimationState, NaNTimeStopsTheAdvance) {
  const ActFile f = animation(8, 5);
  SpriteAnimationState s;
  s.advance(0, f, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.frame, 0u);
  EXPECT_TRUE(std::isnan(s.elapsed));

  SpriteAnimationState nan_duration;
  nan_duration.fixed_duration = std::numeric_limits<float>::quiet_NaN();
  nan_duration.advance(0, f, 10.0f);
  EXPECT_EQ(nan_duration.frame, 0u);
}

}  // namespace
}  // namespace sprite_animation_test
