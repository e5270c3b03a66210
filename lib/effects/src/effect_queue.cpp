#include <kelvanor/effects/effect_queue.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

// A float as the trace has always written it: whole values keep ".0", so a
// coordinate never reads as a unit id.
std::string queue_float_text(float value) {
  std::string text = fmt::format("{}", value);
  if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
  return text;
}

std::string queue_point_text(const WorldPoint& point) {
  return fmt::format("[{}, {}, {}]", queue_float_text(point[0]), queue_float_text(point[1]),
                     queue_float_text(point[2]));
}

SpawnRequest queue_request(EffectId id, Attach attach) {
  SpawnRequest request;
  request.attach = attach;
  request.id = id;
  return request;
}

SpawnRequest queue_keyed_request(EffectId id, Attach attach, std::uint32_t key) {
  SpawnRequest request = queue_request(id, attach);
  request.key = key;
  return request;
}

}  // namespace

std::string to_string(const Attach& attach) {
  struct Visitor {
    std::string operator()(const attach::Entity& a) const {
      return fmt::format("Entity({})", a.unit_id);
    }
    std::string operator()(const attach::WorldPos& a) const {
      return fmt::format("WorldPos({})", queue_point_text(a.position));
    }
    std::string operator()(const attach::Projectile& a) const {
      return fmt::format("Projectile {{ from: {}, to: {} }}", a.from, a.to);
    }
    std::string operator()(const attach::Trail& a) const {
      return fmt::format("Trail {{ from: {}, to: {} }}", queue_point_text(a.from),
                         queue_point_text(a.to));
    }
    std::string operator()(const attach::Link& a) const {
      return fmt::format("Link {{ caster: {}, target: {} }}", a.caster, a.target);
    }
  };
  return std::visit(Visitor{}, attach);
}

void EffectQueue::queue_unkeyed(SpawnRequest request) {
  if (enabled) requests_.push_back(std::move(request));
}

void EffectQueue::push(SpawnRequest request) {
  if (!enabled && !request.key) return;
  requests_.push_back(std::move(request));
}

void EffectQueue::spawn_at(EffectId id, WorldPoint position) {
  queue_unkeyed(queue_request(id, attach::WorldPos{position}));
}

void EffectQueue::spawn_on(EffectId id, std::uint32_t unit_id) {
  queue_unkeyed(queue_request(id, attach::Entity{unit_id}));
}

void EffectQueue::spawn_on_for(EffectId id, std::uint32_t unit_id, std::uint32_t duration_ms) {
  SpawnRequest request = queue_request(id, attach::Entity{unit_id});
  request.duration = duration_ms;
  queue_unkeyed(std::move(request));
}

void EffectQueue::spawn_link(EffectId id, std::uint32_t caster_id, std::uint32_t target_id) {
  queue_unkeyed(queue_request(id, attach::Link{caster_id, target_id}));
}

void EffectQueue::spawn_trail(EffectId id, WorldPoint from, WorldPoint to) {
  queue_unkeyed(queue_request(id, attach::Trail{from, to}));
}

void EffectQueue::spawn_on_with_count(EffectId id, std::uint32_t unit_id, std::uint8_t count) {
  SpawnRequest request = queue_request(id, attach::Entity{unit_id});
  request.count = count;
  queue_unkeyed(std::move(request));
}

void EffectQueue::spawn_trail_with_count(EffectId id, WorldPoint from, WorldPoint to,
                                         std::uint8_t count) {
  SpawnRequest request = queue_request(id, attach::Trail{from, to});
  request.count = count;
  queue_unkeyed(std::move(request));
}

void EffectQueue::spawn_at_keyed(EffectId id, WorldPoint position, std::uint32_t key) {
  requests_.push_back(queue_keyed_request(id, attach::WorldPos{position}, key));
}

void EffectQueue::spawn_on_keyed(EffectId id, std::uint32_t unit_id, std::uint32_t key) {
  requests_.push_back(queue_keyed_request(id, attach::Entity{unit_id}, key));
}

std::uint32_t EffectQueue::spawn_on_keyed_for(EffectId id, std::uint32_t unit_id, std::uint32_t key,
                                              std::uint32_t duration_ms) {
  return spawn_on_keyed_for_with_count(id, unit_id, key, duration_ms, std::nullopt);
}

