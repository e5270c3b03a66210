// The servers' notices and what NPC scripts show: numbered messages,
// bound-on-equip notices, talkie-box texts, on-screen digits, boss
// information, progress bars, map notices, NPC chat lines, sounds, cut-in
// images, minimap marks, and the answer about party invitations.
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/social.hpp>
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
}

}  // namespace kelvanor::network::handler
