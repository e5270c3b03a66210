#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/rg_coin.hpp"

#include <array>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr float kCoinTwoPi = 6.2831855F;

constexpr std::array<rg_coin::CoinGroup, 1> kCoinGroups{{{"coin_a.bmp", 120, 3.5F}}};
constexpr std::array<rg_coin::CoinGroup, 2> kCoin2Groups{
    {{"shield.bmp", 16, 5.0F}, {"sword.bmp", 16, 9.0F}}};
constexpr std::array<rg_coin::CoinGroup, 4> kCoin3Groups{{{"sword.bmp", 4, 5.0F},
                                                          {"black_sword.bmp", 4, 5.0F},
                                                          {"lexaeterna_sword.bmp", 4, 5.0F},
                                                          {"shield.bmp", 4, 5.0F}}};
constexpr std::array<rg_coin::CoinGroup, 1> kIntimidateGroups{{{"white01.bmp", 80, 3.5F}}};

constexpr Float3 kCoinGold{250.0F / 255.0F, 250.0F / 255.0F, 155.0F / 255.0F};
constexpr Float3 kCoinRed{250.0F / 255.0F, 100.0F / 255.0F, 100.0F / 255.0F};

constexpr RgCoinStyle kRgCoin{kCoinGroups, "steal_coin", kCoinGold, 1.5F, 5.0F,
                              12.0F,       18,           250.0F,    false};
constexpr RgCoinStyle kRgCoin2{kCoin2Groups, {}, kCoinRed, 1.0F, 3.0F, 12.0F, 18, 250.0F, true};
constexpr RgCoinStyle kRgCoin3{kCoin3Groups, {}, kCoinRed, 1.0F, 3.0F, 12.0F, 18, 250.0F, true};
constexpr RgCoinStyle kIntimidate{kIntimidateGroups,
                                  {},
                                  {100.0F / 255.0F, 150.0F / 255.0F, 1.0F},
                                  1.5F,
                                  5.0F,
                                  9.0F,
                                  70,
                                  150.0F,
                                  false};

constexpr std::uint32_t kCoinSeed = 0x5EEDC01DU;

}  // namespace

const RgCoinStyle* rg_coin_style(EffectId id) {
  switch (id) {
    case EffectId::RgCoin:
      return &kRgCoin;
    case EffectId::RgCoin2:
      return &kRgCoin2;
    case EffectId::RgCoin3:
      return &kRgCoin3;
    case EffectId::Intimidate:
      return &kIntimidate;
    default:
      return nullptr;
  }
}

RgCoinEffect::RgCoinEffect(Float3 position, const RgCoinStyle& style)
    : style_(style), position_(position) {
  std::size_t total = 0;
  for (const rg_coin::CoinGroup& group : style_.groups) total += group.count;
  coins_.reserve(total);
  std::uint32_t b = kCoinSeed;
  for (const rg_coin::CoinGroup& group : style_.groups) {
    for (std::size_t i = 0; i < group.count; ++i) {
      const std::uint32_t s1 = lcg_step(b);
      const std::uint32_t s2 = lcg_step(s1);
      const std::uint32_t s3 = lcg_step(s2);
      const std::uint32_t s4 = lcg_step(s3);
      const std::uint32_t s5 = lcg_step(s4);
      coins_.push_back({group.texture, group.size, static_cast<float>(s1 % 30U + style_.base_start),
                        kCoinTwoPi * lcg_unit(s2), kCoinTwoPi * lcg_unit(s3),
                        kCoinTwoPi * lcg_unit(s4), kCoinTwoPi * lcg_unit(s5)});
      b = s5;
    }
  }
}

std::optional<std::string> RgCoinEffect::str_overlay() const {
  if (style_.overlay.empty()) return std::nullopt;
  return std::string(style_.overlay);
}

bool RgCoinEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  const float frames = static_cast<float>(style_.base_start) + 30.0F + style_.peak / 7.0F + 25.0F;
  const auto end_ms = common::saturating_cast<std::uint32_t>(std::floor(frames / 60.0F * 1000.0F));
  return elapsed_ * 1000.0F >= static_cast<float>(end_ms);
}

void RgCoinEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = elapsed_ * 60.0F;
  const float peak = style_.peak / 255.0F;
  const float spin = style_.spin * kDegreesToRadians;
  for (const rg_coin::Coin& coin : coins_) {
    const float d = f - coin.start_frame;
    if (!(d > 0.0F)) continue;
    float alpha = 0.0F;
    if (d <= 10.0F) {
      alpha = style_.peak / 10.0F / 255.0F * d;
    } else if (d <= 25.0F) {
      alpha = peak;
    } else {
      alpha = peak - (7.0F / 255.0F) * (d - 25.0F);
    }
    if (!(alpha > 0.0F)) continue;
    const float h = style_.speed * d + 12.0F;
    const float ce = std::cos(coin.elevation);
    const Float3 centre{position_[0] + 0.2F * (h * ce * std::cos(coin.azimuth)),
                        position_[1] + 0.2F * (h * std::sin(coin.elevation) - style_.drop),
                        position_[2] + 0.2F * (h * ce * std::sin(coin.azimuth))};
    const Float4 color{style_.rgb[0], style_.rgb[1], style_.rgb[2], alpha};
    if (style_.billboards) {
      Billboard b;
      b.uv = kWholeTextureUvs;
      b.color = color;
      b.texture = coin.texture;
      b.width = coin.size * 1.4142135F * 0.2F;
      b.height = b.width;
      b.position = centre;
      b.rotation = spin * d + coin.roll;
      b.blend = DrawBlend::Additive{};
      list.push(b);
      continue;
    }
    const float r = 0.2F * coin.size;
    const float s = spin * d + coin.tilt;
    WorldQuad q;
    q.texture = coin.texture;
    for (std::size_t k = 0; k < 4; ++k) {
      const float a = coin.roll + static_cast<float>(k) * 1.5707964F;
      const float ca = std::cos(a);
      q.corners[k] = {centre[0] + r * ca * std::cos(s), centre[1] + r * std::sin(a),
                      centre[2] + r * ca * std::sin(s)};
    }
    q.uv = kRoundQuadUvs;
    q.color = color;
    q.blend = DrawBlend::Additive{};
    list.push(q);
  }
}

}  // namespace kelvanor::effects