void EffectQueue::spawn_at_keyed_scaled(EffectId id, WorldPoint position, std::uint32_t key,
                                        float scale) {
  SpawnRequest request = queue_keyed_request(id, attach::WorldPos{position}, key);
  request.scale = scale;
  requests_.push_back(std::move(request));
}

void EffectQueue::spawn_on_keyed_with_count(EffectId id, std::uint32_t unit_id, std::uint32_t key,
                                            std::uint8_t count) {
  SpawnRequest request = queue_keyed_request(id, attach::Entity{unit_id}, key);
  request.count = count;
  requests_.push_back(std::move(request));
}

std::uint32_t EffectQueue::spawn_on_keyed_for_with_count(EffectId id, std::uint32_t unit_id,
                                                         std::uint32_t key,
                                                         std::uint32_t duration_ms,
                                                         std::optional<std::uint8_t> count) {
  const std::uint32_t stored = duration_ms == 0 ? kEndlessDurationMs : duration_ms;
  SpawnRequest request = queue_keyed_request(id, attach::Entity{unit_id}, key);
  request.duration = stored;
  request.count = count;
  requests_.push_back(std::move(request));
  return stored;
}

void EffectQueue::despawn(std::uint32_t key) {
  drops_[key] = requests_.size();
  despawned_.push_back(key);
}

void EffectQueue::apply_drops() const {
  if (drops_.empty()) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < requests_.size(); ++i) {
    if (const auto& key = requests_[i].key) {
      const auto drop = drops_.find(*key);
      if (drop != drops_.end() && i < drop->second) continue;
    }
    if (kept != i) requests_[kept] = std::move(requests_[i]);
    ++kept;
  }
  requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(kept), requests_.end());
  drops_.clear();
}

void EffectQueue::cancel_pending_on(EffectId id, std::uint32_t unit_id) {
  apply_drops();
  const Attach on_unit = attach::Entity{unit_id};
  std::erase_if(requests_,
                [&](const SpawnRequest& r) { return r.id == id && r.attach == on_unit; });
}

std::optional<float> trail_arrival_secs(EffectId id, float distance) {
  std::optional<float> frames;
  switch (id) {
    case EffectId::Soulstrike:
    case EffectId::Soulstrike2:
      frames = 46.0F;
      break;
    case EffectId::Fireball:
    case EffectId::Waterball2:
      frames = 40.0F;
      break;
    case EffectId::Frostdiver:
    case EffectId::Grimtooth:
    case EffectId::Throwitem3:
      frames = distance / 2.0F;
      break;
    case EffectId::Spearbmr:
      frames = 15.0F;
      break;
    case EffectId::Yufitel:
      frames = 20.0F;
      break;
    case EffectId::Shieldboomerang:
    case EffectId::Tanji:
    case EffectId::Tanji2:
    case EffectId::Shieldboomerang2:
    case EffectId::Shieldboomerang3:
      frames = 15.0F + distance / 2.0F;
      break;
    case EffectId::Teihit2:
    case EffectId::Backstap:
    case EffectId::Chemical2:
    case EffectId::Soulbreaker:
    case EffectId::Chemical3:
    case EffectId::Chemical2dash:
    case EffectId::Chemical4:
      frames = 0.0F;
      break;
    case EffectId::Throwitem:
    case EffectId::Throwitem2:
    case EffectId::Throwitem5:
      frames = 25.0F;
      break;
    case EffectId::Tripleattack:
    case EffectId::Tripleattack2:
    case EffectId::Tripleattack3:
      frames = 5.0F;
      break;
    case EffectId::Pressure:
      frames = 33.0F;
      break;
    case EffectId::Throwitem4:
      frames = 30.0F;
      break;
    case EffectId::Stin:
    case EffectId::Stin2:
    case EffectId::Stin3:
    case EffectId::Stin4:
    case EffectId::Stin5:
      frames = distance / 0.8F;
      break;
    case EffectId::Throwitem6:
    case EffectId::Throwitem7:
    case EffectId::Throwitem8:
    case EffectId::Throwitem9:
    case EffectId::Throwitem10:
      frames = distance / 3.0F;
      break;
    default:
      break;
  }
  if (!frames) return std::nullopt;
  return *frames / 60.0F;
}

}  // namespace kelvanor::effects
