#include <kelvanor/game/arrow.hpp>
#include <kelvanor/game/autocounter.hpp>
#include <kelvanor/game/doridori.hpp>
#include <kelvanor/game/entity_collection.hpp>
#include <kelvanor/game/progress_bar.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "skill_names.hpp"

namespace small_trackers_test {
namespace {

namespace arrow = kelvanor::game::arrow;
namespace autocounter = kelvanor::game::autocounter;
using kelvanor::game::Entity;
using kelvanor::game::EntityCollection;
using kelvanor::game::EntityState;
using kelvanor::game::doridori::DoridoriTracker;
using kelvanor::game::progress_bar::ProgressBar;
using kelvanor::game::skill::SkillData;
using kelvanor::game::test::skill;

TEST(Arrow, FlightAndPosition) {
  const std::pair<float, float> flights[] = {
      {0.0f, 0.0096f}, {4.0f, 0.096f}, {8.0f, 0.192f}, {20.0f, 0.192f}, {-3.0f, 0.0096f}};
  for (const auto& [cells, seconds] : flights) {
    EXPECT_FLOAT_EQ(arrow::flight_secs_for_cell_distance(cells), seconds) << cells;
  }
  EXPECT_FLOAT_EQ(arrow::flight_secs_for_cell_distance(std::numeric_limits<float>::quiet_NaN()),
                  0.0096f);

  arrow::ArrowProjectile shot{{0, 0, 0}, {10, 20, -4}, 0.0f, 0.2f, 0.5f};
  EXPECT_EQ(shot.current_position(), (arrow::Point3{0, 0, 0}));
  shot.age = 0.45f;
  const auto half = shot.current_position();
  EXPECT_FLOAT_EQ(half.x, 5.0f);
  EXPECT_FLOAT_EQ(half.y, 10.0f);
  EXPECT_FLOAT_EQ(half.z, -2.0f);
  shot.age = 1.0f;
  EXPECT_EQ(shot.current_position(), (arrow::Point3{10, 20, -4}));
  shot.flight = 0;  // lands at once
  EXPECT_EQ(shot.current_position(), (arrow::Point3{10, 20, -4}));

  const auto cells = arrow::arrow_shower_cells(5, 0);
  const std::array<std::pair<std::int32_t, std::int32_t>, 9> expected = {
      {{5, 0}, {6, 0}, {6, 1}, {6, -1}, {4, 0}, {4, 1}, {4, -1}, {5, 1}, {5, -1}}};
  EXPECT_EQ(cells, expected);
}

TEST(Autocounter, DurationFacingAndThePlayersStance) {
  SkillData counter;
  counter.skill = skill("KN_AUTOCOUNTER");
  counter.level = 5;
  SkillData bash;
  bash.skill = skill("SM_BASH");
  bash.level = 10;
  SkillData with = counter;
  EXPECT_FLOAT_EQ(autocounter::channel_params(&with, true, 3, 4).duration, 2.0f);
  EXPECT_FLOAT_EQ(autocounter::channel_params(nullptr, true, 3, 4).duration, 0.4f);
  counter.level = 0;
  EXPECT_FLOAT_EQ(autocounter::channel_params(&counter, false, {}, {}).duration, 0.4f);
  EXPECT_EQ(autocounter::channel_params(&with, true, 3, 4).facing, 3u);
  EXPECT_EQ(autocounter::channel_params(&with, true, std::nullopt, 4).facing, 4u);
  EXPECT_FALSE(autocounter::channel_params(&with, true, std::nullopt, std::nullopt).facing);
  EXPECT_FALSE(autocounter::channel_params(&with, false, 3, 4).facing);

  EntityCollection units;
  EXPECT_FALSE(autocounter::player_in_autocounter(units));
  units.insert(Entity::new_player(1, 7, 1, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0));
  units.set_player_id(1);
  EXPECT_FALSE(autocounter::player_in_autocounter(units));
  units.apply_autocounter_channel(1, false, 0, skill("KN_AUTOCOUNTER"), 2.0f);
  EXPECT_TRUE(autocounter::player_in_autocounter(units));
  units.get_mut(1)->skill_in_use = skill("AL_HEAL");
  EXPECT_FALSE(autocounter::player_in_autocounter(units));
}

TEST(Doridori, SixFlipsWithinTheWindow) {
  DoridoriTracker first;
  for (std::uint32_t t : {0u, 300u, 600u, 900u, 1200u}) EXPECT_FALSE(first.record_flip(t)) << t;
  EXPECT_FALSE(first.record_flip(1500));  // 1500 < 1501
  auto late = first;
  EXPECT_FALSE(first.record_flip(1800));  // 1800 - 300
  EXPECT_TRUE(late.record_flip(1801));
  DoridoriTracker slow;
  for (std::uint32_t t : {0u, 1000u, 2000u, 3000u, 4000u}) EXPECT_FALSE(slow.record_flip(t));
  EXPECT_FALSE(slow.record_flip(5000));
  slow.clear();
  EXPECT_FALSE(slow.record_flip(6000));
}

TEST(ProgressBar, FractionWithinZeroAndOne) {
  auto bar = ProgressBar::new_(0);
  EXPECT_EQ(bar.total_ms, 1U);
  EXPECT_FLOAT_EQ(bar.fraction(), 0.0f);
  bar.elapsed_ms = 1;
  EXPECT_FLOAT_EQ(bar.fraction(), 1.0f);
  EXPECT_TRUE(bar.full());
  auto cast = ProgressBar::new_(2000);
  cast.elapsed_ms = 500;
  EXPECT_FLOAT_EQ(cast.fraction(), 0.25f);
  cast.elapsed_ms = 5000;
  EXPECT_FLOAT_EQ(cast.fraction(), 1.0f);
}

// Frames of a sixtieth of a second add up to whole milliseconds without
// losing their parts, and still add after days of a bar's run, where a
// float of milliseconds no longer grows by a frame.
TEST(ProgressBar, FramesAddUpInWholeMillisecondsHoweverLongTheBarRuns) {
  auto cast = ProgressBar::new_(2000);
  for (int frame = 0; frame < 119; ++frame) cast.advance(1.0f / 60.0f);
  EXPECT_FALSE(cast.full());
  EXPECT_NEAR(static_cast<double>(cast.elapsed_ms), 1983.0, 1.0);
  cast.advance(1.0f / 60.0f);
  cast.advance(0.001f);
  EXPECT_TRUE(cast.full());

  // Not a positive number: nothing.
  const auto before = cast.elapsed_ms;
  for (const float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) cast.advance(dt);
  EXPECT_EQ(cast.elapsed_ms, before);

  auto long_one = ProgressBar::new_(std::numeric_limits<std::uint32_t>::max());
  long_one.elapsed_ms = std::uint64_t{1} << 28;  // three days
  long_one.advance(1.0f / 60.0f);
  EXPECT_GE(long_one.elapsed_ms, (std::uint64_t{1} << 28) + 16);
  EXPECT_FALSE(long_one.full());
  long_one.advance(std::numeric_limits<float>::infinity());
  EXPECT_TRUE(long_one.full());
}

}  // namespace
}  // namespace small_trackers_test
