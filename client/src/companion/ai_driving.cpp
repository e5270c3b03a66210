// The frame's companion AI step: finds the homunculus' and the mercenary's
// units, builds each engine's context afresh, runs the engine and sends the
// requests its intents ask for.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace kelvanor::client_core {

namespace {

auto ai_driving_log() { return common::logger("kelvanor_client::companion"); }

using game::EntityState;
using game::EntityType;
namespace cu = game_updates::companion;

constexpr std::uint16_t kHomunculusBase = 6000;
constexpr std::uint16_t kMercenaryBase = 6016;
// The companion status values' place of the attack speed.
constexpr std::size_t kAttackSpeedIndex = 7;

// What both companions' contexts share in one frame.
struct OwnerValues {
  std::uint32_t id = 0;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> cell;
  std::uint8_t motion = 0;
  std::optional<std::uint32_t> hp_percent;
  std::vector<ai::ActorView> actors;
  std::vector<std::uint32_t> party_ids;
};

// One companion's record, as far as its context needs it.
struct CompanionRecord {
  std::uint32_t id = 0;
  const std::vector<game::skill::SkillData>* skills = nullptr;
  std::uint32_t hp = 0;
  std::uint32_t max_hp = 0;
  std::uint32_t sp = 0;
  std::uint32_t max_sp = 0;
  std::uint16_t attack_range = 0;
  std::int16_t attack_speed = 0;
  std::uint16_t type_base = 0;
};

// The record of a homunculus or a mercenary: both keep these values under
// the same names.
template <class State>
CompanionRecord record_of(const State& companion, std::uint16_t type_base) {
  CompanionRecord record;
  record.id = companion.id;
  record.skills = &companion.skills;
  record.hp = companion.hp;
  record.max_hp = companion.max_hp;
  record.sp = companion.sp;
  record.max_sp = companion.max_sp;
  record.attack_range = companion.attack_range;
  record.attack_speed = companion.fighting_values[kAttackSpeedIndex];
  record.type_base = type_base;
  return record;
}

std::optional<std::uint32_t> hp_percent(std::uint32_t hp, std::uint32_t max_hp) {
  if (max_hp == 0) return std::nullopt;
  const float percent = std::round(static_cast<float>(hp) / static_cast<float>(max_hp) * 100.0F);
  return static_cast<std::uint32_t>(common::saturating_cast<std::int32_t>(percent));
}

// Builds one context around `unit` and runs `engine` on it; the settings
// and tactic rows are those of the companion's kind.
template <class Settings>
std::vector<ai::AiIntent> tick_companion(const AppCompanion::EngineTick& run, float dt,
                                         ai::CompanionAi& engine, const CompanionRecord& record,
                                         const game::Entity& unit, const OwnerValues& owner,
                                         const Settings& settings,
                                         std::span<const ai::Tactic> tactic_rows,
                                         std::span<const ai::PvpTactic> pvp_rows,
                                         const std::map<std::uint32_t, ai::FriendClass>& friends) {
  const auto position = unit.movement.position();
  // The lookups own copies of what they read, so that they stay valid for
  // as long as anyone holds them.
  auto skills = std::make_shared<const std::vector<game::skill::SkillData>>(*record.skills);
  const auto companion_skills = cu::companion_skills(*skills);
  const auto tactics = ai::TacticTable::from_rows(tactic_rows);

  ai::AiContext context;
  context.owner_hp = owner.hp_percent;
  context.actors = owner.actors;
  context.skills = companion_skills;
  context.skill_range = [skills](std::uint16_t id) {
    return static_cast<std::uint32_t>(cu::skill_range(*skills, id));
  };
  context.tactics = &tactics;
  context.pvp_tactics = pvp_rows;
  context.friend_class = [owner_id = owner.id, party_ids = owner.party_ids,
                          friends](std::uint32_t id) {
    return cu::friend_class_of(id, owner_id, party_ids, friends);
  };
  context.owner_pos = owner.cell;
  cu::apply_settings(settings, context);
  context.companion_id = record.id;
  context.companion_pos = {cu::rounded_cell(position.x), cu::rounded_cell(position.y)};
  context.hp = record.hp;
  context.max_hp = record.max_hp;
  context.sp = record.sp;
  context.max_sp = record.max_sp;
  context.attack_range = static_cast<std::uint32_t>(
      std::max<std::int16_t>(static_cast<std::int16_t>(record.attack_range), 1));
  context.attack_delay = static_cast<std::uint32_t>(std::max<std::int16_t>(record.attack_speed, 0));
  context.owner_id = owner.id;
  context.companion_type = cu::companion_type(unit.class_, record.type_base);
  context.companion_motion = cu::motion_code(unit.state);
  context.owner_motion = owner.motion;
  return run(engine, dt, context);
}

}  // namespace

