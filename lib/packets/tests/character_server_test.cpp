// The character server's messages: the constants of every type, entering and
// the keepalive with their twins, and character creation.

#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::character_server_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;

// Length of the creation answer: the id and one character record.
std::size_t makechar_len(PacketVer pv) {
  if (pv >= 20170830) return 157;
  if (pv >= 20141022) return 149;
  if (pv >= 20141016) return 147;
  if (pv >= 20111025) return 146;
  if (pv >= 20110928) return 142;
  if (pv >= 20110111) return 138;
  if (pv >= 20100803) return 134;
  if (pv >= 20100720) return 130;
  if (pv >= 20081218) return 114;
  return 110;
}

struct Constants {
  std::string_view (*id_for)(PacketVer);
  std::size_t (*base_len_for)(PacketVer);
  const TypeDesc& (*desc)();
  std::string_view name;
  std::string_view id_text;
  std::size_t (*expected_len)(PacketVer);
  bool variable;
};

template <class T>
Constants row(std::string_view name, std::string_view id_text,
              std::size_t (*expected_len)(PacketVer), bool variable = false) {
  return {&T::id_for, &T::base_len_for, &T::type_desc, name, id_text, expected_len, variable};
}

template <std::size_t N>
std::size_t fixed(PacketVer) {
  return N;
}

TEST(CharacterServerMessages, IdsLengthsAndNamesAroundEveryLayoutChange) {
  const Constants rows[] = {
      row<PacketChEnter>("PacketChEnter", "0x6500", fixed<17>),
      row<PacketChEnter2>("PacketChEnter2", "0x7502", fixed<37>),
      row<PacketHcRefuseEnter>("PacketHcRefuseEnter", "0x6c00", fixed<3>),
      row<PacketCzPing>("PacketCzPing", "0x8701", fixed<6>),
      row<PacketPing>("PacketPing", "0x8701", fixed<6>),
      row<PacketMapConnection>("PacketMapConnection", "0x8302", fixed<6>),
      row<PacketHcAcceptEnterNeoUnion>(
          "PacketHcAcceptEnterNeoUnion", "0x6b00",
          [](PacketVer pv) -> std::size_t { return pv >= 20100413 ? 27 : 24; }, true),
      row<PacketHcCharacterList>("PacketHcCharacterList", "0x4804", fixed<4>, true),
      row<PacketChMakeChar>("PacketChMakeChar", "0x6700", fixed<37>),
      row<PacketChMakeChar2>("PacketChMakeChar2", "0x7009", fixed<31>),
      row<PacketChMakeChar3>("PacketChMakeChar3", "0x390a", fixed<36>),
      row<PacketHcAcceptMakecharNeoUnion>("PacketHcAcceptMakecharNeoUnion", "0x6d00", makechar_len),
      row<PacketHcRefuseMakechar>("PacketHcRefuseMakechar", "0x6e00", fixed<3>),
      row<PacketChSelectChar>("PacketChSelectChar", "0x6600", fixed<3>),
      row<PacketHcRefuseSelectchar>("PacketHcRefuseSelectchar", "0xca02", fixed<3>),
      row<PacketHcNotifyZonesvr>("PacketHcNotifyZonesvr", "0x7100", fixed<28>),
      row<PacketChDeleteChar3Reserved>("PacketChDeleteChar3Reserved", "0x2708", fixed<6>),
      row<PacketHcDeleteChar3Reserved>("PacketHcDeleteChar3Reserved", "0x2808", fixed<14>),
      row<PacketChDeleteChar3>("PacketChDeleteChar3", "0x2908", fixed<12>),
      row<PacketHcDeleteChar3>("PacketHcDeleteChar3", "0x2a08", fixed<10>),
      row<PacketChDeleteChar3Cancel>("PacketChDeleteChar3Cancel", "0x2b08", fixed<6>),
      row<PacketHcDeleteChar3Cancel>("PacketHcDeleteChar3Cancel", "0x2c08", fixed<10>),
      row<PacketChDeleteChar4Reserved>("PacketChDeleteChar4Reserved", "0x2708", fixed<6>),
      row<PacketHcDeleteChar4Reserved>("PacketHcDeleteChar4Reserved", "0x2808", fixed<14>),
      row<PacketChDeleteChar>("PacketChDeleteChar", "0x6800", fixed<46>),
      row<PacketChDeleteChar2>("PacketChDeleteChar2", "0xfb01", fixed<56>),
      row<PacketHcAcceptDeletechar>("PacketHcAcceptDeletechar", "0x6f00", fixed<2>),
      row<PacketHcRefuseDeletechar>("PacketHcRefuseDeletechar", "0x7000", fixed<3>),
      row<PacketHcRequestCharacterPassword>("PacketHcRequestCharacterPassword", "0x3e02", fixed<8>),
      row<PacketPincodeLoginstate>("PacketPincodeLoginstate", "0xb908", fixed<12>),
      row<PacketChReqIsValidCharname>("PacketChReqIsValidCharname", "0x8d02", fixed<34>),
      row<PacketHcAckIsValidCharname>("PacketHcAckIsValidCharname", "0x8e02", fixed<4>),
      row<PacketChReqChangeCharname>("PacketChReqChangeCharname", "0x8f02", fixed<6>),
      row<PacketHcAckChangeCharname>("PacketHcAckChangeCharname", "0x9002", fixed<4>),
      row<PacketHcBlockCharacter>("PacketHcBlockCharacter", "0x0d02", fixed<4>, true),
      row<PacketChSelectCharGoingtobeused>("PacketChSelectCharGoingtobeused", "0x8c02", fixed<46>),
      row<PacketHcNotifyAccessibleMapname>("PacketHcNotifyAccessibleMapname", "0x4008", fixed<4>,
                                           true),
      row<PacketChSelectAccessibleMapname>("PacketChSelectAccessibleMapname", "0x4108", fixed<4>),
      row<PacketChSendMapInfo>("PacketChSendMapInfo", "0xc50a", fixed<156>),
  };
  std::vector<PacketVer> versions = {0, 4294967295u};
  for (PacketVer t : {20081218u, 20100413u, 20100720u, 20100803u, 20110111u, 20110928u, 20111025u,
                      20141016u, 20141022u, 20170830u}) {
    versions.insert(versions.end(), {t - 1, t, t + 1});
  }
  for (const Constants& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.desc().name, c.name);
    EXPECT_EQ(c.desc().variable, c.variable);
    for (PacketVer pv : versions) {
      EXPECT_EQ(c.id_for(pv), c.id_text);
      EXPECT_EQ(c.base_len_for(pv), c.expected_len(pv)) << pv;
    }
  }
}

