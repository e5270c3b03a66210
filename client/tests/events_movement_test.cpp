// Units walking, stopping, jumping and turning through the event drain, and
// the server clock corrections their walks make.
#include "support/event_app.hpp"

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/events/world.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace kelvanor::client_core::events_movement_test {
namespace {

namespace ev = game::event;
using namespace std::chrono_literals;
using game::movement::CellPoint;

constexpr std::uint32_t kUnit = 9;

struct MoveApp {
  explicit MoveApp(bool coupled_walk = false) : t(config(coupled_walk)) {
    formats::gat::GatFile grid;
    grid.width = 20;
    grid.height = 20;
    grid.cells.resize(400);
    for (auto& cell : grid.cells) cell.flags = formats::gat::GatCell::kWalkable;
    // A wall around cell (15, 15).
    for (int y = 14; y <= 16; ++y) {
      for (int x = 14; x <= 16; ++x) {
        if (x != 15 || y != 15) grid.cells[static_cast<std::size_t>(y * 20 + x)].flags = 0;
      }
    }
    t.app->game.game_state.session.walk_grid = grid;
    t.app->game.game_state.world.entities.insert(game::Entity::new_(
        kUnit, game::EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 150));
    t.advance(10s);
  }
  static client::config::Config config(bool coupled_walk) {
    auto c = testing::EventApp::windowless_config();
    c.custom.latency_coupled_walk = coupled_walk;
    return c;
  }
  void move(std::uint32_t tick, std::uint16_t x0, std::uint16_t y0, std::uint16_t x1,
            std::uint16_t y1) {
    t.push(ev::UnitMoved{kUnit, tick, x0, y0, x1, y1});
    t.drain();
  }
  // A synced clock whose estimate now is `server_now`.
  events::ServerClock& sync(std::uint32_t server_now, bool coupled) {
    auto& clock = t.app->game.game_state.session.server_clock;
    clock.synced = true;
    clock.latency_coupled = coupled;
    clock.local_base = t.app->now_ms();
    clock.server_base = server_now;
    return clock;
  }
  game::Entity& unit() { return *t.app->game.game_state.world.entities.get_mut(kUnit); }
  float now_s() const { return static_cast<float>(t.app->now_ms()) / 1000.0F; }

  testing::EventApp t;
};

TEST(UnitMoved, WalksToTheDestinationFromTheHandlingMoment) {
  MoveApp m;
  m.move(0, 2, 2, 6, 2);
  const auto& walk = m.unit().movement;
  EXPECT_TRUE(walk.moving);
  ASSERT_FALSE(walk.path.empty());
  EXPECT_EQ(walk.path.back().x, 6);
  EXPECT_EQ(walk.path.back().y, 2);
  EXPECT_FLOAT_EQ(walk.source_time, m.now_s());
  EXPECT_FALSE(walk.server_start_tick.has_value());
}

TEST(UnitMoved, AMoveAheadOfTheEstimateMovesItForward) {
  MoveApp m;
  auto& clock = m.sync(100000, false);
  m.move(100500, 2, 2, 6, 2);
  EXPECT_EQ(clock.server_base, 100500U);
  EXPECT_FLOAT_EQ(m.unit().movement.source_time, m.now_s());
}

TEST(UnitMoved, FourLateMovesWithTheCoupledFlagStepTheEstimateBackOnce) {
  MoveApp m;
  auto& clock = m.sync(100000, true);
  for (int i = 0; i < 3; ++i) m.move(100000 - 200, 2, 2, static_cast<std::uint16_t>(4 + i), 2);
  EXPECT_EQ(clock.server_base, 100000U);
  EXPECT_EQ(clock.misses, 3U);
  m.move(100000 - 200, 2, 2, 8, 2);
  EXPECT_EQ(clock.server_base, 100000U - 144U);
  EXPECT_EQ(clock.misses, 0U);
  // Now within the window of the moved estimate: on time, no second step.
  m.move(100000 - 200, 2, 2, 9, 2);
  EXPECT_EQ(clock.server_base, 100000U - 144U);
}

TEST(UnitMoved, ARepeatedDestinationIsIgnoredUnlessCoupled) {
  for (const bool coupled : {false, true}) {
    MoveApp m(coupled);
    m.move(0, 2, 2, 8, 2);
    m.t.advance(300ms);
    m.unit().movement.update(m.now_s());
    const auto before = m.unit().movement;
    m.move(0, 2, 2, 8, 2);
    const auto& walk = m.unit().movement;
    if (coupled) {
      EXPECT_FLOAT_EQ(walk.source_time, m.now_s());
    } else {
      EXPECT_EQ(walk.source_time, before.source_time);
      EXPECT_EQ(walk.path.size(), before.path.size());
    }
  }
}

TEST(UnitMoved, AWalkingUnitIsReplannedFromItsRoundedPosition) {
  MoveApp m;
  m.move(0, 2, 2, 10, 2);
  m.t.advance(400ms);
  m.unit().movement.update(m.now_s());
  const auto shown = m.unit().movement.position();
  ASSERT_GT(shown.x, 3.5F);
  m.move(0, 2, 2, 10, 6);
  // The path leaves from the rounded cell, not from the message's (2, 2).
  const auto from = static_cast<int>(std::round(shown.x));
  const auto& walk = m.unit().movement;
  ASSERT_FALSE(walk.path.empty());
  EXPECT_LE(std::abs(static_cast<int>(walk.path.front().x) - from), 1);
  EXPECT_LE(std::abs(static_cast<int>(walk.path.front().y) - 2), 1);
  EXPECT_EQ(walk.path.back().y, 6);
}

TEST(UnitMoved, AnUnreachableDestinationOrNoMapLeavesTheUnit) {
  MoveApp m;
  m.move(0, 2, 2, 15, 15);
  EXPECT_FALSE(m.unit().movement.moving);
  m.t.app->game.game_state.session.walk_grid.reset();
  m.move(0, 2, 2, 6, 2);
  EXPECT_FALSE(m.unit().movement.moving);
  EXPECT_EQ(m.unit().movement.position(), (CellPoint{2, 2}));
}

TEST(UnitMoved, ACoupledWalkStartsAtTheServersTickButNeverInTheFuture) {
  MoveApp m(true);
  m.sync(100000, true);
  m.move(100000 - 500, 2, 2, 6, 2);
  EXPECT_NEAR(m.unit().movement.source_time, m.now_s() - 0.428F, 1e-3F);
  EXPECT_EQ(m.unit().movement.server_start_tick, 100000U - 500U);
  // 30 ms ahead: the estimate moves to the tick, and the 72 ms allowance
  // alone would start the walk after now.
  m.move(100030, 2, 2, 8, 4);
  EXPECT_FLOAT_EQ(m.unit().movement.source_time, m.now_s());
}

TEST(UnitPlaced, StopJumpAndTurn) {
  MoveApp m;
  m.move(0, 2, 2, 8, 2);
  m.t.push(ev::UnitStopped{kUnit, 5, 6});
  m.t.drain();
  EXPECT_FALSE(m.unit().movement.moving);
  EXPECT_EQ(m.unit().movement.position(), (CellPoint{5, 6}));
  m.t.push(ev::UnitJumped{kUnit, 9, 9});
  m.t.drain();
  EXPECT_EQ(m.unit().movement.position(), (CellPoint{9, 9}));
  // Cells beyond the 20 x 20 map are refused.
  m.t.push(ev::UnitJumped{kUnit, 20, 5});
  m.t.push(ev::UnitStopped{kUnit, 3, 65535});
  m.t.drain();
  EXPECT_EQ(m.unit().movement.position(), (CellPoint{9, 9}));
  m.t.push(ev::UnitTurned{kUnit, 1, 6});
  m.t.drain();
  EXPECT_EQ(m.unit().head_direction, 1);
  EXPECT_EQ(m.unit().body_direction, 6);
  // Unknown units change nothing.
  m.t.push(ev::UnitStopped{77, 1, 1});
  m.t.push(ev::UnitTurned{77, 1, 1});
  m.t.drain();
  EXPECT_EQ(m.t.app->game.game_state.world.entities.get(77), nullptr);
}

}  // namespace
}  // namespace kelvanor::client_core::events_movement_test
