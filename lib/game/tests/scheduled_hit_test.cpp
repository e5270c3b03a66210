#include <kelvanor/game/scheduled_hit.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace scheduled_hit_test {
namespace {

using kelvanor::game::scheduled_hit::ScheduledHit;
using kelvanor::game::scheduled_hit::ScheduledHitQueue;
using kelvanor::game::scheduled_hit::Swing;

struct Expected {
  std::int32_t damage;
  float offset;
  std::uint16_t index;
  bool last;
};

void expect_hits(const Swing& swing, std::uint32_t form, std::int32_t total,
                 const std::vector<Expected>& expected) {
  const auto hits = swing.schedule();
  ASSERT_EQ(hits.size(), expected.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hits[i].form, form);
    EXPECT_EQ(hits[i].total, total);
    EXPECT_EQ(hits[i].damage, expected[i].damage);
    EXPECT_FLOAT_EQ(hits[i].due, swing.first_hit_time + expected[i].offset);
    EXPECT_EQ(hits[i].index, expected[i].index);
    EXPECT_EQ(hits[i].last, expected[i].last);
    EXPECT_EQ(hits[i].target, swing.target);
    EXPECT_EQ(hits[i].damage_motion, swing.damage_motion);
    EXPECT_EQ(hits[i].critical, swing.critical);
    EXPECT_EQ(hits[i].total_marker, -1);
  }
}

Swing swing(std::int32_t damage, std::int32_t second, std::uint16_t hits, bool no_total = false) {
  Swing s;
  s.damage = damage;
  s.second_damage = second;
  s.hit_count = hits;
  s.no_total = no_total;
  s.target = 110001;
  s.damage_motion = 0.288f;
  s.first_hit_time = 12.5f;
  s.critical = true;
  return s;
}

TEST(Swing, SplitsTheMainHandOverItsHits) {
  expect_hits(swing(1000, 0, 3), 2, 1000,
              {{333, 0.0f, 0, false}, {333, 0.2f, 1, false}, {333, 0.4f, 2, true}});
  expect_hits(swing(1000, 0, 3, true), 1, 0,
              {{333, 0.0f, 0, false}, {333, 0.2f, 1, false}, {333, 0.4f, 2, true}});
}

TEST(Swing, SingleHits) {
  expect_hits(swing(250, 0, 1), 0, 0, {{250, 0.0f, 0, true}});
  expect_hits(swing(250, 0, 0), 0, 0, {{250, 0.0f, 0, true}});  // 0 hits count as 1
  expect_hits(swing(250, 0, 1, true), 1, 0, {{250, 0.0f, 0, true}});
}

TEST(Swing, SecondHandClosesTheSwing) {
  expect_hits(swing(100, 40, 1), 0, 0, {{100, 0.0f, 0, false}, {40, 0.35f, 1, true}});
  expect_hits(
      swing(90, 30, 3), 2, 120,
      {{30, 0.0f, 0, false}, {30, 0.1f, 1, false}, {30, 0.1f, 2, false}, {30, 0.35f, 3, true}});
}

TEST(Swing, OnlyPositiveDamageIsDivided) {
  // A miss (0) or a heal shown as negative damage stays whole on every hit.
  expect_hits(swing(0, 0, 2), 2, 0, {{0, 0.0f, 0, false}, {0, 0.2f, 1, true}});
  expect_hits(swing(-30, 0, 2), 2, -30, {{-30, 0.0f, 0, false}, {-30, 0.2f, 1, true}});
}

TEST(Swing, TotalWrapsInsteadOfOverflowing) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  const auto hits = swing(kMax, kMax, 2).schedule();
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].total, -2);
  EXPECT_EQ(hits[0].damage, kMax / 2);
  EXPECT_EQ(hits[2].damage, kMax);
}

TEST(ScheduledHitQueue, DrainsDueHitsInQueueOrder) {
  ScheduledHitQueue queue;
  EXPECT_TRUE(queue.drain_ready(100.0f).empty());
  const auto hit = [](std::int32_t damage, float due) {
    ScheduledHit h;
    h.damage = damage;
    h.due = due;
    return h;
  };
  // Pushed out of due order.
  queue.push(hit(1, 3.0f));
  queue.push(hit(2, 1.0f));
  queue.push(hit(3, 2.0f));
  queue.push(hit(4, 1.0f));
  EXPECT_TRUE(queue.drain_ready(0.5f).empty());
  auto ready = queue.drain_ready(1.0f);  // due exactly now counts
  ASSERT_EQ(ready.size(), 2u);
  EXPECT_EQ(ready[0].damage, 2);
  EXPECT_EQ(ready[1].damage, 4);
  EXPECT_EQ(queue.size(), 2u);
  ready = queue.drain_ready(5.0f);
  ASSERT_EQ(ready.size(), 2u);
  EXPECT_EQ(ready[0].damage, 1);
  EXPECT_EQ(ready[1].damage, 3);
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace scheduled_hit_test
