#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/scene.hpp>

#include <iterator>
#include <variant>

namespace kelvanor::renderer::effect::scene {

effects::EffectView effect_view(const Camera& camera, std::array<float, 2> screen_size,
                                float time) {
  const Vec3 eye = camera.eye();
  effects::EffectView view;
  view.eye = {eye.x, eye.y, eye.z};
  view.target = {camera.target.x, camera.target.y, camera.target.z};
  // World y grows downward.
  view.up = {0.0F, -1.0F, 0.0F};
  view.viewport_width = screen_size[0];
  view.viewport_height = screen_size[1];
  view.time = time;
  return view;
}

void compose_effect_frame(const EffectFrameInputs& inputs, EffectFrame& frame) {
  const EffectHolder::PositionLookup position_of =
      [&units = inputs.units](std::uint32_t id) -> std::optional<std::array<float, 3>> {
    if (!units) return std::nullopt;
    const auto p = units(id);
    if (!p) return std::nullopt;
    return std::array<float, 3>{p->x, p->y, p->z};
  };
  const auto [width, height] = inputs.screen_size;

  // Sprite-file effects, then sprite bursts, as overlay sprite batches.
  const auto sprites = inputs.holder.collect_spr_emitters(position_of);
  const auto bursts = inputs.holder.collect_spr_burst_emitters(position_of);
  const auto emitters = sprite_effect_emitters(sprites, bursts);
  collect_sprite_effect_draws(emitters, inputs.sprite_cache, inputs.camera, width, height,
                              frame.emitter_draws);
  build_emitter_batches(frame.emitter_draws.draws, frame.sprite_batches);

  // Effect-animation files after them, borrowing the snapshots' names.
  const auto strs = inputs.holder.collect_str_emitters(position_of);
  std::vector<StrEmitterInput> str_inputs;
  str_inputs.reserve(strs.size());
  for (const auto& str : strs)
    str_inputs.push_back({str.name, str.position, str.elapsed, str.loop});
  auto str_batches = build_str_effect_batches(str_inputs, inputs.str_cache, inputs.camera, width,
                                              height, inputs.str_size_factor);
  frame.sprite_batches.insert(frame.sprite_batches.end(),
                              std::make_move_iterator(str_batches.begin()),
                              std::make_move_iterator(str_batches.end()));

  // Every procedural effect in holder order; each picks the list of each
  // of its draws.
  frame.draw_list.clear();
  const auto view = effect_view(inputs.camera, inputs.screen_size, inputs.time);
  for (const auto& held : inputs.holder.effects()) {
    const auto* code = std::get_if<CodePayload>(&held.payload);
    if (code != nullptr && code->effect) code->effect->collect_draws(frame.draw_list, view);
  }
  // The caller keeps its draws: they are copied, after every effect's.
  frame.draw_list.front.reserve(frame.draw_list.front.size() + inputs.extra_draws.size());
  for (const auto& draw : inputs.extra_draws) frame.draw_list.push(draw);

  frame.particle_records = prepare_sprite_particle_records(
      frame.draw_list.front, inputs.sprite_cache, inputs.camera, width, height);
}

}  // namespace kelvanor::renderer::effect::scene
