#include "kinds/tarot_card.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr std::array<std::string_view, 14> kTarotTextures = {
    "tarot01.tga", "tarot02.tga", "tarot03.tga", "tarot04.tga", "tarot05.tga",
    "tarot06.tga", "tarot07.tga", "tarot08.tga", "tarot09.tga", "tarot10.tga",
    "tarot11.tga", "tarot12.tga", "tarot13.tga", "tarot14.tga"};

constexpr float kCardMaxAlpha = 220.0F / 255.0F;

}  // namespace

std::optional<CardParams> tarot_card_params(EffectId id) {
  if (id == EffectId::NpcSlowcast) {
    return CardParams{"blast_mine##clock.bmp", 12,    12,  -12, 22, 120, 44,
                      kCardMaxAlpha,           0.05F, 2.0F};
  }
  // The fourteen cards are declared in a row.
  const std::size_t first = EffectId(EffectId::Tarotcard1).index();
  if (id.index() < first || id.index() >= first + kTarotTextures.size()) return std::nullopt;
  return CardParams{
      kTarotTextures[id.index() - first], 8, 16, -18, 22, 178, 44, kCardMaxAlpha, 0.05F, 2.0F};
}

float CardPopupEffect::advance(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_;
}

void CardPopupEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float t = frames_;
  const auto& p = params_;
  float opacity = p.max_alpha;
  if (t < p.fade_in) {
    opacity = t / p.fade_in * p.max_alpha;
  } else if (t >= p.fade_in + p.hold) {
    opacity = std::max(0.0F, (1.0F - (t - p.fade_in - p.hold) / p.fade_out) * p.max_alpha);
  }
  if (!(opacity > 0.0F)) return;
  const float s = 1.0F + p.pulse_amplitude * std::sin(t * p.pulse_speed * kDegreesToRadians);
  Billboard card;
  card.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}}};
  card.color = {1.0F, 1.0F, 1.0F, opacity};
  card.texture = p.texture;
  card.width = p.width * s;
  card.height = p.height * s;
  card.position = {position_[0], position_[1] + p.y_offset, position_[2]};
  card.rotation = 0.0F;
  card.blend = DrawBlend::Alpha{};
  list.push(card);
}

bool TarotCardEffect::update(const FrameContext& context) {
  const float frames = advance(context);
  return frames >= params().fade_in + params().hold + params().fade_out;
}

}  // namespace kelvanor::effects
