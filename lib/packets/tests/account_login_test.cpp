#include <kelvanor/packets/messages/account_login.hpp>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::account_login_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;

std::vector<std::uint8_t> login_bytes() {
  return FixtureWriter()
      .u16(0x0064)
      .u32(20)
      .fixed_text("player", 24)
      .fixed_text("hunter2", 24)
      .u8(0)
      .take();
}

TEST(PacketCaLogin, ReadsAndWritesBackItsFixedLayout) {
  const auto bytes = login_bytes();
  auto login = PacketCaLogin::from(bytes);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->packet_id, 0x64);
  EXPECT_EQ(login->version, 20u);
  EXPECT_EQ(login->id_[0], U'p');
  EXPECT_EQ(login->passwd[6], U'2');
  EXPECT_EQ(login->raw(), bytes);
  login->fill_raw();
  EXPECT_EQ(login->raw(), bytes);

  auto longer = bytes;
  longer.resize(60, 0xAA);
  auto from_longer = PacketCaLogin::from(longer);
  ASSERT_TRUE(from_longer);
  EXPECT_EQ(from_longer->raw(), bytes);
}

TEST(PacketCaLogin, ShortInputNamesTheMissingByteOrRange) {
  auto bytes = login_bytes();
  bytes.resize(54);
  auto login = PacketCaLogin::from(bytes);
  ASSERT_FALSE(login);
  EXPECT_EQ(login.error(), (DecodeError{54, std::nullopt, 54}));
  EXPECT_EQ(login.error().message(), "byte 54 is out of range for a message of 54 bytes");

  bytes.resize(10);  // inside `id`, a character array: its range is named
  login = PacketCaLogin::from(bytes);
  ASSERT_FALSE(login);
  EXPECT_EQ(login.error(), (DecodeError{6, 30, 10}));
  EXPECT_EQ(login.error().message(), "bytes [6, 30) are out of range for a message of 10 bytes");

  EXPECT_EQ(PacketCaLogin::from({}).error(), (DecodeError{0, std::nullopt, 0}));
  EXPECT_EQ(PacketCaLogin::from(bytes_of({0x64})).error(), (DecodeError{1, std::nullopt, 1}));
}

TEST(PacketCaLogin, ReportsItsConstantsAtEveryVersion) {
  const PacketCaLogin login;
  for (PacketVer pv : {0u, 20040705u, 20130320u, 4294967295u}) {
    EXPECT_EQ(login.id(pv), "0x6400");
    EXPECT_EQ(login.base_len(pv), 55u);
  }
  EXPECT_EQ(login.name(), "PacketCaLogin");
  EXPECT_EQ(PacketCaLogin::type_name(), "PacketCaLogin");
  EXPECT_EQ(PacketCaLogin::id_for(20120307), "0x6400");
  EXPECT_EQ(PacketCaLogin::base_len_for(0), 55u);
}

TEST(PacketCaLogin, DefaultHoldsTheIdAndZerosUntilWritten) {
  PacketCaLogin login;
  EXPECT_EQ(login.packet_id, 0x64);
  EXPECT_EQ(login.packet_id_raw, (std::array<std::uint8_t, 2>{0x64, 0x00}));
  EXPECT_TRUE(login.raw().empty());
  login.set_version(20);
  login.set_id(chars_of<24>(U"player"));
  EXPECT_TRUE(login.raw().empty()) << "a setter changes nothing else";
  EXPECT_EQ(login.version_raw, (std::array<std::uint8_t, 4>{}));
  login.fill_raw();
  ASSERT_EQ(login.raw().size(), 55u);
  EXPECT_EQ(std::vector<std::uint8_t>(login.raw().begin(), login.raw().begin() + 6),
            bytes_of({0x64, 0x00, 0x14, 0x00, 0x00, 0x00}));
}

TEST(PacketCaLogin, CharacterFieldsKeepEveryByteAndWriteLowBits) {
  auto bytes = login_bytes();
  bytes[6] = 0xE9;
  auto login = PacketCaLogin::from(bytes);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->id_[0], char32_t{233});
  login->id_[1] = 8364;    // the euro sign: only its low byte 0xAC goes out
  login->id_[2] = 0xAC00;  // low byte 0
  login->fill_raw();
  EXPECT_EQ(login->raw()[6], 0xE9);
  EXPECT_EQ(login->raw()[7], 0xAC);
  EXPECT_EQ(login->raw()[8], 0x00);
}

