// The input side's work in map and screen space: where the camera looks
// when it follows a cell.
//
// Threads: main thread only.
// Failure: nothing fails; outside the walk grid the ground is at height 0.
#pragma once

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/renderer/camera.hpp>

namespace kelvanor::client_core::input {

// Points the camera's goal target at the centre of cell (x, y), on the
// ground there (height 0 without a walk grid or outside it).
void position_camera_at(renderer::Camera& camera, const formats::gat::GatFile* walk_grid,
                        const formats::MapCoordinates& coordinates, float x, float y);

}  // namespace kelvanor::client_core::input
