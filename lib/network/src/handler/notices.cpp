// The servers' notices and what NPC scripts show: numbered messages,
// bound-on-equip notices, talkie-box texts, on-screen digits, boss
// information, progress bars, map notices, NPC chat lines, sounds, cut-in
// images, minimap marks; the user count, manner points, a game master's view
// of a character, account names; and the answers about the character's
// settings.
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/packets/messages/administration.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/party.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

// Kinds of `ConfigReceived`: what the server confirms.
constexpr std::uint8_t kRefusePartyInvites = 0;
// The general answer's type 0 is the equipment window too; its later types
// follow it.
constexpr std::uint8_t kEquipmentOpen = 1;

void message_number(const pk::PacketZcMsg& m, PacketVer, Events& out) {
  push(out, ev::MessageNumberReceived{m.msg});
}

void bound_on_equip(const pk::PacketZcNotifyBindOnEquip& m, PacketVer, Events& out) {
  push(out, ev::ItemBoundOnEquip{m.index});
}

void talkbox(const pk::PacketZcTalkboxChatcontents& m, PacketVer, Events& out) {
  push(out, ev::TalkboxTextReceived{raw_euc_kr(m.contents_raw), m.aid});
}

// Type codes outside their range name nothing the client can show.
void digit(const pk::PacketZcShowdigit& m, PacketVer, Events& out) {
  if (m.atype <= 3) push(out, ev::DigitShown{m.value, m.atype});
}

void boss_info(const pk::PacketZcBossInfo& m, PacketVer, Events& out) {
  if (m.info_type > 3) return;
  push(out,
       ev::BossInfoReceived{raw_euc_kr(m.name_raw), cell_at_least_zero(m.x_pos),
                            cell_at_least_zero(m.y_pos), m.min_hour, m.min_minute, m.info_type});
}

void progress(const pk::PacketZcProgress& m, PacketVer, Events& out) {
  push(out, ev::ProgressStarted{m.color, m.time});
}

void progress_cancel(const pk::PacketZcProgressCancel&, PacketVer, Events& out) {
  push_kind(out, ev::GameEventKind::ProgressCanceled);
}

void map_notice(const pk::PacketZcNotifyMapinfo& m, PacketVer, Events& out) {
  push(out, ev::MapNotice{bits16(m.atype)});
}

void npc_chat(const pk::PacketZcNpcChat& m, PacketVer, Events& out) {
  push(out, ev::NpcChatReceived{raw_euc_kr(m.msg_raw), m.account_id, m.color});
}

// The file name goes on as sent: the audio loader keeps it inside its folder.
void sound(const pk::PacketZcSound& m, PacketVer, Events& out) {
  push(out, ev::SoundRequested{cstr(m.file_name), m.term, m.naid, m.act});
}

// The image name goes on as sent: the illustration loader keeps it inside
// its folder.
void cut_in(const pk::PacketZcShowImage2& m, PacketVer, Events& out) {
  push(out, ev::IllustrationShown{cstr(m.image_name), m.atype});
}

void compass(const pk::PacketZcCompass& m, PacketVer, Events& out) {
  if (static_cast<std::uint32_t>(m.atype) > 2) return;
  push(out,
       ev::CompassShown{m.naid, m.color, cell_at_least_zero(m.x_pos), cell_at_least_zero(m.y_pos),
                        m.id_, static_cast<std::uint8_t>(m.atype)});
}

void party_config(const pk::PacketZcPartyConfig& m, PacketVer, Events& out) {
  push(out, ev::ConfigReceived{m.b_refuse_join_msg, kRefusePartyInvites});
}

void equipment_open(const pk::PacketZcConfigNotify& m, PacketVer, Events& out) {
  push(out, ev::ConfigReceived{m.b_open_equipment_win, kEquipmentOpen});
}

