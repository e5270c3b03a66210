#include "kinds/bottom_out.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace bottom_out {

std::optional<BottomOutStyle> style(EffectId id) {
  if (id != EffectId::BottomRokisweil) return std::nullopt;
  return BottomOutStyle{"safeline.bmp", {130.0F / 255.0F, 130.0F / 255.0F, 250.0F / 255.0F}, 0.0F};
}

}  // namespace bottom_out

namespace {

constexpr std::uint64_t kOutCycle = 61;  // frames of one swell and fade
constexpr std::uint64_t kOutSwellFrames = 9;

}  // namespace

BottomOutEffect::BottomOutEffect(Float3 position, const BottomOutStyle& style)
    : style_(style), position_(position) {
  const std::uint64_t hash = position_hash(position);
  for (std::size_t i = 0; i < glows_.size(); ++i) {
    glows_[i].size = hash_unit(hash, 1 + i) * 6.0F + 5.0F;
    glows_[i].phase = static_cast<std::uint32_t>(std::floor(hash_unit(hash, 3 + i) * 11.0F));
  }
}

bool BottomOutEffect::update(const FrameContext& context) {
  clock_.advance(context.dt);
  return false;
}

void BottomOutEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const auto [x, y, z] = position_;
  for (const auto& glow : glows_) {
    const std::uint64_t c = (std::uint64_t{clock_.frame} + glow.phase) % kOutCycle;
    const float cf = static_cast<float>(c);
    float alpha = 0.0F;
    float sink = 0.0F;
    if (c <= kOutSwellFrames) {
      alpha = std::min((25.0F * cf + 25.0F) / 255.0F, 250.0F / 255.0F);
    } else {
      alpha = std::max(250.0F - 5.0F * (cf - 10.0F), 0.0F) / 255.0F;
      sink = 0.2F * (cf - 10.0F);
    }
    if (alpha <= 0.0F) continue;
    Billboard billboard;
    billboard.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    billboard.color = {style_.color[0], style_.color[1], style_.color[2], alpha};
    billboard.texture = style_.texture;
    billboard.width = glow.size * 1.4142135F;
    billboard.height = billboard.width;
    billboard.position = {x, y + style_.y_offset + sink, z};
    billboard.blend = DrawBlend::Additive{};
    list.push(billboard);
  }
}

}  // namespace kelvanor::effects
