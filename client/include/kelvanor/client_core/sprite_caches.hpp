// The built sprites the client keeps between frames: each unit's composed
// sprite, sprites shared by every unit of one class (or one pet accessory),
// the guild members' sprites, the skinned models attached to units, and the
// carts and falcons that follow their owners.
//
// Threads: main thread only; the shared sprites are not thread-safe.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace kelvanor::client_core {

using SharedSprite = std::shared_ptr<renderer::EntitySprite>;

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

// A sprite the client draws as it is (cursor, emotions, digits).
struct FixedSprite {
  renderer::SpriteTextures textures;
  formats::act::ActFile animation;
};

// The fixed sprites loaded at start-up.
struct AssetHandles {
  std::optional<FixedSprite> cursor;
};

struct SpriteCaches {
  // Unit id -> the unit's composed sprite.
  std::unordered_map<std::uint32_t, SharedSprite> entity_sprites;
  // Base sprite path of a non-player class, or the ACT path of a pet
  // accessory -> the sprite every such unit shares.
  std::unordered_map<std::string, SharedSprite> sprite_cache;
  // Guild member id -> the member's sprite, rebuilt whole with the list.
  std::unordered_map<std::uint32_t, SharedSprite> guild_member_sprites;
  // Model path -> the loaded model, shared by every unit that shows it.
  std::unordered_map<std::string, std::shared_ptr<const game::gr2_model::Gr2Asset>> gr2_assets;
  std::unordered_map<std::uint32_t, game::gr2_model::Gr2ModelInstance> gr2_instances;
  // Units whose model failed to load; sprite retries leave them alone.
  std::set<std::uint32_t> no_model;
  // Owner id -> its cart or falcon.
  std::unordered_map<std::uint32_t, CartVisual> carts;
  std::unordered_map<std::uint32_t, FalconVisual> falcons;
};

}  // namespace kelvanor::client_core
