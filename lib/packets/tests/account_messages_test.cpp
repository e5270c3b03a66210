// The account server's messages beyond the login request: the constants of
// every type, the digest logins, the refusals and notices with their text
// tails, and the hash, encryption and second acceptance messages.

#include <kelvanor/packets/messages/account_login.hpp>

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::account_messages_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;

struct Constants {
  std::string_view (*id_for)(PacketVer);
  std::size_t (*base_len_for)(PacketVer);
  const TypeDesc& (*desc)();
  std::string_view name;
  std::string_view id_text;
  std::size_t base_len;
  bool variable;
};

template <class T>
Constants row(std::string_view name, std::string_view id_text, std::size_t base_len,
              bool variable) {
  return {&T::id_for, &T::base_len_for, &T::type_desc, name, id_text, base_len, variable};
}

// Every account message keeps one id and one fixed part at every packet
// version; only the four messages that carry their own length are variable
// (0x0276 carries a length field but is framed as a fixed 51 bytes).
TEST(AccountMessages, IdsLengthsAndNamesAtEveryVersion) {
  const Constants rows[] = {
      row<PacketCaLogin>("PacketCaLogin", "0x6400", 55, false),
      row<PacketAcAcceptLogin>("PacketAcAcceptLogin", "0x6900", 47, true),
      row<PacketAcRefuseLogin>("PacketAcRefuseLogin", "0x6a00", 23, false),
      row<PacketScNotifyBan>("PacketScNotifyBan", "0x8100", 3, false),
      row<PacketCsReqEncryption>("PacketCsReqEncryption", "0xc601", 4, false),
      row<PacketScAckEncryption>("PacketScAckEncryption", "0xc701", 2, false),
      row<PacketCaReqHash>("PacketCaReqHash", "0xdb01", 2, false),
      row<PacketAcAckHash>("PacketAcAckHash", "0xdc01", 4, true),
      row<PacketCaLogin2>("PacketCaLogin2", "0xdd01", 47, false),
      row<PacketAcNotifyError>("PacketAcNotifyError", "0xf101", 4, true),
      row<PacketCaLogin3>("PacketCaLogin3", "0xfa01", 48, false),
      row<PacketCaConnectInfoChanged>("PacketCaConnectInfoChanged", "0x0002", 26, false),
      row<PacketAcRefuseLoginR3>("PacketAcRefuseLoginR3", "0x0b02", 26, false),
      row<PacketAcAckFirstLogin>("PacketAcAckFirstLogin", "0x6f02", 2, false),
      row<PacketCaAcceptLogin2>("PacketCaAcceptLogin2", "0x7602", 51, false),
      row<PacketCaLogin4>("PacketCaLogin4", "0x7c02", 60, false),
      row<PacketCaClientType>("PacketCaClientType", "0x7f02", 8, false),
      row<PacketAcRefuseLoginR2>("PacketAcRefuseLoginR2", "0x3e08", 26, false),
      row<PacketAcAcceptLogin2>("PacketAcAcceptLogin2", "0xc40a", 64, true),
  };
  for (const Constants& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.desc().name, c.name);
    EXPECT_EQ(c.desc().variable, c.variable);
    EXPECT_FALSE(c.desc().takes_packetver);
    for (PacketVer pv : {0u, 20040705u, 20081218u, 20120307u, 20170830u, 4294967295u}) {
      EXPECT_EQ(c.id_for(pv), c.id_text);
      EXPECT_EQ(c.base_len_for(pv), c.base_len);
    }
  }
}

std::vector<std::uint8_t> digest_login(std::uint16_t id) {
  FixtureWriter w;
  w.u16(id).u32(20).fixed_text("player", 24);
  w.bytes({0xDE, 0xAD, 0xBE, 0xEF}).fill(0x5A, 12).u8(3);
  if (id == 0x01FA) w.u8(9);
  if (id == 0x027C) w.fixed_text("00-11-22", 13);
  return w.take();
}

