#include <kelvanor/common/log.hpp>
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/renderer/effect/holder.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <utility>

namespace kelvanor::renderer::effect {
namespace {

using models::enums::EffectId;
using Point = std::array<float, 3>;

auto holder_log() { return common::logger("kelvanor_renderer::effect::holder"); }

constexpr float kDegToRad = 0.017453292F;
constexpr Point kOrigin{0.0F, 0.0F, 0.0F};

std::uint64_t splitmix64(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state;
  z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31U);
}

// A uniform value in [0, 1) with a millionth's resolution.
float unit_draw(BurstRng& rng) { return static_cast<float>(rand_u32(rng) % 1000000U) / 1000000.0F; }

// The first unit of a unit attachment: the unit, the projectile's caster,
// the link's caster.
std::optional<std::uint32_t> first_unit(const effects::Attach& attach) {
  if (const auto* e = std::get_if<effects::attach::Entity>(&attach)) return e->unit_id;
  if (const auto* p = std::get_if<effects::attach::Projectile>(&attach)) return p->from;
  if (const auto* l = std::get_if<effects::attach::Link>(&attach)) return l->caster;
  return std::nullopt;
}

bool on_unit(const HeldEffect& held, std::uint32_t unit_id) {
  const auto* e = std::get_if<effects::attach::Entity>(&held.attach);
  return e != nullptr && e->unit_id == unit_id;
}

effects::Effect* code_effect(const HeldEffect& held) {
  const auto* code = std::get_if<CodePayload>(&held.payload);
  return code != nullptr ? code->effect.get() : nullptr;
}

effects::EffectEndpoints endpoints_of(const effects::Attach& attach,
                                      const EffectHolder::PositionLookup& position_of) {
  // An unknown unit stands at the origin.
  const auto at = [&](std::uint32_t unit) { return position_of(unit).value_or(kOrigin); };
  if (const auto* e = std::get_if<effects::attach::Entity>(&attach)) {
    return effects::endpoints::At{at(e->unit_id)};
  }
  if (const auto* w = std::get_if<effects::attach::WorldPos>(&attach)) {
    return effects::endpoints::At{w->position};
  }
  if (const auto* p = std::get_if<effects::attach::Projectile>(&attach)) {
    if (const auto to = position_of(p->to)) return effects::endpoints::Between{at(p->from), *to};
    return effects::endpoints::At{at(p->from)};
  }
  if (const auto* t = std::get_if<effects::attach::Trail>(&attach)) {
    return effects::endpoints::Between{t->from, t->to};
  }
  const auto& link = std::get<effects::attach::Link>(attach);
  return effects::endpoints::Between{at(link.caster), at(link.target)};
}

// Shakes some effects start on the camera the moment they are spawned,
// whatever they are built as.
std::optional<effects::CameraShake> spawn_shake(EffectId id) {
  switch (id) {
    case EffectId::Gumgang2:
    case EffectId::Teihit1x:
    case EffectId::Hitline:
    case EffectId::Hitline2:
    case EffectId::Bash3d2:
    case EffectId::Dragonfear:
      return effects::CameraShake{1.0F, 650};
    case EffectId::ScreenQuake:
      return effects::CameraShake{1.5F, 1667};
    case EffectId::NpcEarthquake:
      return effects::CameraShake{2.2F, 1300};
    default:
      return std::nullopt;
  }
}

Point direction_velocity(float speed, float heading_deg, float elevation_deg) {
  const float heading = heading_deg * kDegToRad;
  const float tilt = (elevation_deg - 90.0F) * kDegToRad;
  const float v = 60.0F * speed;
  return {v * std::cos(heading) * std::cos(tilt), -v * std::sin(tilt),
          v * std::sin(heading) * std::cos(tilt)};
}

// An angle in degrees turned by up to `jitter` either way, kept in [0, 360).
float wander_angle(float angle, float jitter, BurstRng& rng) {
  const float d = jitter > 0.0F ? unit_draw(rng) * 2.0F * jitter - jitter : -jitter;
  float turned = std::fmod(angle + d, 360.0F);
  if (turned < 0.0F) turned += 360.0F;
  return turned;
}

// One frame of one particle; false when its life is over.
bool step_particle(BurstParticleSim& p, const effects::table::entry::Particle& emitter, float dt,
                   BurstRng& rng) {
  p.age += dt;
  if (p.age >= p.life) return false;
  const float f = dt * 60.0F;
  p.age_frames += f;

  if (emitter.wander_mode != 2) {
    p.wander_countdown -= f;
    if (p.wander_countdown <= 0.0F) {
      p.heading = wander_angle(p.heading, emitter.wander_jitter, rng);
      p.elevation = wander_angle(p.elevation, emitter.wander_jitter, rng);
      const float speed =
          emitter.wander_mode == 1
              ? rand_range(rng, emitter.speed[0], emitter.speed[1])
              : std::sqrt(p.velocity[0] * p.velocity[0] + p.velocity[1] * p.velocity[1] +
                          p.velocity[2] * p.velocity[2]) /
                    60.0F;
      p.velocity = direction_velocity(speed, p.heading, p.elevation);
      p.wander_countdown +=
          rand_period_frames(rng, emitter.wander_period[0], emitter.wander_period[1]);
      if (p.wander_count != std::numeric_limits<std::uint32_t>::max()) ++p.wander_count;
    }
  }

  if (emitter.gravity != 0.0F) p.velocity[1] += emitter.gravity * dt;
  for (std::size_t i = 0; i < 3; ++i) p.position[i] += p.velocity[i] * dt;

  const auto& keys = emitter.alpha_keyframes;
  if (!keys.empty()) {
    while (p.next_keyframe < keys.size() &&
           p.age_frames >= static_cast<float>(keys[p.next_keyframe].frame)) {
      const auto& key = keys[p.next_keyframe];
      p.value = key.value;
      p.target = key.target;
      p.rate = key.target / 1.5F;
      ++p.next_keyframe;
    }
    if (p.rate >= 0.0F && p.value >= p.target) {
      p.rate = -std::abs(p.rate);
    } else if (p.rate < 0.0F && p.value <= 0.0F) {
      p.rate = std::abs(p.rate);
    }
    // The targets are never negative, so the bounds are ordered.
    p.value = std::clamp(p.value + p.rate * f, 0.0F, std::max(p.target, 0.0F));
  }
  return true;
}

// The frame number of an effect's own clock (60 per second).
template <class Int>
Int frame_number(float elapsed) {
  return common::saturating_cast<Int>(elapsed * 60.0F);
}

}  // namespace

