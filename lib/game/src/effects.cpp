#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/game/effects.hpp>
#include <kelvanor/profiling/debug.hpp>

#include <algorithm>
#include <variant>

namespace kelvanor::game::effects {
namespace {

namespace entry = ::kelvanor::effects::table::entry;
using models::enums::EffectId;

// The effect entry of an effect object's id, or none when the id is no
// effect or has no entry.
std::optional<std::pair<EffectId, EffectEntry>> accepted(const formats::rsw::RswEffect& object,
                                                         const EntryLookup& entry_of) {
  const auto id = EffectId::try_from_value(object.effect_id);
  if (!id) return std::nullopt;
  auto found = entry_of(*id);
  if (!found) return std::nullopt;
  return std::pair{*id, std::move(*found)};
}

template <class Visit>
void for_each_effect(const formats::rsw::RswFile& rsw, Visit&& visit) {
  for (const auto& object : rsw.objects) {
    if (const auto* effect = std::get_if<formats::rsw::RswEffect>(&object)) visit(*effect);
  }
}

}  // namespace

AmbientEffectScheduler AmbientEffectScheduler::from_rsw(const formats::rsw::RswFile& rsw,
                                                        const formats::gnd::GndFile& gnd) {
  return from_rsw(rsw, gnd, ::kelvanor::effects::table::effect_entry,
                  ::kelvanor::effects::table::custom_duration_ms);
}

AmbientEffectScheduler AmbientEffectScheduler::from_rsw(const formats::rsw::RswFile& rsw,
                                                        const formats::gnd::GndFile& gnd,
                                                        const EntryLookup& entry_of,
                                                        const DurationLookup& custom_duration_of) {
  const float zoom = gnd.zoom;
  const float e = zoom / 10.0f;
  const float half_width = static_cast<float>(gnd.width) * zoom * 0.5f;
  const float half_height = static_cast<float>(gnd.height) * zoom * 0.5f;

  AmbientEffectScheduler scheduler;
  std::size_t skipped = 0;
  for_each_effect(rsw, [&](const formats::rsw::RswEffect& object) {
    const auto found = accepted(object, entry_of);
    if (!found) {
      ++skipped;
      return;
    }
    const EffectId id = found->first;
    const EffectEntry& kind = found->second;
    const bool sprite = std::holds_alternative<entry::Spr>(kind);
    const std::uint32_t lifetime = std::visit(
        [&](const auto& s) -> std::uint32_t {
          using S = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<S, entry::Procedural>) {
            return custom_duration_of(id);
          } else {
            return s.duration_ms;
          }
        },
        kind);
    const float first = object.parameters[0];
    const float interval = std::max(object.emit_speed, 0.1f) / 60.0f;
    AmbientEmitter emitter;
    emitter.position = {object.position.x * e + half_width,
                        object.position.y * e + (sprite ? -zoom : 0.0f),
                        object.position.z * e + half_height};
    emitter.key = static_cast<std::int32_t>(scheduler.emitters_.size()) - 0x100000;
    emitter.interval = interval;
    emitter.timer = interval;
    emitter.scale = sprite && first > 0.0f ? first : 1.0f;
    emitter.effect_id = id;
    emitter.continuous = lifetime == ::kelvanor::effects::table::kUntilDespawned;
    scheduler.emitters_.push_back(emitter);
  });

  if (profiling::debug::trace_effects()) {
    const auto log = common::logger("kelvanor_game::effects");
    if (skipped != 0) {
      log->info("AmbientEffectScheduler: skipped {} RSW effects (unknown/noop)", skipped);
    }
    log->info("AmbientEffectScheduler: {} emitters", scheduler.emitters_.size());
  }
  return scheduler;
}

void AmbientEffectScheduler::update(float dt, const VisibilityTest& visible, EffectQueue& queue) {
  for (auto& emitter : emitters_) {
    const bool in_view = visible(emitter.position);
    const auto key = static_cast<std::uint32_t>(emitter.key);
    if (emitter.continuous) {
      if (in_view && !emitter.spawned) {
        queue.spawn_at_keyed_scaled(emitter.effect_id, emitter.position, key, emitter.scale);
        emitter.spawned = true;
      } else if (!in_view && emitter.spawned) {
        queue.despawn(key);
        emitter.spawned = false;
      }
      continue;
    }
    // A repeating emitter's effects end by their own lifetime; out of view
    // its timer stands still.
    if (!in_view) continue;
    emitter.timer += dt;
    if (emitter.timer >= emitter.interval) {
      emitter.timer = 0;
      queue.spawn_at_keyed_scaled(emitter.effect_id, emitter.position, key, emitter.scale);
    }
  }
}

void AmbientEffectScheduler::clear(EffectQueue& queue) {
  for (auto& emitter : emitters_) {
    if (!emitter.spawned) continue;
    queue.despawn(static_cast<std::uint32_t>(emitter.key));
    emitter.spawned = false;
  }
}

void AmbientEffectScheduler::mark_unspawned() {
  for (auto& emitter : emitters_) emitter.spawned = false;
}

AmbientEffectAssets ambient_effect_assets(const formats::rsw::RswFile& rsw) {
  return ambient_effect_assets(rsw, ::kelvanor::effects::table::effect_entry);
}

AmbientEffectAssets ambient_effect_assets(const formats::rsw::RswFile& rsw,
                                          const EntryLookup& entry_of) {
  AmbientEffectAssets assets;
  for_each_effect(rsw, [&](const formats::rsw::RswEffect& object) {
    const auto found = accepted(object, entry_of);
    if (!found) return;
    const auto& kind = found->second;
    if (const auto* str = std::get_if<entry::Str>(&kind)) {
      assets.str_names.emplace_back(str->name);
    } else if (const auto* spr = std::get_if<entry::Spr>(&kind)) {
      assets.sprites.push_back(spr->def.sprite);
    } else if (const auto* particle = std::get_if<entry::Particle>(&kind)) {
      assets.sprites.push_back(particle->sprite);
    }
  });
  return assets;
}

}  // namespace kelvanor::game::effects
