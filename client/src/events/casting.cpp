#include "events/casting.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/effects/casting_effects.hpp>
#include <kelvanor/game/autocounter.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/sound/tables.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <utility>

namespace kelvanor::client_core {

namespace events::casting {

namespace {

namespace ev = game::event;
using models::enums::EffectId;
using models::enums::SkillEnum;

auto& casting_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::casting");
  return logger;
}

// The ground a cast marks: side by skill; every other skill marks 2 cells.
struct AreaSide {
  SkillEnum skill;
  std::uint16_t side;
};
constexpr AreaSide kCastAreaSides[] = {
    {SkillEnum::MgNapalmbeat, 5},  {SkillEnum::PrBenedictio, 5},  {SkillEnum::WzFrostnova, 5},
    {SkillEnum::BsHammerfall, 5},  {SkillEnum::HtBlitzbeat, 5},   {SkillEnum::HtDetecting, 5},
    {SkillEnum::AsGrimtooth, 5},   {SkillEnum::AsVenomdust, 5},   {SkillEnum::SnFalconassault, 5},
    {SkillEnum::HwGanbantein, 5},  {SkillEnum::MgFireball, 7},    {SkillEnum::MgThunderstorm, 7},
    {SkillEnum::PrSanctuary, 7},   {SkillEnum::WzHeavendrive, 7}, {SkillEnum::WzQuagmire, 7},
    {SkillEnum::HwGravitation, 7}, {SkillEnum::PrMagnus, 9},      {SkillEnum::CrSlimpitcher, 9},
    {SkillEnum::WzMeteor, 11},     {SkillEnum::WzStormgust, 11},  {SkillEnum::WzVermilion, 13},
};
constexpr std::uint16_t kDefaultAreaSide = 2;

// The casting effects that last the cast time; every other one plays once.
constexpr EffectId kTimedCastingEffects[] = {
    EffectId::Beginspell,  EffectId::Incagidex,   EffectId::Beginspell2,     EffectId::Beginspell3,
    EffectId::Beginspell4, EffectId::Beginspell5, EffectId::Beginspell6,     EffectId::Beginspell7,
    EffectId::Brandish2,   EffectId::Beginasura,  EffectId::Couplecasting,   EffectId::Heartcasting,
    EffectId::Bluecasting, EffectId::Castspin,    EffectId::Beginspellwhite,
};
// The plain casting circle takes the colour of elements 1 to 6.
constexpr EffectId kElementCircles[] = {
    EffectId::Beginspell2, EffectId::Beginspell4, EffectId::Beginspell3,
    EffectId::Beginspell5, EffectId::Beginspell7, EffectId::Beginspell6,
};

// The turn of a ground mark's ring: 0.5 / side × 60 radians a second.
constexpr float kRingTurn = 0.5F * 60.0F;

constexpr std::array<float, 3> kHostileColour{1.0F, 0.0F, 0.0F};
constexpr std::array<float, 3> kFriendlyColour{1.0F, 1.0F, 1.0F};
constexpr std::array<float, 4> kFailureRed{1.0F, 0.0F, 0.0F, 1.0F};
constexpr std::array<float, 4> kActionNoticeCyan{0.39215687F, 1.0F, 1.0F, 1.0F};

// Map kinds that set players against each other.
constexpr std::uint64_t kPkMapFlag = 0x1;
constexpr std::uint64_t kGuildWarMapFlag = 0x4;
constexpr std::uint8_t kGuildWarMapType = 3;

bool timed_casting_effect(EffectId id) {
  return std::find(std::begin(kTimedCastingEffects), std::end(kTimedCastingEffects), id) !=
         std::end(kTimedCastingEffects);
}

EffectId element_circle(std::uint32_t element) {
  if (element >= 1 && element <= std::size(kElementCircles)) return kElementCircles[element - 1];
  return EffectId::Beginspell;
}

// Whether a ground cast by `caster` shows as hostile to the local player.
bool hostile_caster(const GameState& state, std::uint32_t caster) {
  const auto* unit = state.world.entities.get(caster);
  if (unit == nullptr) return false;
  const auto& session = state.session;
  const auto type = session.map_property_type;
  const auto flags = session.map_property_flags;
  if (type == kGuildWarMapType || (flags & kGuildWarMapFlag) != 0) {
    const std::uint32_t own_guild = state.guild && state.guild->guild_id > 0
                                        ? static_cast<std::uint32_t>(state.guild->guild_id)
                                        : 0;
    return unit->guild_id != own_guild;
  }
  const bool pk_map = type == 1 || type == 2 || type == 4 || type == 5 || (flags & kPkMapFlag) != 0;
  if (!pk_map) return false;
  if (state.world.entities.player_id() == caster) return false;
  if (state.party && state.party->member(caster) != nullptr) return false;
  return unit->type == game::EntityType::Monster;
}

// Takes the casting effects of the skill off the unit, pending or shown;
// the coloured circle that stood in for the plain one goes too.
void cancel_casting_effects(App& app, SkillEnum skill, std::uint32_t unit) {
  auto& queue = app.world.effect_queue;
  auto& holder = app.assets.effect_holder;
  const auto cancel = [&](EffectId id) {
    queue.cancel_pending_on(id, unit);
    holder.despawn_effect_on_entity(id, unit);
  };
  for (const auto id : effects::skill_effects::casting_skill(skill).effects) {
    cancel(id);
    if (id == EffectId::Beginspell) {
      for (const auto circle : kElementCircles) cancel(circle);
    }
  }
}

// The casting effects of the unit's cast in progress, if any; id 0 is the
// local player.
void cancel_cast_effects_of(App& app, std::uint32_t id) {
  const auto& units = app.game.game_state.world.entities;
  const auto* unit = id == 0 ? units.player() : units.get(id);
  if (unit != nullptr && unit->skill_in_use) {
    cancel_casting_effects(app, *unit->skill_in_use, unit->id);
  }
}

void cancel_player_cast_effects(App& app) { cancel_cast_effects_of(app, 0); }

}  // namespace

std::uint16_t cast_area_side(SkillEnum skill) {
  for (const auto& entry : kCastAreaSides) {
    if (entry.skill == skill) return entry.side;
  }
  return kDefaultAreaSide;
}

std::optional<std::uint16_t> skill_failure_message(std::uint8_t cause,
                                                   std::optional<SkillEnum> skill,
                                                   std::uint32_t number) {
  // The level of the basic skill the action needs, 0 to 8.
  constexpr std::uint16_t kBasicSkillMessages[] = {159, 160, 161, 162, 163, 164, 165, 383, 1304};
  // Causes 1 to 10.
  constexpr std::uint16_t kCauseMessages[] = {202, 203, 808, 219, 233, 239, 246, 247, 580, 285};
  if (cause == 0) {
    if (skill == SkillEnum::NvBasic) {
      if (number < std::size(kBasicSkillMessages)) return kBasicSkillMessages[number];
      return std::nullopt;
    }
    if (skill == SkillEnum::AlWarp) return 214;
    if (skill == SkillEnum::TfSteal) return 205;
    if (skill == SkillEnum::TfPoison) return 207;
    return 204;
  }
  if (cause <= 10) return kCauseMessages[cause - 1];
  if (cause <= 16) return static_cast<std::uint16_t>(cause + 1385);
  if (cause <= 23) return static_cast<std::uint16_t>(cause + 1394);
  if (cause <= 27) return static_cast<std::uint16_t>(cause + 1401);
  if (cause == 34) return 1436;
  if (cause == 71) return 1536;
  if (cause == 84) return 2466;
  return std::nullopt;
}

void on_cast_started(App& app, EventLoop& /*loop*/, const ev::SkillCastStarted& p) {
  if (!p.skill) return;
  const auto skill = *p.skill;
  auto& state = app.game.game_state;
  auto& units = state.world.entities;
  if (skill == SkillEnum::KnAutocounter && units.player_id() == p.aid) {
    app.start_autocounter_channel(p.aid);
    return;
  }
  units.apply_skill_casting(p.aid, p.target_id, skill, p.delay_time, p.x, p.y,
                            state.loaded_skill_names());

  const auto casting = effects::skill_effects::casting_skill(skill);
  auto& queue = app.world.effect_queue;
  for (const auto id : casting.effects) {
    if (profiling::debug::trace_effects()) {
      casting_log()->debug(
          "[effect-timing t={}ms] cast-start begin effect {} queued (skill={}, caster={}, "
          "cast_ms={})",
          app.now_ms(), id, skill.to_name(), p.aid, p.delay_time);
    }
    if (timed_casting_effect(id)) {
      if (p.delay_time != 0 && !casting.no_cast_circle) {
        const auto shown = id == EffectId::Beginspell ? element_circle(p.property) : id;
        queue.spawn_on_for(shown, p.aid, p.delay_time);
      }
    } else {
      queue.spawn_on(id, p.aid);
    }
  }

  if (const auto cue = game::sound::tables::skill_cast_begin_sound(skill)) {
    game::sound::tables::queue_skill_cue(app.world.sound_queue, *cue, app.entity_world_pos(p.aid));
  }

  app.remove_cast_mark(p.aid);
  if (p.delay_time == 0) return;
  const float seconds = static_cast<float>(p.delay_time) / 1000.0F;

  if (p.target_id != 0) {
    if (p.target_id == p.aid || units.get(p.target_id) == nullptr) return;
    queue.spawn_on_for(EffectId::Lockon, p.target_id, p.delay_time);
    CastMark mark;
    mark.kind = 1;
    mark.total = seconds;
    mark.remaining = seconds;
    mark.target = p.target_id;
    state.world.cast_marks.insert_or_assign(p.aid, mark);
    return;
  }
  const auto x = static_cast<std::int16_t>(p.x);
  const auto y = static_cast<std::int16_t>(p.y);
  if (x < 0 || y < 0) return;
  const auto side = cast_area_side(skill);
  CastMark mark;
  mark.kind = 0;
  mark.total = seconds;
  mark.remaining = seconds;
  mark.angular_speed = kRingTurn / static_cast<float>(side);
  mark.area = CastMark::Area{hostile_caster(state, p.aid) ? kHostileColour : kFriendlyColour, p.x,
                             p.y, side};
  state.world.cast_marks.insert_or_assign(p.aid, mark);
}

void on_cast_canceled(App& app, EventLoop& /*loop*/, const ev::SkillCastCanceled& p) {
  auto& units = app.game.game_state.world.entities;
  if (const auto player = units.player_id(); player &&
                                             game::autocounter::player_in_autocounter(units) &&
                                             (p.aid == 0 || p.aid == *player)) {
    app.world.effect_queue.spawn_on(EffectId::Autocounter, *player);
  }
  // Read before the cancel forgets which skill was being cast.
  cancel_cast_effects_of(app, p.aid);
  units.apply_skill_cast_cancel(p.aid);
  app.remove_cast_mark(p.aid);
}

void on_skill_failed(App& app, EventLoop& /*loop*/, const ev::SkillUseFailed& p) {
  auto& state = app.game.game_state;
  cancel_player_cast_effects(app);
  auto& actions = state.actions;
  actions.targeting_mode = kNoSkill;
  actions.pending_unit_skill = kNoSkill;
  actions.pending_unit_skill_flag = 0;

  const auto& messages = state.tables.messages;
  std::optional<std::string> text;
  if (const auto number = skill_failure_message(p.cause, p.skill, p.num)) {
    if (p.cause == 71) {
      const auto item = static_cast<std::uint16_t>(p.num >> 16U);
      const std::string arguments[] = {state.tables.item_names.get_name_or_id_for(item, true),
                                       std::to_string(p.num & 0xFFFFU)};
      text = messages.format(*number, arguments);
    } else if (const auto found = messages.get(*number)) {
      text = std::string(*found);
    }
  }
  if (text) {
    app.world.windows.chat.add_error(std::move(*text));
  } else {
    casting_log()->debug("Skill {} failed with unmapped cause {}",
                         p.skill ? p.skill->to_name() : std::string_view("None"), p.cause);
  }
}

void on_action_failed(App& app, EventLoop& /*loop*/, const ev::ActionFailed& p) {
  auto& state = app.game.game_state;
  const auto code = p.error_code;
  if (code != 3) {
    state.actions.attack_target.reset();
    state.world.entities.apply_action_failure();
    cancel_player_cast_effects(app);
  }
  std::optional<std::uint16_t> number;
  switch (code) {
    case 0:
      app.add_msg_string_line(242, {}, kFailureRed);
      return;
    case 1:
      number = 243;
      break;
    case 2:
      number = 244;
      break;
    case 3:
      switch (state.world.entities.player_job()) {
        case 25:
          break;
        case 12:
        case 4013:
        case 4035:
          number = 1040;
          break;
        case 24:
          number = 1175;
          break;
        default:
          number = 245;
          break;
      }
      break;
    default:
      break;
  }
  if (number) app.add_msg_string_line(*number, {}, kActionNoticeCyan);
}

void on_skill_delay(App& app, EventLoop& /*loop*/, const ev::SkillDelayStarted& p) {
  if (!p.skill) return;
  app.game.game_state.cooldowns.set_skill_cooldown(
      *p.skill, {app.now_s(), static_cast<float>(p.delay) / 1000.0F});
}

void on_global_delay(App& app, EventLoop& /*loop*/, const ev::GlobalDelayStarted& p) {
  auto& end = app.game.game_state.cooldowns.global_end;
  end = std::max(end, app.now_s() + static_cast<float>(p.remain_ms) / 1000.0F);
}

}  // namespace events::casting

void App::remove_cast_mark(std::uint32_t caster) {
  auto& state = game.game_state;
  const std::uint32_t key = caster != 0 ? caster : state.world.entities.player_id().value_or(0);
  auto& marks = state.world.cast_marks;
  const auto mark = marks.find(key);
  if (mark == marks.end()) return;
  const auto target = mark->second.target;
  marks.erase(mark);
  if (target)
    assets.effect_holder.despawn_effect_on_entity(models::enums::EffectId::Lockon, *target);
}

}  // namespace kelvanor::client_core
