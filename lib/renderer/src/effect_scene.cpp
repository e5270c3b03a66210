#include <kelvanor/renderer/effect/scene.hpp>

namespace kelvanor::renderer::effect::scene {

EffectFrame compose_effect_frame(const EffectFrameInputs& inputs) {
  EffectFrame frame;
  for (const auto& draw : inputs.extra_draws) frame.draw_list.push(draw);
  return frame;
}

}  // namespace kelvanor::renderer::effect::scene
