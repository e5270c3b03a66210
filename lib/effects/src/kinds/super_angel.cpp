#include "kinds/super_angel.hpp"
#include <kelvanor/common/numeric.hpp>

#include <algorithm>
#include <array>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr std::array<AngelKey, 4> kAngel2Keys{{
    {"data/sprite/이팩트/천사", -40.0F, 0, false},
    {"data/sprite/이팩트/천사날개", -40.0F, 1, true},
    {"data/sprite/이팩트/천사날개깃털", -40.0F, 2, false},
    {"data/sprite/이팩트/천사날개깃털", -40.0F, 3, false},
}};
constexpr std::array<AngelKey, 2> kAngel3Keys{{
    {"data/sprite/이팩트/한복천사(날개)", -30.0F, 11, true},
    {"data/sprite/이팩트/한복천사(본체)", -30.0F, 10, false},
}};

constexpr float kSlashStartFrame = 65.0F;

struct AngelFade {
  float cap;    // brightest, 0..255
  float start;  // frames after the delay at which the fade starts
  float slope;  // brightness lost per frame of the fade
};

// The fade of a part shown from the start, by style.
AngelFade angel_lead_fade(std::uint8_t style) {
  switch (style) {
    case 0:
      return {245.0F, 100.0F, 4.0F};
    case 1:
      return {200.0F, 75.0F, 6.0F};
    case 2:
      return {150.0F, 30.0F, 3.0F};
    case 3:
      return {150.0F, 60.0F, 3.0F};
    case 10:
      return {255.0F, 100.0F, 6.0F};
    case 11:
      return {0.0F, 0.0F, 0.0F};  // never shown
    default:
      return {150.0F, 70.0F, 3.0F};
  }
}

// The fade start and slope of a delayed echo part, by style.
AngelFade angel_echo_fade(std::uint8_t style, float cap) {
  switch (style) {
    case 0:
      return {cap, 100.0F, 4.0F};
    case 1:
    case 11:
      return {cap, 75.0F, 3.0F};
    case 2:
      return {cap, 30.0F, 3.0F};
    case 3:
      return {cap, 60.0F, 3.0F};
    case 10:
      return {cap, 100.0F, 6.0F};
    default:
      return {cap, 70.0F, 3.0F};
  }
}

// The brightness (0..255) of a part `d` frames after its delay.
float angel_brightness(const super_angel::AngelPart& part, float d) {
  AngelFade fade{};
  float rise = 0.0F;
  if (part.delay == 0.0F) {
    fade = angel_lead_fade(part.style);
    if (part.style == 10) {
      rise = std::min(10.0F * d, 255.0F);
    } else if (part.style != 11) {
      rise = std::min(5.0F * d, fade.cap);
    }
  } else {
    // Echoes fade in one step per frame up to 40 less their delay.
    fade = angel_echo_fade(part.style, std::max(40.0F - part.delay, 0.0F));
    rise = std::min(d, fade.cap);
  }
  const float v = rise - (d > fade.start ? (d - fade.start) * fade.slope : 0.0F);
  return std::clamp(v, 0.0F, fade.cap);
}

}  // namespace

std::span<const AngelKey> angel_keys(EffectId id) {
  switch (id) {
    case EffectId::Angel2:
      return kAngel2Keys;
    case EffectId::Angel3:
      return kAngel3Keys;
    default:
      return {};
  }
}

SuperAngelEffect::SuperAngelEffect(Float3 origin, std::span<const AngelKey> keys)
    : position_(origin) {
  for (const AngelKey& key : keys) {
    const int copies = key.echo ? 7 : 1;
    for (int i = 0; i < copies; ++i) {
      parts_.push_back({key.sprite, key.y_offset, 3.0F * static_cast<float>(i), key.style});
    }
  }
}

bool SuperAngelEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  if (elapsed_ >= kSlashStartFrame && !slash_started_) {
    slash_started_ = true;
    slash_.emplace(position_, super_angel_slash_params());
  }
  // The new slash is advanced by the whole update, so a long frame can
  // create and end it at once.
  if (slash_) {
    slash_->advance(f);
    if (slash_->frames() >= slash_->end_frame()) slash_.reset();
  }
  return elapsed_ >= 162.0F;
}

void SuperAngelEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  for (const super_angel::AngelPart& part : parts_) {
    const float d = elapsed_ - part.delay;
    if (!(d > 0.0F)) continue;
    const float v = angel_brightness(part, d);
    if (!(v > 0.0F)) continue;
    std::uint64_t frame = 0;
    if (d > 30.0F) {
      frame = part.style == 10 || part.style == 11
                  ? std::min<std::uint64_t>(
                        common::saturating_cast<std::uint64_t>((d - 30.0F) * 0.25F), 15U)
                  : std::min<std::uint64_t>(
                        common::saturating_cast<std::uint64_t>((d - 30.0F) / 3.0F), 29U);
    }
    SpriteParticle sprite;
    sprite.sprite = part.sprite;
    sprite.frame = frame;
    sprite.color = {1.0F, 1.0F, 1.0F, v / 255.0F};
    sprite.blend =
        part.style == 10 ? DrawBlend{DrawBlend::Alpha{}} : DrawBlend{DrawBlend::Additive{}};
    sprite.position = {position_[0], position_[1] + (part.y_offset - 0.1F * d) * 0.25F,
                       position_[2]};
    sprite.scale = 1.0F;
    list.push(sprite);
  }
  if (slash_) slash_->collect_draws(list, view);
}

}  // namespace kelvanor::effects
