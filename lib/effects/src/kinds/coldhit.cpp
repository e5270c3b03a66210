#include "quad_uv.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/coldhit.hpp"
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

constexpr Float4 kFrostColor{0.88F, 0.94F, 1.0F, 1.0F};

// A fixed value in [0, 1) for a shard's seed.
float shard_hash(std::uint32_t v) noexcept {
  const std::uint32_t w = (v ^ (v >> 15U)) * 0x858945CDU;
  return static_cast<float>((w & 0xFFFFFFU) ^ (w >> 13U)) * (1.0F / 16777216.0F);
}

BillboardOnTop frost_billboard(std::string_view texture, float alpha) {
  BillboardOnTop b;
  b.uv = kWholeTextureUvs;
  b.color = {kFrostColor[0], kFrostColor[1], kFrostColor[2], alpha};
  b.texture = texture;
  b.blend = DrawBlend::Alpha{};
  return b;
}

}  // namespace

bool ColdHitEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ * 60.0F > 33.0F;
}

void ColdHitEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = elapsed_ * 60.0F;
  const auto [x, y, z] = position_;

  struct Puff {
    float start;
    float dx;
    float dy;
  };
  constexpr std::array<Puff, 2> kPuffs{
      {{0.0F, -0.05580059F, -0.08363145F}, {7.0F, -0.117306314F, -0.11785094F}}};
  for (const Puff& puff : kPuffs) {
    const float t = f - puff.start;
    if (!(t >= 0.0F && t <= 25.0F)) continue;
    const float g = t < 16.7F ? 1.0F : clamp_unit(1.0F - (t - 16.7F) / 8.299999F);
    const float alpha = clamp_unit(t / 3.0F) * 0.8F * g;
    if (!(alpha > 0.0F)) continue;
    const float size = t <= 10.0F ? 6.0F * t + 1.0F : (t - 10.0F) * 0.5F + 61.0F;
    BillboardOnTop smoke = frost_billboard("smoke.tga", alpha);
    smoke.width = size * 2.0F * 0.12F;
    smoke.height = smoke.width;
    smoke.position = {x + puff.dx, y - 3.0F + puff.dy, z};
    list.push(smoke);
  }

  const float shard_alpha = fade_in_out(f, 0.78431374F, 1.0F, 5.0F, 15.0F);
  if (!(shard_alpha > 0.0F)) return;
  const float spread = clamp_unit(0.25F * f);
  for (std::uint32_t i = 0; i < 9; ++i) {
    const bool big = i % 3 == 0;
    const std::uint32_t a = 1831565813U + i * 990598335U;
    const std::uint32_t b = i * 40503U;
    const std::uint32_t c1 = 1831565813U - (b ^ 0x55U) * 1640531527U;
    const std::uint32_t c2 = 1831565813U - (b ^ 0x11U) * 1640531527U;
    const float height =
        (shard_hash(a) * (big ? 10.0F : 5.0F) + (big ? 90.0F : 65.0F)) * 0.12F * spread;
    if (!(height > 0.0F)) continue;
    const float angle =
        (shard_hash(c1) * 60.0F + static_cast<float>(i) * 40.0F - 15.0F) * kDegreesToRadians;
    const float speed = shard_hash(c2) * 4.5F + (big ? 12.0F : 9.0F);
    const float distance = std::max(speed / -15.0F / 1.5F * f * f * 0.5F + f * speed, 0.0F) * 0.12F;
    BillboardOnTop shard = frost_billboard("lens1.tga", shard_alpha);
    shard.width = big ? 1.08F : 0.6F;
    shard.height = height;
    shard.position = {x + std::sin(angle) * distance, y - 3.0F - distance * std::cos(angle), z};
    shard.rotation = angle;
    list.push(shard);
  }
}

}  // namespace kelvanor::effects