// --- the effect system's defaults ---

std::optional<effects::table::EffectEntry> EffectSource::effect_entry(EffectId id) {
  return effects::table::effect_entry(id);
}
std::unique_ptr<effects::Effect> EffectSource::make_effect(
    EffectId id, const effects::EffectEndpoints& endpoints, std::optional<std::uint8_t> count,
    std::optional<std::pair<float, float>> size, std::optional<std::uint32_t> duration_ms) {
  return effects::factory::make_effect(id, endpoints, count, size, duration_ms);
}
std::uint32_t EffectSource::custom_duration_ms(EffectId id) {
  return effects::table::custom_duration_ms(id);
}
std::span<const effects::sfx::SfxCue> EffectSource::effect_sound(EffectId id) {
  return effects::sfx::effect_sound(id);
}
void EffectSource::emit(std::span<const effects::sfx::SfxCue> cues, std::int32_t prev,
                        std::int32_t cur, std::uint32_t& rng, std::array<float, 3> position,
                        std::vector<effects::SfxEmission>& out) {
  effects::sfx::emit(cues, prev, cur, rng, position, out);
}
std::string_view EffectSource::str_variant(EffectId id, std::uint64_t counter) {
  return effects::table::str_variant(id, counter);
}

// --- the burst generator and simulation ---

