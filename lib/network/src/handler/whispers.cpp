// Whispers, the answers about whom whispers are refused from, and the chat
// lines of the party and the guild.
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>
#include <kelvanor/packets/messages/party.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

void whisper(const pk::PacketZcWhisper& m, PacketVer, Events& out) {
  push(out, ev::WhisperReceived{cstr(m.sender), before_nul(m.msg)});
}

void whisper_result(const pk::PacketZcAckWhisper& m, PacketVer, Events& out) {
  push(out, ev::WhisperResult{m.result});
}

// One answer is about a named player, the other about everyone.
template <class M, bool AllPlayers>
void whisper_setting(const M& m, PacketVer, Events& out) {
  push(out, ev::WhisperSettingResult{m.atype != 0, AllPlayers, m.result});
}

void party_chat(const pk::PacketZcNotifyChatParty& m, PacketVer, Events& out) {
  push(out, ev::PartyChatReceived{before_nul(m.msg), m.aid});
}

void guild_chat(const pk::PacketZcGuildChat& m, PacketVer, Events& out) {
  push(out, ev::GuildChatReceived{before_nul(m.msg)});
}

}  // namespace

void register_whisper_translations(TranslationTable& table) {
  table.on<pk::PacketZcWhisper, whisper>();
  table.on<pk::PacketZcAckWhisper, whisper_result>();
  table.on<pk::PacketZcSettingWhisperPc, whisper_setting<pk::PacketZcSettingWhisperPc, false>>();
  table.on<pk::PacketZcSettingWhisperState,
           whisper_setting<pk::PacketZcSettingWhisperState, true>>();
  table.on<pk::PacketZcNotifyChatParty, party_chat>();
  table.on<pk::PacketZcGuildChat, guild_chat>();
}

}  // namespace kelvanor::network::handler
