#include <gtest/gtest.h>

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/name.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::chat_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::chars;
using testing::kinds;
using testing::one;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;

std::string banner_text(const ev::BannerKind& banner) {
  if (std::holds_alternative<ev::BannerOnce>(banner)) return "once";
  if (const auto* repeated = std::get_if<ev::BannerRepeated>(&banner))
    return "repeated " + std::to_string(repeated->count);
  return "plain";
}

struct BroadcastCase {
  std::string msg;
  std::string text;
  std::array<float, 4> colour;
  std::string banner;
};

TEST(ChatTranslation, BroadcastLosesColourPrefixBeforeBannerPrefix) {
  const BroadcastCase cases[] = {
      {"Hello", "Hello", {1, 1, 0, 1}, "plain"},
      {"toolFF0000@Event", "Event", {1, 0, 0, 1}, "once"},
      {"$$2$News", "News", {1, 1, 0, 1}, "repeated 2"},
      {"ssss$$2$News", "News", {1, 1, 0, 1}, "repeated 2"},
      {"blue@Maintenance", "Maintenance", {0, 1, 1, 1}, "once"},
      {std::string("Cut\0@tail", 9), "Cut", {1, 1, 0, 1}, "plain"},
  };
  for (const auto& c : cases) {
    pk::PacketZcBroadcast message;
    message.msg = c.msg + '\0';  // servers end the text with a NUL
    const auto got = one<ev::BroadcastReceived>(message, kPacketVer);
    EXPECT_EQ(got.text, c.text) << c.msg;
    EXPECT_EQ((std::array{got.colour.red, got.colour.green, got.colour.blue, got.colour.alpha}),
              c.colour)
        << c.msg;
    EXPECT_EQ(banner_text(got.banner), c.banner) << c.msg;
  }
}

TEST(ChatTranslation, ColouredBroadcastKeepsItsTextAndReadsRgb) {
  pk::PacketZcBroadcast2 message;
  message.font_color = 0xAAFF8000;  // the top byte is not read
  message.font_size = 12;
  message.msg = std::string("@Hi") + '\0';
  const auto got = one<ev::BroadcastReceived>(message, kPacketVer);
  EXPECT_EQ(got.text, "@Hi");
  EXPECT_EQ(banner_text(got.banner), "plain");
  EXPECT_NEAR(got.colour.red, 1.0, 1e-5);
  EXPECT_NEAR(got.colour.green, 0.50196, 1e-5);
  EXPECT_NEAR(got.colour.blue, 0.0, 1e-5);
  EXPECT_EQ(got.colour.alpha, 1.0f);
}

TEST(ChatTranslation, ChatLinesPassUnsplitUpToTheirFirstNul) {
  pk::PacketZcNotifyChat chat;
  chat.gid = 110;
  chat.msg = std::string("Ana : oi : tudo bem\0junk\0", 25);
  const auto got = one<ev::ChatReceived>(chat, kPacketVer);
  EXPECT_EQ((std::tuple{got.text, got.gid}),
            (std::tuple{std::string("Ana : oi : tudo bem"), 110u}));

  pk::PacketZcNotifyPlayerchat own;
  own.msg = std::string("Eu : \x01x") + '\0';  // control characters pass through
  EXPECT_EQ(one<ev::OwnChatEchoed>(own, kPacketVer).text, "Eu : \x01x");
}

TEST(ChatTranslation, NameAnswers) {
  pk::PacketZcAckReqname plain;
  plain.aid = 7;
  plain.cname = chars<24>(U"abcdefghijklmnopqrstuvwx");
  const auto unit = one<ev::UnitNameReceived>(plain, kPacketVer);
  EXPECT_EQ((std::tuple{unit.name, unit.id}),
            (std::tuple{std::string("abcdefghijklmnopqrstuvwx"), 7u}));

  pk::PacketZcAckReqnameBygid by_gid;
  by_gid.gid = 150001;
  by_gid.cname = chars<24>(U"Zé");
  const Events events = translate(by_gid, kPacketVer);
  ASSERT_EQ(kinds(events), (std::vector<int>{46, 45}));
  const auto* character = events[0].get_if<ev::CharacterNameReceived>();
  const auto* named = events[1].get_if<ev::UnitNameReceived>();
  EXPECT_EQ((std::tuple{character->name, character->gid}),
            (std::tuple{std::string("Zé"), 150001u}));
  EXPECT_EQ((std::tuple{named->name, named->id}), (std::tuple{std::string("Zé"), 150001u}));

  pk::PacketZcAckReqnameall all;
  all.aid = 9;
  all.cname = chars<24>(U"Ana");
  all.pname = chars<24>(U"Grupo");
  all.gname = chars<24>(U"Guilda");
  all.rname = chars<24>(U"Líder");
  const auto full = one<ev::UnitNamesReceived>(all, kPacketVer);
  EXPECT_EQ((std::tuple{full.cname, full.pname, full.gname, full.rname, full.aid}),
            (std::tuple{std::string("Ana"), std::string("Grupo"), std::string("Guilda"),
                        std::string("Líder"), 9u}));
}

template <class M>
ev::FameRankingReceived top_ten(std::u32string_view first, std::u32string_view third) {
  M message;
  std::u32string names(240, U'\0');
  names.replace(0, first.size(), first);
  names.replace(48, third.size(), third);
  message.name_ = chars<240>(names);
  message.point = {11, 22, 33};
  return one<ev::FameRankingReceived>(message, kPacketVer);
}

TEST(ChatTranslation, TopTenListsCarryTheirTitles) {
  const auto smiths = top_ten<pk::PacketZcBlacksmithRank>(U"Ana", U"Caio");
  EXPECT_EQ(smiths.title, "Top 10 Blacksmiths");
  ASSERT_EQ(smiths.entries.size(), 2u);
  EXPECT_EQ((std::tuple{smiths.entries[1].name, smiths.entries[1].points}),
            (std::tuple{std::string("Caio"), 33}));
  EXPECT_EQ(top_ten<pk::PacketZcAlchemistRank>(U"", U"").title, "Top 10 Alchemists");
  const auto empty = top_ten<pk::PacketZcTaekwonRank>(U"", U"");
  EXPECT_EQ(empty.title, "Top 10 TaeKwon");
  EXPECT_TRUE(empty.entries.empty());
}

TEST(ChatTranslation, StarNotices) {
  pk::PacketZcStarplace place;
  place.which = -1;
  EXPECT_EQ(one<ev::StarPlaceRequested>(place, kPacketVer).which, 255);

  pk::PacketZcStarskill skill;
  skill.map_name = chars<24>(U"prontera");
  skill.monster_id = -5;
  skill.star = 1;
  skill.result = 2;
  const auto got = one<ev::StarSkillShown>(skill, kPacketVer);
  EXPECT_EQ((std::tuple{got.map_name, got.monster_id, got.star, got.result}),
            (std::tuple{std::string("prontera"), -5, std::uint8_t{1}, std::uint8_t{2}}));
}

}  // namespace
}  // namespace kelvanor::network::handler::chat_test