// The keepalive twins: one is built, the other is what a received 0x0187
// becomes; both print and serialise alike but for their names.
TEST(PingTwins, SameBytesAndFormsButTheName) {
  PacketCzPing ping;
  ping.set_aid(258);
  ping.fill_raw();
  EXPECT_EQ(ping.raw(), bytes_of({0x87, 0x01, 0x02, 0x01, 0x00, 0x00}));
  EXPECT_EQ(display_text(ping),
            "PacketCzPing\n"
            " packet_id(short as i16)[0, 2]: 0X8701,\n"
            " aid(unsigned long as u32)[2, 6]: 258");
  EXPECT_EQ(debug_text(ping),
            "PacketCzPing { packet_id[0, 2]: \"[87, 01]\", aid[2, 6]: \"[02, 01, 00, 00]\" }");
  EXPECT_EQ(ping.to_json(20120307), "{\n\"packet_id\": \"0x8701\",\n\"aid\": 258\n}");

  auto received = PacketPing::from(ping.raw());
  ASSERT_TRUE(received);
  EXPECT_EQ(received->aid, 258u);
  EXPECT_EQ(display_text(*received), "PacketPing" + display_text(ping).substr(12));
  EXPECT_EQ(debug_text(*received), "PacketPing" + debug_text(ping).substr(12));
  EXPECT_EQ(received->to_json(0), ping.to_json(0));

  auto direct = PacketCzPing::from(ping.raw());
  ASSERT_TRUE(direct) << "the twin's reader decodes the same bytes when called directly";
  EXPECT_EQ(direct->aid, 258u);
}

TEST(MapConnection, ReadsLikeTheZoneAccountIdMessage) {
  const auto bytes = bytes_of({0x83, 0x02, 0x78, 0x56, 0x34, 0x12});
  auto connection = PacketMapConnection::from(bytes);
  auto aid = PacketZcAid::from(bytes);
  ASSERT_TRUE(connection && aid);
  EXPECT_EQ(connection->aid, 0x12345678u);
  EXPECT_EQ(connection->to_json(0), aid->to_json(0));
  EXPECT_EQ(display_text(*connection), "PacketMapConnection" + display_text(*aid).substr(11));
  EXPECT_FALSE(PacketMapConnection::from(std::span(bytes).first(5)));
}

