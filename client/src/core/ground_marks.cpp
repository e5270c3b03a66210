// Arrows in flight, graffiti and the marks of area skills being cast, as
// draws of the effect primitives.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/renderer/graffiti.hpp>

#include <cmath>
#include <utility>

namespace kelvanor::client_core {

namespace {

// Above the ground: world y grows downward.
constexpr float kGraffitiLift = -0.3F;
constexpr float kGraffitiHalfCells = 18.0F * 0.5F;
constexpr float kMarkAlpha = 128.0F / 255.0F;
constexpr float kMarkPulse = 40.0F / 255.0F;

std::array<float, 3> to_array(const formats::Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

void append_arrow_draws(std::span<const game::arrow::ArrowProjectile> arrows,
                        std::vector<effects::EffectPrimitiveDraw>& out) {
  for (const auto& arrow : arrows) {
    if (arrow.age < arrow.delay) continue;
    const auto at = arrow.current_position();
    effects::SpriteParticle draw;
    draw.aim = 1;
    draw.aim_target = {arrow.to.x, arrow.to.y, arrow.to.z};
    draw.sprite = kArrowSprite;
    draw.color = {1.0F, 1.0F, 1.0F, 1.0F};
    draw.blend = effects::DrawBlend::Alpha{};
    draw.position = {at.x, at.y, at.z};
    draw.scale = 1.0F;
    out.emplace_back(draw);
  }
}

void append_graffiti_draws(const common::ServerKeyedMap<std::uint32_t, Graffiti>& graffiti,
                           const formats::gat::GatFile& gat, const formats::MapCoordinates& coords,
                           std::vector<effects::EffectPrimitiveDraw>& out) {
  const float cell_width = coords.cell_to_world(1.0F, 0.0F).x - coords.cell_to_world(0.0F, 0.0F).x;
  const float half = kGraffitiHalfCells * cell_width;
  for (const auto* entry : by_rising_id(graffiti)) {
    const auto& [id, g] = *entry;
    // Without its picture the quad would show plain white.
    if (!g.pictured) continue;
    const float cx = static_cast<float>(g.x) + 0.5F;
    const float cy = static_cast<float>(g.y) + 0.5F;
    const auto centre = coords.cell_to_world(cx, cy);
    const float height = game_updates::ground_height_at(&gat, cx, cy) + kGraffitiLift;
    const float hc = half * std::cos(g.angle);
    const float hs = half * std::sin(g.angle);
    effects::WorldQuadOwned draw;
    draw.texture = renderer::graffiti::texture_key(id);
    draw.corners = {{{centre.x - hc + hs, height, centre.z - hc - hs},
                     {centre.x + hc + hs, height, centre.z - hc + hs},
                     {centre.x + hc - hs, height, centre.z + hc + hs},
                     {centre.x - hc - hs, height, centre.z + hc - hs}}};
    draw.uv = {{{1.0F, 0.0F}, {0.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}}};
    draw.color = {1.0F, 1.0F, 1.0F, 1.0F};
    draw.blend = effects::DrawBlend::Alpha{};
    out.emplace_back(std::move(draw));
  }
}

void append_cast_mark_draws(const common::ServerKeyedMap<std::uint32_t, CastMark>& marks,
                            const formats::gat::GatFile& gat, const formats::MapCoordinates& coords,
                            std::vector<effects::EffectPrimitiveDraw>& out) {
  for (const auto* entry : by_rising_id(marks)) {
    const auto& mark = entry->second;
    if (!mark.area || mark.area->side == 0) continue;
    const auto& area = *mark.area;
    const std::int32_t n = area.side;
    // Whole cells: an odd side reaches one cell further right and down.
    const std::int32_t h = n / 2;
    const std::int32_t left = static_cast<std::int32_t>(area.x) - h;
    const std::int32_t top = static_cast<std::int32_t>(area.y) - h;
    const float c = std::cos(mark.angle);
    const float s = std::sin(mark.angle);
    const float alpha = kMarkAlpha + kMarkPulse * std::sin(mark.angle);
    // One copy of the picture over the whole area, turning about its centre.
    auto tex = [&](std::int32_t col, std::int32_t row) {
      const auto u = static_cast<float>(col - static_cast<std::int32_t>(area.x));
      const auto v = static_cast<float>(row - static_cast<std::int32_t>(area.y));
      const auto fh = static_cast<float>(h);
      const auto fn = static_cast<float>(n);
      return std::array<float, 2>{(u * c + v * s + fh) / fn, (v * c - u * s + fh) / fn};
    };
    for (std::int32_t row = top; row < top + n; ++row) {
      if (row < 0 || row >= coords.cell_grid_height) continue;
      for (std::int32_t col = left; col < left + n; ++col) {
        if (col < 0 || col >= coords.cell_grid_width) continue;
        const auto corners = coords.cell_corners_world(gat, col, row);
        effects::WorldQuadOwned draw;
        draw.texture = std::string(kCastMarkTexture);
        draw.corners = {to_array(corners[0]), to_array(corners[1]), to_array(corners[3]),
                        to_array(corners[2])};
        draw.uv = {tex(col, row), tex(col + 1, row), tex(col + 1, row + 1), tex(col, row + 1)};
        draw.color = {area.colour[0], area.colour[1], area.colour[2], alpha};
        draw.blend = effects::DrawBlend::Alpha{};
        out.emplace_back(std::move(draw));
      }
    }
  }
}

std::vector<effects::EffectPrimitiveDraw> App::extra_primitives() const {
  const auto& state = game.game_state;
  std::vector<effects::EffectPrimitiveDraw> out;
  append_arrow_draws(state.world.arrows, out);
  const auto& session = state.session;
  if (session.map_loaded && session.walk_grid && session.coordinates) {
    append_graffiti_draws(state.world.graffiti, *session.walk_grid, *session.coordinates, out);
    append_cast_mark_draws(state.world.cast_marks, *session.walk_grid, *session.coordinates, out);
  }
  return out;
}

void App::compose_effects(ComposedFrame& frame) {
  if (!view.renderer) return;
  frame.extra_primitives = extra_primitives();
  const renderer::effect::scene::UnitResolver units =
      [this](std::uint32_t id) -> std::optional<renderer::Vec3> {
    const auto p = game_updates::unit_world_position(*this, id);
    if (!p) return std::nullopt;
    return renderer::Vec3{(*p)[0], (*p)[1], (*p)[2]};
  };
  const auto& coords = game.game_state.session.coordinates;
  const auto [width, height] = logical_size();
  renderer::effect::scene::compose_effect_frame(
      {
          assets.effect_holder,
          assets.effect_sprite_cache,
          assets.str_effect_cache,
          view.renderer->camera(),
          units,
          frame.extra_primitives,
          {width, height},
          coords && game.game_state.session.map_loaded ? coords->tile_size : 10.0F,
          frame.now,
      },
      assets.effect_frame);
  frame.effects = &assets.effect_frame;
}

}  // namespace kelvanor::client_core
