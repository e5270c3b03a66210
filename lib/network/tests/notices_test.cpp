#include <gtest/gtest.h>

#include <tuple>

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/administration.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/party.hpp>

#include "log_capture.hpp"
#include "translate.hpp"

namespace kelvanor::network::handler::notices_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::chars;
using testing::one;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;

TEST(NoticeTranslation, TypeCodesOutsideTheirRangeGiveNoEvent) {
  for (const std::uint8_t atype : {0, 3, 4, 255}) {
    pk::PacketZcShowdigit m;
    m.atype = atype;
    m.value = -12;
    const Events events = translate(m, kPacketVer);
    if (atype > 3) {
      EXPECT_TRUE(events.empty()) << int(atype);
      continue;
    }
    ASSERT_EQ(events.size(), 1u);
    const auto* shown = events[0].get_if<ev::DigitShown>();
    ASSERT_TRUE(shown);
    EXPECT_EQ((std::tuple{shown->value, shown->atype}), (std::tuple{-12, atype}));
  }
  for (const std::int32_t atype : {0, 2, 3, -1}) {
    pk::PacketZcCompass m;
    m.naid = 50;
    m.atype = atype;
    m.x_pos = -7;
    m.y_pos = 70000;
    m.id_ = 4;
    m.color = 0xFF0000;
    const Events events = translate(m, kPacketVer);
    if (atype < 0 || atype > 2) {
      EXPECT_TRUE(events.empty()) << atype;
      continue;
    }
    ASSERT_EQ(events.size(), 1u);
    const auto* mark = events[0].get_if<ev::CompassShown>();
    ASSERT_TRUE(mark);
    EXPECT_EQ((std::tuple{mark->npc_id, mark->color, mark->x, mark->y, mark->id, mark->atype}),
              (std::tuple{50u, 0xFF0000u, 0, 4464, 4, atype}));
  }
}

TEST(NoticeTranslation, BossInfoClampsThenWrapsItsCells) {
  pk::PacketZcBossInfo m;
  m.info_type = 3;
  m.x_pos = -7;
  m.y_pos = 70000;
  m.min_hour = 1;
  m.min_minute = 30;
  m.max_hour = 9;
  m.name_ = chars<51>(U"Chefe");
  const auto boss = one<ev::BossInfoReceived>(m, kPacketVer);
  EXPECT_EQ((std::tuple{boss.name, boss.x, boss.y, boss.min_hour, boss.min_minute, boss.info_type}),
            (std::tuple{std::string("Chefe"), 0, 4464, 1, 30, 3}));
  m.info_type = 4;
  EXPECT_TRUE(translate(m, kPacketVer).empty());
}

TEST(NoticeTranslation, NpcChatIsKoreanTextUpToItsZero) {
  pk::PacketZcNpcChat m;
  m.account_id = 110;
  m.color = 0x00FF00;
  // EUC-KR for U+D55C U+AE00, a zero, bytes that must not show, the closing byte.
  m.msg = std::string("\xC7\xD1\xB1\xDB\0xyz\0", 9);
  const auto chat = one<ev::NpcChatReceived>(m, kPacketVer);
  EXPECT_EQ((std::tuple{chat.text, chat.account_id, chat.color}),
            (std::tuple{std::string("\xED\x95\x9C\xEA\xB8\x80"), 110u, 0x00FF00u}));
}

TEST(NoticeTranslation, PresentationMessages) {
  pk::PacketZcSound sound;
  sound.file_name = chars<24>(U"se_bell.wav");
  sound.act = 1;
  sound.term = 2;
  sound.naid = 3;
  const auto played = one<ev::SoundRequested>(sound, kPacketVer);
  EXPECT_EQ((std::tuple{played.file_name, played.term, played.naid, played.act}),
            (std::tuple{std::string("se_bell.wav"), 2u, 3u, 1}));

  pk::PacketZcShowImage2 image;
  image.image_name = chars<64>(U"kafra_01.bmp");
  image.atype = 2;
  const auto shown = one<ev::IllustrationShown>(image, kPacketVer);
  EXPECT_EQ((std::tuple{shown.image_name, shown.atype}),
            (std::tuple{std::string("kafra_01.bmp"), 2}));

  pk::PacketZcProgress progress;
  progress.color = 0xABCDEF;
  progress.time = 5;
  const auto bar = one<ev::ProgressStarted>(progress, kPacketVer);
  EXPECT_EQ((std::tuple{bar.colour, bar.time_s}), (std::tuple{0xABCDEFu, 5u}));
  EXPECT_EQ(testing::kinds(translate(pk::PacketZcProgressCancel{}, kPacketVer)),
            (std::vector<int>{234}));

  pk::PacketZcTalkboxChatcontents talkbox;
  talkbox.aid = 8;
  talkbox.contents = chars<80>(U"Ola");
  const auto text = one<ev::TalkboxTextReceived>(talkbox, kPacketVer);
  EXPECT_EQ((std::tuple{text.contents, text.aid}), (std::tuple{std::string("Ola"), 8u}));

  pk::PacketZcNotifyMapinfo notice;
  notice.atype = -1;
  EXPECT_EQ(one<ev::MapNotice>(notice, kPacketVer).atype, 65535);

  pk::PacketZcPartyConfig refuse;
  refuse.b_refuse_join_msg = true;
  const auto config = one<ev::ConfigReceived>(refuse, kPacketVer);
  EXPECT_EQ((std::tuple{config.value, config.kind}), (std::tuple{true, 0}));
}

