// Floating damage numbers as interface draw calls: each laid-out quad
// samples one image of the number sheet or the message sheet through the
// frame's extra texture list, so the interface pass draws it over the scene.
//
// Threads: main thread only.
// Failure: none; a quad whose sheet is absent or whose image the sheet does
// not have is skipped.
#pragma once

#include <kelvanor/game/damage_number.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/ui_core/draw_data.hpp>

#include <span>
#include <vector>

namespace kelvanor::renderer::damage_number {

// Appends one draw call per drawn quad to `calls`, and its sheet image's
// bind group to `extra_textures`, which the call references by index.
void render_damage_number_quads(std::span<const game::damage_number::DamageNumberQuad> quads,
                                const SpriteTextures& number_sheet,
                                const SpriteTextures* message_sheet,
                                std::vector<ui_core::UiDrawCall>& calls,
                                std::vector<gpu::BindGroup>& extra_textures);

}  // namespace kelvanor::renderer::damage_number
