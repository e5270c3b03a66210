#include "quad_uv.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/throw_item.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr float kThrowTick = 1.0F / 60.0F;
constexpr float kThrowLift = 8.0F;
// A distance-derived flight takes this many ticks.
constexpr float kThrowFlightTicks = 25.0F;
constexpr float kThrowFadePerTick = 20.0F / 255.0F;

constexpr ThrowItemParams thrown_params(std::string_view texture, std::uint32_t delay = 0) {
  return {0, 0.0F, texture, 3.0F, 30.0F, 10.0F, delay};
}
constexpr ThrowItemParams hurled_params(std::string_view texture) {
  return {1, 3.0F, texture, 4.0F, 1.0F, 45.0F, 0};
}

constexpr ThrowItemParams kThrowAcid = thrown_params("유저인터페이스/item/염산병.bmp");
constexpr ThrowItemParams kThrowStone{1, 2.0F, "유저인터페이스/item/돌.bmp", 2.0F, 10.0F, 10.0F, 0};
constexpr ThrowItemParams kThrowFireBottle = thrown_params("유저인터페이스/item/화염병.bmp", 5);
constexpr ThrowItemParams kThrowBerserk = thrown_params("유저인터페이스/item/버서크포션.bmp");
constexpr ThrowItemParams kThrowVenomKnife = hurled_params("유저인터페이스/item/베넘나이프.bmp");
constexpr ThrowItemParams kThrowShuriken = hurled_params("유저인터페이스/item/수리검.bmp");
constexpr ThrowItemParams kThrowKunai = hurled_params("유저인터페이스/item/쿠나이_독.bmp");
constexpr ThrowItemParams kThrowHugeShuriken =
    hurled_params("유저인터페이스/item/풍마_뇌우.bmp|유저인터페이스/item/풍마_대차륜.bmp");
constexpr ThrowItemParams kThrowCoin = hurled_params("coin_a.bmp");

// Index 0 is the berserk potion, 1 to 8 the potions by count.
constexpr std::array<ThrowItemParams, 9> kThrownPotions{
    kThrowBerserk,
    thrown_params("유저인터페이스/item/빨간포션.bmp"),
    thrown_params("유저인터페이스/item/주홍포션.bmp"),
    thrown_params("유저인터페이스/item/노란포션.bmp"),
    thrown_params("유저인터페이스/item/하얀포션.bmp"),
    thrown_params("유저인터페이스/item/파란포션.bmp"),
    thrown_params("유저인터페이스/item/레드슬림포션.bmp"),
    thrown_params("유저인터페이스/item/옐로우슬림포션.bmp"),
    thrown_params("유저인터페이스/item/화이트슬림포션.bmp")};

Billboard thrown_item_billboard(const throw_item::Projectile& p, Float3 position, float alpha) {
  Billboard b;
  b.uv = kWholeTextureUvs;
  b.color = {1.0F, 1.0F, 1.0F, alpha};
  b.texture = p.params.texture;
  b.width = p.params.size * 1.4142135F;
  b.height = b.width;
  b.position = position;
  b.rotation = p.rotation * kDegreesToRadians;
  b.blend = DrawBlend::Alpha{};
  return b;
}

}  // namespace

const ThrowItemParams* throw_item_params(EffectId id, std::uint8_t potion_image) {
  switch (id) {
    case EffectId::Throwitem:
      return &kThrowAcid;
    case EffectId::Throwitem2:
      return &kThrownPotions[potion_image < kThrownPotions.size() ? potion_image : 0];
    case EffectId::Throwitem3:
      return &kThrowStone;
    case EffectId::Throwitem4:
      return &kThrowFireBottle;
    case EffectId::Throwitem5:
      return &kThrowBerserk;
    case EffectId::Throwitem6:
      return &kThrowVenomKnife;
    case EffectId::Throwitem7:
      return &kThrowShuriken;
    case EffectId::Throwitem8:
      return &kThrowKunai;
    case EffectId::Throwitem9:
      return &kThrowHugeShuriken;
    case EffectId::Throwitem10:
      return &kThrowCoin;
    default:
      return nullptr;
  }
}

throw_item::Projectile::Projectile(Float3 start, Float3 end, const ThrowItemParams& record)
    : params(record) {
  const float dx = end[0] - start[0];
  const float dz = end[2] - start[2];
  const float distance = std::sqrt(dx * dx + dz * dz);
  const float speed =
      params.fixed_step == 1 ? params.step : std::max(distance, 0.001F) / kThrowFlightTicks;
  cursor = ProjectileCursor::create({start[0], start[1] - kThrowLift, start[2]}, end, speed);
  current = cursor.from;
  trail.reserve(kTrailLength + 1);
}

ThrowItemEffect::ThrowItemEffect(Float3 origin, Float3 target,
                                 std::span<const ThrowItemParams> params) {
  projectiles_.reserve(params.size());
  for (const ThrowItemParams& record : params) projectiles_.emplace_back(origin, target, record);
}

void ThrowItemEffect::tick() {
  ++ticks_;
  for (throw_item::Projectile& p : projectiles_) {
    if (p.done || p.params.delay > ticks_) continue;
    p.started = true;
    p.rotation = std::fmod(p.rotation + p.params.spin, 360.0F);
    if (p.landed) {
      p.alpha -= kThrowFadePerTick;
      if (p.alpha <= 0.0F) {
        p.alpha = 0.0F;
        p.done = true;
      }
    } else {
      p.cursor.step();
      Float3 position = p.cursor.pos();
      position[1] -= p.params.arc_height * std::sin(p.cursor.progress() * 3.1415927F);
      p.current = position;
      if (p.cursor.distance <= p.cursor.travelled) p.landed = true;
    }
    p.trail.push_back(p.current);
    if (p.trail.size() > throw_item::kTrailLength) p.trail.erase(p.trail.begin());
    ++p.ticks;
  }
}

bool ThrowItemEffect::update(const FrameContext& context) {
  const auto all_done = [this] {
    return std::all_of(projectiles_.begin(), projectiles_.end(),
                       [](const throw_item::Projectile& p) { return p.done; });
  };
  accumulator_ += context.dt;
  while (accumulator_ >= kThrowTick) {
    accumulator_ -= kThrowTick;
    tick();
    // Once everything is done no tick changes anything more; the rest of a
    // huge frame (where subtracting a tick may no longer change the sum) is
    // left for later updates.
    if (all_done()) break;
  }
  return all_done();
}

void ThrowItemEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  struct Afterimage {
    std::size_t back;  // points from the end of the trail
    float factor;
  };
  constexpr std::array<Afterimage, 3> kAfterimages{{{3, 0.4F}, {5, 0.25F}, {7, 0.1F}}};
  for (const throw_item::Projectile& p : projectiles_) {
    if (!p.started || p.done || !(p.alpha > 0.0F)) continue;
    for (const Afterimage& image : kAfterimages) {
      if (p.trail.size() < image.back) continue;
      list.push(
          thrown_item_billboard(p, p.trail[p.trail.size() - image.back], p.alpha * image.factor));
    }
    list.push(thrown_item_billboard(p, p.current, p.alpha));
  }
}

}  // namespace kelvanor::effects
