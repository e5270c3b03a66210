#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/client_core/input.hpp>

namespace kelvanor::client_core::input {

void position_camera_at(renderer::Camera& camera, const formats::gat::GatFile* walk_grid,
                        const formats::MapCoordinates& coordinates, float x, float y) {
  const float cx = x + 0.5F;
  const float cy = y + 0.5F;
  const auto world = coordinates.cell_to_world(cx, cy);
  camera.goal_target = {world.x, game_updates::ground_height_at(walk_grid, cx, cy), world.z};
}

}  // namespace kelvanor::client_core::input
