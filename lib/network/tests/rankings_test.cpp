#include <gtest/gtest.h>

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/administration.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::rankings_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using Bytes = std::vector<std::uint8_t>;
using test_support::chars;
using testing::kinds;
using testing::one;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;

Bytes name_slots(std::initializer_list<std::pair<std::size_t, Bytes>> named) {
  Bytes bytes(240, 0);
  for (const auto& [slot, name] : named)
    std::copy(name.begin(), name.end(), bytes.begin() + 24 * slot);
  return bytes;
}

Bytes text(std::string_view ascii) { return Bytes(ascii.begin(), ascii.end()); }

Bytes points_le(std::initializer_list<std::int32_t> values) {
  Bytes bytes;
  for (const std::int32_t value : values)
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
  bytes.resize(40, 0);
  return bytes;
}

using Ranking = std::vector<std::pair<std::string, std::int32_t>>;

Ranking pairs(const std::vector<ev::RankingEntry>& entries) {
  Ranking out;
  for (const auto& entry : entries) out.emplace_back(entry.name, entry.points);
  return out;
}

struct RankingCase {
  const char* label;
  Bytes names;
  Bytes points;
  Ranking expected;
};

TEST(ParseRanking, SlotsAreReadApart) {
  const Bytes ten_points = points_le({10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
  Bytes hidden_after_zero(24, 0);
  std::fill(hidden_after_zero.begin() + 1, hidden_after_zero.end(), 'x');
  const RankingCase cases[] = {
      {"an empty slot between two names moves the next one up",
       name_slots({{0, text("Ana")}, {2, text("Caio")}}),
       ten_points,
       {{"Ana", 10}, {"Caio", 30}}},
      {"a slot whose first byte is zero has no name",
       name_slots({{3, hidden_after_zero}}),
       ten_points,
       {}},
      {"24 bytes without a zero are the whole name",
       name_slots({{9, text("abcdefghijklmnopqrstuvwx")}}),
       ten_points,
       {{"abcdefghijklmnopqrstuvwx", 100}}},
      {"one U+FFFD per maximal invalid subpart",
       name_slots({{0, {'A', 0xE2, 0x82, 'B', 0xC0, 0xAF, 0xFF}}}),
       ten_points,
       {{"A\xEF\xBF\xBD"
         "B\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         10}}},
      {"points are signed", name_slots({{1, text("Bia")}}), points_le({0, -1}), {{"Bia", -1}}},
      {"ten empty slots", Bytes(240, 0), ten_points, {}},
      {"a slot the name bytes do not hold whole is left out",
       Bytes{'A', 'n', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'B'},
       ten_points,
       {{"Ana", 10}}},
      {"a name without whole points is left out",
       name_slots({{0, text("Ana")}, {1, text("Bo")}}),
       Bytes{1, 0, 0, 0, 2, 0, 0},
       {{"Ana", 1}}},
      {"no bytes at all", {}, {}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pairs(parse_ranking(c.names, c.points)), c.expected) << c.label;
}

TEST(RankingTranslation, MvpRewardsKeepTheirKind) {
  pk::PacketZcMvpGettingItem item;
  item.itid = 607;
  const auto got_item = one<ev::MvpRewardReceived>(item, kPacketVer);
  ASSERT_TRUE(std::holds_alternative<ev::MvpRewardItem>(got_item.reward));
  EXPECT_EQ(std::get<ev::MvpRewardItem>(got_item.reward).item_id, 607);

  pk::PacketZcMvpGettingSpecialExp exp;
  exp.exp = 4000000000u;
  const auto got_exp = one<ev::MvpRewardReceived>(exp, kPacketVer);
  ASSERT_TRUE(std::holds_alternative<ev::MvpRewardExp>(got_exp.reward));
  EXPECT_EQ(std::get<ev::MvpRewardExp>(got_exp.reward).amount, 4000000000u);

  const auto thrown = one<ev::MvpRewardReceived>(pk::PacketZcThrowMvpitem{}, kPacketVer);
  EXPECT_TRUE(std::holds_alternative<ev::MvpRewardItemThrown>(thrown.reward));
}

TEST(RankingTranslation, FamePointsNameTheirClass) {
  pk::PacketZcBlacksmithPoint smith;
  smith.point = 3;
  smith.total_point = 120;
  pk::PacketZcAlchemistPoint alchemist;
  alchemist.point = -1;
  alchemist.total_point = 7;
  pk::PacketZcTaekwonPoint taekwon;
  taekwon.point = 1;
  taekwon.total_point = 2;
  const auto fame = [](const ev::FamePointsChanged& e) {
    return std::tuple{e.point, e.total_point, static_cast<ev::FameKind::Member>(e.kind)};
  };
  EXPECT_EQ(fame(one<ev::FamePointsChanged>(smith, kPacketVer)),
            (std::tuple{3, 120, ev::FameKind::Blacksmith}));
  EXPECT_EQ(fame(one<ev::FamePointsChanged>(alchemist, kPacketVer)),
            (std::tuple{-1, 7, ev::FameKind::Alchemist}));
  EXPECT_EQ(fame(one<ev::FamePointsChanged>(taekwon, kPacketVer)),
            (std::tuple{1, 2, ev::FameKind::TaeKwon}));
}

TEST(RankingTranslation, RankAndPvpPointsCarryTheirIds) {
  pk::PacketZcNotifyRanking rank;
  rank.aid = 2000001;
  rank.ranking = 3;
  rank.total = -2;
  const auto shown = one<ev::UnitRankShown>(rank, kPacketVer);
  EXPECT_EQ((std::tuple{shown.aid, shown.ranking, shown.total}), (std::tuple{2000001u, 3, -2}));

  pk::PacketZcAckPvppoint pvp;
  pvp.aid = 2000001;
  pvp.gid = 150001;
  pvp.pvp.win_point = 5;
  pvp.pvp.lose_point = 6;
  pvp.pvp.point = -7;
  const auto points = one<ev::PvpPointsReceived>(pvp, kPacketVer);
  EXPECT_EQ((std::tuple{points.char_id, points.account_id, points.win_point, points.lose_point,
                        points.point}),
            (std::tuple{150001u, 2000001u, 5, 6, -7}));

  pk::PacketZcMvp mvp;
  mvp.aid = 42;
  EXPECT_EQ(one<ev::MvpAnnounced>(mvp, kPacketVer).aid, 42u);
}

TEST(RankingTranslation, MarriageAndAdoption) {
  pk::PacketZcReqCouple proposal;
  proposal.aid = 1;
  proposal.gid = 2;
  proposal.name_ = chars<24>(U"abcdefghijklmnopqrstuvwx");
  const auto proposed = one<ev::MarriageProposed>(proposal, kPacketVer);
  EXPECT_EQ((std::tuple{proposed.name, proposed.aid, proposed.gid}),
            (std::tuple{std::string("abcdefghijklmnopqrstuvwx"), 1u, 2u}));

  pk::PacketZcReqBaby baby;
  baby.aid = 3;
  baby.gid = 4;
  baby.name_ = chars<24>(U"Lia");
  const auto adoption = one<ev::AdoptionRequested>(baby, kPacketVer);
  EXPECT_EQ((std::tuple{adoption.name, adoption.aid, adoption.gid}),
            (std::tuple{std::string("Lia"), 3u, 4u}));

  pk::PacketZcCouplename couple;
  couple.couple_name = chars<24>(U"Rui");
  EXPECT_EQ(one<ev::CoupleNameReceived>(couple, kPacketVer).name, "Rui");
  pk::PacketZcDivorce divorce;
  divorce.name_ = chars<24>(U"Rui");
  EXPECT_EQ(one<ev::Divorced>(divorce, kPacketVer).name, "Rui");
  pk::PacketZcCongratulation congratulation;
  congratulation.aid = 2000009;
  EXPECT_EQ(one<ev::Congratulated>(congratulation, kPacketVer).aid, 2000009u);
  pk::PacketZcBabymsg message;
  message.msg_no = -3;
  EXPECT_EQ(one<ev::AdoptionMessage>(message, kPacketVer).msg_no, -3);

  EXPECT_EQ(kinds(translate(pk::PacketZcStartCouple{}, kPacketVer)), std::vector<int>{436});
}

}  // namespace
}  // namespace kelvanor::network::handler::rankings_test
