#include "frame_steps.hpp"

#include "kinds/begin_spell.hpp"

#include <cstddef>
#include <string_view>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr Float3 kBeginSpellYellow{1.0F, 1.0F, 0.6666667F};

// Every circle kind shares the heights, the growth and the lean it restarts
// with; only the texture, colour and blend differ.
constexpr SaintCastingParams begin_spell_look(std::string_view texture, Float3 color,
                                              DrawBlend blend) {
  return SaintCastingParams{
      std::nullopt, {20.0F, 19.0F, 18.0F, 17.0F}, texture, color, 10.0F, 74.0F, blend};
}

const SaintCastingParams kBeginSpellLook =
    begin_spell_look("ring_yellow.tga", kBeginSpellYellow, DrawBlend::Additive{});
const SaintCastingParams kBeginSpell6Look =
    begin_spell_look("ring_white.tga", {1.0F, 1.0F, 1.0F}, DrawBlend::Additive{});
const SaintCastingParams kCoupleCastingLook =
    begin_spell_look("ring_red.tga", {1.0F, 0.34901962F, 0.7137255F}, DrawBlend::Additive{});
const SaintCastingParams kBlueCastingLook = begin_spell_look(
    "ring_blue.tga", {100.0F / 255.0F, 100.0F / 255.0F, 1.0F}, DrawBlend::Additive{});
const SaintCastingParams kDarkCastingLook = begin_spell_look(
    "ring_black.tga", {50.0F / 255.0F, 50.0F / 255.0F, 50.0F / 255.0F}, DrawBlend::Alpha{});
const SaintCastingParams kBeginSpellWhiteLook =
    begin_spell_look("ring_blue.tga", kBeginSpellYellow, DrawBlend::Additive{});
const SaintCastingParams kBeginSpellRedLook =
    begin_spell_look("ring_red2.tga", kBeginSpellYellow, DrawBlend::Additive{});

// A new circle is laid each time the counter reaches this.
constexpr std::uint32_t kBeginspellNRenewAt = 35;

}  // namespace

const SaintCastingParams* color_casting_params(EffectId id) {
  switch (id) {
    case EffectId::Bluecasting:
      return &kBlueCastingLook;
    case EffectId::Darkcasting:
      return &kDarkCastingLook;
    case EffectId::Beginspellwhite:
      return &kBeginSpellWhiteLook;
    case EffectId::Beginspellred:
      return &kBeginSpellRedLook;
    default:
      return nullptr;
  }
}

BeginSpellEffect::BeginSpellEffect(Float3 position)
    : WrappedSaintCasting(position, kBeginSpellLook) {}

BeginSpell6Effect::BeginSpell6Effect(Float3 position)
    : WrappedSaintCasting(position, kBeginSpell6Look) {}

CoupleCastingEffect::CoupleCastingEffect(Float3 position)
    : WrappedSaintCasting(position, kCoupleCastingLook) {}

BeginspellNEffect::BeginspellNEffect(Float3 position, std::optional<float> life)
    : life_(life), position_(position) {
  circles_.emplace_back(position, kBeginSpellLook);
}

bool BeginspellNEffect::update(const FrameContext& context) {
  const float before = elapsed_;
  elapsed_ += context.dt;
  const std::uint32_t n = whole_frame_steps(before, elapsed_);
  for (std::uint32_t step = 0; step < n; ++step) {
    counter_ += 1;
    if (counter_ == kBeginspellNRenewAt) {
      counter_ = 1;
      circles_.emplace_back(position_, kBeginSpellLook);
    }
  }
  // Every circle steps; those that have run out leave, the rest keep their
  // order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < circles_.size(); ++i) {
    if (circles_[i].update(context)) continue;
    if (kept != i) circles_[kept] = std::move(circles_[i]);
    ++kept;
  }
  circles_.erase(circles_.begin() + static_cast<std::ptrdiff_t>(kept), circles_.end());
  return life_ && elapsed_ * 60.0F >= *life_;
}

void BeginspellNEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  for (const SaintCastingEffect& circle : circles_) circle.collect_draws(list, view);
}

void BeginspellNEffect::set_position(std::array<float, 3> position) {
  position_ = position;
  for (SaintCastingEffect& circle : circles_) circle.set_position(position);
}

}  // namespace kelvanor::effects
