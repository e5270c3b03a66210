// The messages about what a unit shows and about the player's parameters:
// effects, spirit spheres, blade stop, resurrection, emotions, look changes,
// option and status-icon changes, status values, experience, recovery and
// attack range.
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/status.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

// Status ids the server sends as they are.
constexpr std::uint16_t kBaseExp = 1;
constexpr std::uint16_t kStatusPoint = 9;
constexpr std::uint16_t kStandardStr = 32;
// The status icon that, switched on, starts the delay every skill shares.
constexpr std::int16_t kPostDelayIcon = 46;

void effect2(const pk::PacketZcNotifyEffect2& m, PacketVer, Events& out) {
  push(out, ev::EffectShown{std::nullopt, m.aid, m.effect_id});
}

void effect3(const pk::PacketZcNotifyEffect3& m, PacketVer, Events& out) {
  push(out, ev::EffectShown{m.numdata, m.aid, m.effect_id});
}

void old_effect(const pk::PacketZcNotifyEffect& m, PacketVer, Events& out) {
  push(out, ev::OldEffectShown{m.aid, static_cast<std::uint8_t>(m.effect_id & 0xFF)});
}

template <class M>
void spirits(const M& m, PacketVer, Events& out) {
  const auto count = std::max<std::int32_t>(m.num, 0);
  push(out, ev::SpiritsChanged{m.aid, static_cast<std::uint8_t>(count & 0xFF)});
}

void blade_stop(const pk::PacketZcBladestop& m, PacketVer, Events& out) {
  push(out, ev::BladeStopped{m.src_aid, m.dest_aid, m.flag != 0});
}

void resurrection(const pk::PacketZcResurrection& m, PacketVer, Events& out) {
  push(out, ev::UnitResurrected{m.aid});
}

void emotion(const pk::PacketZcEmotion& m, PacketVer, Events& out) {
  push(out, ev::UnitEmoted{m.gid, m.atype});
}

void sprite_change2(const pk::PacketZcSpriteChange2& m, PacketVer, Events& out) {
  push(out, ev::UnitLookChanged{m.gid, m.value, m.value2, m.atype});
}

void sprite_change(const pk::PacketZcSpriteChange& m, PacketVer, Events& out) {
  push(out, ev::UnitLookChanged{m.gid, m.value, 0, m.atype});
}

// An NPC's look has one kind only: the message's type byte is not a look type.
void npc_sprite_change(const pk::PacketZcNpcspriteChange& m, PacketVer, Events& out) {
  push(out, ev::UnitLookChanged{m.gid, static_cast<std::uint16_t>(m.value & 0xFFFF), 0, 0});
}

template <class M>
void state_change(const M& m, PacketVer, Events& out) {
  push(out, ev::UnitStateChanged{m.aid, static_cast<std::int32_t>(m.effect_state),
                                 bits16(m.body_state), bits16(m.health_state), m.is_pkmode_on});
}

void show_efst(const pk::PacketZcNpcShowefstUpdate& m, PacketVer, Events& out) {
  push(out, ev::UnitEffectStateChanged{m.aid, m.effect_state, m.clevel, m.show_efst});
}

void icon_change(const pk::PacketZcMsgStateChange& m, PacketVer, Events& out) {
  push(out, ev::StatusIconChanged{m.aid, 0, 0, bits16(m.index), m.state});
}

void icon_change2(const pk::PacketZcMsgStateChange2& m, PacketVer, Events& out) {
  if (m.index == kPostDelayIcon && m.state) {
    push(out, ev::GlobalDelayStarted{m.remain_ms});
    return;
  }
  push(out, ev::StatusIconChanged{m.aid, m.remain_ms, m.val[0], bits16(m.index), m.state});
}

void par_change(const pk::PacketZcParChange& m, PacketVer, Events& out) {
  push(out, ev::ParameterChanged{m.count, m.var_id});
}

void longpar_change(const pk::PacketZcLongparChange& m, PacketVer, Events& out) {
  push(out, ev::ParameterChanged{m.amount, m.var_id});
}