BurstRng BurstRng::from_clock() {
  std::uint64_t state =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  state ^= static_cast<std::uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  return BurstRng(splitmix64(state));
}

std::uint32_t BurstRng::next_u32() { return static_cast<std::uint32_t>(splitmix64(state_)); }

std::uint32_t rand_u32(BurstRng& rng) { return rng.next_u32(); }

float rand_range(BurstRng& rng, float lo, float hi) {
  if (lo >= hi) return lo;
  return lo + (hi - lo) * unit_draw(rng);
}

float rand_period_frames(BurstRng& rng, std::uint32_t lo, std::uint32_t hi) {
  if (hi <= lo) return static_cast<float>(lo);
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1U;
  return static_cast<float>(static_cast<std::uint64_t>(lo) + rand_u32(rng) % span);
}

void spawn_burst(BurstPayload& burst, std::array<float, 3> origin, BurstRng& rng) {
  const auto& e = burst.emitter;
  std::uint64_t n = e.count[0];
  if (e.count[1] > e.count[0]) {
    const std::uint64_t span = static_cast<std::uint64_t>(e.count[1] - e.count[0]) + 1U;
    n = e.count[0] + rand_u32(rng) % span;
  }
  const auto& keys = e.alpha_keyframes;
  for (std::uint64_t i = 0; i < n; ++i) {
    BurstParticleSim p;
    const float speed = rand_range(rng, e.speed[0], e.speed[1]);
    float dx = 0.0F;
    float dz = 0.0F;
    if (e.spawn_radius > 0.0F) {
      const float r =
          std::sqrt(static_cast<float>(rand_u32(rng) % 1000U) / 1000.0F) * e.spawn_radius;
      const float angle = static_cast<float>(rand_u32(rng) % 360000U) / 1000.0F * kDegToRad;
      dx = std::cos(angle) * r;
      dz = std::sin(angle) * r;
    }
    if (e.random_direction) {
      p.heading = static_cast<float>(rand_u32(rng) % 360000U) / 1000.0F;
      p.elevation = rand_range(rng, e.elevation[0], e.elevation[1]);
      p.velocity = direction_velocity(speed, p.heading, p.elevation);
    } else {
      p.velocity = {0.0F, -60.0F * speed, 0.0F};
      p.heading = 0.0F;
      p.elevation = -90.0F;
    }
    p.wander_countdown = e.wander_mode != 2 ? rand_period_frames(rng, e.first_wander_delay[0],
                                                                 e.first_wander_delay[1])
                                            : 0.0F;
    if (!keys.empty()) {
      if (keys[0].frame != 0) {
        p.rate = 1.0F / 1.5F;
      } else {
        std::size_t skipped = 0;
        while (skipped < keys.size() && keys[skipped].frame == 0) ++skipped;
        p.value = keys[skipped - 1].value;
        p.target = keys[skipped - 1].target;
        p.rate = p.target / 1.5F;
        p.next_keyframe = skipped;
      }
    }
    p.position = {origin[0] + dx, origin[1] + e.vertical_offset, origin[2] + dz};
    p.life = std::max(e.particle_life / 1000.0F, 0.001F);
    burst.particles.push_back(p);
  }
}

std::optional<std::array<float, 3>> resolve_position(
    const effects::Attach& attach,
    const std::function<std::optional<std::array<float, 3>>(std::uint32_t)>& position_of) {
  if (const auto* w = std::get_if<effects::attach::WorldPos>(&attach)) return w->position;
  if (const auto* t = std::get_if<effects::attach::Trail>(&attach)) return t->from;
  const auto unit = first_unit(attach);
  if (!unit || !position_of) return std::nullopt;
  return position_of(*unit);
}