TEST(PacketChEnter, BuiltRequestMasksTheAuthCode) {
  PacketChEnter enter;
  enter.set_aid(2000001);
  enter.set_auth_code(-559038737);
  enter.set_user_level(3);
  enter.set_sex(1);
  enter.fill_raw();
  const auto expected =
      FixtureWriter().u16(0x0065).u32(2000001).i32(-559038737).u32(3).u16(0).u8(1).take();
  EXPECT_EQ(enter.raw(), expected);
  const std::string text = display_text(enter);
  EXPECT_EQ(text,
            "PacketChEnter\n"
            " packet_id(short as i16)[0, 2]: 0X6500,\n"
            " aid(unsigned long as u32)[2, 6]: 2000001,\n"
            " auth_code(int as i32)[6, 10]: ***,\n"
            " user_level(unsigned long as u32)[10, 14]: 3,\n"
            " client_type(unsigned short as u16)[14, 16]: 0,\n"
            " sex(unsigned char as u8)[16, 17]: 1");
  for (const std::string& form : {debug_text(enter), pretty_debug_text(enter)}) {
    EXPECT_NE(form.find("auth_code[6, 10]: \"***\""), std::string::npos) << form;
    EXPECT_EQ(form.find("EF, BE, AD, DE"), std::string::npos) << form;
  }
  EXPECT_NE(enter.to_json(0).find("\"auth_code\": 0,"), std::string::npos)
      << "the JSON form masks the code";
  EXPECT_TRUE(codec::carries_secret(PacketChEnter::type_desc()));
  EXPECT_FALSE(PacketChEnter::from(std::span(expected).first(16)));
}

TEST(PacketChEnter2, MacDataKeepsEveryByte) {
  auto bytes = FixtureWriter()
                   .u16(0x0275)
                   .u32(1)
                   .i32(2)
                   .u32(3)
                   .u16(4)
                   .u8(5)
                   .u8('A')
                   .zeros(15)
                   .i32(-6)
                   .take();
  auto enter = PacketChEnter2::from(bytes);
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->mac_data, chars_of<16>(U"A"));
  EXPECT_EQ(enter->i_account_sid, -6);
  const std::string text = display_text(*enter);
  EXPECT_NE(text.find(" auth_code(int as i32)[6, 10]: ***,\n"), std::string::npos) << text;
  EXPECT_TRUE(
      text.ends_with(" mac_data(char[] as char[])[17, 33]: A,\n"
                     " i_account_sid(int as i32)[33, 37]: -6"))
      << text;
  EXPECT_NE(enter->to_json(0).find("\"mac_data\": \"A" + escaped_nuls(15) + "\",\n"),
            std::string::npos);
  enter->fill_raw();
  EXPECT_EQ(enter->raw(), bytes);

  bytes[18] = 0xE9;
  enter = PacketChEnter2::from(bytes);
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->mac_data[1], char32_t{0xE9});
  enter->fill_raw();
  EXPECT_EQ(enter->raw(), bytes);
}

TEST(PacketHcRefuseEnter, AnyCodeDecodes) {
  for (int code : {0, 1, 2, 255}) {
    auto refuse = PacketHcRefuseEnter::from(bytes_of({0x6C, 0x00, code}));
    ASSERT_TRUE(refuse);
    EXPECT_EQ(refuse->error_code, code);
  }
  EXPECT_FALSE(PacketHcRefuseEnter::from(bytes_of({0x6C, 0x00})));
}

TEST(CreationRequests, LayoutsAndNames) {
  auto bytes = FixtureWriter()
                   .u16(0x0067)
                   .bytes({'A', 0, 'b'})
                   .zeros(21)
                   .bytes({9, 8, 7, 6, 5, 4, 2})
                   .i16(-3)
                   .i16(12)
                   .fill(0xAA, 3)
                   .take();
  auto make = PacketChMakeChar::from(bytes);
  ASSERT_TRUE(make);
  ASSERT_EQ(make->raw().size(), 37u) << "bytes past the length are not kept";
  EXPECT_EQ(make->int_, 6);
  EXPECT_EQ(make->head_pal, -3);
  EXPECT_EQ(display_text(*make),
            "PacketChMakeChar\n"
            " packet_id(short as i16)[0, 2]: 0X6700,\n"
            " name(char[] as char[])[2, 26]: Ab,\n"
            " str(unsigned char as u8)[26, 27]: 9,\n"
            " agi(unsigned char as u8)[27, 28]: 8,\n"
            " vit(unsigned char as u8)[28, 29]: 7,\n"
            " int(unsigned char as u8)[29, 30]: 6,\n"
            " dex(unsigned char as u8)[30, 31]: 5,\n"
            " luk(unsigned char as u8)[31, 32]: 4,\n"
            " char_num(unsigned char as u8)[32, 33]: 2,\n"
            " head_pal(short as i16)[33, 35]: -3,\n"
            " head(short as i16)[35, 37]: 12");
  make->name_[0] = 0x141;  // only the low byte goes on the wire
  make->fill_raw();
  EXPECT_EQ(make->raw()[2], 0x41);
  EXPECT_EQ(make->raw().size(), 37u);

  PacketChMakeChar2 make2;
  make2.set_name(chars_of<24>(U"Kel"));
  make2.set_char_num(1);
  make2.set_head_pal(2);
  make2.set_head(3);
  make2.fill_raw();
  EXPECT_EQ(make2.raw(),
            FixtureWriter().u16(0x0970).fixed_text("Kel", 24).u8(1).i16(2).i16(3).take());
  EXPECT_NE(display_text(make2).find(" head_pal(short as i16)[27, 29]: 2,\n"), std::string::npos);

  auto make3 = PacketChMakeChar3::from(
      FixtureWriter().u16(0x0A39).fixed_text("Kel", 24).u8(1).i16(2).i16(3).i32(-4).u8(1).take());
  ASSERT_TRUE(make3);
  EXPECT_EQ(make3->class_, -4);
  EXPECT_TRUE(
      display_text(*make3).ends_with(" class(int as i32)[31, 35]: -4,\n"
                                     " sex(unsigned char as u8)[35, 36]: 1"));
  EXPECT_EQ(
      make3->to_json(0),
      "{\n\"packet_id\": \"0x390a\",\n\"name\": \"Kel" + escaped_nuls(21) +
          "\",\n\"char_num\": 1,\n\"head_pal\": 2,\n\"head\": 3,\n\"class\": -4,\n\"sex\": 1\n}");
}