TEST(PacketCaLogin, EveryTextFormMasksThePassword) {
  auto login = PacketCaLogin::from(login_bytes());
  ASSERT_TRUE(login);
  EXPECT_EQ(display_text(*login),
            "PacketCaLogin\n"
            " packet_id(short as i16)[0, 2]: 0X6400,\n"
            " version(unsigned long as u32)[2, 6]: 20,\n"
            " id(char[] as char[])[6, 30]: player,\n"
            " passwd(char[] as char[])[30, 54]: ***,\n"
            " client_type(unsigned char as u8)[54, 55]: 0");
  const std::string debug = debug_text(*login);
  EXPECT_NE(debug.find("passwd[30, 54]: \"***\""), std::string::npos) << debug;
  EXPECT_EQ(debug.find("68, 75, 6E"), std::string::npos) << "no password byte in the dump";
  EXPECT_EQ(pretty_debug_text(*login).find("hunter2"), std::string::npos);

  const std::string json = login->to_json(20120307);
  EXPECT_EQ(json,
            "{\n"
            "\"packet_id\": \"0x6400\",\n"
            "\"version\": 20,\n"
            "\"id\": \"player" +
                escaped_nuls(18) +
                "\",\n"
                "\"passwd\": \"***\",\n"
                "\"client_type\": 0\n"
                "}");
}

TEST(CarriesSecret, MessagesWithACredentialAreMarked) {
  EXPECT_TRUE(codec::carries_secret(PacketCaLogin::type_desc()));
  EXPECT_TRUE(codec::carries_secret(PacketCaLogin4::type_desc()));
  EXPECT_TRUE(codec::carries_secret(PacketAcAcceptLogin::type_desc()));
  EXPECT_FALSE(codec::carries_secret(PacketCaConnectInfoChanged::type_desc()));
  EXPECT_FALSE(codec::carries_secret(ServerAddr::type_desc()));
}

TEST(PacketCaReqHash, IdOnlyMessageForms) {
  auto hash = PacketCaReqHash::from(bytes_of({0xDB, 0x01}));
  ASSERT_TRUE(hash);
  EXPECT_EQ(display_text(*hash), "PacketCaReqHash\n packet_id(short as i16)[0, 2]: 0XDB01");
  EXPECT_EQ(debug_text(*hash), "PacketCaReqHash { packet_id[0, 2]: \"[DB, 01]\" }");
  EXPECT_EQ(pretty_debug_text(*hash), "PacketCaReqHash {\n    packet_id[0, 2]: \"[DB, 01]\",\n}");
  EXPECT_EQ(hash->to_json(0), "{\n\"packet_id\": \"0xdb01\"\n}");
}

TEST(PacketCaClientType, SignedFieldsPrintWithTheirSign) {
  const auto bytes = bytes_of({0x7F, 0x02, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00});
  auto type = PacketCaClientType::from(bytes);
  ASSERT_TRUE(type);
  EXPECT_EQ(type->client_type, -1);
  EXPECT_EQ(type->n_ver, 1);
  EXPECT_EQ(display_text(*type),
            "PacketCaClientType\n"
            " packet_id(short as i16)[0, 2]: 0X7F02,\n"
            " client_type(short as i16)[2, 4]: -1,\n"
            " n_ver(int as i32)[4, 8]: 1");
  EXPECT_EQ(type->to_json(0),
            "{\n\"packet_id\": \"0x7f02\",\n\"client_type\": -1,\n\"n_ver\": 1\n}");
  type->fill_raw();
  EXPECT_EQ(type->raw(), bytes);
}

// The acceptance with `n` records and `extra` trailing bytes.
std::vector<std::uint8_t> accept_bytes(std::size_t records, std::size_t extra,
                                       std::int16_t length) {
  FixtureWriter w;
  w.u16(0x0069).i16(length).i32(-7).u32(2000001).u32(0).u32(0).fixed_text("", 26).u8(1);
  for (std::size_t i = 0; i < records; ++i) {
    w.bytes({0x7F, 0x00, 0x00, 0x01}).bytes({0x50, 0xC3}).fixed_text("Kelvanor", 20);
    w.u16(static_cast<std::uint16_t>(100 + i)).u16(0).u16(0);
  }
  w.zeros(extra);
  return w.take();
}

TEST(PacketAcAcceptLogin, CountsWholeRecordsFromTheBytesGiven) {
  struct Case {
    std::size_t records, extra, expected_raw;
  };
  for (const Case c : {Case{0, 0, 47}, Case{2, 0, 111}, Case{1, 21, 79}, Case{2, 5, 111}}) {
    // packet_length says 143 whatever the bytes: it plays no part in reading.
    auto accept = PacketAcAcceptLogin::from(accept_bytes(c.records, c.extra, 143));
    ASSERT_TRUE(accept);
    EXPECT_EQ(accept->server_list.size(), c.records);
    EXPECT_EQ(accept->server_list_raw.size(), c.records);
    EXPECT_EQ(accept->raw().size(), c.expected_raw);
    EXPECT_EQ(accept->packet_length, 143);
  }
  auto accept = PacketAcAcceptLogin::from(accept_bytes(2, 0, 111));
  ASSERT_TRUE(accept);
  const ServerAddr& server = accept->server_list[1];
  EXPECT_EQ(server.ip, 0x0100007Fu);
  EXPECT_EQ(server.port, -15536);
  EXPECT_EQ(server.user_count, 101);
  EXPECT_EQ(server.raw().size(), 32u);
  EXPECT_EQ(accept->server_list_raw[1], server.raw());

  auto short_bytes = accept_bytes(0, 0, 47);
  short_bytes.resize(46);
  EXPECT_FALSE(PacketAcAcceptLogin::from(short_bytes));
}