void update_burst(
    BurstPayload& burst, const effects::Attach& attach, float dt,
    std::optional<std::array<float, 3>> anchor,
    const std::function<std::optional<std::array<float, 3>>(std::uint32_t)>& position_of,
    BurstRng& rng) {
  const Point origin = (burst.emitter.use_anchor && anchor)
                           ? *anchor
                           : resolve_position(attach, position_of).value_or(kOrigin);
  if (!burst.started) {
    spawn_burst(burst, origin, rng);
    burst.started = true;
    burst.spawn_accumulator = 0.0F;
  }
  std::size_t kept = 0;
  for (auto& p : burst.particles) {
    if (step_particle(p, burst.emitter, dt, rng)) burst.particles[kept++] = p;
  }
  burst.particles.resize(kept);

  if (burst.emitter.repeat_period) {
    burst.spawn_accumulator += dt;
    const float interval =
        std::max(static_cast<float>(*burst.emitter.repeat_period) / 60.0F, 0.0001F);
    while (burst.spawn_accumulator >= interval) {
      burst.spawn_accumulator -= interval;
      spawn_burst(burst, origin, rng);
    }
  }
}

// --- the holder ---

EffectHolder::EffectHolder() : EffectHolder(std::make_shared<EffectSource>()) {}

EffectHolder::EffectHolder(std::shared_ptr<EffectSource> source)
    : EffectHolder(std::move(source), BurstRng::from_clock()) {}

EffectHolder::EffectHolder(std::shared_ptr<EffectSource> source, BurstRng burst_rng)
    : source_(std::move(source)), burst_rng_(burst_rng) {}

void EffectHolder::drain_queue(effects::EffectQueue& queue, const PositionLookup& position_of) {
  for (const std::uint32_t key : queue.take_despawned()) despawn_by_key(key);
  // Before the spawns, which may reuse a key despawned here.
  apply_removals();
  for (auto& request : queue.take_requests()) spawn(std::move(request), position_of);
}

void EffectHolder::request_shake(float amplitude, std::uint32_t duration_ms) {
  const float remaining =
      shake_.duration > 0.0F
          ? (1.0F - std::clamp(shake_.elapsed / shake_.duration, 0.0F, 1.0F)) * shake_.amplitude
          : 0.0F;
  // Written so that a NaN remainder keeps the new amplitude.
  shake_.amplitude = (remaining > amplitude) ? remaining : amplitude;
  shake_.duration = std::max(static_cast<float>(duration_ms) / 1000.0F, 0.001F);
  shake_.elapsed = 0.0F;
}

