// The messages about skills in use: casts and their cancelling, failed
// requests, per-skill delays, skill damage and skills used without damage,
// ground skills, the units skills leave on cells (and graffiti), a changed
// cell, the monster-information answer, the warp-point memo and skill
// message numbers.
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/skill_use.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

template <class M>
void cast(const M& m, PacketVer, Events& out) {
  push(out, ev::SkillCastStarted{m.aid, m.target_id, m.property, m.delay_time, bits16(m.x_pos),
                                 bits16(m.y_pos), skill_of(M::type_desc().name, m.skid)});
}

void dispel(const pk::PacketZcDispel& m, PacketVer, Events& out) {
  push(out, ev::SkillCastCanceled{m.aid});
}

// A granted request needs nothing from the client; a refused one is shown.
void touse_skill(const pk::PacketZcAckTouseskill& m, PacketVer, Events& out) {
  if (m.result) {
    push_kind(out, ev::GameEventKind::Ignored);
    return;
  }
  const auto skill =
      m.skid == 0 ? std::nullopt : skill_of(pk::PacketZcAckTouseskill::type_desc().name, m.skid);
  push(out, ev::SkillUseFailed{m.num, skill, m.cause});
}

void post_delay(const pk::PacketZcSkillPostdelay& m, PacketVer, Events& out) {
  push(out, ev::SkillDelayStarted{m.delay_tm,
                                  skill_of(pk::PacketZcSkillPostdelay::type_desc().name, m.skid)});
}

// The two forms differ in the width of the damage (16 bits sign-extended).
template <class M>
void skill_damage(const M& m, PacketVer, Events& out) {
  const auto action = models::enums::ActionType::try_from_value(m.action);
  if (!action) {
    push_unknown_code(out, M::type_desc().name, "action", m.action);
    return;
  }
  push(out, ev::SkillDamaged{m.aid, m.target_id, static_cast<std::int32_t>(m.damage), m.attack_mt,
                             m.attacked_mt, m.start_time, bits16(m.count), bits16(m.level), m.skid,
                             skill_of(M::type_desc().name, m.skid), *action});
}

void use_skill(const pk::PacketZcUseSkill& m, PacketVer, Events& out) {
  if (!m.result) {
    push_kind(out, ev::GameEventKind::Ignored);
    return;
  }
  push(out, ev::SkillUsedOnUnit{m.src_aid, m.target_aid, bits16(m.level), m.skid,
                                skill_of(pk::PacketZcUseSkill::type_desc().name, m.skid)});
}

void ground_skill(const pk::PacketZcNotifyGroundskill& m, PacketVer, Events& out) {
  push(out, ev::GroundSkillUsed{m.aid, bits16(m.level), bits16(m.x_pos), bits16(m.y_pos), m.skid,
                                skill_of(pk::PacketZcNotifyGroundskill::type_desc().name, m.skid)});
}

// The answer names no monster: the client shows the one it asked about.
void monster_info(const pk::PacketZcMonsterInfo& m, PacketVer, Events& out) {
  const auto& e = m.property_table;
  push(out, ev::MonsterInfoReceived{
                {},
                m.hp,
                bits16(m.job),
                bits16(m.level),
                bits16(m.size),
                bits16(m.def),
                bits16(m.race_type),
                bits16(m.mdef_power),
                bits16(m.property),
                {e.water, e.earth, e.fire, e.wind, e.poison, e.saint, e.dark, e.mental, e.undead}});
}

template <class M>
ev::SkillUnitAppeared skill_unit_of(const M& m) {
  return {m.aid, m.creator_aid, bits16(m.x_pos), bits16(m.y_pos), m.job, m.is_visible};
}

void skill_entry(const pk::PacketZcSkillEntry& m, PacketVer, Events& out) {
  push(out, skill_unit_of(m));
}

void skill_entry2(const pk::PacketZcSkillEntry2& m, PacketVer, Events& out) {
  if (!m.is_contens) {
    push(out, skill_unit_of(m));
    return;
  }
  push(out,
       ev::GraffitiAppeared{cstr(m.msg), m.aid, m.creator_aid, bits16(m.x_pos), bits16(m.y_pos)});
}

void skill_update(const pk::PacketZcSkillUpdate& m, PacketVer, Events& out) {
  push(out, ev::SkillUnitChanged{m.aid});
}

void skill_disappear(const pk::PacketZcSkillDisappear& m, PacketVer, Events& out) {
  push(out, ev::SkillUnitVanished{m.aid});
}

void map_cell(const pk::PacketZcUpdateMapinfo& m, PacketVer, Events& out) {
  push(out, ev::CellTypeChanged{m.atype, bits16(m.x_pos), bits16(m.y_pos)});
}

void memo_result(const pk::PacketZcAckRememberWarppoint& m, PacketVer, Events& out) {
  push(out, ev::MemoResult{m.error_code});
}

void skill_message(const pk::PacketZcSkillmsg& m, PacketVer, Events& out) {
  push(out, ev::SkillMessage{m.msg_no});
}

}  // namespace

void register_skill_use_translations(TranslationTable& table) {
  table.on<pk::PacketZcUseskillAck, cast<pk::PacketZcUseskillAck>>();
  table.on<pk::PacketZcUseskillAck2, cast<pk::PacketZcUseskillAck2>>();
  table.on<pk::PacketZcDispel, dispel>();
  table.on<pk::PacketZcAckTouseskill, touse_skill>();
  table.on<pk::PacketZcSkillPostdelay, post_delay>();
  table.on<pk::PacketZcNotifySkill, skill_damage<pk::PacketZcNotifySkill>>();
  table.on<pk::PacketZcNotifySkill2, skill_damage<pk::PacketZcNotifySkill2>>();
  table.on<pk::PacketZcUseSkill, use_skill>();
  table.on<pk::PacketZcNotifyGroundskill, ground_skill>();
  table.on<pk::PacketZcMonsterInfo, monster_info>();
  table.on<pk::PacketZcSkillEntry, skill_entry>();
  table.on<pk::PacketZcSkillEntry2, skill_entry2>();
  table.on<pk::PacketZcSkillUpdate, skill_update>();
  table.on<pk::PacketZcSkillDisappear, skill_disappear>();
  table.on<pk::PacketZcUpdateMapinfo, map_cell>();
  table.on<pk::PacketZcAckRememberWarppoint, memo_result>();
  table.on<pk::PacketZcSkillmsg, skill_message>();
}

}  // namespace kelvanor::network::handler