TEST(PacketAcAcceptLogin, PrintsRecordsNestedAndTheListRange) {
  auto empty = PacketAcAcceptLogin::from(accept_bytes(0, 0, 47));
  ASSERT_TRUE(empty);
  const std::string text = display_text(*empty);
  EXPECT_TRUE(text.ends_with(",\n server_list([] as Vec)[47, 79]: ")) << text;
  EXPECT_NE(text.find(" auth_code(int as i32)[4, 8]: ***,\n"), std::string::npos) << text;

  auto one = PacketAcAcceptLogin::from(accept_bytes(1, 0, 79));
  ASSERT_TRUE(one);
  EXPECT_TRUE(
      display_text(*one).ends_with(" server_list([] as Vec)[47, 79]: \n"
                                   "  >ServerAddr\n"
                                   " ip(unsigned long as u32)[0, 4]: 16777343,\n"
                                   " port(short as i16)[4, 6]: -15536,\n"
                                   " name(char[] as char[])[6, 26]: Kelvanor,\n"
                                   " user_count(unsigned short as u16)[26, 28]: 100,\n"
                                   " state(unsigned short as u16)[28, 30]: 0,\n"
                                   " property(unsigned short as u16)[30, 32]: 0"))
      << display_text(*one);
  EXPECT_TRUE(debug_text(*one).ends_with(
      "server_list[47, 79]: \"[[7F, 00, 00, 01, 50, C3, 4B, 65, 6C, 76, 61, 6E, 6F, 72, 00, 00, "
      "00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 64, 00, 00, 00, 00, 00]]\" }"))
      << debug_text(*one);
  // Neither the list nor its records have a JSON line.
  EXPECT_EQ(one->to_json(0).find("server_list"), std::string::npos);
  EXPECT_EQ(one->to_json(0).find("\"ip\""), std::string::npos);
}

TEST(PacketAcAcceptLogin, WritesTheListItHoldsAndTheLengthAsStored) {
  auto accept = PacketAcAcceptLogin::from(accept_bytes(0, 0, 47));
  ASSERT_TRUE(accept);
  std::vector<ServerAddr> servers(3);
  servers[2].name = chars_of<20>(U"third");
  accept->set_server_list(std::move(servers));
  EXPECT_TRUE(accept->server_list_raw.empty()) << "the setter touches nothing else";
  accept->fill_raw();
  ASSERT_EQ(accept->raw().size(), 143u);
  EXPECT_EQ(accept->raw()[2], 47);
  EXPECT_EQ(accept->raw()[3], 0);
  ASSERT_EQ(accept->server_list_raw.size(), 3u);
  EXPECT_EQ(accept->server_list_raw[2][6], 't');
  EXPECT_EQ(accept->raw()[47 + 64 + 6], 't');

  auto again = PacketAcAcceptLogin::from(accept->raw());
  ASSERT_TRUE(again);
  ASSERT_EQ(again->server_list.size(), 3u);
  EXPECT_EQ(again->server_list[2].name, chars_of<20>(U"third"));
}

TEST(PacketAcAcceptLogin2, ListOfLongRecords) {
  FixtureWriter w;
  w.u16(0x0AC4).i16(224).zeros(60).zeros(160);
  auto bytes = w.take();
  auto accept = PacketAcAcceptLogin2::from(bytes);
  ASSERT_TRUE(accept);
  EXPECT_EQ(accept->server_list.size(), 1u);
  bytes.resize(383);
  accept = PacketAcAcceptLogin2::from(bytes);
  ASSERT_TRUE(accept);
  EXPECT_EQ(accept->server_list.size(), 1u);
  EXPECT_EQ(accept->raw().size(), 224u);
  bytes.resize(63);
  EXPECT_FALSE(PacketAcAcceptLogin2::from(bytes));
  EXPECT_NE(display_text(PacketAcAcceptLogin2()).find(" server_list([] as Vec)[64, 224]: "),
            std::string::npos);
}

}  // namespace
}  // namespace kelvanor::packets::account_login_test
