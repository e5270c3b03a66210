#include "kinds/venomdust2.hpp"
#include <kelvanor/common/numeric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kelvanor::effects {

namespace venomdust2 {

namespace {

constexpr std::uint32_t kBatchEvery = 5;   // frames between batches
constexpr float kBatchLife = 10.0F;        // frames a batch is seen
constexpr std::uint32_t kBatchStride = 7;  // puff indices per batch; three are drawn

}  // namespace

float puff_unit(std::uint32_t index) noexcept {
  std::uint32_t v = 0x6D2B79F5U - index * 0x61C88647U;
  v ^= v >> 15U;
  v *= 0x858945CDU;
  return static_cast<float>((v & 0xFFFFFFU) ^ (v >> 13U)) * (1.0F / 16777216.0F);
}

}  // namespace venomdust2

void VenomDust2Effect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float h = elapsed_ * 60.0F;
  const auto first = common::saturating_cast<std::uint32_t>(std::floor(std::max(h - 10.0F, 0.0F))) /
                     venomdust2::kBatchEvery;
  for (std::uint64_t j = first; static_cast<float>(j * venomdust2::kBatchEvery) <= h; ++j) {
    const float d = h - static_cast<float>(j * venomdust2::kBatchEvery);
    if (d > venomdust2::kBatchLife) continue;
    float alpha = 1.0F;
    if (d < 7.0F) {
      alpha = d / 7.0F * (185.0F / 255.0F) + 70.0F / 255.0F;
    } else if (d >= 8.0F) {
      alpha = 1.0F - (d - 8.0F) * 0.5F;
    }
    if (alpha <= 0.0F) continue;
    for (std::uint32_t i = 0; i < 3; ++i) {
      const auto n = static_cast<std::uint32_t>(j * venomdust2::kBatchStride + i);
      const float angle = venomdust2::puff_unit(n) * 2.0F * std::numbers::pi_v<float>;
      const float m0 = (venomdust2::puff_unit(n ^ 0x55U) * 20.0F + 20.0F) / 80.0F;
      const float distance = std::max(m0 * d - m0 * d * (d + 1.0F) / 40.0F, 0.0F) * 0.7F;
      SpriteParticle draw;
      draw.aim = 0;
      draw.sprite = "data/sprite/이팩트/particle3";
      draw.action = 0;
      draw.frame = common::saturating_cast<std::uint64_t>(std::floor(d * 0.5F));
      draw.color = {1.0F, 1.0F, 1.0F, alpha};
      draw.blend = DrawBlend::Additive{};
      draw.position = {origin_[0] + std::sin(angle) * distance, origin_[1] - 2.0F,
                       origin_[2] + std::cos(angle) * distance};
      draw.scale = 1.76F;
      draw.bucket_flag = 1;
      list.push(draw);
    }
  }
}

}  // namespace kelvanor::effects
