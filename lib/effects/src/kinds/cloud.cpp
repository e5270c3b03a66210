#include "kinds/cloud.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvanor::effects {

namespace {

constexpr std::array<std::string_view, 3> kCloudTextures{"cloud4.tga", "cloud1.tga", "cloud2.tga"};
constexpr std::array<std::string_view, 3> kFogTextures{"fog1.tga", "fog2.tga", "fog3.tga"};
constexpr float kCloudLayerTwoPi = 2.0F * std::numbers::pi_v<float>;

constexpr Float3 cloud_rgb(float r, float g, float b) {
  return {r / 255.0F, g / 255.0F, b / 255.0F};
}

struct CloudRow {
  bool sway_abs;
  float sway;
  std::optional<float> visible_above;
  std::array<std::string_view, 3> textures;
  Float3 color;
  float y_offset;
  float size;
  float size_spread;
  float fade_rate;
  float fade_frames;
  std::uint32_t count;
  bool ground;
  bool square;
};

constexpr CloudParams cloud_row(const CloudRow& r) {
  return CloudParams{r.sway_abs, r.sway,   r.visible_above, r.textures,  r.color,
                     r.y_offset, r.size,   r.size_spread,   r.fade_rate, r.fade_frames,
                     r.count,    r.ground, r.square};
}

}  // namespace

const std::array<CloudParams, 8> kCloudPresets{
    cloud_row({false, 0.05F, -152.0F, kCloudTextures, cloud_rgb(255, 255, 255), -125.0F, 30.0F,
               20.0F, 2.0F, 80.0F, 160, false, true}),
    cloud_row({false, 0.05F, std::nullopt, kCloudTextures, cloud_rgb(255, 255, 255), 40.0F, 30.0F,
               20.0F, 3.0F, 80.0F, 240, false, false}),
    cloud_row({false, 0.05F, std::nullopt, kCloudTextures, cloud_rgb(255, 255, 255), 0.0F, 30.0F,
               20.0F, 2.0F, 80.0F, 160, false, true}),
    cloud_row({false, 0.015F, std::nullopt, kFogTextures, cloud_rgb(252, 171, 143), -20.0F, 35.0F,
               10.0F, 1.0F, 170.0F, 320, true, true}),
    cloud_row({true, 0.0F, std::nullopt, kCloudTextures, cloud_rgb(255, 255, 255), 40.0F, 30.0F,
               20.0F, 3.0F, 80.0F, 320, false, false}),
    cloud_row({false, 0.035F, std::nullopt, kCloudTextures, cloud_rgb(94, 0, 0), 20.0F, 30.0F,
               20.0F, 2.0F, 80.0F, 320, false, true}),
    cloud_row({false, 0.05F, std::nullopt, kCloudTextures, cloud_rgb(0, 0, 0), 40.0F, 30.0F, 20.0F,
               3.0F, 80.0F, 320, false, false}),
    cloud_row({false, 0.05F, std::nullopt, kCloudTextures, cloud_rgb(255, 180, 180), 40.0F, 30.0F,
               20.0F, 3.0F, 80.0F, 320, false, false}),
};

namespace {

// Clouds are hidden while the origin is not above the preset's height.
bool hidden_by_height(const CloudParams& params, Float3 origin) {
  return params.visible_above && *params.visible_above <= origin[1];
}

}  // namespace