// The digest stands for the password: none of its bytes is printed.
TEST(DigestLogins, MaskTheDigestInEveryTextForm) {
  struct Case {
    const TypeDesc& type;
    std::uint16_t id;
    std::string_view last_line;
  };
  for (const Case& c :
       {Case{PacketCaLogin2::type_desc(), 0x01DD, " clienttype(unsigned char as u8)[46, 47]: 3"},
        Case{PacketCaLogin3::type_desc(), 0x01FA, " client_info(unsigned char as u8)[47, 48]: 9"},
        Case{PacketCaLogin4::type_desc(), 0x027C,
             " mac_data(char[] as char[])[47, 60]: 00-11-22"}}) {
    SCOPED_TRACE(c.type.name);
    const auto bytes = digest_login(c.id);
    auto decoded = c.type.decode(bytes, 0);
    ASSERT_TRUE(decoded);
    std::unique_ptr<Packet> login = std::move(*decoded);
    ASSERT_EQ(login->raw(), bytes);
    const std::string text = display_text(*login);
    EXPECT_NE(text.find(" passwd_md5(char[] as char[])[30, 46]: ***,\n"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with(c.last_line)) << text;
    for (const std::string& form : {debug_text(*login), pretty_debug_text(*login)}) {
      EXPECT_NE(form.find("passwd_md5[30, 46]: \"***\""), std::string::npos) << form;
      EXPECT_EQ(form.find("DE, AD"), std::string::npos) << form;
      EXPECT_EQ(form.find("5A"), std::string::npos) << form;
    }
    EXPECT_NE(login->to_json(0).find("\"passwd_md5\": \"***\""), std::string::npos)
        << login->to_json(0);
    login->fill_raw();
    EXPECT_EQ(login->raw(), bytes);
  }
}

TEST(PacketCaConnectInfoChanged, NameWithNulsPrintsLettersAndKeepsEveryCharacterInJson) {
  auto bytes = FixtureWriter().u16(0x0200).fixed_text("Ana", 24).take();
  auto info = PacketCaConnectInfoChanged::from(bytes);
  ASSERT_TRUE(info);
  EXPECT_EQ(display_text(*info),
            "PacketCaConnectInfoChanged\n"
            " packet_id(short as i16)[0, 2]: 0X0002,\n"
            " id(char[] as char[])[2, 26]: Ana");
  EXPECT_EQ(info->to_json(0),
            "{\n\"packet_id\": \"0x0002\",\n\"id\": \"Ana" + escaped_nuls(21) + "\"\n}");

  bytes[3] = 0;  // A, NUL, a: the letters either side are joined in the text form
  info = PacketCaConnectInfoChanged::from(bytes);
  ASSERT_TRUE(info);
  EXPECT_TRUE(display_text(*info).ends_with(": Aa"));
  EXPECT_NE(info->to_json(0).find("\"A\\u0000a\\u0000"), std::string::npos);
}

std::vector<std::uint8_t> refusal(std::uint16_t id, std::uint32_t code, std::string_view date) {
  FixtureWriter w;
  w.u16(id);
  if (id == 0x006A) {
    w.u8(static_cast<std::uint8_t>(code));
  } else {
    w.u32(code);
  }
  w.fixed_text(date, 20);
  return w.take();
}

TEST(LoginRefusals, ReadCodeAndBlockDateAndWriteBack) {
  auto one = PacketAcRefuseLogin::from(refusal(0x006A, 3, "2026-12-31 23:59:59"));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->error_code, 3);
  EXPECT_EQ(one->raw().size(), 23u);
  EXPECT_EQ(display_text(*one),
            "PacketAcRefuseLogin\n"
            " packet_id(short as i16)[0, 2]: 0X6A00,\n"
            " error_code(unsigned char as u8)[2, 3]: 3,\n"
            " block_date(char[] as char[])[3, 23]: 2026-12-31 23:59:59");

  auto r2 = PacketAcRefuseLoginR2::from(refusal(0x083E, 259, ""));
  ASSERT_TRUE(r2);
  EXPECT_EQ(r2->error_code, 259u);
  EXPECT_TRUE(
      display_text(*r2).ends_with(" error_code(unsigned int as u32)[2, 6]: 259,\n"
                                  " block_date(char[] as char[])[6, 26]: "))
      << display_text(*r2);
  EXPECT_EQ(r2->to_json(0),
            "{\n\"packet_id\": \"0x3e08\",\n\"error_code\": 259,\n\"block_date\": \"" +
                escaped_nuls(20) + "\"\n}");

  const auto r3_bytes = refusal(0x020B, 259, "x");
  auto r3 = PacketAcRefuseLoginR3::from(r3_bytes);
  ASSERT_TRUE(r3);
  EXPECT_EQ(r3->error_code, 259u);
  const std::string r3_text = display_text(*r3);
  EXPECT_TRUE(r3_text.starts_with("PacketAcRefuseLoginR3\n packet_id(short as i16)[0, 2]: 0X0B02,"))
      << r3_text;
  EXPECT_EQ(
      debug_text(*r3),
      "PacketAcRefuseLoginR3 { packet_id[0, 2]: \"[0B, 02]\", error_code[2, 6]: \"[03, 01, 00, "
      "00]\", block_date[6, 26]: \"[78, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, "
      "00, 00, 00, 00, 00, 00]\" }");
  r3->fill_raw();
  EXPECT_EQ(r3->raw(), r3_bytes);
  EXPECT_FALSE(PacketAcRefuseLoginR3::from(std::span(r3_bytes).first(25)));
}

