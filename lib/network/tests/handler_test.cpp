#include <kelvanor/network/handler.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>

#include <kelvanor/test_support/message_wire.hpp>
#include "handler/translation.hpp"
#include "log_capture.hpp"

namespace kelvanor::network::handler::handler_test {
namespace {

using game::event::GameEventKind;
using profiling::debug::PacketTrace;
using Bytes = std::vector<std::uint8_t>;

constexpr char kHandlerTarget[] = "kelvanor_network::handler";

using test_support::chars;

TEST(Dispatch, UnhandledMessageGivesNoEventAndOneLineUnlessTraceIsOff) {
  const packets::PacketAcNotifyError message;
  for (const auto& [mode, lines] :
       {std::pair{PacketTrace::All, 1}, {PacketTrace::Unhandled, 1}, {PacketTrace::None, 0}}) {
    testing::LogCapture log(mode, kHandlerTarget);
    EXPECT_TRUE(dispatch_packet(message, 20120307).empty());
    const auto logged = log.lines();
    ASSERT_EQ(logged.size(), static_cast<std::size_t>(lines));
    if (lines == 1) {
      EXPECT_EQ(logged[0], "info unhandled packet: PacketAcNotifyError");
    }
  }
}

TEST(Dispatch, HandledMessageReachesItsTranslationWithoutLogging) {
  testing::LogCapture log(PacketTrace::All, kHandlerTarget);
  packets::PacketZcNotifyTime message;
  message.time = 777;
  const auto events = dispatch_packet(message, 20120307);
  ASSERT_EQ(events.size(), 1u);
  const auto* time = events[0].get<game::event::ServerTimeReceived>();
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->time, 777u);
  EXPECT_TRUE(log.lines().empty());
}

void first_translation(packets::AnyRef, packets::PacketVer, Events& out) {
  push_kind(out, GameEventKind::RestartAccepted);
}
void second_translation(packets::AnyRef, packets::PacketVer, Events& out) {
  push_kind(out, GameEventKind::Ignored);
}

TEST(Dispatch, ASecondTranslationForOneTypeIsRefused) {
  testing::LogCapture log(PacketTrace::None, kHandlerTarget);
  TranslationTable table;
  const auto* type = &packets::PacketZcAid::type_desc();
  table.add(type, first_translation);
  table.add(type, second_translation);
  EXPECT_EQ(table.find(type), &first_translation);
  EXPECT_EQ(table.find(&packets::PacketZcNotifyTime::type_desc()), nullptr);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"error second translation for PacketZcAid refused"});
}

TEST(Dispatch, UnknownCodeGivesIgnoredWithADebugLine) {
  testing::LogCapture log(PacketTrace::None, kHandlerTarget);
  Events events;
  push_unknown_code(events, "PacketZcConfig", "config", -3);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind(), GameEventKind::Ignored);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"debug PacketZcConfig: no value for config -3"});
}

