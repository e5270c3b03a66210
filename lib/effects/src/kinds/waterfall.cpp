#include "kinds/waterfall.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr std::array<std::string_view, 3> kFallTextures{"waterfall11.tga", "waterfall12.tga",
                                                        "waterfall13.tga"};
constexpr std::array<std::string_view, 3> kFallTexturesT2{"waterfall31.tga", "waterfall32.tga",
                                                          "waterfall33.tga"};
constexpr Float4 kFallColor{1.0F, 1.0F, 1.0F, 80.0F / 255.0F};
constexpr Float4 kBlueFallColor{55.0F / 255.0F, 55.0F / 255.0F, 1.0F, 120.0F / 255.0F};

constexpr WaterfallParams plain_waterfall(const std::array<std::string_view, 3>& textures,
                                          std::uint32_t mist_groups, bool rotated, bool narrow) {
  return {kFallColor, textures, mist_groups, 80, 13, DrawBlend::Alpha{}, rotated, narrow, false};
}

constexpr WaterfallParams blue_waterfall(std::uint32_t period, std::uint32_t step, bool rotated) {
  return {kBlueFallColor,        kFallTextures, 0,     period, step,
          DrawBlend::Additive{}, rotated,       false, true};
}

Mist make_mist(std::uint32_t index, std::uint32_t generation, const WaterfallParams& params) {
  const std::uint32_t seed = index * 0x9E3779B1U + generation * 283521U;
  const auto u = [seed](std::uint32_t n) { return frame_hash(seed, n); };
  Mist mist;
  mist.phase_a = 360.0F * u(4);
  mist.phase_b = 360.0F * u(5);
  mist.rate_a = 0.2F + 0.6F * u(6);
  mist.rate_b = 0.2F + 0.6F * u(7);
  const float w = params.narrow ? 22.0F : 44.0F;
  const float a = u(1) * w - w / 2.0F;
  const float b = 10.0F * u(3) - 5.0F;
  mist.dx = params.rotated ? b : a;
  mist.dz = params.rotated ? a : b;
  mist.dy = 30.0F * u(2);
  mist.generation = generation;
  return mist;
}

}  // namespace

const std::array<WaterfallParams, 12> kWaterfallPresets{
    plain_waterfall(kFallTextures, 40, false, false),
    plain_waterfall(kFallTextures, 40, true, false),
    plain_waterfall(kFallTextures, 20, false, true),
    plain_waterfall(kFallTextures, 20, true, true),
    plain_waterfall(kFallTexturesT2, 40, false, false),
    plain_waterfall(kFallTexturesT2, 40, true, false),
    plain_waterfall(kFallTexturesT2, 20, false, true),
    plain_waterfall(kFallTexturesT2, 20, true, true),
    blue_waterfall(80, 13, false),
    blue_waterfall(80, 13, true),
    blue_waterfall(30, 6, false),
    blue_waterfall(30, 6, true),
};

WaterfallEffect::WaterfallEffect(Float3 origin, const WaterfallParams& params)
    : params_(params), origin_(origin) {
  const std::uint32_t count = params_.mist_groups * 16U;
  mists_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) mists_.push_back(make_mist(i, 0, params_));
}

bool WaterfallEffect::update(const FrameContext& context) {
  const float m = context.dt * 60.0F;
  age_ += m;
  for (std::size_t i = 0; i < mists_.size(); ++i) {
    Mist& mist = mists_[i];
    mist.dx += std::sin(mist.phase_a) * 0.01F * m;
    mist.dz += std::sin(mist.phase_b) * 0.01F * m;
    mist.phase_a += mist.rate_a * m;
    mist.phase_b += mist.rate_b * m;
    mist.dy -= 0.05F * m;
    if (mist.dy < -8.0F) {
      mist = make_mist(static_cast<std::uint32_t>(i), mist.generation + 1U, params_);
    }
  }
  return false;
}

void WaterfallEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const auto l = common::saturating_cast<std::uint32_t>(std::floor(age_));
  const float top = origin_[1] - 160.0F;
  for (std::uint32_t f = 0; f < 4; ++f) {
    const std::uint32_t period = params_.period - params_.period_step * f;
    const std::uint32_t shift = (l % (3U * period)) / period;
    float scroll = static_cast<float>(l % period) * 40.0F / static_cast<float>(period);
    if (params_.reverse) scroll = 40.0F - scroll;
    const float o = scroll / 40.0F;
    const float r = (static_cast<float>(f) + (params_.narrow ? 18.0F : 36.0F)) / 2.0F;
    const float across = static_cast<float>(f) - 1.0F;
    // `along` runs from -r (the sheet's start) to r (its end).
    const auto corner = [&](float along, float y) -> Float3 {
      if (params_.rotated) return {origin_[0] + across, y, origin_[2] + along};
      return {origin_[0] + along, y, origin_[2] + across};
    };
    for (std::uint32_t j = 0; j < 5; ++j) {
      const float fj = static_cast<float>(j);
      float lower = origin_[1] + scroll - 40.0F * fj;
      float upper = origin_[1] + scroll - 40.0F * (fj + 1.0F);
      float lower_v = 0.0F;
      float upper_v = 1.0F;
      if (j == 0) {
        lower = origin_[1];
        lower_v = o;
      }
      if (j == 4) {
        upper = top;
        upper_v = o;
      }
      const std::uint32_t jm = j % 3U;
      const std::uint32_t index = params_.reverse ? (jm + 3U - shift) % 3U : (jm + shift) % 3U;
      WorldQuad draw;
      draw.texture = params_.textures[index];
      draw.corners = {corner(-r, upper), corner(r, upper), corner(r, lower), corner(-r, lower)};
      draw.uv = {{{0.0F, upper_v}, {1.0F, upper_v}, {1.0F, lower_v}, {0.0F, lower_v}}};
      draw.color = params_.color;
      draw.blend = params_.blend;
      list.push(draw);
    }
  }
  for (const Mist& mist : mists_) {
    float a = 50.0F;
    if (mist.dy > -0.5F) {
      a = -100.0F * mist.dy;
    } else if (mist.dy < -4.0F) {
      a = (mist.dy + 4.0F) * 15.0F + 50.0F;
    }
    const float opacity = std::max(a, 0.0F) / 255.0F;
    if (!(opacity > 0.0F)) continue;
    Billboard draw;
    draw.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}}};
    draw.color = {70.0F / 255.0F, 120.0F / 255.0F, 100.0F / 255.0F, opacity};
    draw.texture = "freeze_a_small.bmp";
    draw.width = 4.5F;
    draw.height = 4.5F;
    draw.position = {origin_[0] + mist.dx, origin_[1] + mist.dy, origin_[2] + mist.dz};
    draw.blend = DrawBlend::Additive{};
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