TEST(PacketScNotifyBan, ReadsTheReasonCode) {
  auto ban = PacketScNotifyBan::from(bytes_of({0x81, 0x00, 0x02}));
  ASSERT_TRUE(ban);
  EXPECT_EQ(display_text(*ban),
            "PacketScNotifyBan\n"
            " packet_id(short as i16)[0, 2]: 0X8100,\n"
            " error_code(unsigned char as u8)[2, 3]: 2");
  EXPECT_EQ(ban->to_json(0), "{\n\"packet_id\": \"0x8100\",\n\"error_code\": 2\n}");
  EXPECT_FALSE(PacketScNotifyBan::from(bytes_of({0x81, 0x00})));
}

// The text tail runs to the byte before the last, whatever that last byte
// holds, and is not cut at an inner NUL.
TEST(PacketAcNotifyError, TextTailCases) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string msg;
  };
  const Case cases[] = {
      {bytes_of({0xF1, 0x01, 0x07, 0x00, 0x61, 0x62, 0x00}), "ab"},
      {bytes_of({0xF1, 0x01, 0x07, 0x00, 0x61, 0x62, 0x63}), "ab"},
      {bytes_of({0xF1, 0x01, 0x08, 0x00, 0x61, 0x00, 0x62, 0x00}), std::string("a\0b", 3)},
      {bytes_of({0xF1, 0x01, 0x05, 0x00, 0x00}), ""},
      {bytes_of({0xF1, 0x01, 0x07, 0x00, 0x61, 0xC3, 0x00}), "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    auto error = PacketAcNotifyError::from(c.bytes);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->packet_length, c.bytes[2]);
    EXPECT_EQ(error->msg, c.msg);
    EXPECT_EQ(error->msg_raw, std::vector<std::uint8_t>(c.bytes.begin() + 4, c.bytes.end()));
    EXPECT_EQ(error->raw(), c.bytes);
  }
  // A length of 4: no room for the closing byte.
  EXPECT_EQ(PacketAcNotifyError::from(bytes_of({0xF1, 0x01, 0x04, 0x00})).error(),
            (DecodeError{4, std::nullopt, 4}));
}

TEST(PacketAcNotifyError, FormsAndWritingBackOneByteShorter) {
  auto error = PacketAcNotifyError::from(
      FixtureWriter().u16(0x01F1).i16(-25536).text("say \"no\"").u8(0).take());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->packet_length, -25536) << "40000 is held as a signed 16-bit value";
  EXPECT_EQ(display_text(*error),
            "PacketAcNotifyError\n"
            " packet_id(short as i16)[0, 2]: 0XF101,\n"
            " packet_length(short as i16)[2, 4]: -25536,\n"
            " msg(char[] as String)[4, ?]: say \"no\"");
  EXPECT_EQ(error->to_json(0),
            "{\n\"packet_id\": \"0xf101\",\n\"packet_length\": -25536,\n"
            "\"msg\": \"say \\\"no\\\"\"\n}");
  EXPECT_TRUE(debug_text(*error).ends_with("msg[4, ?]: \"[73, 61, 79, 20, 22, 6E, 6F, 22, 00]\" }"))
      << debug_text(*error);
  error->fill_raw();
  ASSERT_EQ(error->raw().size(), 12u) << "no closing NUL is added";
  EXPECT_EQ(error->raw()[2], 0x40);
  EXPECT_EQ(error->raw()[3], 0x9C);
}

