// Units in the world: where a unit stands in world space.
#include "support/event_app.hpp"

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/game/entity.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

// A 2 × 2 cell map of 10 world units a cell whose cell (0, 0) has the corner
// heights 1, 2, 3, 4.
void give_small_map(App& app) {
  auto& session = app.game.game_state.session;
  formats::MapCoordinates coordinates;
  coordinates.tile_size = 10.0F;
  coordinates.cell_grid_width = 2;
  coordinates.cell_grid_height = 2;
  coordinates.ground_width = 2;
  coordinates.ground_height = 2;
  session.coordinates = coordinates;
  formats::gat::GatFile grid;
  grid.width = 2;
  grid.height = 2;
  grid.cells.resize(4);
  grid.cells[0].heights = {1.0F, 2.0F, 3.0F, 4.0F};
  session.walk_grid = grid;
}

void put_unit(App& app, std::uint32_t id, std::uint16_t x, std::uint16_t y) {
  app.game.game_state.world.entities.insert(
      game::Entity::new_player(id, 0, 0, 0, 0, 0, 0, 0, 0, 0, x, y, 0));
}

TEST(EntityWorldPos, CellCentreWithTheHeightBetweenTheFourCorners) {
  testing::EventApp t;
  give_small_map(*t.app);
  put_unit(*t.app, 7, 0, 0);
  const auto point = t.app->entity_world_pos(7);
  ASSERT_TRUE(point.has_value());
  EXPECT_FLOAT_EQ(point->x, 5.0F);
  EXPECT_FLOAT_EQ(point->z, 5.0F);
  EXPECT_FLOAT_EQ(point->y, 2.5F);
}

TEST(EntityWorldPos, OutsideTheGridTheHeightIsZero) {
  testing::EventApp t;
  give_small_map(*t.app);
  put_unit(*t.app, 7, 5, 1);
  const auto point = t.app->entity_world_pos(7);
  ASSERT_TRUE(point.has_value());
  EXPECT_FLOAT_EQ(point->y, 0.0F);
}

TEST(EntityWorldPos, NoneWithoutAMapOrForAnUnknownUnit) {
  testing::EventApp t;
  put_unit(*t.app, 7, 0, 0);
  EXPECT_FALSE(t.app->entity_world_pos(7).has_value());
  give_small_map(*t.app);
  EXPECT_FALSE(t.app->entity_world_pos(8).has_value());
}

}  // namespace
}  // namespace kelvanor::client_core
