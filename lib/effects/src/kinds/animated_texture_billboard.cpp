#include "ground_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/kinds/animated_texture_billboard.hpp>

#include <array>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

// The numbered images run with two digits.
constexpr std::array<std::string_view, 9> kDustImages{"dust01.bmp", "dust02.bmp", "dust03.bmp",
                                                      "dust04.bmp", "dust05.bmp", "dust06.bmp",
                                                      "dust07.bmp", "dust08.bmp", "dust09.bmp"};
constexpr std::array<std::string_view, 13> kTorchRedImages{
    "torch_red01.bmp", "torch_red02.bmp", "torch_red03.bmp", "torch_red04.bmp", "torch_red05.bmp",
    "torch_red06.bmp", "torch_red07.bmp", "torch_red08.bmp", "torch_red09.bmp", "torch_red10.bmp",
    "torch_red11.bmp", "torch_red12.bmp", "torch_red13.bmp"};
constexpr std::array<std::string_view, 13> kTorchGreenImages{
    "torch_green01.bmp", "torch_green02.bmp", "torch_green03.bmp", "torch_green04.bmp",
    "torch_green05.bmp", "torch_green06.bmp", "torch_green07.bmp", "torch_green08.bmp",
    "torch_green09.bmp", "torch_green10.bmp", "torch_green11.bmp", "torch_green12.bmp",
    "torch_green13.bmp"};
// The purple torch's files are named violet.
constexpr std::array<std::string_view, 13> kTorchPurpleImages{
    "torch_violet01.bmp", "torch_violet02.bmp", "torch_violet03.bmp", "torch_violet04.bmp",
    "torch_violet05.bmp", "torch_violet06.bmp", "torch_violet07.bmp", "torch_violet08.bmp",
    "torch_violet09.bmp", "torch_violet10.bmp", "torch_violet11.bmp", "torch_violet12.bmp",
    "torch_violet13.bmp"};
constexpr std::array<std::string_view, 1> kGlow1Images{"glow01.bmp"};
constexpr std::array<std::string_view, 1> kGlow2Images{"glow02.bmp"};
constexpr std::array<std::string_view, 1> kGlow11Images{"glow11.bmp"};
constexpr std::array<std::string_view, 1> kGlow12Images{"glow12.bmp"};

constexpr float kDustAlpha = 100.0F / 255.0F;
constexpr float kTorchAlpha = 130.0F / 255.0F;
constexpr float kGlowAlpha = 50.0F / 255.0F;

AnimatedTextureBillboardStyle torch_style(std::span<const std::string_view> images) {
  return {images, 6, 20.0F, -10.0F, kTorchAlpha, BillboardVariant::Billboard};
}

AnimatedTextureBillboardStyle glow_style(std::span<const std::string_view> images) {
  return {images, 1, 30.0F, 0.0F, kGlowAlpha, BillboardVariant::BillboardOnTop};
}

}  // namespace

namespace animated_texture_billboard {

std::optional<AnimatedTextureBillboardStyle> style(EffectId id) {
  switch (id) {
    case EffectId::Dust:
      return AnimatedTextureBillboardStyle{kDustImages, 8,          20.0F,
                                           -10.0F,      kDustAlpha, BillboardVariant::Billboard};
    case EffectId::TorchRed:
      return torch_style(kTorchRedImages);
    case EffectId::TorchGreen:
      return torch_style(kTorchGreenImages);
    case EffectId::TorchPurple:
      return torch_style(kTorchPurpleImages);
    case EffectId::Glow1:
      return glow_style(kGlow1Images);
    case EffectId::Glow2:
      return glow_style(kGlow2Images);
    case EffectId::Glow11:
      return glow_style(kGlow11Images);
    case EffectId::Glow12:
      return glow_style(kGlow12Images);
    default:
      return std::nullopt;
  }
}

}  // namespace animated_texture_billboard

AnimatedTextureBillboardEffect::AnimatedTextureBillboardEffect(
    Float3 position, const AnimatedTextureBillboardStyle& style)
    : style_(style), position_(position) {}

bool AnimatedTextureBillboardEffect::update(const FrameContext& context) {
  return step_elapsed_forever(elapsed_, context.dt);
}

std::size_t AnimatedTextureBillboardEffect::image_index() const noexcept {
  if (style_.images.empty()) return 0;
  const float hold_ms = static_cast<float>(style_.hold) * 16.666666F;
  // Negative and NaN clocks show the first image.
  const auto step = common::saturating_cast<std::uint64_t>(elapsed_ * 1000.0F / hold_ms);
  return static_cast<std::size_t>(step % style_.images.size());
}

void AnimatedTextureBillboardEffect::collect_draws(EffectDrawList& list,
                                                   const EffectView& /*view*/) const {
  if (style_.images.empty()) return;
  Billboard draw;
  draw.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}};
  draw.color = {1.0F, 1.0F, 1.0F, style_.alpha};
  draw.texture = style_.images[image_index()];
  draw.width = draw.height = style_.size * 1.4142135F;
  draw.position = {position_[0], position_[1] + style_.y_offset, position_[2]};
  draw.rotation = 0.0F;
  draw.blend = DrawBlend::Additive{};
  if (style_.variant == BillboardVariant::BillboardOnTop) {
    list.push(BillboardOnTop{draw.uv, draw.color, draw.texture, draw.width, draw.height,
                             draw.position, draw.rotation, draw.blend});
  } else {
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
