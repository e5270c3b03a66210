// The messages about standings and rewards and about family: a unit's PvP
// rank, the MVP notices, fame points of the three ranked classes, PvP
// points, the couple's name, the wedding congratulation, marriage and
// adoption proposals, the start of a marriage, a divorce and the adoption
// messages; with the reading of a top-ten list.
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/packets/messages/administration.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

constexpr std::size_t kRankSlots = 10;
constexpr std::size_t kNameSlot = 24;

void notify_ranking(const pk::PacketZcNotifyRanking& m, PacketVer, Events& out) {
  push(out, ev::UnitRankShown{m.aid, m.ranking, m.total});
}

void mvp(const pk::PacketZcMvp& m, PacketVer, Events& out) { push(out, ev::MvpAnnounced{m.aid}); }

void mvp_item(const pk::PacketZcMvpGettingItem& m, PacketVer, Events& out) {
  push(out, ev::MvpRewardReceived{ev::MvpRewardItem{m.itid}});
}

void mvp_exp(const pk::PacketZcMvpGettingSpecialExp& m, PacketVer, Events& out) {
  push(out, ev::MvpRewardReceived{ev::MvpRewardExp{m.exp}});
}

void mvp_thrown(const pk::PacketZcThrowMvpitem&, PacketVer, Events& out) {
  push(out, ev::MvpRewardReceived{ev::MvpRewardItemThrown{}});
}

template <class M, ev::FameKind::Member Kind>
void fame_points(const M& m, PacketVer, Events& out) {
  push(out, ev::FamePointsChanged{m.point, m.total_point, Kind});
}

void pvp_points(const pk::PacketZcAckPvppoint& m, PacketVer, Events& out) {
  push(out, ev::PvpPointsReceived{m.gid, m.aid, m.pvp.win_point, m.pvp.lose_point, m.pvp.point});
}

void couple_name(const pk::PacketZcCouplename& m, PacketVer, Events& out) {
  push(out, ev::CoupleNameReceived{cstr(m.couple_name)});
}

void congratulation(const pk::PacketZcCongratulation& m, PacketVer, Events& out) {
  push(out, ev::Congratulated{m.aid});
}

void marriage_proposed(const pk::PacketZcReqCouple& m, PacketVer, Events& out) {
  push(out, ev::MarriageProposed{cstr(m.name_), m.aid, m.gid});
}

void marriage_started(const pk::PacketZcStartCouple&, PacketVer, Events& out) {
  push_kind(out, ev::GameEventKind::MarriageStarted);
}

void divorced(const pk::PacketZcDivorce& m, PacketVer, Events& out) {
  push(out, ev::Divorced{cstr(m.name_)});
}

void adoption_requested(const pk::PacketZcReqBaby& m, PacketVer, Events& out) {
  push(out, ev::AdoptionRequested{cstr(m.name_), m.aid, m.gid});
}

void adoption_message(const pk::PacketZcBabymsg& m, PacketVer, Events& out) {
  push(out, ev::AdoptionMessage{m.msg_no});
}

}  // namespace

std::vector<game::event::RankingEntry> parse_ranking(std::span<const std::uint8_t> names,
                                                     std::span<const std::uint8_t> points) {
  std::vector<game::event::RankingEntry> ranking;
  for (std::size_t slot = 0; slot < kRankSlots; ++slot) {
    if (names.size() < kNameSlot * (slot + 1)) continue;
    std::string name = raw_cstr(names.subspan(kNameSlot * slot, kNameSlot));
    if (name.empty() || points.size() < 4 * (slot + 1)) continue;
    const auto* at = points.data() + 4 * slot;
    const auto value =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | at[1] << 8 | at[2] << 16 |
                                  static_cast<std::uint32_t>(at[3]) << 24);
    ranking.push_back({std::move(name), value});
  }
  return ranking;
}

void register_ranking_translations(TranslationTable& table) {
  using ev::FameKind;
  table.on<pk::PacketZcNotifyRanking, notify_ranking>();
  table.on<pk::PacketZcMvp, mvp>();
  table.on<pk::PacketZcMvpGettingItem, mvp_item>();
  table.on<pk::PacketZcMvpGettingSpecialExp, mvp_exp>();
  table.on<pk::PacketZcThrowMvpitem, mvp_thrown>();
  table.on<pk::PacketZcBlacksmithPoint,
           fame_points<pk::PacketZcBlacksmithPoint, FameKind::Blacksmith>>();
  table.on<pk::PacketZcAlchemistPoint,
           fame_points<pk::PacketZcAlchemistPoint, FameKind::Alchemist>>();
  table.on<pk::PacketZcTaekwonPoint, fame_points<pk::PacketZcTaekwonPoint, FameKind::TaeKwon>>();
  table.on<pk::PacketZcAckPvppoint, pvp_points>();
  table.on<pk::PacketZcCouplename, couple_name>();
  table.on<pk::PacketZcCongratulation, congratulation>();
  table.on<pk::PacketZcReqCouple, marriage_proposed>();
  table.on<pk::PacketZcStartCouple, marriage_started>();
  table.on<pk::PacketZcDivorce, divorced>();
  table.on<pk::PacketZcReqBaby, adoption_requested>();
  table.on<pk::PacketZcBabymsg, adoption_message>();
}

}  // namespace kelvanor::network::handler