TEST(PacketAcAckHash, ChallengeBytesSurviveOnlyInTheRawCopy) {
  const auto bytes = bytes_of({0xDC, 0x01, 0x09, 0x00, 0x01, 0x02, 0x03, 0xFE, 0x00});
  auto hash = PacketAcAckHash::from(bytes);
  ASSERT_TRUE(hash);
  EXPECT_EQ(hash->packet_length, 9);
  EXPECT_EQ(hash->secret, "\x01\x02\x03\xEF\xBF\xBD");
  EXPECT_EQ(hash->secret_raw, bytes_of({0x01, 0x02, 0x03, 0xFE, 0x00}));
  EXPECT_TRUE(
      display_text(*hash).ends_with(" secret(char[] as String)[4, ?]: \x01\x02\x03\xEF\xBF\xBD"));
  EXPECT_EQ(debug_text(*hash),
            "PacketAcAckHash { packet_id[0, 2]: \"[DC, 01]\", packet_length[2, 4]: \"[09, 00]\", "
            "secret[4, ?]: \"[01, 02, 03, FE, 00]\" }");
  EXPECT_EQ(hash->to_json(0),
            "{\n\"packet_id\": \"0xdc01\",\n\"packet_length\": 9,\n"
            "\"secret\": \"\\u0001\\u0002\\u0003\xEF\xBF\xBD\"\n}");
  EXPECT_FALSE(PacketAcAckHash::from(std::span(bytes).first(4)));
}

TEST(PacketCsReqEncryption, SignedCounts) {
  const auto bytes = bytes_of({0xC6, 0x01, 0xFF, 0x05});
  auto enc = PacketCsReqEncryption::from(bytes);
  ASSERT_TRUE(enc);
  EXPECT_EQ(enc->enc_count, -1);
  EXPECT_EQ(enc->dec_count, 5);
  EXPECT_EQ(display_text(*enc),
            "PacketCsReqEncryption\n"
            " packet_id(short as i16)[0, 2]: 0XC601,\n"
            " enc_count(char as i8)[2, 3]: -1,\n"
            " dec_count(char as i8)[3, 4]: 5");
  EXPECT_EQ(enc->to_json(0),
            "{\n\"packet_id\": \"0xc601\",\n\"enc_count\": -1,\n\"dec_count\": 5\n}");
  enc->fill_raw();
  EXPECT_EQ(enc->raw(), bytes);
}

TEST(IdOnlyAccountMessages, PrintTheIdLineAlone) {
  auto ack = PacketScAckEncryption::from(bytes_of({0xC7, 0x01, 0xAA}));
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->raw().size(), 2u);
  EXPECT_EQ(display_text(*ack), "PacketScAckEncryption\n packet_id(short as i16)[0, 2]: 0XC701");
  auto first = PacketAcAckFirstLogin::from(bytes_of({0x6F, 0x02}));
  ASSERT_TRUE(first);
  EXPECT_EQ(display_text(*first), "PacketAcAckFirstLogin\n packet_id(short as i16)[0, 2]: 0X6F02");
  EXPECT_EQ(first->to_json(0), "{\n\"packet_id\": \"0x6f02\"\n}");
}

std::vector<std::uint8_t> accept2_bytes(std::int16_t length, std::size_t extra) {
  FixtureWriter w;
  w.u16(0x0276).i16(length).i32(-123456).u32(2000001).u32(99).u32(0x0100007F);
  w.fixed_text("2026-12-16 21:47:33.000", 26).u8(1).i32(-2).fill(0xEE, extra);
  return w.take();
}

