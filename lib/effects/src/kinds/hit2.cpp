#include "quad_uv.hpp"

#include <kelvanor/effects/kinds/hit2.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

Float3 hit2_normalised(Float3 v) noexcept {
  const float length = std::max(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 0.000001F);
  return {v[0] / length, v[1] / length, v[2] / length};
}

Float3 hit2_cross(Float3 a, Float3 b) noexcept {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

Hit2Effect::Hit2Effect(Float3 origin)
    : position_(origin), seed_(position_seed(origin[0], origin[2], 0x9E3779B9U)) {
  petals_.reserve(8);
}

void Hit2Effect::spawn_petals() {
  for (int j = 0; j < 8; ++j) {
    const float jitter = (2.0F * lcg_draw(seed_, 0.0F, 1.0F) - 1.0F) * 0.2617994F;
    const float start = lcg_draw(seed_, 0.0F, 1.0F) * 1.6666667F;
    const float g = lcg_draw(seed_, 0.0F, 1.0F) * 4.5F + 0.5F;
    const float h = lcg_draw(seed_, 0.0F, 1.0F) * 20.0F + 10.0F;  // life in frames
    const float width = lcg_draw(seed_, 0.0F, 1.0F) * 5.0F + 1.6666667F;
    const float length = lcg_draw(seed_, 0.0F, 1.0F) * 6.666667F + 6.666667F;
    hit2::Petal petal;
    petal.texture = j % 2 == 0 ? "lens1.tga" : "lens2.tga";
    petal.direction = static_cast<float>(j) * 0.7853982F;
    petal.rotation = petal.direction + jitter;
    petal.speed = 60.0F * g;
    petal.deceleration = -g / h * 0.5F * 60.0F * 60.0F;
    petal.distance = start;
    petal.width = width;
    petal.length = length;
    petal.width_speed = -width / (h / 60.0F);
    petal.length_speed = 0.5F;
    petal.length_accel = 0.083333336F;
    petal.life = h / 60.0F;
    petals_.push_back(petal);
  }
  spawned_ = true;
}

bool Hit2Effect::update(const FrameContext& context) {
  if (!spawned_) spawn_petals();
  const float dt = context.dt;
  for (hit2::Petal& p : petals_) {
    p.speed = std::max(p.speed + p.deceleration * dt, 0.0F);
    p.distance += p.speed * dt;
    p.width = std::max(p.width + p.width_speed * dt, 0.0F);
    p.length_speed += 60.0F * dt * p.length_accel;
    p.length += 60.0F * dt * p.length_speed;
    p.age += dt;
  }
  std::erase_if(petals_, [](const hit2::Petal& p) { return !(p.life > p.age); });
  elapsed_ += dt;
  return elapsed_ >= hit2::kMinimumLife && petals_.empty();
}

void Hit2Effect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  const Float3 forward = hit2_normalised(
      {view.target[0] - view.eye[0], view.target[1] - view.eye[1], view.target[2] - view.eye[2]});
  const Float3 right = hit2_normalised(hit2_cross(forward, view.up));
  const Float3 up = hit2_normalised(hit2_cross(right, forward));
  for (const hit2::Petal& p : petals_) {
    // An eight-frame fade-in and a fade-out over the whole life.
    const float alpha = clamp_unit(1.0F - p.age / p.life) * clamp_unit(p.age * 60.0F * 0.125F);
    if (!(alpha > 0.0F) || !(p.width > 0.0F) || !(p.length > 0.0F)) continue;
    const float along_right = p.distance * std::sin(p.direction);
    const float along_up = p.distance * std::cos(p.direction);
    Billboard petal;
    petal.uv = kWholeTextureUvs;
    petal.color = {1.0F, 1.0F, 1.0F, alpha};
    petal.texture = p.texture;
    petal.width = p.width;
    petal.height = p.length;
    for (std::size_t c = 0; c < 3; ++c) {
      petal.position[c] = position_[c] + along_right * right[c] + along_up * up[c];
    }
    petal.position[1] -= 10.0F;
    petal.rotation = p.rotation;
    petal.blend = DrawBlend::Alpha{};
    list.push(petal);
  }
}

}  // namespace kelvanor::effects
