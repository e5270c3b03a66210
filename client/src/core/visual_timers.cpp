// The timers of what the client shows for a while: drop arcs, arrows, cast
// marks, footprints, bobbing, the capture roulette, fades and despawns,
// talk-box bubbles, the digit clock, and the map light's move toward night
// or day.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/client_core/visual_timers.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <tuple>
#include <vector>

namespace kelvanor::client_core {

namespace game_updates::light {

namespace {
constexpr float kLightRate = 0.3F;
constexpr float kNightLevel = 0.5F;
constexpr float kMinDivisor = 0.0001F;
}  // namespace

float sprite_light_factor(float level, float target, float weight) {
  const float divisor = weight + 1.0F - (1.0F - target) * (1.0F - weight);
  if (!(divisor > kMinDivisor)) return 1.0F;
  return (weight + 1.0F - (1.0F - level) * (1.0F - weight)) / divisor;
}

std::optional<DayNight> advance_map_light(MapLight& light, float dt) {
  const float rate = kLightRate * dt;
  const auto step = [&](float& level, float target) {
    const float before = level;
    if (light.night) {
      if (target > kNightLevel) level = std::max(level - rate, kNightLevel);
    } else {
      level = std::min(level + rate, target);
    }
    return level != before;
  };
  if (step(light.red, light.target_red)) light.changed = true;
  const bool green_changed = step(light.green, light.target_green);
  if (!green_changed && !light.changed) return std::nullopt;
  light.changed = false;
  return DayNight{{light.red, light.green, light.blue},
                  {sprite_light_factor(light.red, light.target_red, light.blend[0]),
                   sprite_light_factor(light.green, light.target_green, light.blend[1]), 1.0F}};
}

}  // namespace game_updates::light

namespace {

using game::EntityState;
using models::enums::EffectId;

// A dead unit fades out over this many seconds.
constexpr float kDeathFadeSeconds = 6.12F;
constexpr float kBubbleSeconds = 5.0F;
// Chase walk (option bit 0x4000) leaves footprints farther apart.
constexpr std::uint32_t kChaseWalk = 0x4000;
constexpr float kChaseStepSeconds = 0.2F;
constexpr float kStepSeconds = 0.11666667F;
constexpr std::uint16_t kHoverClass = 4048;

// The cell step ahead of a unit facing each body direction.
constexpr std::array<std::array<float, 2>, 8> kDirectionOffsets{{
    {0.0F, 1.0F},
    {-1.0F, 1.0F},
    {-1.0F, 0.0F},
    {-1.0F, -1.0F},
    {0.0F, -1.0F},
    {1.0F, -1.0F},
    {1.0F, 0.0F},
    {1.0F, 1.0F},
}};

}  // namespace

void App::update_floor_item_drops(float t) {
  for (auto& [id, item] : game.game_state.world.floor_items) {
    if (item.falling == 0) continue;
    // The arc rises and falls back to the ground: its height is negative
    // while in the air.
    const double frames = (static_cast<double>(t) - static_cast<double>(item.drop_time)) * 1000.0 /
                          static_cast<double>(formats::act::kFrameStepMs);
    const double y = (0.083 * frames - 0.6) * frames - 15.0;
    if (y >= 0.0) item.falling = 0;
  }
}

void App::update_arrows(float dt) {
  auto& arrows = game.game_state.world.arrows;
  for (auto& arrow : arrows) arrow.age += dt;
  std::erase_if(arrows, [](const auto& arrow) { return arrow.age >= arrow.delay + arrow.flight; });
}

void App::update_cast_marks(float dt) {
  auto& marks = game.game_state.world.cast_marks;
  for (auto& [id, mark] : marks) {
    if (mark.kind == 0) mark.angle += mark.angular_speed * dt;
    mark.remaining -= dt;
  }
  marks.erase_if([](const auto& entry) { return !(entry.second.remaining > 0.0F); });
}

void App::update_footprints(float dt) {
  auto& state = game.game_state;
  const auto& session = state.session;
  if (!session.walk_grid || !session.coordinates) return;
  const auto point = [&](float x, float y, float height) {
    const auto world = session.coordinates->cell_to_world(x, y);
    return effects::WorldPoint{world.x, height, world.z};
  };
  std::vector<std::tuple<EffectId, effects::WorldPoint, effects::WorldPoint>> steps;
  for (auto& unit : state.world.entities.iter()) {
    const bool chase = (unit.effect_state & kChaseWalk) != 0;
    if (!chase && !unit.no_walk_status) continue;
    if (unit.state != EntityState::Moving) {
      unit.footprint_timer = 0.0F;
      continue;
    }
    unit.footprint_timer -= dt;
    if (unit.footprint_timer > 0.0F) continue;
    unit.footprint_timer = chase ? kChaseStepSeconds : kStepSeconds;
    unit.footprint_side ^= 1U;
    const auto position = unit.movement.position();
    const float x = position.x + 0.5F;
    const float y = position.y + 0.5F;
    const float height = game_updates::ground_height_at(&*session.walk_grid, x, y);
    const auto& offset = kDirectionOffsets[unit.body_direction & 7U];
    EffectId effect = EffectId::Foot3;
    if (chase) {
      effect = unit.footprint_side == 0 ? EffectId::Foot2 : EffectId::Foot;
    } else if (unit.footprint_side == 0) {
      effect = EffectId::Foot4;
    }
    steps.emplace_back(effect, point(x, y, height), point(x + offset[0], y + offset[1], height));
  }
  for (const auto& [effect, from, to] : steps) world.effect_queue.spawn_trail(effect, from, to);
}

void App::update_hover_bobbing(float dt) {
  auto& entities = game.game_state.world.entities;
  std::vector<std::uint32_t> flashing;
  for (const auto& unit : entities.iter()) {
    const auto id = unit.id;
    if (unit.class_ == kHoverClass && assets.effect_holder.has_red_body_flash(id)) {
      flashing.push_back(id);
    }
  }
  std::sort(flashing.begin(), flashing.end());
  for (auto& unit : entities.iter()) {
    const auto id = unit.id;
    unit.tick_hover(dt, std::binary_search(flashing.begin(), flashing.end(), id));
  }
}

void App::update_pet_roulette(float dt) {
  auto& companions = game.game_state.companions;
  if (companions.capture_roulette == Companions::kRouletteClosed) return;
  const float now = now_s();
  auto& roulette = companions.roulette;
  if (companions.capture_roulette == game::pet::PetRoulette::kClosing &&
      roulette.close_time <= now) {
    companions.capture_roulette = Companions::kRouletteClosed;
    roulette.phase = game::pet::PetRoulette::kClosed;
    return;
  }
  const auto& animation = game.capture_roulette.act;
  if (!animation) {
    // Without the slot machine's pictures there is nothing to play: the
    // zone's answer ends the capture at once, so that clicks reach the
    // world again.
    if (companions.capture_result_arrived) {
      companions.capture_roulette = Companions::kRouletteClosed;
      roulette.phase = game::pet::PetRoulette::kClosed;
    }
    return;
  }
  roulette.advance(*animation, dt * 1000.0F, now);
  // The spin asks to close once its result has played.
  if (roulette.phase == game::pet::PetRoulette::kClosing) {
    companions.capture_roulette = game::pet::PetRoulette::kClosing;
  }
}

void App::update_fades(float dt) {
  auto& state = game.game_state;
  auto& entities = state.world.entities;
  for (auto& unit : entities.iter()) {
    const auto id = unit.id;
    if (unit.state == EntityState::Dead) {
      if (unit.fade_out) {
        unit.fade_out->elapsed += dt;
      } else {
        const auto clock = game.sprite_animation_clocks.find(id);
        const bool finished = clock != game.sprite_animation_clocks.end() && clock->second.finished;
        if (finished && unit.pending_hits.empty() && unit.type != game::EntityType::Player) {
          unit.fade_out = game::EntityFade{dt, kDeathFadeSeconds};
        }
      }
    } else if (unit.fade_out) {
      unit.fade_out->elapsed += dt;
    }
    if (unit.spawn_fade) {
      unit.spawn_fade->elapsed += dt;
      if (unit.spawn_fade->elapsed >= unit.spawn_fade->duration) unit.spawn_fade.reset();
    }
  }
  std::vector<std::uint32_t> gone;
  for (const auto& unit : entities.iter()) {
    const auto id = unit.id;
    if (unit.fade_out && unit.fade_out->elapsed >= unit.fade_out->duration) gone.push_back(id);
  }
  for (const auto id : gone) forget_unit(id);
}

void App::update_bubbles_and_digit_clock(float dt) {
  auto& state = game.game_state;
  auto& bubbles = state.world.talk_boxes;
  for (auto& [id, bubble] : bubbles) bubble.age += dt;
  std::erase_if(bubbles, [](const auto& entry) { return entry.second.age >= kBubbleSeconds; });
  if (state.digit_clock) {
    state.digit_clock->elapsed += dt;
    if (state.digit_clock->is_finished()) state.digit_clock.reset();
  }
}

void App::update_map_light(float dt) {
  const auto day_night =
      game_updates::light::advance_map_light(game.game_state.schedulers.light, dt);
  if (day_night && view.renderer) {
    view.renderer->set_day_night(day_night->light_color, day_night->sprite_light);
  }
}

}  // namespace kelvanor::client_core