void EffectHolder::spawn(effects::SpawnRequest request, const PositionLookup& position_of) {
  if (effects_.size() >= kMaxEffects) {
    if (!std::exchange(bound_reported_, true)) {
      holder_log()->warn("{} effects live: effect {} and any further new effect are not shown",
                         kMaxEffects, request.id.debug_name());
    }
    return;
  }
  const auto entry = source_->effect_entry(request.id);
  if (!entry) return;
  if (const auto shake = spawn_shake(request.id))
    request_shake(shake->amplitude, shake->duration_ms);

  const float request_scale = request.scale.value_or(1.0F);
  std::optional<HeldPayload> payload;
  std::uint32_t entry_ms = 0;
  if (const auto* str = std::get_if<effects::table::entry::Str>(&*entry)) {
    const auto variant = source_->str_variant(request.id, spawn_counter_);
    payload = StrPayload{std::string(variant.empty() ? str->name : variant), str->looping};
    entry_ms = str->duration_ms;
  } else if (std::holds_alternative<effects::table::entry::Procedural>(*entry)) {
    auto made = source_->make_effect(request.id, endpoints_of(request.attach, position_of),
                                     request.count, request.size, request.duration);
    if (!made) {
      if (profiling::debug::trace_effects()) {
        holder_log()->info("EffectHolder: no factory impl for {}", request.id.debug_name());
      }
      return;
    }
    if (ground_sampler_) made->set_ground_sampler(ground_sampler_);
    payload = CodePayload{std::move(made)};
    entry_ms = source_->custom_duration_ms(request.id);
  } else if (const auto* spr = std::get_if<effects::table::entry::Spr>(&*entry)) {
    SprPayload sprite{std::string(spr->def.sprite), spr->def};
    sprite.def.scale *= request_scale;
    payload = std::move(sprite);
    entry_ms = spr->duration_ms;
  } else if (const auto* particle = std::get_if<effects::table::entry::Particle>(&*entry)) {
    BurstPayload burst;
    burst.sprite = std::string(particle->sprite);
    burst.emitter = *particle;
    burst.emitter.size *= request_scale;
    payload = std::move(burst);
    entry_ms = particle->duration_ms;
  }
  if (!payload) return;

  const std::uint32_t ms = request.duration.value_or(entry_ms);
  const float lifetime = ms == effects::table::kUntilDespawned
                             ? std::numeric_limits<float>::infinity()
                             : static_cast<float>(ms) / 1000.0F;
  ++spawn_counter_;
  const auto n = static_cast<std::uint32_t>(spawn_counter_);
  const std::uint32_t seed =
      (static_cast<std::uint32_t>(request.id.value()) ^ (n * 0x9E3779B1U)) | 1U;

  HeldEffect held{std::move(*payload),
                  request.key,
                  source_->effect_sound(request.id),
                  request.attach,
                  0.0F,
                  lifetime,
                  -1,
                  seed,
                  request.id};
  effects_.push_back(std::move(held));
  by_unit_stale_ = true;
}

void EffectHolder::update(const effects::FrameContext& context, const FacingLookup& facing_of,
                          const PositionLookup& position_of) {
  apply_removals();
  const float dt = context.dt;
  std::vector<effects::CameraShake> shakes;
  const auto position = [&](std::uint32_t unit) -> std::optional<Point> {
    return position_of ? position_of(unit) : std::nullopt;
  };
  const auto sound_position = [&](const effects::Attach& attach) -> std::optional<Point> {
    if (const auto* w = std::get_if<effects::attach::WorldPos>(&attach)) return w->position;
    if (const auto* t = std::get_if<effects::attach::Trail>(&attach)) return t->from;
    return position(*first_unit(attach));
  };

  // One pass that steps each effect and closes the gaps of the removed
  // ones, so the survivors keep their spawn order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < effects_.size(); ++i) {
    HeldEffect& held = effects_[i];
    held.elapsed += dt;

    effects::FrameContext frame{context.anchor, context.owner_facing, dt};
    if (const auto* e = std::get_if<effects::attach::Entity>(&held.attach)) {
      frame.owner_facing = facing_of ? facing_of(e->unit_id) : std::nullopt;
    }

    bool finished = false;
    bool gone = false;
    if (auto* code = std::get_if<CodePayload>(&held.payload)) {
      auto& effect = *code->effect;
      if (const auto* link = std::get_if<effects::attach::Link>(&held.attach)) {
        const auto from = position(link->caster);
        const auto to = position(link->target);
        if (from && to) {
          effect.set_link_endpoints(*from, *to);
        } else {
          gone = true;
        }
      } else if (const auto* e = std::get_if<effects::attach::Entity>(&held.attach)) {
        if (const auto at = position(e->unit_id)) effect.set_position(*at);
      }
      if (!gone) {
        finished = effect.update(frame);
        if (const auto shake = effect.take_camera_shake()) shakes.push_back(*shake);
        if (auto wave = effect.take_sfx_request()) {
          if (const auto at = sound_position(held.attach)) {
            pending_sounds_.push_back(
                effects::SfxEmission{std::move(*wave), effects::sfx_placement::World{}, *at});
          }
        }
      }
    } else if (auto* burst = std::get_if<BurstPayload>(&held.payload)) {
      update_burst(*burst, held.attach, dt, context.anchor, position_of, burst_rng_);
    }

    if (!gone && !held.sound_cues.empty()) {
      const auto frame_no = frame_number<std::int32_t>(held.elapsed);
      if (frame_no > held.last_cue_frame) {
        if (const auto at = sound_position(held.attach)) {
          source_->emit(held.sound_cues, held.last_cue_frame, frame_no, held.seed, *at,
                        pending_sounds_);
        }
        held.last_cue_frame = frame_no;
      }
    }

    const bool removed = gone || finished || held.elapsed >= held.lifetime;
    if (!removed) {
      if (kept != i) effects_[kept] = std::move(held);
      ++kept;
    }
  }
  effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(kept), effects_.end());
  by_unit_stale_ = true;

  for (const auto& shake : shakes) request_shake(shake.amplitude, shake.duration_ms);
  if (shake_.duration > 0.0F) shake_.elapsed += dt;
  age_afterimages(dt);
}

