// The animated cursor drawn at a target.
#include <kelvanor/client_core/input.hpp>
#include "core/unit_codes.hpp"

namespace kelvanor::client_core::cursor {

namespace {

using unit_codes::kFrameDelayUnitMs;

}  // namespace

std::vector<SpriteQuad> target_cursor_clips(const formats::act::ActFile& animation,
                                            const renderer::SpriteTextures& images,
                                            CursorAnimation& state, std::uint8_t action,
                                            float seconds, renderer::Float2 position) {
  if (state.shape != action) state = CursorAnimation{action, 0, 0.0F};
  std::vector<SpriteQuad> out;
  if (action >= animation.actions.size()) return out;
  const auto& frames = animation.actions[action].frames;
  if (frames.empty()) return out;

  float delay_ms = kDefaultCursorFrameDelayMs;
  if (action < animation.intervals.size() &&
      animation.intervals[action] * kFrameDelayUnitMs > 0.0F) {
    delay_ms = animation.intervals[action] * kFrameDelayUnitMs;
  }
  state.frame_time_ms += seconds * 1000.0F;
  while (state.frame_time_ms >= delay_ms) {
    state.frame = (state.frame + 1) % frames.size();
    state.frame_time_ms -= delay_ms;
  }

  for (const auto& layer : frames[state.frame % frames.size()].layers) {
    auto clip = renderer::sprite::build_clip_quad(layer, images, position, 0.0F, {0.0F, 0.0F});
    if (!clip || clip->image >= images.sizes.size()) continue;
    out.push_back({{clip->vertices.begin(), clip->vertices.end()},
                   {clip->indices.begin(), clip->indices.end()},
                   static_cast<std::size_t>(clip->image)});
  }
  return out;
}

}  // namespace kelvanor::client_core::cursor