namespace game_updates::companion {

std::uint8_t motion_code(game::EntityState state) {
  switch (state) {
    case EntityState::Moving:
      return 1;
    case EntityState::Attacking:
      return 2;
    case EntityState::Casting:
      return 3;
    case EntityState::Sitting:
      return 4;
    case EntityState::Hurt:
      return 5;
    case EntityState::SkillExec:
      return 6;
    case EntityState::Dead:
      return 7;
    default:  // standing, ready to fight, picking up
      return 0;
  }
}

std::uint32_t rounded_cell(float coordinate) {
  const float r = std::round(coordinate);
  if (!(r > 0.0F)) return 0;  // NaN too
  return static_cast<std::uint32_t>(std::min(r, 65535.0F));
}

ai::ActorView actor_view(const game::Entity& unit) {
  const auto position = unit.movement.position();
  ai::ActorView view;
  view.target = unit.current_target;
  view.id = unit.id;
  view.x = static_cast<std::int32_t>(rounded_cell(position.x));
  view.y = static_cast<std::int32_t>(rounded_cell(position.y));
  view.class_ = unit.class_;
  view.hostile = unit.type == EntityType::Monster && !unit.is_pet ? 1 : 0;
  view.player = unit.type == EntityType::Player ? 1 : 0;
  view.motion = motion_code(unit.state);
  return view;
}

std::vector<ai::CompanionSkill> companion_skills(std::span<const game::skill::SkillData> skills) {
  std::vector<ai::CompanionSkill> out;
  out.reserve(skills.size());
  for (const auto& skill : skills) {
    ai::CompanionSkill s;
    s.range = static_cast<std::uint32_t>(std::int32_t{static_cast<std::int16_t>(skill.range)});
    s.skill = static_cast<std::uint16_t>(skill.skill.id());
    s.sp_cost =
        static_cast<std::uint16_t>(std::max<std::int16_t>(static_cast<std::int16_t>(skill.sp), 0));
    s.level = static_cast<std::uint8_t>(std::max<std::int16_t>(skill.level, 0) & 0xFF);
    out.push_back(s);
  }
  return out;
}

std::int32_t skill_range(std::span<const game::skill::SkillData> skills, std::uint16_t skill_id) {
  for (const auto& skill : skills) {
    if (static_cast<std::uint16_t>(skill.skill.id()) == skill_id) {
      return static_cast<std::int16_t>(skill.range);
    }
  }
  return 9;
}

ai::FriendClass friend_class_of(std::uint32_t id, std::uint32_t owner_id,
                                std::span<const std::uint32_t> party_ids,
                                const std::map<std::uint32_t, ai::FriendClass>& friends) {
  if (id == owner_id || std::find(party_ids.begin(), party_ids.end(), id) != party_ids.end()) {
    return ai::FriendClass::Own;
  }
  if (const auto it = friends.find(id); it != friends.end()) return it->second;
  return ai::FriendClass::Stranger;
}

std::uint16_t companion_type(std::uint16_t class_id, std::uint16_t base) {
  return class_id > base ? static_cast<std::uint16_t>(class_id - base) : 1;
}

}  // namespace game_updates::companion

namespace events::companion {

std::uint8_t update_skill(std::vector<game::skill::SkillData>& skills,
                          models::enums::SkillEnum skill, std::int16_t level, std::uint16_t sp,
                          std::uint16_t range, std::uint8_t upgradable) {
  const auto it = std::find_if(skills.begin(), skills.end(),
                               [&](const auto& record) { return record.skill == skill; });
  if (it != skills.end()) {
    it->level = level;
    it->sp = sp;
    it->range = range;
    it->upgradable = upgradable;
  }
  return upgradable;
}

}  // namespace events::companion

void App::adopt_companion_gid(game::EntityType kind) {
  auto& companions = game.game_state.companions;
  std::uint32_t* id = nullptr;
  if (kind == EntityType::Homunculus && companions.homunculus) {
    id = &companions.homunculus->id;
  } else if (kind == EntityType::Mercenary && companions.mercenary) {
    id = &companions.mercenary->id;
  }
  if (id == nullptr || *id != 0) return;
  // The lowest id of that type, so that the choice does not depend on the
  // collection's hashing.
  std::optional<std::uint32_t> found;
  for (const auto& unit : game.game_state.world.entities.iter()) {
    const auto unit_id = unit.id;
    if (unit.type == kind && (!found || unit_id < *found)) found = unit_id;
  }
  if (!found) return;
  *id = *found;
  ai_driving_log()->debug("companion gid adopted from spawned {} entity: {}", kind, *found);
}

