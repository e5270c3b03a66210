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
#include <optional>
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
  // How long a flight out to its target takes, and how high its arc rises
  // above the straight line at half time.
  static constexpr float kFlightSeconds = 0.42F;
  static constexpr float kArcHeight = 14.0F;
  // An orbit point farther away than this (horizontally) is jumped to, not
  // glided to.
  static constexpr float kJumpDistance = 60.0F;

  bool flying = false;
  renderer::Vec3 start;
  renderer::Vec3 end;
  float elapsed = 0.0F;
  renderer::Vec3 position;
  std::uint8_t direction = 0;  // 0 to 7, as unit body directions

  // One step of `dt` seconds: a flight goes on along its arc (and ends at
  // its target once its time is up); otherwise the falcon eases toward the
  // orbit point, or jumps to it when far, and stays put without one. Faces
  // the way it moved. True while it was flying this step.
  bool advance(float dt, std::optional<renderer::Vec3> target);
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
