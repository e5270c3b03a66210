#include "kinds/body_buff.hpp"
#include <kelvanor/effects/factory.hpp>

#include <algorithm>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr std::string_view kQuickenOverlay = "twohand";
constexpr std::string_view kQuickenSound = "effect\\knight_twohandquicken.wav";

constexpr AfterimageParams buff_afterimage(float start_alpha, std::array<std::uint8_t, 3> color) {
  return AfterimageParams{start_alpha, 4.0F / 255.0F, color};
}

const BodyBuffParams kQuickenBuff{buff_afterimage(180.0F / 255.0F, {200, 200, 0}),
                                  kQuickenOverlay,
                                  kQuickenSound,
                                  std::nullopt,
                                  1,
                                  {200, 200, 0}};
const BodyBuffParams kEnergyCoatBuff{buff_afterimage(150.0F / 255.0F, {150, 175, 255}),
                                     "energycoat",
                                     std::nullopt,
                                     std::nullopt,
                                     0,
                                     {170, 190, 255}};
const BodyBuffParams kConcentrationBuff{
    std::nullopt, kQuickenOverlay, kQuickenSound, std::nullopt, 1, {255, 255, 160}};
const BodyBuffParams kBunsinBuff{buff_afterimage(150.0F / 255.0F, {155, 155, 255}),
                                 std::nullopt,
                                 std::nullopt,
                                 std::nullopt,
                                 0,
                                 {155, 155, 255}};

}  // namespace

const BodyBuffParams kMakeBlurAfterimage{buff_afterimage(160.0F / 255.0F, {255, 120, 120}),
                                         std::nullopt,
                                         std::nullopt,
                                         std::nullopt,
                                         1,
                                         {255, 150, 150}};
const BodyBuffParams kMakeBlurTint{
    std::nullopt,   std::nullopt, std::nullopt, BodyBuffAlternate{14, {250, 250, 250}}, 0,
    {250, 200, 200}};

const BodyBuffParams* body_buff_params(EffectId id, std::optional<std::uint8_t> count) {
  switch (id) {
    case EffectId::Twohandquicken:
    case EffectId::Spearquicken:
      return &kQuickenBuff;
    case EffectId::Makeblur:
      return factory::makeblur_uses_afterimage(count) ? &kMakeBlurAfterimage : &kMakeBlurTint;
    case EffectId::Energycoat:
      return &kEnergyCoatBuff;
    case EffectId::Lkconcentration:
      return &kConcentrationBuff;
    case EffectId::Bunsinjyutsu:
      return &kBunsinBuff;
    default:
      return nullptr;
  }
}

bool BodyBuffEffect::update(const FrameContext& context) {
  elapsed_ += context.dt * 60.0F;
  rng_state_ = rng_state_ * 0x19660DU + 0x3C6EF35FU;
  return elapsed_ >= life_frames_.value_or(120.0F);
}

void BodyBuffEffect::collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const {}

std::optional<std::string> BodyBuffEffect::str_overlay() const {
  if (!params_.str_name) return std::nullopt;
  return std::string(*params_.str_name);
}

std::optional<std::array<std::uint8_t, 3>> BodyBuffEffect::body_tint() const {
  if (params_.alternate) {
    const std::uint32_t period = std::max(params_.alternate->period, 1U);
    if ((rng_state_ >> 16U) % period == 0) return params_.alternate->color;
  }
  return params_.color;
}

std::optional<std::string> BodyBuffEffect::take_sfx_request() {
  if (!sfx_pending_) return std::nullopt;
  sfx_pending_ = false;
  if (!params_.sfx) return std::nullopt;
  return std::string(*params_.sfx);
}

}  // namespace kelvanor::effects