using Config = std::tuple<bool, std::uint8_t>;

TEST(NoticeTranslation, SettingAnswersNameTheirKind) {
  pk::PacketZcConfigNotify open;
  open.b_open_equipment_win = true;
  const auto notified = one<ev::ConfigReceived>(open, kPacketVer);
  EXPECT_EQ((Config{notified.value, notified.kind}), (Config{true, 1}));

  for (const auto& [config, value, expected] :
       {std::tuple{0, 5, Config{true, 1}}, {1, 0, Config{false, 2}}, {3, -1, Config{true, 4}}}) {
    pk::PacketZcConfig m;
    m.config = config;
    m.value = value;
    const auto got = one<ev::ConfigReceived>(m, kPacketVer);
    EXPECT_EQ((Config{got.value, got.kind}), expected) << config;
  }
}

TEST(NoticeTranslation, UnknownSettingTypesAreLoggedAndDropped) {
  for (const std::int32_t config : {4, -1}) {
    testing::LogCapture log(profiling::debug::PacketTrace::None, "kelvanor_network::handler");
    pk::PacketZcConfig m;
    m.config = config;
    m.value = 1;
    EXPECT_TRUE(translate(m, kPacketVer).empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"debug unknown ZC_CONFIG type: " +
                                                     std::to_string(config)}));
  }
}

TEST(NoticeTranslation, AdministrationAnswers) {
  for (const auto& [atype, plus] : {std::pair{0, true}, {1, false}}) {
    pk::PacketZcNotifyMannerPointGiven m;
    m.atype = static_cast<std::uint8_t>(atype);
    m.other_char_name = chars<24>(U"Ana");
    const auto got = one<ev::MannerPointReceived>(m, kPacketVer);
    EXPECT_EQ((std::tuple{got.other_char_name, got.plus}), (std::tuple{std::string("Ana"), plus}));
  }

  pk::PacketZcAckStatusGm gm;
  std::uint8_t next = 1;
  for (std::uint8_t* byte :
       {&gm.str, &gm.standard_str, &gm.agi, &gm.standard_agi, &gm.vit, &gm.standard_vit, &gm.int_,
        &gm.standard_int, &gm.dex, &gm.standard_dex, &gm.luk, &gm.standard_luk})
    *byte = next++;
  std::int16_t wide = 100;
  for (std::int16_t* value :
       {&gm.att_power, &gm.refining_power, &gm.max_matt_power, &gm.min_matt_power,
        &gm.itemdef_power, &gm.plusdef_power, &gm.mdef_power, &gm.plusmdef_power,
        &gm.hit_success_value, &gm.avoid_success_value, &gm.plus_avoid_success_value,
        &gm.critical_success_value, &gm.aspd, &gm.plus_aspd})
    *value = wide++;
  gm.aspd = -1;
  const auto r = one<ev::GmStatusReceived>(gm, kPacketVer).status;
  EXPECT_EQ(
      (std::vector<int>{r.att_power, r.refining_power, r.max_matt_power, r.min_matt_power,
                        r.itemdef_power, r.plusdef_power, r.mdef_power, r.plusmdef_power,
                        r.hit_success_value, r.avoid_success_value, r.plus_avoid_success_value,
                        r.critical_success_value, r.aspd, r.plus_aspd}),
      (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 65535, 113}));
  EXPECT_EQ(
      (std::vector<int>{r.str, r.standard_str, r.agi, r.standard_agi, r.vit, r.standard_vit, r.int_,
                        r.standard_int, r.dex, r.standard_dex, r.luk, r.standard_luk}),
      (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

  pk::PacketZcAckAccountname account;
  account.aid = 2000001;
  account.name_ = chars<24>(U"abcdefghijklmnopqrstuvwx");
  const auto named = one<ev::AccountNameReceived>(account, kPacketVer);
  EXPECT_EQ((std::tuple{named.name, named.aid}),
            (std::tuple{std::string("abcdefghijklmnopqrstuvwx"), 2000001u}));

  pk::PacketZcUserCount users;
  users.count = -1;
  EXPECT_EQ(one<ev::UserCountReceived>(users, kPacketVer).count, -1);
  pk::PacketZcAckGiveMannerPoint given;
  given.result = 2;
  EXPECT_EQ(one<ev::MannerPointGiveResult>(given, kPacketVer).result, 2u);
}

}  // namespace
}  // namespace kelvanor::network::handler::notices_test
