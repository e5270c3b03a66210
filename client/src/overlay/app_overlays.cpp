// The frame's overlay step and skill-target list, with what they read of
// the renderer.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/overlay.hpp>

namespace kelvanor::client_core {

namespace {

// The renderer's font, texture sizes, screen and camera, and the cursor.
overlay::OverlayView overlay_view(renderer::Renderer& renderer, std::array<float, 2> size,
                                  std::array<double, 2> cursor) {
  auto& cache = renderer.texture_cache();
  const auto& camera = renderer.camera();
  const float width = size[0];
  const float height = size[1];
  return overlay::OverlayView{
      renderer.font_atlas(),
      [&cache](const std::string& path) { return cache.texture_size(path); },
      width,
      height,
      [&camera, width,
       height](const std::array<float, 3>& p) -> std::optional<std::array<float, 2>> {
        const auto point = camera.world_to_screen(p[0], p[1], p[2], width, height);
        if (!point) return std::nullopt;
        return std::array<float, 2>{point->x, point->y};
      },
      cursor};
}

}  // namespace

std::vector<ui_core::UiDrawCall> App::build_overlays(const std::vector<RenderEntry>& units,
                                                     const std::vector<RenderEntry>& floor_items) {
  if (!view.renderer) return {};
  const auto scene = overlay_view(*view.renderer, logical_size(), input.cursor);
  return overlay::build_overlay_list(game.game_state, screens.config, hover.record, scene, units,
                                     floor_items);
}

std::vector<ui_core::UiDrawCall> App::build_skill_target_list(
    const std::vector<RenderEntry>& /*units*/) {
  if (!view.renderer) return {};
  const auto scene = overlay_view(*view.renderer, logical_size(), input.cursor);
  return overlay::build_skill_target_list(game.game_state, screens.config, scene);
}

}  // namespace kelvanor::client_core
