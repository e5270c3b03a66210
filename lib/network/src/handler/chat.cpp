// The zone server's public chat lines, its answers to name requests, the
// three top-ten lists, the server-wide broadcasts and the star-place
// notices. Texts are only cut and classified here; the client splits and
// shows them.
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/name.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

std::string before_nul(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

void chat(const pk::PacketZcNotifyChat& m, PacketVer, Events& out) {
  push(out, ev::ChatReceived{before_nul(m.msg), m.gid});
}

void own_chat(const pk::PacketZcNotifyPlayerchat& m, PacketVer, Events& out) {
  push(out, ev::OwnChatEchoed{before_nul(m.msg)});
}

void name(const pk::PacketZcAckReqname& m, PacketVer, Events& out) {
  push(out, ev::UnitNameReceived{cstr(m.cname), m.aid});
}

// A character's name names its unit too.
void name_by_gid(const pk::PacketZcAckReqnameBygid& m, PacketVer, Events& out) {
  push(out, ev::CharacterNameReceived{cstr(m.cname), m.gid});
  push(out, ev::UnitNameReceived{cstr(m.cname), m.gid});
}

void full_name(const pk::PacketZcAckReqnameall& m, PacketVer, Events& out) {
  push(out,
       ev::UnitNamesReceived{cstr(m.cname), cstr(m.pname), cstr(m.gname), cstr(m.rname), m.aid});
}

template <class M>
struct RankTitle;
template <>
struct RankTitle<pk::PacketZcBlacksmithRank> {
  static constexpr std::string_view kTitle = "Top 10 Blacksmiths";
};
template <>
struct RankTitle<pk::PacketZcAlchemistRank> {
  static constexpr std::string_view kTitle = "Top 10 Alchemists";
};
template <>
struct RankTitle<pk::PacketZcTaekwonRank> {
  static constexpr std::string_view kTitle = "Top 10 TaeKwon";
};

template <class M>
void top_ten(const M& m, PacketVer, Events& out) {
  push(out, ev::FameRankingReceived{parse_ranking(m.name_raw, m.point_raw),
                                    std::string(RankTitle<M>::kTitle)});
}

// The colour prefix goes before the banner prefix is looked for:
// "blue@Maintenance" is a cyan banner shown once.
void broadcast(const pk::PacketZcBroadcast& m, PacketVer, Events& out) {
  Broadcast coloured = parse_broadcast(before_nul(m.msg));
  Banner banner = classify_banner(coloured.text);
  push(out, ev::BroadcastReceived{std::move(banner.text), coloured.colour, banner.kind});
}

// The colour is 0x00RRGGBB; the text is shown as sent, without prefixes.
void broadcast2(const pk::PacketZcBroadcast2& m, PacketVer, Events& out) {
  const auto channel = [&](int shift) {
    return static_cast<float>((m.font_color >> shift) & 0xFF) / 255.0f;
  };
  push(out, ev::BroadcastReceived{before_nul(m.msg),
                                  ev::BroadcastColour{channel(16), channel(8), channel(0), 1.0f},
                                  ev::BannerPlain{}});
}

void star_skill(const pk::PacketZcStarskill& m, PacketVer, Events& out) {
  push(out, ev::StarSkillShown{cstr(m.map_name), m.monster_id, m.star, m.result});
}

void star_place(const pk::PacketZcStarplace& m, PacketVer, Events& out) {
  push(out, ev::StarPlaceRequested{static_cast<std::uint8_t>(m.which)});
}

}  // namespace

void register_chat_translations(TranslationTable& table) {
  table.on<pk::PacketZcNotifyChat, chat>();
  table.on<pk::PacketZcNotifyPlayerchat, own_chat>();
  table.on<pk::PacketZcAckReqname, name>();
  table.on<pk::PacketZcAckReqnameBygid, name_by_gid>();
  table.on<pk::PacketZcAckReqnameall, full_name>();
  table.on<pk::PacketZcBlacksmithRank, top_ten<pk::PacketZcBlacksmithRank>>();
  table.on<pk::PacketZcAlchemistRank, top_ten<pk::PacketZcAlchemistRank>>();
  table.on<pk::PacketZcTaekwonRank, top_ten<pk::PacketZcTaekwonRank>>();
  table.on<pk::PacketZcBroadcast, broadcast>();
  table.on<pk::PacketZcBroadcast2, broadcast2>();
  table.on<pk::PacketZcStarskill, star_skill>();
  table.on<pk::PacketZcStarplace, star_place>();
}

}  // namespace kelvanor::network::handler
