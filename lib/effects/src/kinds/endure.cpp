#include "frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/endure.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr float kEndurePi = 3.1415927F;
constexpr std::int32_t kEndureLastSpikeFrame = 54;

}  // namespace

EndureEffect::EndureEffect(Float3 origin) : position_(origin), rng_(buff_position_seed(origin)) {}

bool EndureEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  spawn_frames(last_frame_, elapsed_, kEndureLastSpikeFrame, [this](std::int32_t /*g*/) {
    const std::uint32_t s = rng_;
    rng_ = lcg_step3(s);
    endure::Spike spike;
    spike.angle = lcg_unit(lcg_step(s)) * 360.0F * kDegreesToRadians;
    spike.sin = std::sin(spike.angle);
    spike.cos = std::cos(spike.angle);
    spike.radius0 = 10.0F + 4.0F * lcg_unit(lcg_step2(s));
    spike.length = 3.0F + 2.0F * lcg_unit(rng_);
    spike.origin = position_;
    spike.age = 0.0F;
    spikes_.push_back(spike);
  });
  for (endure::Spike& spike : spikes_) spike.age += f;
  std::erase_if(spikes_, [](const endure::Spike& spike) { return spike.age >= 40.0F; });
  return elapsed_ >= 120.0F && spikes_.empty();
}

void EndureEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float e = elapsed_;
  if (e <= 80.0F) {
    const float fade =
        e < 53.333336F ? 1.0F : std::clamp(1.0F - (e - 53.333336F) / 26.666664F, 0.0F, 1.0F);
    const float alpha = std::clamp(e / 20.0F, 0.0F, 1.0F) * fade;
    if (alpha > 0.0F) {
      Billboard emblem;
      emblem.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}};
      emblem.color = {1.0F, 1.0F, 1.0F, alpha};
      emblem.texture = "endure.tga";
      const float side = 16.0F - 7.0F * std::clamp(e / 45.0F, 0.0F, 1.0F);
      emblem.width = side;
      emblem.height = side;
      emblem.position = {position_[0], position_[1] - 5.0F, position_[2]};
      emblem.blend = DrawBlend::Alpha{};
      list.push(emblem);
    }
  }
  for (const endure::Spike& spike : spikes_) {
    const float fade = spike.age < 26.666668F
                           ? 1.0F
                           : std::clamp(1.0F - (spike.age - 26.666668F) / 13.333332F, 0.0F, 1.0F);
    const float alpha = std::clamp(spike.age / 20.0F, 0.0F, 1.0F) * fade;
    if (!(alpha > 0.0F)) continue;
    // Closing in at 0.4 a frame, slowing by 0.01 a frame.
    const float c = std::clamp(spike.age, 0.0F, 40.0F);
    const float g = std::max(spike.radius0 - ((c + 1.0F) * (c * -0.01F) * 0.5F + c * 0.4F), 0.0F);
    Billboard draw;
    draw.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    draw.color = {1.0F, 1.0F, 1.0F, alpha};
    draw.texture = "alpha_down.tga";
    draw.width = 0.25F;
    draw.height = spike.length;
    draw.position = {spike.origin[0] + spike.sin * g, spike.origin[1] - 5.0F,
                     spike.origin[2] + spike.cos * g};
    draw.rotation = spike.angle + kEndurePi;
    draw.blend = DrawBlend::Alpha{};
    list.push(draw);
  }
}

void EndureEffect::set_position(std::array<float, 3> position) {
  position_ = position;
  for (endure::Spike& spike : spikes_) spike.origin = position;
}

}  // namespace kelvanor::effects
