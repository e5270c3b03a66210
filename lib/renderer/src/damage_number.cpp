#include <kelvanor/renderer/damage_number.hpp>

namespace kelvanor::renderer::damage_number {

void render_damage_number_quads(std::span<const game::damage_number::DamageNumberQuad> quads,
                                const SpriteTextures& number_sheet,
                                const SpriteTextures* message_sheet,
                                std::vector<ui_core::UiDrawCall>& calls,
                                std::vector<gpu::BindGroup>& extra_textures) {
  using Quad = game::damage_number::DamageNumberQuad;
  for (const auto& q : quads) {
    const SpriteTextures* sheet = &number_sheet;
    if (q.sheet == Quad::kMessageSheet) {
      if (message_sheet == nullptr) continue;
      sheet = message_sheet;
    }
    if (q.image >= sheet->bind_groups.size()) continue;
    const std::size_t k = extra_textures.size();
    extra_textures.push_back(sheet->bind_groups[q.image]);

    ui_core::UiDrawCall call;
    const float corners[4][4] = {{q.x, q.y, 0.0F, 0.0F},
                                 {q.x + q.width, q.y, 1.0F, 0.0F},
                                 {q.x + q.width, q.y + q.height, 1.0F, 1.0F},
                                 {q.x, q.y + q.height, 0.0F, 1.0F}};
    call.vertices.resize(4);
    for (std::size_t i = 0; i < 4; ++i) {
      auto& v = call.vertices[i];
      v.position[0] = corners[i][0];
      v.position[1] = corners[i][1];
      v.tex_coord[0] = corners[i][2];
      v.tex_coord[1] = corners[i][3];
      std::copy(q.colour.begin(), q.colour.end(), std::begin(v.color));
    }
    call.indices = {0, 1, 2, 0, 2, 3};
    call.texture = ui_core::texture_ref::FrameTexture{k};
    calls.push_back(std::move(call));
  }
}

}  // namespace kelvanor::renderer::damage_number
