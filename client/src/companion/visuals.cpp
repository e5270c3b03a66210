// The pushcart and falcon sprites that follow their owners: creating them,
// the falcon's hovering and flights, and their animation clocks each frame.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace kelvanor::client_core {

namespace {

auto visuals_log() { return common::logger("kelvanor_client::companion"); }

constexpr std::uint16_t kSniperJob = 4012;
constexpr float kFalconHeight = 25.0F;
// Per body direction: 1.5 cells along the facing.
constexpr float kDiagonal = 1.0606601F;
constexpr std::array<std::array<float, 2>, 8> kFalconOffsets{{
    {0.0F, 1.5F},
    {-kDiagonal, kDiagonal},
    {-1.5F, 0.0F},
    {-kDiagonal, -kDiagonal},
    {0.0F, -1.5F},
    {kDiagonal, -kDiagonal},
    {1.5F, 0.0F},
    {kDiagonal, kDiagonal},
}};
// A step shorter than this along an axis does not turn the falcon that way.
constexpr float kTurnThreshold = 0.01F;

// The archive's SPR and ACT at `base`, built into a body-only sprite; none
// (with the warning `what` and the path) when the files are missing.
SharedSprite load_body_sprite(const formats::GrfArchive& archive, renderer::Renderer& r,
                              const std::string& base, std::string_view what,
                              game::sprite_loader::ReportedFiles& reported) {
  auto data =
      game::sprite_loader::load_sprite_data(archive, base + ".spr", base + ".act", reported);
  if (!data) {
    visuals_log()->warn("{} sprite not found: {}", what, base);
    return nullptr;
  }
  return std::make_shared<UnitSprite>(renderer::sprite::build_entity_sprite(
      r.device(), r.texture_cache().layout(), std::move(*data), std::nullopt, std::nullopt,
      std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
}

int sign_of(float step) {
  if (std::abs(step) < kTurnThreshold) return 0;
  return step > 0.0F ? 1 : -1;
}

// The body direction of a step's signs along x and z.
std::uint8_t direction_of(int sx, int sz) {
  // Indexed by (sx + 1) * 3 + (sz + 1); the still step keeps 0 (never used).
  constexpr std::array<std::uint8_t, 9> kBySigns{3, 2, 1, 4, 0, 0, 5, 6, 7};
  return kBySigns[static_cast<std::size_t>((sx + 1) * 3 + (sz + 1))];
}

std::uint8_t camera_sector(const renderer::Renderer* r) {
  return r != nullptr ? renderer::sprite_projection::camera_sector(r->camera().yaw) : 0;
}

}  // namespace

bool FalconMotion::advance(float dt, std::optional<renderer::Vec3> target) {
  const auto before = position;
  bool flew = false;
  if (flying) {
    elapsed += dt;
    const float m = std::clamp(elapsed / kFlightSeconds, 0.0F, 1.0F);
    position = start + (end - start) * m;
    position.y += std::sin(-renderer::kPi * m) * kArcHeight;
    if (elapsed >= kFlightSeconds) flying = false;
    flew = true;
  } else if (target) {
    const float dx = target->x - position.x;
    const float dz = target->z - position.z;
    if (dx * dx + dz * dz > kJumpDistance * kJumpDistance) {
      position = *target;
    } else {
      const float k = 1.0F - std::exp(-3.0F * dt);
      position = position + (*target - position) * k;
    }
  }
  const float dx = position.x - before.x;
  const float dz = position.z - before.z;
  if (std::abs(dx) >= kTurnThreshold || std::abs(dz) >= kTurnThreshold) {
    direction = direction_of(sign_of(dx), sign_of(dz));
  }
  return flew;
}

void App::spawn_cart_visual(std::uint32_t owner, std::uint8_t cart_type) {
  auto& state = game.game_state;
  auto& carts = state.sprites.carts;
  if (const auto it = carts.find(owner);
      it != carts.end() && it->second && it->second->cart_type == cart_type) {
    return;
  }
  if (!assets.archive || !view.renderer) return;
  const auto base = game::sprite_path::cart_sprite_path(cart_type);
  auto sprite =
      load_body_sprite(*assets.archive, *view.renderer, base, "cart", state.sprites.failed_files);
  if (!sprite) return;
  auto cart = std::make_shared<CartVisual>();
  cart->sprite = std::move(sprite);
  if (const auto* unit = state.world.entities.get(owner)) {
    cart->animation.direction = unit->body_direction % 8U;
  }
  cart->cart_type = cart_type;
  carts[owner] = std::move(cart);
}

void App::spawn_falcon_visual(std::uint32_t owner) {
  auto& state = game.game_state;
  if (state.sprites.falcons.contains(owner)) return;
  if (!assets.archive || !view.renderer) return;
  const auto* unit = state.world.entities.get(owner);
  const std::string base = unit != nullptr && unit->class_ == kSniperJob ? "data/sprite/이팩트/매2"
                                                                         : "data/sprite/이팩트/매";
  auto sprite =
      load_body_sprite(*assets.archive, *view.renderer, base, "falcon", state.sprites.failed_files);
  if (!sprite) return;
  auto falcon = std::make_shared<FalconVisual>();
  falcon->sprite = std::move(sprite);
  renderer::Vec3 start;
  if (const auto target = falcon_orbit_target(owner)) {
    start = *target;
  } else if (const auto at = entity_world_pos(owner)) {
    start = {at->x, at->y, at->z};
  }
  falcon->motion.position = start;
  const std::uint8_t direction = unit != nullptr ? unit->body_direction : 0;
  falcon->motion.direction = direction;
  falcon->animation.direction = direction % 8U;
  state.sprites.falcons[owner] = std::move(falcon);
}

std::optional<renderer::Vec3> App::falcon_orbit_target(std::uint32_t owner) const {
  const auto& state = game.game_state;
  const auto& coordinates = state.session.coordinates;
  const auto* unit = state.world.entities.get(owner);
  if (!coordinates || unit == nullptr) return std::nullopt;
  const auto p = unit->movement.position();
  const auto& o = kFalconOffsets[unit->body_direction % 8U];
  const float cx = p.x - o[0] + 0.5F;
  const float cy = p.y - o[1] + 0.5F;
  const auto world = coordinates->cell_to_world(cx, cy);
  const auto* grid = state.session.walk_grid ? &*state.session.walk_grid : nullptr;
  return renderer::Vec3{world.x, game_updates::ground_height_at(grid, cx, cy) - kFalconHeight,
                        world.z};
}

void App::start_falcon_flight(std::uint32_t owner, renderer::Vec3 target) {
  auto& falcons = game.game_state.sprites.falcons;
  const auto it = falcons.find(owner);
  if (it == falcons.end() || !it->second) return;
  auto& motion = it->second->motion;
  motion.flying = true;
  motion.start = motion.position;
  motion.end = target;
  motion.elapsed = 0.0F;
}

void App::animate_carts_and_falcons(float dt) {
  auto& state = game.game_state;
  const auto& units = state.world.entities;
  const auto sector = camera_sector(view.renderer.get());
  // The falcon's clock runs its action once in this many milliseconds.
  constexpr float kWingBeatMs = 500.0F;

  std::vector<std::uint32_t> owners;
  for (const auto& [owner, cart] : state.sprites.carts) owners.push_back(owner);
  for (const auto owner : owners) {
    const auto* unit = units.get(owner);
    if (unit == nullptr) {
      state.sprites.carts.erase(owner);
      continue;
    }
    auto& cart = state.sprites.carts[owner];
    if (!cart || !cart->sprite) continue;
    const auto& act = cart->sprite->body_animation;
    const bool moving = unit->state == game::EntityState::Moving;
    cart->animation.set_action_clamped(moving ? 1 : 0,
                                       moving ? formats::act::SpriteAnimationState::kLoop
                                              : formats::act::SpriteAnimationState::kFrozen,
                                       act);
    cart->animation.direction = unit->body_direction & 0x0FU;
    cart->animation.update(dt, act, sector);
  }

  owners.clear();
  for (const auto& [owner, falcon] : state.sprites.falcons) owners.push_back(owner);
  for (const auto owner : owners) {
    if (units.get(owner) == nullptr) {
      state.sprites.falcons.erase(owner);
      continue;
    }
    auto& falcon = state.sprites.falcons[owner];
    if (!falcon) continue;
    falcon->motion.advance(dt, falcon_orbit_target(owner));
    if (!falcon->sprite) continue;
    const auto& act = falcon->sprite->body_animation;
    // The falcon loops its first action whether it flies or hovers.
    falcon->animation.set_action_clamped(0, formats::act::SpriteAnimationState::kLoop, act);
    falcon->animation.direction = falcon->motion.direction;
    falcon->animation.fixed_duration = kWingBeatMs;
    falcon->animation.update(dt, act, sector);
  }
}

}  // namespace kelvanor::client_core
