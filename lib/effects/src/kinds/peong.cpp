#include "kinds/peong.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace kelvanor::effects {

namespace {

constexpr float kPeongTurn = 2.0F * std::numbers::pi_v<float>;
constexpr std::string_view kPeongSparkSprite = "data/sprite/이팩트/particle1";
constexpr std::array<std::string_view, 4> kPeongPictures = {"peong1.tga", "peong2.tga",
                                                            "peong3.tga", "peong2.tga"};
constexpr float kPeongSway = 0.128F;
constexpr float kPeongSparkGrowth = 0.0192F;

// The k-th generator value after `seed`, as a value in [0, 1].
struct PeongDraws {
  std::uint32_t seed;
  [[nodiscard]] std::uint32_t nth(int k) const noexcept {
    std::uint32_t s = seed;
    for (int i = 0; i < k; ++i) s = lcg_step(s);
    return s;
  }
  [[nodiscard]] float u(int k) const noexcept { return lcg_unit_full(nth(k)); }
};

}  // namespace

void PeongEffect::spawn() {
  const auto [x, y, z] = position_;
  std::uint32_t s =
      ((std::bit_cast<std::uint32_t>(x) ^ std::bit_cast<std::uint32_t>(z)) & ~1U) ^ 0x9E3779B9U;
  motes_.reserve(84);
  for (int i = 0; i < 20; ++i) {
    const PeongDraws d{s};
    PeongMote spark;
    spark.mode = PeongMote::kSpark;
    const float theta = kPeongTurn * d.u(1);
    const float r = 1.28F * d.u(2);
    spark.position = {x + r * std::cos(theta), y - 4.8F * d.u(3), z + r * std::sin(theta)};
    spark.scale = (0.2F + 0.2F * d.u(4)) * 1.6F;
    spark.lift = (0.1F + 0.08F * d.u(5)) * 1.6F;
    spark.tick = -static_cast<std::int32_t>(d.nth(6) % 26U);
    spark.phase_a = kPeongTurn * d.u(7);
    spark.rate_a = 0.03F + 0.06F * d.u(8);
    spark.phase_b = kPeongTurn * d.u(9);
    spark.rate_b = 0.03F + 0.06F * d.u(10);
    spark.drift = kPeongSway;
    spark.growth = kPeongSparkGrowth;
    spark.sprite = kPeongSparkSprite;
    spark.alpha = 0.0F;
    motes_.push_back(spark);
    s = d.nth(10);
  }
  for (int g = 0; g < 4; ++g) {
    for (int k = 0; k < 16; ++k) {
      const PeongDraws d{s};
      PeongMote picture;
      picture.mode = PeongMote::kPicture;
      const float a = (90.0F * d.u(1) + 90.0F * static_cast<float>(g)) * kDegreesToRadians;
      const float w = (2.0F + 0.8F * d.u(2)) * 1.6F;
      picture.position = {x + w * std::cos(a), y - 6.4F, z + w * std::sin(a)};
      picture.lift = y - 6.4F;
      picture.drift = 0.08F * std::cos(a);
      picture.phase_a = 0.08F * std::sin(a);
      picture.scale = (2.5F + 2.0F * d.u(3)) * 1.6F;
      picture.sprite = kPeongPictures[static_cast<std::size_t>(k) % kPeongPictures.size()];
      picture.alpha = 0.0F;
      picture.tick = -static_cast<std::int32_t>(d.nth(4) % 11U);
      motes_.push_back(picture);
      s = d.nth(4);
    }
  }
  spawned_ = true;
}

void PeongEffect::step() {
  for (PeongMote& m : motes_) {
    const std::int32_t old = m.tick;
    m.tick = old + 1;
    if (old < 0) continue;
    if (m.mode == PeongMote::kSpark) {
      m.phase_a += m.rate_a;
      m.phase_b += m.rate_b;
      m.position[0] += std::sin(m.phase_a) * m.drift;
      m.position[1] -= m.lift;
      m.position[2] += std::sin(m.phase_b) * m.drift;
      m.scale += m.growth;
      m.alpha = m.tick < 30 ? std::min(m.alpha + 5.0F / 255.0F, 1.0F) : m.alpha - 2.0F / 255.0F;
      continue;
    }
    if (m.tick >= 91) {
      m.alpha -= 1.0F / 255.0F;
      continue;
    }
    // One hop that lands back at the resting height at tick 90.
    m.position[0] += m.drift;
    m.position[2] += m.phase_a;
    m.position[1] = m.lift - 2.4F * std::sin(2.0F * static_cast<float>(m.tick) * kDegreesToRadians);
    if (m.tick <= 25) {
      m.alpha = std::min(m.alpha + 2.0F / 255.0F, 1.0F);
    } else if (m.tick >= 71) {
      m.alpha -= 1.0F / 255.0F;
    }
  }
}

bool PeongEffect::update(const FrameContext& context) {
  const float m = context.dt * 60.0F;
  frames_ += m;
  acc_ += m;
  if (!spawned_) spawn();
  while (acc_ >= 1.0F) {
    acc_ -= 1.0F;
    step();
  }
  std::erase_if(motes_,
                [](const PeongMote& mote) { return mote.tick >= 26 && mote.alpha <= 0.0F; });
  return spawned_ && motes_.empty();
}

void PeongEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const PeongMote& m : motes_) {
    if (!(m.alpha > 0.0F)) continue;
    if (m.mode == PeongMote::kPicture) {
      Billboard picture;
      picture.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
      picture.color = {1.0F, 1.0F, 1.0F, m.alpha};
      picture.texture = m.sprite;
      picture.width = m.scale;
      picture.height = m.scale;
      picture.position = m.position;
      picture.rotation = 0.0F;
      picture.blend = DrawBlend::Alpha{};
      list.push(picture);
      continue;
    }
    SpriteParticle spark;
    spark.aim = 0;
    spark.sprite = m.sprite;
    spark.action = 0;
    spark.frame = static_cast<std::uint64_t>(std::max(m.tick, 0) / 3);
    spark.color = {1.0F, 1.0F, 1.0F, m.alpha};
    spark.blend = DrawBlend::Additive{};
    spark.position = m.position;
    spark.scale = m.scale;
    spark.bucket_flag = 0;
    list.push(spark);
  }
}

}  // namespace kelvanor::effects