void App::drive_companion_ai(float dt) {
  auto& state = game.game_state;
  auto& companions = state.companions;
  if (!companions.homunculus && !companions.mercenary) return;
  adopt_companion_gid(EntityType::Homunculus);
  adopt_companion_gid(EntityType::Mercenary);

  const auto& units = state.world.entities;
  const auto player_id = units.player_id();
  if (!player_id) return;
  OwnerValues owner;
  owner.id = *player_id;
  if (const auto* player = units.player()) {
    const auto position = player->movement.position();
    owner.cell = std::pair{cu::rounded_cell(position.x), cu::rounded_cell(position.y)};
    owner.motion = cu::motion_code(player->state);
  }
  owner.hp_percent = hp_percent(state.character.hp, state.character.max_hp);
  owner.actors.reserve(units.iter().size());
  for (const auto& unit : units.iter()) owner.actors.push_back(cu::actor_view(unit));
  if (state.party) {
    for (const auto& member : state.party->members) owner.party_ids.push_back(member.account_id);
  }
  const auto& config = companions.ai_config;

  if (auto& homunculus = companions.homunculus;
      homunculus && !homunculus->away && homunculus->id != 0) {
    if (const auto* unit = units.get(homunculus->id)) {
      homunculus->class_ = unit->class_;
      const auto record = record_of(*homunculus, kHomunculusBase);
      const auto intents = tick_companion(companion.tick_engine, dt, homunculus->ai, record, *unit,
                                          owner, config.homunculus, config.homun_tactics,
                                          config.homun_pvp_tactics, config.friends);
      dispatch_companion_intents(record.id, intents);
    }
  }

  if (auto& mercenary = companions.mercenary; mercenary && mercenary->id != 0) {
    const auto* unit = units.get(mercenary->id);
    if (unit == nullptr) {
      if (mercenary->ai.has_pending_command() &&
          !std::exchange(companion.mercenary_wait_reported, true)) {
        ai_driving_log()->info("tick_mercenary: merc gid={} has a command but no entity in map",
                               mercenary->id);
      }
      return;
    }
    companion.mercenary_wait_reported = false;
    mercenary->class_ = unit->class_;
    const auto record = record_of(*mercenary, kMercenaryBase);
    const auto intents = tick_companion(companion.tick_engine, dt, mercenary->ai, record, *unit,
                                        owner, config.mercenary, config.merc_tactics,
                                        config.merc_pvp_tactics, config.friends);
    dispatch_companion_intents(record.id, intents);
  }
}

void App::dispatch_companion_intents(std::uint32_t companion_id,
                                     std::span<const ai::AiIntent> intents) {
  namespace sender = network::sender;
  const auto version = network.packet_version;
  for (const auto& intent : intents) {
    std::optional<std::vector<std::uint8_t>> bytes;
    switch (intent.kind) {
      case ai::AiIntent::Move:
        bytes =
            sender::build_companion_move_packet(companion_id, static_cast<std::uint16_t>(intent.x),
                                                static_cast<std::uint16_t>(intent.y));
        break;
      case ai::AiIntent::MoveToOwner:
        bytes = sender::build_companion_move_to_owner_packet(companion_id, version);
        break;
      case ai::AiIntent::Attack:
        bytes = sender::build_companion_attack_packet(companion_id, intent.target, version);
        break;
      case ai::AiIntent::UseSkill:
      case ai::AiIntent::UseSkillOnGround: {
        if (intent.kind == ai::AiIntent::UseSkill) {
          ai_driving_log()->info("companion {} skill_object intent: skill={} lvl={} target={}",
                                 companion_id, intent.skill, intent.level, intent.target);
        }
        const auto skill = models::enums::SkillEnum::from_id(intent.skill);
        if (!skill) {
          ai_driving_log()->warn("companion {} skill intent dropped: {}", companion_id,
                                 skill.error());
          break;
        }
        bytes = intent.kind == ai::AiIntent::UseSkill
                    ? sender::build_use_skill_packet(*skill, intent.level, intent.target, version)
                    : sender::build_use_skill_to_ground_packet(
                          *skill, intent.level, static_cast<std::uint16_t>(intent.x),
                          static_cast<std::uint16_t>(intent.y), version);
        break;
      }
      case ai::AiIntent::EmergencyDisconnect:
        ai_driving_log()->warn("companion {} requested emergency disconnect", companion_id);
        break;
      default:
        break;
    }
    if (bytes) send_own_request(std::move(*bytes));
  }
}

}  // namespace kelvanor::client_core