std::array<float, 3> EffectHolder::camera_shake_offset() const {
  const float d = shake_.duration;
  const float t = shake_.elapsed;
  if (d <= 0.0F || t >= d) return {0.0F, 0.0F, 0.0F};
  const float a = (1.0F - t / d) * shake_.amplitude;
  const std::uint32_t h = frame_number<std::uint32_t>(t) * 0x9E3779B1U;
  const auto axis = [h](std::uint32_t salt) {
    std::uint32_t s = h + salt;
    s ^= s >> 15U;
    return static_cast<float>(s % 100000U) / 100000.0F * 2.0F - 1.0F;
  };
  return {a * axis(0x9E3817F0U), 0.5F * a * axis(0x9E38B627U), a * axis(0x9E39545EU)};
}

std::vector<std::string> EffectHolder::live_str_names() const {
  apply_removals();
  std::vector<std::string> names;
  for (const auto& held : effects_) {
    if (const auto* str = std::get_if<StrPayload>(&held.payload)) {
      names.push_back(str->name);
    } else if (const auto* effect = code_effect(held)) {
      if (auto overlay = effect->str_overlay()) names.push_back(std::move(*overlay));
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::pair<std::uint32_t, effects::NumberRequest>>
EffectHolder::drain_number_requests() {
  apply_removals();
  std::vector<std::pair<std::uint32_t, effects::NumberRequest>> out;
  for (const auto& held : effects_) {
    const auto* e = std::get_if<effects::attach::Entity>(&held.attach);
    auto* effect = code_effect(held);
    if (e == nullptr || effect == nullptr) continue;
    if (auto request = effect->take_number_request()) out.emplace_back(e->unit_id, *request);
  }
  return out;
}

std::span<const std::pair<std::uint32_t, std::uint32_t>> EffectHolder::effects_of(
    std::uint32_t unit_id) const {
  apply_removals();
  if (by_unit_stale_) {
    by_unit_.clear();
    for (std::size_t i = 0; i < effects_.size(); ++i) {
      if (const auto unit = first_unit(effects_[i].attach);
          unit && (std::holds_alternative<effects::attach::Entity>(effects_[i].attach) ||
                   std::holds_alternative<effects::attach::Link>(effects_[i].attach))) {
        by_unit_.emplace_back(*unit, static_cast<std::uint32_t>(i));
      }
    }
    std::sort(by_unit_.begin(), by_unit_.end());
    by_unit_stale_ = false;
  }
  const auto first = std::lower_bound(by_unit_.begin(), by_unit_.end(), std::pair{unit_id, 0U});
  auto last = first;
  while (last != by_unit_.end() && last->first == unit_id) ++last;
  return {first, last};
}

BodyChannels EffectHolder::body_channels_for_entity(std::uint32_t unit_id) const {
  BodyChannels channels;
  for (const auto& [unit, place] : effects_of(unit_id)) {
    const HeldEffect& held = effects_[place];
    if (const auto* burst = std::get_if<BurstPayload>(&held.payload)) {
      const auto& e = burst->emitter;
      if (on_unit(held, unit_id) && e.body_flash) {
        const auto frame = frame_number<std::uint32_t>(held.elapsed);
        if (frame >= e.flash_frame_range[0] && frame <= e.flash_frame_range[1] &&
            frame % 2U == 0U) {
          channels.tint = e.flash_color;
        }
      }
      continue;
    }
    const auto* effect = code_effect(held);
    if (effect == nullptr) continue;
    const auto* link = std::get_if<effects::attach::Link>(&held.attach);
    if (!on_unit(held, unit_id) && (link == nullptr || link->caster != unit_id)) continue;

    if (const auto jitter = effect->body_edge_jitter()) {
      for (std::size_t i = 0; i < 4; ++i) channels.edge_jitter[i] += (*jitter)[i];
    }
    if (const auto light = effect->body_weapon_light(); light != 0) channels.weapon_light = light;
    if (const auto tint = effect->body_tint()) channels.tint = tint;
    if (effect->body_additive()) channels.additive = true;
    if (const auto scale = effect->body_scale()) channels.scale *= *scale;
    if (const auto yaw = effect->body_yaw()) channels.yaw += *yaw;
    if (const auto angle = effect->body_angle()) channels.angle += *angle;
    if (const auto vertical = effect->body_vertical()) {
      channels.vertical_offset += vertical->lift;
      channels.vertical_factor *= vertical->alpha;
      channels.vertical_third *= vertical->squash;
    }
    if (auto copies = effect->body_copies()) {
      channels.copies.insert(channels.copies.end(), copies->begin(), copies->end());
    }
  }
  return channels;
}

std::optional<effects::BodyAction> EffectHolder::take_body_action_for_entity(
    std::uint32_t unit_id) {
  for (const auto& [unit, place] : effects_of(unit_id)) {
    const HeldEffect& held = effects_[place];
    auto* effect = code_effect(held);
    if (effect == nullptr || !on_unit(held, unit_id)) continue;
    if (const auto action = effect->take_body_action()) return action;
  }
  return std::nullopt;
}

std::optional<effects::AfterimageParams> EffectHolder::afterimage_params_for_entity(
    std::uint32_t unit_id) const {
  const auto places = effects_of(unit_id);
  for (auto it = places.rbegin(); it != places.rend(); ++it) {
    const HeldEffect& held = effects_[it->second];
    const auto* effect = code_effect(held);
    if (effect == nullptr || !on_unit(held, unit_id)) continue;
    if (const auto params = effect->body_afterimage()) return params;
  }
  return std::nullopt;
}

bool EffectHolder::has_red_body_flash(std::uint32_t unit_id) const {
  const auto places = effects_of(unit_id);
  return std::any_of(places.begin(), places.end(), [&](const auto& entry) {
    const HeldEffect& held = effects_[entry.second];
    return on_unit(held, unit_id) &&
           (held.id == EffectId::Redlightbody || held.id == EffectId::RedHit ||
            held.id == EffectId::MadnessRed);
  });
}

std::vector<AfterimageSnapshot> EffectHolder::afterimages_for_entity(std::uint32_t unit_id) const {
  std::vector<AfterimageSnapshot> out;
  for (const auto& s : afterimages_) {
    if (s.unit_id == unit_id) out.push_back(s);
  }
  return out;
}

void EffectHolder::age_afterimages(float dt) {
  for (auto& s : afterimages_) s.alpha -= s.fade_per_second * dt;
  std::erase_if(afterimages_, [](const AfterimageSnapshot& s) { return !(s.alpha > 0.0F); });
}

void EffectHolder::despawn_by_key(std::uint32_t key) {
  if (removed_keys_.size() >= kMaxPendingRemovals) apply_removals();
  removed_keys_.insert(key);
}

void EffectHolder::despawn_effect_on_entity(EffectId id, std::uint32_t unit_id) {
  apply_removals();
  std::erase_if(effects_,
                [&](const HeldEffect& held) { return held.id == id && on_unit(held, unit_id); });
  by_unit_stale_ = true;
}

void EffectHolder::remove_entity_effects(std::uint32_t unit_id) {
  if (removed_units_.size() >= kMaxPendingRemovals) apply_removals();
  removed_units_.insert(unit_id);
}

void EffectHolder::apply_removals() const {
  if (removed_units_.empty() && removed_keys_.empty()) return;
  std::erase_if(effects_, [this](const HeldEffect& held) {
    if (held.key && removed_keys_.contains(*held.key)) return true;
    const auto* e = std::get_if<effects::attach::Entity>(&held.attach);
    return e != nullptr && removed_units_.contains(e->unit_id);
  });
  removed_units_.clear();
  removed_keys_.clear();
  by_unit_stale_ = true;
}

void EffectHolder::clear() {
  removed_units_.clear();
  removed_keys_.clear();
  effects_.clear();
  by_unit_stale_ = true;
  shake_ = Shake{};
  afterimages_.clear();
  pending_sounds_.clear();
}

bool EffectHolder::reposition_by_key(std::uint32_t key, std::array<float, 3> position) {
  apply_removals();
  bool matched = false;
  for (auto& held : effects_) {
    if (held.key != key) continue;
    matched = true;
    by_unit_stale_ = true;
    held.attach = effects::attach::WorldPos{position};
    if (auto* effect = code_effect(held)) effect->set_position(position);
  }
  return matched;
}

std::size_t EffectHolder::custom_count() const {
  apply_removals();
  return static_cast<std::size_t>(
      std::count_if(effects_.begin(), effects_.end(),
                    [](const auto& h) { return std::holds_alternative<CodePayload>(h.payload); }));
}

std::vector<StrSnapshot> EffectHolder::collect_str_emitters(
    const PositionLookup& position_of) const {
  apply_removals();
  std::vector<StrSnapshot> out;
  for (const auto& held : effects_) {
    std::optional<std::string> name;
    bool loop = false;
    if (const auto* str = std::get_if<StrPayload>(&held.payload)) {
      name = str->name;
      loop = str->looping;
    } else if (const auto* code = std::get_if<CodePayload>(&held.payload);
               code != nullptr && code->effect) {
      name = code->effect->str_overlay();
    }
    if (!name) continue;
    const auto anchor = resolve_position(held.attach, position_of);
    if (!anchor) continue;
    out.push_back({std::move(*name), *anchor, held.elapsed, loop});
  }
  return out;
}

std::vector<SprBurstSnapshot> EffectHolder::collect_spr_burst_emitters(
    const PositionLookup& position_of) const {
  apply_removals();
  std::vector<SprBurstSnapshot> out;
  for (const auto& held : effects_) {
    const auto* burst = std::get_if<BurstPayload>(&held.payload);
    if (burst == nullptr) continue;
    if (const auto unit = first_unit(held.attach)) {
      if (!position_of || !position_of(*unit)) continue;
    }
    const auto& e = burst->emitter;
    SprBurstSnapshot snapshot;
    snapshot.sprite = burst->sprite;
    snapshot.particles.reserve(burst->particles.size());
    for (const auto& p : burst->particles) {
      snapshot.particles.push_back(
          BurstParticle{e.alpha_keyframes.empty() ? std::nullopt : std::optional<float>(p.value),
                        p.position, p.age, p.life});
    }
    snapshot.size = e.size;
    snapshot.base_alpha = e.base_alpha;
    snapshot.frame_delay = e.frame_delay;
    snapshot.shrink = e.shrink ? 1 : 0;
    snapshot.twinkle = e.twinkle ? 1 : 0;
    out.push_back(std::move(snapshot));
  }
  return out;
}

}  // namespace kelvanor::renderer::effect