TEST(PacketHcAcceptMakecharNeoUnion, RecordOfTheVersionsSize) {
  FixtureWriter w;
  w.u16(0x006D).u32(150001);
  for (int i = 0; i < 195; ++i) w.u8(static_cast<std::uint8_t>(i));
  const auto bytes = w.take();
  auto accept = PacketHcAcceptMakecharNeoUnion::from(bytes, 20170830);
  ASSERT_TRUE(accept);
  EXPECT_EQ(accept->raw(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 157));
  EXPECT_EQ(accept->charinfo_raw,
            std::vector<std::uint8_t>(bytes.begin() + 2, bytes.begin() + 157));
  EXPECT_EQ(accept->charinfo.raw(), accept->charinfo_raw);
  EXPECT_EQ(accept->charinfo.gid, 150001u);
  EXPECT_EQ(accept->charinfo.exp_64, 0x0706050403020100u);
  EXPECT_FALSE(PacketHcAcceptMakecharNeoUnion::from(std::span(bytes).first(156), 20170830));
  accept->fill_raw_with_packetver(20170830);
  EXPECT_EQ(accept->raw(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 157));
  accept->fill_raw();
  EXPECT_EQ(accept->raw().size(), 169u);

  auto old = PacketHcAcceptMakecharNeoUnion::from(bytes, 20081217);
  ASSERT_TRUE(old);
  EXPECT_EQ(old->raw().size(), 110u);
  EXPECT_EQ(old->charinfo.hp_16, 0x2726);

  const std::string text = display_text(*accept);
  EXPECT_TRUE(
      text.starts_with("PacketHcAcceptMakecharNeoUnion\n"
                       " packet_id(short as i16)[0, 2]: 0X6D00,\n"
                       " charinfo(struct as Struct)[2, ?]: CharacterInfoNeoUnion\n"
                       " gid(unsigned long as u32)[0, 4]: 150001,\n"))
      << text;
  EXPECT_NE(debug_text(*accept).find(", charinfo[2, ?]: \"[F1, 49, 02, 00, 00, 01, "),
            std::string::npos);
  EXPECT_EQ(accept->to_json(20170830), "{\n\"packet_id\": \"0x6d00\"\n}");

  // The setters change the record or its bytes only; the next write follows.
  CharacterInfoNeoUnion fresh;
  fresh.gid = 7;
  accept->set_charinfo(fresh);
  EXPECT_EQ(accept->charinfo_raw.size(), 167u) << "the setter touches nothing else";
  accept->set_charinfo_raw({1, 2});
  EXPECT_EQ(accept->raw().size(), 169u);
  accept->fill_raw_with_packetver(20141016);
  ASSERT_EQ(accept->raw().size(), 147u);
  EXPECT_EQ(accept->raw()[2], 7);
  EXPECT_EQ(accept->charinfo_raw.size(), 145u);
}

TEST(PacketHcRefuseMakechar, Forms) {
  auto refuse = PacketHcRefuseMakechar::from(bytes_of({0x6E, 0x00, 0x00}));
  ASSERT_TRUE(refuse);
  EXPECT_EQ(display_text(*refuse),
            "PacketHcRefuseMakechar\n"
            " packet_id(short as i16)[0, 2]: 0X6E00,\n"
            " error_code(unsigned char as u8)[2, 3]: 0");
  EXPECT_EQ(refuse->to_json(0), "{\n\"packet_id\": \"0x6e00\",\n\"error_code\": 0\n}");
}

}  // namespace
}  // namespace kelvanor::packets::character_server_test
