#include "kinds/twilight.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvanor::effects {

const std::array<std::string_view, 1> kTwilight1Textures{"유저인터페이스/item/하얀허브.bmp"};
const std::array<std::string_view, 1> kTwilight2Textures{"유저인터페이스/item/화이트슬림포션.bmp"};
const std::array<std::string_view, 3> kTwilight3Textures{"유저인터페이스/item/화염병.bmp",
                                                         "유저인터페이스/item/염산병.bmp",
                                                         "유저인터페이스/item/알코올.bmp"};

namespace {

constexpr std::size_t kTwilightIcons = 160;

}  // namespace

TwilightEffect::TwilightEffect(Float3 origin, std::span<const std::string_view> textures)
    : textures_(textures.begin(), textures.end()), position_(origin) {
  if (textures_.empty()) textures_.emplace_back("");
  std::uint32_t s = 0xC0FFEE17U;
  const auto next = [&s] { return lcg_draw(s, 0.0F, 1.0F); };
  icons_.reserve(kTwilightIcons);
  for (std::size_t i = 0; i < kTwilightIcons; ++i) {
    TwilightIcon icon;
    icon.texture_index = i % textures_.size();
    icon.dx = 72.0F * (2.0F * next() - 1.0F);
    icon.dz = 72.0F * (2.0F * next() - 1.0F);
    icon.dy = -(59.4F * next() + 4.5F);
    icon.size = 1.5F + 0.5F * next();
    icon.phase_a = 360.0F * next();
    icon.phase_b = 360.0F * next();
    icon.phase_c = 360.0F * next();
    icon.phase_d = 360.0F * next();
    icons_.push_back(icon);
  }
}

bool TwilightEffect::update(const FrameContext& context) {
  age_ += context.dt;
  return age_ >= 3.0F;
}

void TwilightEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  constexpr float kPeak = 250.0F / 255.0F;
  const float t = age_ * 60.0F;
  float opacity = kPeak;
  if (t < 50.0F) {
    opacity = t / 50.0F * kPeak;
  } else if (t >= 130.0F) {
    opacity = (1.0F - (t - 130.0F) / 50.0F) * kPeak;
  }
  opacity = std::clamp(opacity, 0.0F, kPeak);
  if (!(opacity > 0.0F)) return;
  for (const TwilightIcon& icon : icons_) {
    Billboard draw;
    draw.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}}};
    draw.color = {1.0F, 1.0F, 1.0F, opacity};
    draw.texture = textures_[icon.texture_index];
    const float side = (1.0F + 0.05F * std::sin((icon.phase_c + t) * kDegreesToRadians)) *
                       icon.size * std::numbers::sqrt2_v<float>;
    draw.width = side;
    draw.height = side;
    draw.position = {
        position_[0] + icon.dx + 3.6F * std::sin((icon.phase_a + 1.5F * t) * kDegreesToRadians),
        position_[1] + icon.dy,
        position_[2] + icon.dz + 3.6F * std::sin((icon.phase_b + 1.5F * t) * kDegreesToRadians)};
    draw.rotation = (icon.phase_d + t) * kDegreesToRadians;
    draw.blend = DrawBlend::Alpha{};
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
