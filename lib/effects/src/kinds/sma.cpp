#include "frame_steps.hpp"
#include "quad_uv.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/sma.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

namespace sma {

void remove_finished_particles(std::vector<Particle>& particles) {
  std::erase_if(particles, [](const Particle& p) { return p.counter >= 11 && p.alpha <= 0.0F; });
}

void remove_finished_bands(std::vector<Sma2Band>& bands) {
  std::erase_if(bands, [](const Sma2Band& band) { return band.done(); });
}

}  // namespace sma

Sma2Band::Sma2Band(Float3 at, const std::array<float, 3>& radii)
    : position(at),
      layers{{{13.0F, 55.0F, radii[0], 0.0F, 3.0F},
              {11.0F, 50.0F, radii[1], 90.0F, 4.0F},
              {9.0F, 45.0F, radii[2], 180.0F, 5.0F}}} {}

void Sma2Band::tick() {
  counter = counter == UINT32_MAX ? counter : counter + 1;
  for (sma::Layer& layer : layers) layer.spin_deg = wrap360(layer.spin_deg + layer.spin_speed_deg);
  if (counter < 40) alpha = std::min(alpha + 5.0F, 180.0F);
  const std::uint32_t fade_from = life >= 40 ? life - 40 : 0U;
  if (counter >= fade_from) alpha = std::max(alpha - 5.0F, 0.0F);
}

void Sma2Band::draw(EffectDrawList& list) const {
  if (!(alpha > 0.0F)) return;
  const float g = sin_deg(static_cast<float>(std::min(counter, 90U)));
  const float a = std::min(alpha / 255.0F, 1.0F);
  for (const sma::Layer& layer : layers) {
    const float tilt = layer.tilt_deg * kDegreesToRadians;
    const float lean_out = std::cos(tilt);
    const float lean_up = std::sin(tilt);
    std::array<Float3, 21> base{};
    std::array<Float3, 21> outer{};
    for (std::size_t t = 0; t < base.size(); ++t) {
      const float tf = static_cast<float>(t);
      const float theta = (layer.spin_deg + 15.75F * tf) * kDegreesToRadians;
      const float c = std::cos(theta);
      const float s = std::sin(theta);
      base[t] = {position[0] + layer.radius * c, position[1], position[2] + layer.radius * s};
      const float w = g * layer.half_width * sin_deg(9.0F * (tf - 10.0F) + 90.0F);
      outer[t] = {base[t][0] + w * lean_out * c, base[t][1] - w * lean_up,
                  base[t][2] + w * lean_out * s};
    }
    for (std::size_t t = 1; t < base.size(); ++t) {
      const float u0 = static_cast<float>(t - 1) / 21.0F;
      const float u1 = static_cast<float>(t) / 21.0F;
      WorldQuad quad;
      quad.texture = "ring_blue.tga";
      quad.corners = {base[t - 1], base[t], outer[t], outer[t - 1]};
      quad.uv = {Float2{u0, 1.0F}, Float2{u1, 1.0F}, Float2{u1, 0.0F}, Float2{u0, 0.0F}};
      quad.color = {0.3529412F, 0.3529412F, 1.0F, a};
      quad.blend = DrawBlend::Additive{};
      list.push(quad);
    }
  }
}

SmaEffect::SmaEffect(Float3 source, Float3 target, bool particle_mode) {
  const float dx = target[0] - source[0];
  const float dz = target[2] - source[2];
  const float length_sq = dx * dx + dz * dz;
  state_.emitter = {source[0], source[1] - 10.0F, source[2]};
  if (length_sq > 0.0F) {
    const float length = std::sqrt(length_sq);
    state_.heading = {0.8F * dx / length, 0.0F, 0.8F * dz / length};
  }
  state_.seed = (std::bit_cast<std::uint32_t>(source[0]) ^ std::bit_cast<std::uint32_t>(target[2]) ^
                 0x051A3C9DU) *
                    0x9E3779B9U +
                1U;
  state_.particle_mode = particle_mode;
}

void SmaEffect::tick() {
  SmaState& s = state_;
  if (s.ticks < 100) {
    if (s.particle_mode) {
      for (std::size_t i = 0; i < 8; ++i) {
        const std::uint32_t seed = s.seed;
        // Values of the seed's next four generator states, read whole.
        const auto unit = [](std::uint32_t mul, std::uint32_t add, std::uint32_t state) {
          return lcg_unit_full(state * mul + add);
        };
        s.seed = seed * 0xAA9D885DU + 0x6252E503U;
        sma::Particle p;
        p.texture = i % 2 == 0 ? "thunder_ball_0002.bmp" : "thunder_ball_0003.bmp";
        p.position = {s.emitter[0] + unit(0x0019660DU, 0x3C6EF35FU, seed) * 8.0F - 4.0F,
                      s.emitter[1] + 6.0F,
                      s.emitter[2] + unit(0x17385CA9U, 0x47502932U, seed) * 8.0F - 4.0F};
        p.size = 1.5F + unit(0xAF490A95U, 0xD1CCF6E9U, seed);
        p.rise_speed = unit(0x0979E791U, 0xAAF95334U, seed) * 0.15F + 0.1F;
        p.rotation = lcg_unit_full(s.seed) * 6.2831855F;
        s.particles.push_back(p);
      }
    } else if (s.ticks % 8 == 0) {
      const bool small = (s.ticks & 8U) != 0;
      s.bands.emplace_back(s.emitter, small ? sma::kSmallRadii : sma::kLargeRadii);
    }
  }
  for (std::size_t c = 0; c < 3; ++c) s.emitter[c] += s.heading[c];
  for (Sma2Band& band : s.bands) band.tick();
  for (sma::Particle& p : s.particles) {
    p.counter = p.counter == UINT32_MAX ? p.counter : p.counter + 1;
    p.position[1] -= p.rise_speed;
    p.rotation -= 0.08726646F;
    p.alpha =
        p.counter <= 10 ? std::min(p.alpha + 0.05882353F, 0.7058824F) : p.alpha - 0.011764706F;
  }
  sma::remove_finished_bands(s.bands);
  sma::remove_finished_particles(s.particles);
  ++s.ticks;
}

bool SmaEffect::update(const FrameContext& context) {
  const std::uint32_t ticks = take_whole_ticks(state_.accumulator, context.dt);
  for (std::uint32_t i = 0; i < ticks; ++i) tick();
  return state_.ticks >= 100 && state_.bands.empty() && state_.particles.empty();
}

void SmaEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const Sma2Band& band : state_.bands) band.draw(list);
  for (const sma::Particle& p : state_.particles) {
    if (!(p.alpha > 0.0F)) continue;
    Billboard ball;
    ball.uv = kWholeTextureUvs;
    ball.color = {0.47058824F, 0.47058824F, 1.0F, p.alpha};
    ball.texture = p.texture;
    ball.width = p.size;
    ball.height = p.size;
    ball.position = p.position;
    ball.rotation = p.rotation;
    ball.blend = DrawBlend::Additive{};
    list.push(ball);
  }
}

bool Sma2Effect::update(const FrameContext& context) {
  const std::uint32_t ticks = take_whole_ticks(accumulator_, context.dt);
  for (std::uint32_t i = 0; i < ticks; ++i) {
    for (Sma2Band& band : bands_) band.tick();
    sma::remove_finished_bands(bands_);
  }
  return bands_.empty();
}

void Sma2Effect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const Sma2Band& band : bands_) band.draw(list);
}

}  // namespace kelvanor::effects