TEST(PacketCaAcceptLogin2, FixedFiftyOneBytesWhateverItsLengthFieldSays) {
  const auto bytes = accept2_bytes(83, 32);
  auto accept = PacketCaAcceptLogin2::from(bytes);
  ASSERT_TRUE(accept);
  EXPECT_EQ(accept->packet_length, 83);
  EXPECT_EQ(accept->raw(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 51));
  EXPECT_EQ(accept->auth_code, -123456);
  EXPECT_EQ(accept->i_account_sid, -2);
  EXPECT_FALSE(PacketCaAcceptLogin2::from(std::span(bytes).first(50)));

  const std::string text = display_text(*accept);
  EXPECT_NE(text.find(" auth_code(int as i32)[4, 8]: ***,\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" last_login_time(char[] as char[])[20, 46]: 2026-12-16 21:47:33.000,\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(
      text.ends_with(" sex(unsigned char as u8)[46, 47]: 1,\n"
                     " i_account_sid(int as i32)[47, 51]: -2"))
      << text;
  EXPECT_NE(debug_text(*accept).find("auth_code[4, 8]: \"***\""), std::string::npos);
  EXPECT_EQ(debug_text(*accept).find("C0, 1D, FE, FF"), std::string::npos) << "no code byte shown";
  EXPECT_EQ(accept->to_json(0),
            "{\n\"packet_id\": \"0x7602\",\n\"packet_length\": 83,\n\"auth_code\": 0,\n"
            "\"aid\": 2000001,\n\"user_level\": 99,\n\"last_login_ip\": 16777343,\n"
            "\"last_login_time\": \"2026-12-16 21:47:33.000" +
                escaped_nuls(3) + "\",\n\"sex\": 1,\n\"i_account_sid\": -2\n}");
  accept->fill_raw();
  ASSERT_EQ(accept->raw().size(), 51u);
  EXPECT_EQ(accept->raw()[2], 83) << "packet_length is written as held";
}

TEST(ServerAddrRecords, ReadWriteAndPrintOnTheirOwn) {
  auto bytes = FixtureWriter()
                   .bytes({0x7F, 0x00, 0x00, 0x01, 0x50, 0xC3})
                   .text("ABCDEFGHIJKLMNOPQRST")
                   .u16(7)
                   .u16(1)
                   .u16(2)
                   .take();
  auto addr = ServerAddr::from(bytes);
  ASSERT_TRUE(addr);
  EXPECT_EQ(addr->ip, 0x0100007Fu);
  EXPECT_EQ(addr->port, -15536);
  EXPECT_EQ(addr->name, chars_of<20>(U"ABCDEFGHIJKLMNOPQRST")) << "no NUL needed";
  EXPECT_EQ(display_text(*addr),
            "ServerAddr\n"
            " ip(unsigned long as u32)[0, 4]: 16777343,\n"
            " port(short as i16)[4, 6]: -15536,\n"
            " name(char[] as char[])[6, 26]: ABCDEFGHIJKLMNOPQRST,\n"
            " user_count(unsigned short as u16)[26, 28]: 7,\n"
            " state(unsigned short as u16)[28, 30]: 1,\n"
            " property(unsigned short as u16)[30, 32]: 2");
  addr->fill_raw_with_packetver(20120307);
  EXPECT_EQ(addr->raw(), bytes);
  EXPECT_FALSE(ServerAddr::from(std::span(bytes).first(31)));

  bytes.resize(160, 0);
  bytes[32] = 'u';
  auto addr2 = ServerAddr2::from(bytes);
  ASSERT_TRUE(addr2);
  EXPECT_EQ(addr2->raw().size(), 160u);
  EXPECT_TRUE(display_text(*addr2).ends_with(",\n unknown2(char[] as char[])[32, 160]: u"));
  EXPECT_TRUE(debug_text(*addr2).starts_with("ServerAddr2 { ip[0, 4]: \"[7F, 00, 00, 01]\", "));
  addr2->fill_raw();
  EXPECT_EQ(addr2->raw(), bytes);
  EXPECT_FALSE(ServerAddr2::from(std::span(bytes).first(159)));
}

TEST(PacketAcAcceptLogin2, FixedFieldsAndMaskedCodes) {
  FixtureWriter w;
  w.u16(0x0AC4).i16(64).i32(42).u32(1).u32(2).u32(3).fixed_text("", 26).u8(0);
  w.fixed_text("token-abc", 16).u8(1);
  const auto bytes = w.take();
  auto accept = PacketAcAcceptLogin2::from(bytes);
  ASSERT_TRUE(accept);
  EXPECT_EQ(accept->twitter_flag, 1);
  const std::string text = display_text(*accept);
  EXPECT_NE(text.find(" auth_code(int as i32)[4, 8]: ***,\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" twitter_flag(unsigned char as u8)[63, 64]: 1,\n"), std::string::npos);
  EXPECT_EQ(text.find("token-abc"), std::string::npos) << text;
  const std::string json = accept->to_json(0);
  EXPECT_NE(json.find("\"auth_code\": 0,\n"), std::string::npos) << json;
  EXPECT_NE(json.find("\"twitter_auth_token\": \"***\",\n\"twitter_flag\": 1\n}"),
            std::string::npos)
      << json;
  accept->fill_raw();
  EXPECT_EQ(accept->raw(), bytes);
}

}  // namespace
}  // namespace kelvanor::packets::account_messages_test