void status_change(const pk::PacketZcStatusChange& m, PacketVer, Events& out) {
  push(out, ev::ParameterChanged{m.value, m.status_id});
}

// A refused raise changes nothing.
void status_change_ack(const pk::PacketZcStatusChangeAck& m, PacketVer, Events& out) {
  if (m.result) push(out, ev::ParameterChanged{m.value, m.status_id});
}

void status(const pk::PacketZcStatus& m, PacketVer, Events& out) {
  push(out, ev::ParameterChanged{m.point, kStatusPoint});
  const std::uint8_t standards[] = {m.standard_str, m.standard_agi, m.standard_vit,
                                    m.standard_int, m.standard_dex, m.standard_luk};
  std::uint16_t var_id = kStandardStr;
  for (const std::uint8_t value : standards) push(out, ev::ParameterChanged{value, var_id++});
}

void recovery(const pk::PacketZcRecovery& m, PacketVer, Events& out) {
  push(out, ev::HpSpRecovered{m.amount, bits16(m.var_id)});
}

void exp_gained(const pk::PacketZcNotifyExp& m, PacketVer, Events& out) {
  push(out, ev::ExpGained{m.aid, m.amount, m.var_id == kBaseExp, m.exp_type == 1});
}

void status_values(const pk::PacketZcStatusValues& m, PacketVer, Events& out) {
  push(out, ev::StatValueChanged{m.status_type, m.default_status, m.plus_status});
}

void attack_range(const pk::PacketZcAttackRange& m, PacketVer, Events& out) {
  push(out, ev::AttackRangeChanged{bits16(m.current_att_range)});
}

void out_of_range(const pk::PacketZcAttackFailureForDistance& m, PacketVer, Events& out) {
  push(out, ev::TargetOutOfRange{m.target_aid, cell_at_least_zero(m.target_xpos),
                                 cell_at_least_zero(m.target_ypos), cell_at_least_zero(m.x_pos),
                                 cell_at_least_zero(m.y_pos), bits16(m.current_att_range)});
}

}  // namespace

void register_unit_state_translations(TranslationTable& table) {
  table.on<pk::PacketZcNotifyEffect2, effect2>();
  table.on<pk::PacketZcNotifyEffect3, effect3>();
  table.on<pk::PacketZcNotifyEffect, old_effect>();
  table.on<pk::PacketZcSpirits, spirits<pk::PacketZcSpirits>>();
  table.on<pk::PacketZcSpirits2, spirits<pk::PacketZcSpirits2>>();
  table.on<pk::PacketZcBladestop, blade_stop>();
  table.on<pk::PacketZcResurrection, resurrection>();
  table.on<pk::PacketZcEmotion, emotion>();
  table.on<pk::PacketZcSpriteChange2, sprite_change2>();
  table.on<pk::PacketZcSpriteChange, sprite_change>();
  table.on<pk::PacketZcNpcspriteChange, npc_sprite_change>();
  table.on<pk::PacketZcStateChange, state_change<pk::PacketZcStateChange>>();
  table.on<pk::PacketZcStateChange3, state_change<pk::PacketZcStateChange3>>();
  table.on<pk::PacketZcNpcShowefstUpdate, show_efst>();
  table.on<pk::PacketZcMsgStateChange, icon_change>();
  table.on<pk::PacketZcMsgStateChange2, icon_change2>();
  table.on<pk::PacketZcParChange, par_change>();
  table.on<pk::PacketZcLongparChange, longpar_change>();
  table.on<pk::PacketZcStatusChange, status_change>();
  table.on<pk::PacketZcStatusChangeAck, status_change_ack>();
  table.on<pk::PacketZcStatus, status>();
  table.on<pk::PacketZcRecovery, recovery>();
  table.on<pk::PacketZcNotifyExp, exp_gained>();
  table.on<pk::PacketZcStatusValues, status_values>();
  table.on<pk::PacketZcAttackRange, attack_range>();
  table.on<pk::PacketZcAttackFailureForDistance, out_of_range>();
}

}  // namespace kelvanor::network::handler
