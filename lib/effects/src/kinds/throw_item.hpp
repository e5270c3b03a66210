// An item thrown from one unit to another: its picture flies in an arc,
// spinning, with fading after-images behind it, lands on the target and
// fades out there. The flight steps in fixed ticks of 1/60 s; a projectile
// may wait for a number of the effect's ticks before it starts.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/projectile.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct ThrowItemParams {
  // 0: the step per tick comes from the distance (the flight takes 25
  // ticks); 1: `step` is used as it is.
  std::uint32_t fixed_step = 0;
  float step = 0.0F;  // world units per tick
  // The item's picture: a texture name, with a folder for item pictures.
  std::string_view texture;
  float size = 0.0F;
  float arc_height = 0.0F;
  float spin = 0.0F;        // degrees per tick
  std::uint32_t delay = 0;  // the effect's tick from which the projectile runs
};

// The record of an EF_THROWITEM identifier; for EF_THROWITEM2 the one of
// `potion_image` (`factory::thrown_potion_image`: 1 to 8, else the berserk
// potion). Null for other identifiers.
[[nodiscard]] const ThrowItemParams* throw_item_params(models::enums::EffectId id,
                                                       std::uint8_t potion_image = 1);

namespace throw_item {

inline constexpr std::size_t kTrailLength = 8;

struct Projectile {
  std::vector<Float3> trail;  // the last positions, oldest first, at most 8
  ThrowItemParams params;
  ProjectileCursor cursor;  // from the start lifted by 8 to the end
  Float3 current{};
  float rotation = 0.0F;  // degrees
  float alpha = 1.0F;
  std::uint32_t ticks = 0;
  bool started = false;
  bool landed = false;
  bool done = false;

  Projectile(Float3 start, Float3 end, const ThrowItemParams& params);
};

}  // namespace throw_item

class ThrowItemEffect : public Effect {
 public:
  // One projectile per record, each from `origin` to `target`.
  ThrowItemEffect(Float3 origin, Float3 target, std::span<const ThrowItemParams> params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::vector<throw_item::Projectile>& projectiles() const noexcept {
    return projectiles_;
  }
  [[nodiscard]] std::uint32_t ticks() const noexcept { return ticks_; }

 private:
  void tick();

  std::vector<throw_item::Projectile> projectiles_;
  std::uint32_t ticks_ = 0;
  float accumulator_ = 0.0F;  // seconds not yet stepped
};

}  // namespace kelvanor::effects
