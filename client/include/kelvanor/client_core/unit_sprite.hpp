// The built sprites the game state's caches hold: a unit's composed sprite,
// shared by every unit of one class (or one pet accessory), and the carts
// and falcons that follow their owners.
//
// Threads: main thread only; the shared sprites are not thread-safe.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <cstdint>
#include <memory>
#include <utility>

namespace kelvanor::client_core {

// A unit's composed sprite.
struct UnitSprite : renderer::EntitySprite {
  UnitSprite() = default;
  explicit UnitSprite(renderer::EntitySprite sprite) : EntitySprite(std::move(sprite)) {}
};

using SharedSprite = std::shared_ptr<UnitSprite>;

// A merchant's pushcart, drawn behind its owner.
struct CartVisual {
  SharedSprite sprite;
  formats::act::SpriteAnimationState animation;
  std::uint8_t cart_type = 0;
};

// Where a falcon is and which way it faces; world y grows downward.
struct FalconMotion {
  bool flying = false;
  renderer::Vec3 start;
  renderer::Vec3 end;
  float elapsed = 0.0F;
  renderer::Vec3 position;
  std::uint8_t direction = 0;
};

// A hunter's falcon, hovering behind its owner.
struct FalconVisual {
  SharedSprite sprite;
  formats::act::SpriteAnimationState animation;
  FalconMotion motion;
};

// The body a player is drawn with, from its option flags: a costume body
// (0x1000, 0x10000, 0x40000 in that order), else the job, mounted while
// riding (0x20).
[[nodiscard]] std::uint16_t body_job_for(std::uint16_t job, std::uint32_t option);

}  // namespace kelvanor::client_core