Cloud spawn_cloud(std::uint32_t index, std::uint32_t generation, const CloudParams& params,
                  Float3 origin, const GroundSampler* sampler) {
  const std::uint32_t seed = index * 0x9E3779B1U + generation * 445533U;
  const auto u = [seed](std::uint32_t n) { return frame_hash(seed, n); };
  float dx = 0.0F;
  float dz = 0.0F;
  if (params.square) {
    dx = 300.0F * u(1) - 150.0F;
    dz = 300.0F * u(2) - 150.0F;
  } else {
    dx = 200.0F * u(1) + 25.0F;
    if (u(8) < 0.5F) dx = -dx;
    dz = 200.0F * u(2) + 25.0F;
    if (u(9) < 0.5F) dz = -dz;
  }
  float y = 0.0F;
  if (params.ground) {
    const float base =
        sampler != nullptr && *sampler ? (*sampler)(origin[0] + dx, origin[2] + dz) : origin[1];
    y = base + params.y_offset - 5.0F * u(3);
  } else {
    y = params.y_offset + 10.0F * u(3);
  }
  Cloud cloud;
  cloud.position = {origin[0] + dx, y, origin[2] + dz};
  cloud.size = params.size + u(4) * params.size_spread;
  cloud.phase_a = kCloudLayerTwoPi * u(5);
  cloud.phase_b = kCloudLayerTwoPi * u(6);
  cloud.spin = kCloudLayerTwoPi * u(7);
  cloud.rate_a = 0.3F + 0.5F * u(10);
  cloud.rate_b = 0.3F + 0.5F * u(11);
  cloud.life = 300.0F + 200.0F * u(12);
  cloud.age = hidden_by_height(params, origin) ? 300.0F : 0.0F;
  cloud.alpha = 0.0F;
  cloud.generation = generation;
  return cloud;
}

CloudEffect::CloudEffect(Float3 origin, const CloudParams& params)
    : params_(params), origin_(origin) {
  clouds_.reserve(params_.count);
  for (std::uint32_t i = 0; i < params_.count; ++i) {
    clouds_.push_back(spawn_cloud(i, 0, params_, origin_, nullptr));
  }
}

void CloudEffect::respawn_all() {
  for (std::size_t i = 0; i < clouds_.size(); ++i) {
    clouds_[i] = spawn_cloud(static_cast<std::uint32_t>(i), 0, params_, origin_, sampler_.get());
  }
}

void CloudEffect::set_ground_sampler(std::shared_ptr<const GroundSampler> sampler) {
  if (!params_.ground) return;
  sampler_ = std::move(sampler);
  respawn_all();
}

bool CloudEffect::update(const FrameContext& context) {
  const float m = context.dt * 60.0F;
  const float peak = params_.fade_rate * params_.fade_frames;
  const bool hidden = hidden_by_height(params_, origin_);
  for (std::size_t i = 0; i < clouds_.size(); ++i) {
    Cloud& c = clouds_[i];
    c.age += m;
    if (c.age >= c.life + peak) {
      c = spawn_cloud(static_cast<std::uint32_t>(i), c.generation + 1U, params_, origin_,
                      sampler_.get());
      continue;
    }
    if (hidden) {
      c.alpha = 0.0F;
    } else if (c.age < params_.fade_frames) {
      c.alpha = c.age * params_.fade_rate;
    } else if (c.age <= c.life) {
      c.alpha = peak;
    } else {
      c.alpha = std::max(0.0F, peak - (c.age - c.life));
    }
    if (params_.sway_abs) {
      c.position[0] += std::fabs(std::sin(c.phase_a)) * 0.2F * m;
      c.position[2] += std::sin(c.phase_b) * 0.05F * m;
    } else {
      c.position[0] += std::sin(c.phase_a) * params_.sway * m;
      c.position[2] += std::sin(c.phase_b) * params_.sway * m;
    }
    c.phase_a += c.rate_a * m;
    c.phase_b += c.rate_b * m;
    c.spin += kDegreesToRadians * m;
  }
  return false;
}

void CloudEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const Cloud& c : clouds_) {
    if (!(c.alpha > 0.0F)) continue;
    Billboard draw;
    draw.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}}};
    draw.color = {params_.color[0], params_.color[1], params_.color[2],
                  std::min(c.alpha / 255.0F, 1.0F)};
    const auto pick = static_cast<std::uint32_t>(std::floor(c.size)) + c.generation;
    draw.texture = params_.textures[pick % 3U];
    const float side = (1.0F + 0.05F * std::sin(c.spin)) * c.size * std::numbers::sqrt2_v<float>;
    draw.width = side;
    draw.height = side;
    draw.position = c.position;
    draw.blend = DrawBlend::Alpha{};
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
