// Floating damage numbers, placed over their unit or trap every frame, the
// PK rank and the digit clock, drawn as interface calls over the scene.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/pk_rank.hpp>
#include <kelvanor/renderer/damage_number.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>

namespace kelvanor::client_core {

std::optional<game::damage_number::Anchor> App::place_damage_number(
    std::uint32_t target, const game::damage_number::Offset& offset) const {
  const auto view_of = scene_projection();
  if (!view_of) return std::nullopt;
  const auto& world = game.game_state.world;
  float x = 0.0F;
  float y = 0.0F;
  if (const auto* unit = world.entities.get(target)) {
    const auto position = unit->movement.position();
    x = position.x;
    y = position.y;
  } else if (const auto trap = world.skill_units.find(target); trap != world.skill_units.end()) {
    x = static_cast<float>(trap->second.x);
    y = static_cast<float>(trap->second.y);
  } else {
    return std::nullopt;
  }
  const auto p = renderer::sprite_projection::project_cell_offset(
      x, y, {offset[0], offset[1], offset[2]}, view_of->gat, view_of->coords, view_of->camera,
      view_of->width, view_of->height);
  if (!p) return std::nullopt;
  return game::damage_number::Anchor{p->screen[0], p->screen[1], p->scale};
}

void App::draw_damage_numbers(std::vector<ui_core::UiDrawCall>& calls,
                              std::vector<renderer::gpu::BindGroup>& bind_groups) {
  namespace dn = game::damage_number;
  auto& state = game.game_state;
  const auto entries = dn::build_damage_number_entries(
      state.damage_numbers.numbers, [this](std::uint32_t target, const dn::Offset& offset) {
        return place_damage_number(target, offset);
      });
  const auto& digits = state.assets.damage_number;
  if (!digits) return;
  auto sizes_of = [](const renderer::SpriteTextures& textures) {
    std::vector<dn::ImageSize> out;
    for (const auto& [w, h] : textures.sizes) out.push_back({w, h});
    return out;
  };
  const auto digit_sizes = sizes_of(digits->textures);
  const auto& miss = state.assets.damage_miss_msg;
  std::optional<std::vector<dn::ImageSize>> miss_sizes;
  if (miss) miss_sizes = sizes_of(miss->textures);
  const auto [width, height] = view.renderer ? logical_size() : std::array<float, 2>{1.0F, 1.0F};
  const auto quads = dn::build_damage_number_quads(
      entries, digits->act, digit_sizes, digits->textures.indexed_count,
      miss_sizes ? std::optional<std::span<const dn::ImageSize>>(*miss_sizes) : std::nullopt, width,
      height);
  renderer::damage_number::render_damage_number_quads(
      quads, digits->textures, miss ? &miss->textures : nullptr, calls, bind_groups);
}

void App::draw_screen_digits(std::vector<ui_core::UiDrawCall>& calls,
                             std::vector<renderer::gpu::BindGroup>& bind_groups) const {
  if (!view.renderer) return;
  const auto& state = game.game_state;
  const auto [width, height] = logical_size();
  auto draw = [&](const FixedSprite& font, const std::vector<game::show_digit::DigitQuad>& quads) {
    for (const auto& q : quads) {
      append_frame_as_ui_calls(font.act, font.textures, q.glyph, 0, {q.x, q.y}, bind_groups, calls);
    }
  };

  const auto player_id = state.world.entities.player_id();
  const auto* player = player_id ? state.world.entities.get(*player_id) : nullptr;
  if (is_pk_map_type(state.session.map_property_type) && player != nullptr &&
      state.assets.rank_font) {
    // Values past the signed range read as negative and show nothing.
    draw(*state.assets.rank_font, game::pk_rank::pk_rank_hud_quads(
                                      static_cast<std::int32_t>(player->pk_rank),
                                      static_cast<std::int32_t>(player->pk_points), width, height));
  }
  if (state.digit_clock && state.assets.time_font) {
    draw(*state.assets.time_font, state.digit_clock->quads(width));
  }
}

}  // namespace kelvanor::client_core
