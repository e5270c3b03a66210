#include "kinds/frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/sparkle_column.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr SparkleParams kLevel99Sparkles{
    "freezing_circle.bmp", 16, {1.0F, 1.0F, 1.0F}, 0.8F, 0.15F, 0, -20.0F, -30.0F, 2};
constexpr SparkleParams kLevel99BlueSparkles{
    "whitelight.tga", 16, {80.0F / 255.0F, 80.0F / 255.0F, 1.0F}, 1.3F, 0.15F, 0, -20.0F,
    -30.0F,           2};
constexpr SparkleParams kGreen99Sparkles{
    "whitelight.tga", 16, {0.14F, 1.0F, 0.14F}, 0.8F, 0.15F, 0, -20.0F, -30.0F, 2};
constexpr SparkleParams kMapGhosts{
    "ghost.bmp", 4, {155.0F / 255.0F, 155.0F / 255.0F, 155.0F / 255.0F}, 3.2F, 0.6F, 8, -40.0F,
    -50.0F,      1};

constexpr std::array<std::array<float, 2>, 4> kSparkleSigns{
    {{1.0F, 1.0F}, {-1.0F, -1.0F}, {1.0F, -1.0F}, {-1.0F, 1.0F}}};

// A sideways offset in -s..s - 2 from a generator value.
float sparkle_offset(std::uint32_t value, std::int32_t spread) {
  const auto span = static_cast<std::uint32_t>(2 * spread - 1);
  return static_cast<float>(value % span) - static_cast<float>(spread);
}

// One wandering angle: toward its target, then a new target on the far side.
void sparkle_wander(float& angle, float& target, std::uint32_t& rng, float f) {
  if (angle < target) {
    angle = std::min(angle + 3.0F * f, 359.0F);
    if (angle > target) {
      const std::uint32_t t = lcg_step(rng);
      const std::uint32_t v = common::saturating_cast<std::uint32_t>(angle);
      if (v > 0U) {
        target = static_cast<float>(t % v);
        rng = t;
      } else {
        target = 0.0F;
      }
    }
  } else {
    angle = std::max(angle - 2.0F * f, 0.0F);
    if (angle <= target) {
      const std::uint32_t t = lcg_step(rng);
      const std::uint32_t v = common::saturating_cast<std::uint32_t>(angle);
      if (v > 0U) {
        target = 359.0F - static_cast<float>(t % v);
        rng = t;
      } else {
        target = 359.0F;
      }
    }
  }
}

}  // namespace

const SparkleParams* sparkle_params(EffectId id) {
  switch (id) {
    case EffectId::Level993:
      return &kLevel99Sparkles;
    case EffectId::Level994:
      return &kLevel99BlueSparkles;
    case EffectId::Green993:
      return &kGreen99Sparkles;
    case EffectId::MapGhost:
      return &kMapGhosts;
    default:
      return nullptr;
  }
}

SparkleColumnEffect::SparkleColumnEffect(Float3 origin, const SparkleParams& params)
    : params_(params), position_(origin) {
  std::uint32_t g = buff_position_seed(origin);
  const std::int32_t s = params.spread;
  sparkles_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(params.count, 4096U)));
  for (std::uint64_t i = 0; i < params.count; ++i) {
    sparkle_column::Sparkle sparkle;
    sparkle.angle1 = static_cast<float>(lcg_step(g) % 360U);
    sparkle.angle2 = static_cast<float>(lcg_step2(g) % 360U);
    sparkle.target1 = static_cast<float>(lcg_step3(g) % 360U);
    const std::uint32_t x4 = lcg_step4(g);
    sparkle.target2 = static_cast<float>(x4 % 360U);
    sparkle.sign_x = kSparkleSigns[i % 4U][0];
    sparkle.sign_z = kSparkleSigns[i % 4U][1];
    const std::uint32_t x5 = lcg_step(x4);
    if (s != 0) {
      const std::uint32_t x6 = lcg_step(x5);
      const std::uint32_t x7 = lcg_step(x6);
      sparkle.dx = sparkle_offset(x5, s);
      sparkle.height = static_cast<float>(x6 % 100U);
      sparkle.dz = sparkle_offset(x7, s);
      g = x7;
    } else {
      sparkle.height = static_cast<float>(x5 % 100U);
      g = x5;
    }
    sparkles_.push_back(sparkle);
  }
  rng_ = g;
}

bool SparkleColumnEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  const std::int32_t s = params_.spread;
  for (sparkle_column::Sparkle& sparkle : sparkles_) {
    sparkle_wander(sparkle.angle1, sparkle.target1, rng_, f);
    sparkle_wander(sparkle.angle2, sparkle.target2, rng_, f);
    float h = sparkle.height;
    if (h < 0.0F) {
      sparkle.dx += sin_deg(sparkle.angle1) * 0.15F * sparkle.sign_x * f;
      sparkle.dz += sin_deg(sparkle.angle2) * 0.15F * sparkle.sign_z * f;
      if (h < params_.respawn_level) {
        std::uint32_t first = lcg_step(rng_);
        if (s != 0) {
          const std::uint32_t g = lcg_step3(rng_);
          sparkle.dx = sparkle_offset(first, s);
          sparkle.dz = sparkle_offset(g, s);
          first = lcg_step2(rng_);
          rng_ = g;
        } else {
          sparkle.dx = 0.0F;
          sparkle.dz = 0.0F;
          rng_ = first;
        }
        h = static_cast<float>(first % 100U);
      }
    }
    sparkle.height = h - params_.rise * f;
  }
  return false;
}

void SparkleColumnEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const sparkle_column::Sparkle& sparkle : sparkles_) {
    if (!(sparkle.height <= 0.0F)) continue;
    const float v = sparkle.height > params_.fade_level
                        ? 250.0F
                        : std::max((sparkle.height - params_.fade_level) * 25.0F + 250.0F, 0.0F);
    const float alpha = v / 255.0F;
    if (!(alpha > 0.0F)) continue;
    Billboard board;
    board.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}};
    board.color = {params_.color[0], params_.color[1], params_.color[2], alpha};
    board.texture = params_.texture;
    board.width = params_.size * 1.4142135F;
    board.height = board.width;
    board.position = {position_[0] + sparkle.dx, position_[1] + sparkle.height,
                      position_[2] + sparkle.dz};
    board.blend = DrawBlend::Additive{};
    for (std::uint8_t layer = 0; layer < params_.layers; ++layer) list.push(board);
  }
}

}  // namespace kelvanor::effects