TEST(Text, CstrStopsAtTheFirstNulAndWritesUtf8) {
  const std::vector<std::pair<std::u32string, std::string>> cases = {
      {U"", ""},
      {std::u32string(U"ab\0cd", 5), "ab"},
      {U"full", "full"},
      {U"caf\u00e9", "caf\xC3\xA9"},
      {U"\uAC00", "\xEA\xB0\x80"},
      {std::u32string(1, char32_t{0xD800}), "\xEF\xBF\xBD"},
      {std::u32string(1, char32_t{0x110000}), "\xEF\xBF\xBD"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(cstr(input), expected);
}

TEST(Text, RawTextDecoders) {
  struct Case {
    Bytes bytes;
    std::string utf8;    // raw_cstr
    std::string euc_kr;  // raw_euc_kr
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 0}, "", ""},
      {{'a', 'b', 0, 'c'}, "ab", "ab"},
      {{0xB0, 0xA1}, "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEA\xB0\x80"},
      {{0xEF, 0xBB, 0xBF, 'a', 'b', 'c'},
       "\xEF\xBB\xBF"
       "abc",
       "abc"},
      {{0xFF, 0xFE, 0x01, 0xAC}, "\xEF\xBF\xBD\xEF\xBF\xBD\x01\xEF\xBF\xBD", "\xEA\xB0\x81"},
      {{0xFE, 0xFF, 0xAC, 0x01}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\x01", "\xEA\xB0\x81"},
      // The cut comes first: FF FE 41 leaves one byte of a UTF-16 unit.
      {{0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00},
       "\xEF\xBF\xBD\xEF\xBF\xBD"
       "A",
       "\xEF\xBF\xBD"},
      {{'a', 0x80}, "a\xEF\xBF\xBD", "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(raw_cstr(c.bytes), c.utf8);
    EXPECT_EQ(raw_euc_kr(c.bytes), c.euc_kr);
  }
}

TEST(Positions, DecodePosUnpacksCellAndDirection) {
  const std::vector<std::pair<std::array<std::uint8_t, 3>, CellDir>> cases = {
      {{0x19, 0x06, 0x45}, {100, 100, 5}},
      {{0x25, 0x8B, 0x47}, {150, 180, 7}},
      {{0xFF, 0xFF, 0xFF}, {1023, 1023, 15}},
      {{0x00, 0x00, 0x00}, {0, 0, 0}},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(decode_pos(bytes), expected);
}

TEST(Positions, DecodePos2UnpacksStartAndDestination) {
  const std::vector<std::pair<std::array<std::uint8_t, 5>, CellPair>> cases = {
      {{0x19, 0x06, 0x41, 0xA4, 0x62}, {100, 100, 105, 98}},
      {{0x25, 0x8B, 0x42, 0x5C, 0xB5}, {150, 180, 151, 181}},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {1023, 1023, 1023, 1023}},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(decode_pos2(bytes), expected);
  // A 6-byte move field passes its first five; the sixth is never read.
  const std::array<std::uint8_t, 6> move_data{0x19, 0x06, 0x41, 0xA4, 0x62, 0xFF};
  EXPECT_EQ(decode_pos2(std::span(move_data).first<5>()), (CellPair{100, 100, 105, 98}));
}

TEST(Opt3, AppendsTheShownEffectStateForAnyNonZeroVirtue) {
  Events events;
  push_opt3(events, 7, 1, 2, 0);
  EXPECT_TRUE(events.empty());
  push_opt3(events, 7, 1, 2, 4);
  push_opt3(events, 8, -1, 99, -1);
  ASSERT_EQ(events.size(), 2u);
  const auto* first = events[0].get<game::event::UnitEffectStateChanged>();
  const auto* second = events[1].get<game::event::UnitEffectStateChanged>();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(static_cast<int>(first->kKind), 50);
  EXPECT_EQ((std::array{first->id, std::uint32_t(first->effect_state), std::uint32_t(first->clevel),
                        std::uint32_t(first->show_efst)}),
            (std::array<std::uint32_t, 4>{7, 1, 2, 4}));
  EXPECT_EQ(second->id, 8u);
  EXPECT_EQ(second->effect_state, -1);
  EXPECT_EQ(second->clevel, 99);
  EXPECT_EQ(second->show_efst, -1);
}

TEST(Broadcast, ColourPrefixes) {
  struct Case {
    std::string input;
    std::string text;
    std::array<float, 4> colour;
  };
  const std::array<float, 4> yellow{1, 1, 0, 1};
  const std::vector<Case> cases = {
      {"toolFF0000Hello", "Hello", {1, 0, 0, 1}},
      {"tool+0FF00Hi", "Hi", {0, 1, 0, 1}},
      {"tool80ff40x", "x", {128 / 255.0f, 1, 64 / 255.0f, 1}},
      {"toolZZZZZZHello", "toolZZZZZZHello", yellow},
      {"tool+FFFFFHi", "Hi", {15 / 255.0f, 1, 1, 1}},
      {"tool++FFFFHi", "tool++FFFFHi", yellow},
      {"blueHello", "Hello", {0, 1, 1, 1}},
      {"ssssHello", "Hello", yellow},
      {"abc", "abc", yellow},
      {"", "", yellow},
      {"tool12345", "tool12345", yellow},
      {"tool00FF00", "", {0, 1, 0, 1}},
      {"Hello world", "Hello world", yellow},
  };
  for (const auto& c : cases) {
    const Broadcast result = parse_broadcast(c.input);
    EXPECT_EQ(result.text, c.text) << c.input;
    EXPECT_EQ((std::array{result.colour.red, result.colour.green, result.colour.blue,
                          result.colour.alpha}),
              c.colour)
        << c.input;
  }
}

// -1 for plain, -2 for once, else the repeat count.
int kind_code(const game::event::BannerKind& kind) {
  if (std::holds_alternative<game::event::BannerPlain>(kind)) return -1;
  if (std::holds_alternative<game::event::BannerOnce>(kind)) return -2;
  return std::get<game::event::BannerRepeated>(kind).count;
}

TEST(Banner, ClassifiesBroadcastTexts) {
  const std::vector<std::tuple<std::string, int, std::string>> cases = {
      {"@Server restarting", -2, "Server restarting"},
      {"@", -2, ""},
      {"$$3$Hello", 3, "Hello"},
      {"$$3$$Hello", 3, "Hello"},
      {"$$3$x$Hello", 3, "Hello"},
      {"$$+7$Hi", 7, "Hi"},
      {"$$0$Hi", 0, "Hi"},
      {"$$65535$Hi", 65535, "Hi"},
      {"$$3$", 3, ""},
      {"$$70000$Hi", -1, "$$70000$Hi"},
      {"$$99999999999999999999$Hi", -1, "$$99999999999999999999$Hi"},
      {"$$$Hi", -1, "$$$Hi"},
      {"$$-$Hi", -1, "$$-$Hi"},
      {"$$+$Hi", -1, "$$+$Hi"},
      {"$$5", -1, "$$5"},
      {"$", -1, "$"},
      {"Hello", -1, "Hello"},
      {"", -1, ""},
  };
  for (const auto& [input, kind, text] : cases) {
    const Banner banner = classify_banner(input);
    EXPECT_EQ(kind_code(banner.kind), kind) << input;
    EXPECT_EQ(banner.text, text) << input;
  }
}

TEST(Records, ServerInfoFromAddrCutsTheNameAndKeepsThePortBits) {
  packets::ServerAddr addr;
  addr.ip = 0x0100007F;
  addr.port = -1;
  addr.name = chars<20>(std::u32string(U"Valk\0junk", 9));
  addr.user_count = 321;
  addr.state = 5;
  const auto info = server_info_from_addr(addr);
  EXPECT_EQ(info.name, "Valk");
  EXPECT_EQ(info.ip, 0x0100007Fu);
  EXPECT_EQ(info.port, 65535);
  EXPECT_EQ(info.user_count, 321);
}

packets::CharacterInfoNeoUnion sample_record() {
  packets::CharacterInfoNeoUnion record;
  record.gid = 150001;
  record.exp = 5;
  record.exp_64 = std::uint64_t{1} << 40;
  record.joblevel = 10;
  record.hp = 100000;
  record.hp_16 = 100;
  record.maxhp = 200000;
  record.maxhp_16 = 200;
  record.effectstate = -1;
  record.money = 5000;
  record.class_ = 4001;
  record.level = 99;
  record.head = 3;
  record.hair_color = 4;
  record.weapon = 1201;
  record.head_top = 5;
  record.head_mid = 6;
  record.head_bottom = 7;
  record.shield = 2101;
  record.sp = 40;
  record.maxsp = 50;
  record.char_num = -1;
  record.sex = 1;
  record.str = 1;
  record.agi = 2;
  record.vit = 3;
  record.int_ = 4;
  record.dex = 5;
  record.luk = 6;
  record.name = chars<24>(std::u32string(U"Ana\0x", 5));
  record.last_map = chars<16>(U"prontera");
  return record;
}

TEST(Records, CharacterInfoCopiesTheRecord) {
  const auto info = character_info_from_neo_union(sample_record(), 20141016);
  EXPECT_EQ(info.name, "Ana");
  EXPECT_EQ(info.last_map, "prontera");
  EXPECT_EQ(info.gid, 150001u);
  EXPECT_EQ(info.effectstate, 0xFFFFFFFFu);
  EXPECT_EQ(info.char_num, 255);
  EXPECT_EQ((std::array<std::uint32_t, 6>{info.exp, info.joblevel, info.hp, info.maxhp, info.money,
                                          info.sex}),
            (std::array<std::uint32_t, 6>{5, 10, 100000, 200000, 5000, 1}));
  EXPECT_EQ(
      (std::array{info.class_, info.level, info.head, info.hair_color, info.weapon, info.head_top,
                  info.head_mid, info.head_bottom, info.shield, info.sp, info.maxsp}),
      (std::array<std::uint16_t, 11>{4001, 99, 3, 4, 1201, 5, 6, 7, 2101, 40, 50}));
  EXPECT_EQ((std::array{info.str, info.agi, info.vit, info.int_, info.dex, info.luk}),
            (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
}

TEST(Records, CharacterInfoFollowsTheVersionThresholds) {
  const auto record = sample_record();
  struct Case {
    packets::PacketVer packetver;
    std::uint32_t hp, maxhp;
    const char* last_map;
    std::uint8_t sex;
    std::uint32_t exp;
  };
  constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
  const std::vector<Case> cases = {
      {20081217, 100, 200, "", 0, 5},
      {20081218, 100000, 200000, "", 0, 5},
      {20100719, 100000, 200000, "", 0, 5},
      {20100720, 100000, 200000, "prontera", 0, 5},
      {20141015, 100000, 200000, "prontera", 0, 5},
      {20141016, 100000, 200000, "prontera", 1, 5},
      {20170829, 100000, 200000, "prontera", 1, 5},
      {20170830, 100000, 200000, "prontera", 1, kMax},
  };
  for (const auto& c : cases) {
    const auto info = character_info_from_neo_union(record, c.packetver);
    EXPECT_EQ(info.hp, c.hp) << c.packetver;
    EXPECT_EQ(info.maxhp, c.maxhp) << c.packetver;
    EXPECT_EQ(info.last_map, c.last_map) << c.packetver;
    EXPECT_EQ(info.sex, c.sex) << c.packetver;
    EXPECT_EQ(info.exp, c.exp) << c.packetver;
  }
  auto small = record;
  small.exp_64 = 7;
  EXPECT_EQ(character_info_from_neo_union(small, 20180620).exp, 7u);
}

}  // namespace
}  // namespace kelvanor::network::handler::handler_test