void config(const pk::PacketZcConfig& m, PacketVer, Events& out) {
  if (static_cast<std::uint32_t>(m.config) > 3) {
    handler_log().debug("unknown ZC_CONFIG type: {}", m.config);
    return;
  }
  push(out, ev::ConfigReceived{m.value != 0, static_cast<std::uint8_t>(kEquipmentOpen + m.config)});
}

void user_count(const pk::PacketZcUserCount& m, PacketVer, Events& out) {
  push(out, ev::UserCountReceived{m.count});
}

void manner_result(const pk::PacketZcAckGiveMannerPoint& m, PacketVer, Events& out) {
  push(out, ev::MannerPointGiveResult{m.result});
}

void manner_received(const pk::PacketZcNotifyMannerPointGiven& m, PacketVer, Events& out) {
  push(out, ev::MannerPointReceived{raw_euc_kr(m.other_char_name_raw), m.atype == 0});
}

void gm_status(const pk::PacketZcAckStatusGm& m, PacketVer, Events& out) {
  ev::GmStatusRecord r;
  r.att_power = bits16(m.att_power);
  r.refining_power = bits16(m.refining_power);
  r.max_matt_power = bits16(m.max_matt_power);
  r.min_matt_power = bits16(m.min_matt_power);
  r.itemdef_power = bits16(m.itemdef_power);
  r.plusdef_power = bits16(m.plusdef_power);
  r.mdef_power = bits16(m.mdef_power);
  r.plusmdef_power = bits16(m.plusmdef_power);
  r.hit_success_value = bits16(m.hit_success_value);
  r.avoid_success_value = bits16(m.avoid_success_value);
  r.plus_avoid_success_value = bits16(m.plus_avoid_success_value);
  r.critical_success_value = bits16(m.critical_success_value);
  r.aspd = bits16(m.aspd);
  r.plus_aspd = bits16(m.plus_aspd);
  r.str = m.str;
  r.standard_str = m.standard_str;
  r.agi = m.agi;
  r.standard_agi = m.standard_agi;
  r.vit = m.vit;
  r.standard_vit = m.standard_vit;
  r.int_ = m.int_;
  r.standard_int = m.standard_int;
  r.dex = m.dex;
  r.standard_dex = m.standard_dex;
  r.luk = m.luk;
  r.standard_luk = m.standard_luk;
  push(out, ev::GmStatusReceived{r});
}

void account_name(const pk::PacketZcAckAccountname& m, PacketVer, Events& out) {
  push(out, ev::AccountNameReceived{raw_euc_kr(m.name_raw), m.aid});
}

}  // namespace

void register_notice_translations(TranslationTable& table) {
  table.on<pk::PacketZcMsg, message_number>();
  table.on<pk::PacketZcNotifyBindOnEquip, bound_on_equip>();
  table.on<pk::PacketZcTalkboxChatcontents, talkbox>();
  table.on<pk::PacketZcShowdigit, digit>();
  table.on<pk::PacketZcBossInfo, boss_info>();
  table.on<pk::PacketZcProgress, progress>();
  table.on<pk::PacketZcProgressCancel, progress_cancel>();
  table.on<pk::PacketZcNotifyMapinfo, map_notice>();
  table.on<pk::PacketZcNpcChat, npc_chat>();
  table.on<pk::PacketZcSound, sound>();
  table.on<pk::PacketZcShowImage2, cut_in>();
  table.on<pk::PacketZcCompass, compass>();
  table.on<pk::PacketZcPartyConfig, party_config>();
  table.on<pk::PacketZcConfigNotify, equipment_open>();
  table.on<pk::PacketZcConfig, config>();
  table.on<pk::PacketZcUserCount, user_count>();
  table.on<pk::PacketZcAckGiveMannerPoint, manner_result>();
  table.on<pk::PacketZcNotifyMannerPointGiven, manner_received>();
  table.on<pk::PacketZcAckStatusGm, gm_status>();
  table.on<pk::PacketZcAckAccountname, account_name>();
}

}  // namespace kelvanor::network::handler
