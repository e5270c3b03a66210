// The account authentication extension messages: every fixed layout against
// its table, the catalogue of ids and lengths, the single sign-on requests
// with their trailing text, the one-time-password answer cut at its fixed
// length, the masked credentials, the electronic-key notices, the account
// information and billing values, and the JSON readers.

#include <kelvanor/packets/messages/account_auth.hpp>

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::account_auth_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::escaped_nuls;
using testing::fixed_layout;
using testing::kChars;
using testing::kI16;
using testing::kU16;
using testing::kU32;
using testing::kU8;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kText = "char[] as String";

TEST(AccountAuth, EveryFixedLayoutReadsItsSlices) {
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketAcSsoLoginAck::type_desc(), 4, {{"result", kU16, 2}}),
      fixed_layout(PacketAcOtpUser::type_desc(), 2, {}),
      fixed_layout(PacketCaOtpAuthReq::type_desc(), 9, {{"otpcode", kChars, 7}}),
      fixed_layout(PacketAcAskPngameroom::type_desc(), 2, {}),
      fixed_layout(PacketCaReplyPngameroom::type_desc(), 3, {{"permission", kU8, 1}}),
      fixed_layout(PacketCaLoginPcbang::type_desc(), 84,
                   {{"version", kU32, 4},
                    {"id", kChars, 24},
                    {"passwd", kChars, 24},
                    {"clienttype", kU8, 1},
                    {"ip", kChars, 16},
                    {"mac_adress", kChars, 13}}),
      fixed_layout(PacketCaLoginHan::type_desc(), 85,
                   {{"version", kU32, 4},
                    {"id", kChars, 24},
                    {"passwd", kChars, 24},
                    {"clienttype", kU8, 1},
                    {"m_sz_ip", kChars, 16},
                    {"m_sz_mac_addr", kChars, 13},
                    {"is_han_game_user", kU8, 1}}),
      fixed_layout(PacketAcReqLoginOldekey::type_desc(), 11, {{"m_seed_value", kChars, 9}}),
      fixed_layout(PacketAcReqLoginNewekey::type_desc(), 11, {{"m_seed_value", kChars, 9}}),
      fixed_layout(PacketAcReqLoginCardpass::type_desc(), 11, {{"m_seed_value", kChars, 9}}),
      fixed_layout(PacketCaAckLoginOldekey::type_desc(), 20,
                   {{"m_seed_value", kChars, 9}, {"m_ekey", kChars, 9}}),
      fixed_layout(PacketCaAckLoginNewekey::type_desc(), 20,
                   {{"m_seed_value", kChars, 9}, {"m_ekey", kChars, 9}}),
      fixed_layout(PacketCaAckLoginCardpass::type_desc(), 30, {{"mcard_pass", kChars, 28}}),
      fixed_layout(PacketAcReqLoginAccountInfo::type_desc(), 2, {}),
      fixed_layout(PacketCaAckLoginAccountInfo::type_desc(), 40,
                   {{"sex", kI16, 2}, {"b_point", kI16, 2}, {"email", kChars, 34}}),
      fixed_layout(PacketAcAckPtIdInfo::type_desc(), 44,
                   {{"sz_ptid", kChars, 21}, {"sz_ptnum_id", kChars, 21}}),
      fixed_layout(PacketAcRequestSecondPassword::type_desc(), 8,
                   {{"result", kI16, 2}, {"dw_seed", kU32, 4}}),
      fixed_layout(PacketAcEventResult::type_desc(), 6, {{"event_item_count", kU32, 4}}),
      fixed_layout(PacketScBillingInfo::type_desc(), 18,
                   {{"dw_amount_remain", kU32, 4},
                    {"dw_quantity_remain", kU32, 4},
                    {"dw_reserved1", kU32, 4},
                    {"dw_reserved2", kU32, 4}}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  const testing::DeclaredType declared[] = {
      {&PacketCaSsoLoginReq::type_desc(),
       92,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"version", kU32, "4, 8"},
        {"clienttype", kU8, "8, 9"},
        {"id", kChars, "9, 33"},
        {"passwd", kChars, "33, 60"},
        {"mac_adress", kChars, "60, 77"},
        {"ip", kChars, "77, 92"},
        {"t1", kText, "92, ?"}}},
      {&PacketCaSsoLoginReqa::type_desc(),
       65,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"version", kU32, "4, 8"},
        {"clienttype", kU8, "8, 9"},
        {"id", kChars, "9, 33"},
        {"mac_addr", kChars, "33, 50"},
        {"ip_addr", kChars, "50, 65"},
        {"t1", kText, "65, ?"}}},
      {&PacketAcOtpAuthAck::type_desc(),
       6,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"login_result", kU16, "4, 6"}}},
  };
  testing::expect_declared(declared);
}

// Ids, lengths and framing as the decoder's catalogue has them, written apart
// from the declarations. The one-time-password answer carries a length field
// but is cut at its fixed 6 bytes.
TEST(AccountAuth, CatalogueAndFraming) {
  const testing::CatalogueLine lines[] = {
      {"PacketAcAckAuthekeyFailNotmatchcardpass", 0x026e, 4, 4},
      {"PacketAcAckEkeyFailAuthrefuse", 0x026a, 4, 4},
      {"PacketAcAckEkeyFailInputekey", 0x026b, 4, 4},
      {"PacketAcAckEkeyFailNeedcardpass", 0x026d, 4, 4},
      {"PacketAcAckEkeyFailNotexist", 0x0267, 4, 4},
      {"PacketAcAckEkeyFailNotice", 0x026c, 4, 4},
      {"PacketAcAckEkeyFailNotusedekey", 0x0269, 4, 4},
      {"PacketAcAckEkeyFailNotusesekey", 0x0268, 4, 4},
      {"PacketAcAckPtIdInfo", 0x0272, 44, 44},
      {"PacketAcAskPngameroom", 0x01be, 2, 2},
      {"PacketAcEventResult", 0x023d, 6, 6},
      {"PacketAcOtpAuthAck", 0x0823, 6, 6},
      {"PacketAcOtpUser", 0x0821, 2, 2},
      {"PacketAcReqLoginAccountInfo", 0x0270, 2, 2},
      {"PacketAcReqLoginCardpass", 0x0263, 11, 11},
      {"PacketAcReqLoginNewekey", 0x0262, 11, 11},
      {"PacketAcReqLoginOldekey", 0x0261, 11, 11},
      {"PacketAcRequestSecondPassword", 0x02ad, 8, 8},
      {"PacketAcSsoLoginAck", 0x0826, 4, 4},
      {"PacketCaAckLoginAccountInfo", 0x0271, 40, 40},
      {"PacketCaAckLoginCardpass", 0x0266, 30, 30},
      {"PacketCaAckLoginNewekey", 0x0265, 20, 20},
      {"PacketCaAckLoginOldekey", 0x0264, 20, 20},
      {"PacketCaLoginHan", 0x02b0, 85, 85},
      {"PacketCaLoginPcbang", 0x0277, 84, 84},
      {"PacketCaOtpAuthReq", 0x0822, 9, 9},
      {"PacketCaReplyPngameroom", 0x01bf, 3, 3},
      {"PacketCaSsoLoginReq", 0x0825, std::nullopt, 93},
      {"PacketCaSsoLoginReqa", 0x825a, std::nullopt, 66},
      {"PacketScBillingInfo", 0x01b5, 18, 18},
  };
  const PacketVer versions[] = {0u, 20120307u, testing::kNewest};
  testing::expect_catalogue(lines, versions);
  testing::expect_json_failure(
      lines, {"PacketAcAckPtIdInfo", "PacketAcAskPngameroom", "PacketAcOtpUser",
              "PacketAcReqLoginAccountInfo", "PacketAcReqLoginCardpass", "PacketAcReqLoginNewekey",
              "PacketAcReqLoginOldekey", "PacketCaAckLoginCardpass", "PacketCaAckLoginNewekey",
              "PacketCaAckLoginOldekey", "PacketCaOtpAuthReq"});

  const testing::FramedIdentity identities[] = {
      {&PacketCaSsoLoginReq::type_desc(), 0x0825, "0x2508", 92, true},
      {&PacketCaSsoLoginReqa::type_desc(), 0x825a, "0x5a82", 65, true},
      {&PacketAcOtpAuthAck::type_desc(), 0x0823, "0x2308", 6},
      {&PacketScBillingInfo::type_desc(), 0x01b5, "0xb501", 18},
  };
  testing::expect_framing(identities, versions);
}

// The types whose readable forms mask a credential, which the packet trace
// also never dumps.
TEST(AccountAuth, CredentialsAreSecret) {
  for (const TypeDesc* type :
       {&PacketCaSsoLoginReq::type_desc(), &PacketCaLoginHan::type_desc(),
        &PacketCaLoginPcbang::type_desc(), &PacketCaOtpAuthReq::type_desc(),
        &PacketCaAckLoginOldekey::type_desc(), &PacketCaAckLoginNewekey::type_desc(),
        &PacketCaAckLoginCardpass::type_desc()}) {
    EXPECT_TRUE(codec::carries_secret(*type)) << type->name;
  }
  for (const TypeDesc* type :
       {&PacketCaSsoLoginReqa::type_desc(), &PacketAcReqLoginOldekey::type_desc(),
        &PacketCaAckLoginAccountInfo::type_desc(), &PacketAcRequestSecondPassword::type_desc()}) {
    EXPECT_FALSE(codec::carries_secret(*type)) << type->name;
  }
}

Bytes sso_request(std::int16_t length, std::initializer_list<std::uint8_t> tail) {
  FixtureWriter w;
  w.u16(0x0825).i16(length).u32(55).u8(2).fixed_text("player", 24);
  w.fixed_text("abcdefghijklmnopqrstuvwxyz0", 27).fixed_text("00-11-22-33-44-55", 17);
  w.fixed_text("10.0.0.1", 15).bytes(tail);
  return w.take();
}

TEST(AccountAuth, SingleSignOnRequestsEndInAText) {
  const Bytes wire = sso_request(200, {'a', 'b', 'c', 0});
  const auto request = PacketCaSsoLoginReq::from(wire);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->t1, "abc");
  EXPECT_EQ(request->t1_raw, bytes_of({'a', 'b', 'c', 0}));
  EXPECT_EQ(request->packet_length, 200);
  EXPECT_EQ(request->raw(), wire);

  const std::string text = display_text(*request);
  EXPECT_NE(text.find(" id(char[] as char[])[9, 33]: player,\n"
                      " passwd(char[] as char[])[33, 60]: ***,\n"
                      " mac_adress(char[] as char[])[60, 77]: 00-11-22-33-44-55,\n"
                      " ip(char[] as char[])[77, 92]: 10.0.0.1,\n"
                      " t1(char[] as String)[92, ?]: abc"),
            std::string::npos)
      << text;
  for (const std::string& debug : {debug_text(*request), pretty_debug_text(*request)}) {
    EXPECT_NE(debug.find("passwd[33, 60]: \"***\""), std::string::npos) << debug;
    EXPECT_NE(debug.find("t1[92, ?]: \"[61, 62, 63, 00]\""), std::string::npos) << debug;
    EXPECT_EQ(debug.find("61, 62, 63, 64"), std::string::npos) << "no password byte";
  }
  EXPECT_NE(request->to_json(0).find("\"passwd\": \"***\",\n"), std::string::npos);

  // Written back as held, the request loses the byte taken as the
  // terminator, and its length field stays as read.
  auto again = *request;
  again.set_t1_raw(bytes_of({9, 9, 9, 9, 9}));
  again.fill_raw();
  EXPECT_EQ(again.raw(), Bytes(wire.begin(), wire.end() - 1));

  const auto empty = PacketCaSsoLoginReq::from(sso_request(93, {0}));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->t1, "");
  EXPECT_EQ(empty->t1_raw.size(), 1u);
  EXPECT_FALSE(PacketCaSsoLoginReq::from(sso_request(92, {})));

  // The variant: no password, and an id whose text is its wire bytes.
  FixtureWriter w;
  w.u16(0x825a).i16(66).u32(1).u8(0).fixed_text("player", 24).zeros(32).u8('x').u8(0);
  const auto variant = PacketCaSsoLoginReqa::from(w.take());
  ASSERT_TRUE(variant);
  EXPECT_EQ(variant->packet_id, -32166);
  EXPECT_EQ(variant->t1, "x");
  EXPECT_EQ(variant->id(0), "0x5a82");
  EXPECT_TRUE(display_text(*variant).starts_with(
      "PacketCaSsoLoginReqa\n packet_id(short as i16)[0, 2]: 0X5A82,\n"));
  EXPECT_TRUE(variant->to_json(0).starts_with("{\n\"packet_id\": \"0x5a82\",\n"));
  EXPECT_FALSE(PacketCaSsoLoginReqa::from(std::span(variant->raw()).first(65)));
}

TEST(AccountAuth, OneTimePasswords) {
  const Bytes wire = bytes_of({0x23, 0x08, 20, 0, 3, 0});
  Bytes longer = wire;
  longer.insert(longer.end(), {1, 2, 3});
  auto answer = *PacketAcOtpAuthAck::from(longer);
  EXPECT_EQ(answer.packet_length, 20);
  EXPECT_EQ(answer.login_result, 3);
  EXPECT_EQ(answer.raw(), wire);
  answer.fill_raw();
  EXPECT_EQ(answer.raw(), wire);

  const auto code =
      PacketCaOtpAuthReq::from(bytes_of({0x22, 0x08, '1', '2', '3', '4', '5', '6', '7'}));
  ASSERT_TRUE(code);
  EXPECT_EQ(display_text(*code),
            "PacketCaOtpAuthReq\n packet_id(short as i16)[0, 2]: 0X2208,\n"
            " otpcode(char[] as char[])[2, 9]: ***");
  EXPECT_EQ(debug_text(*code),
            "PacketCaOtpAuthReq { packet_id[0, 2]: \"[22, 08]\", otpcode[2, 9]: \"***\" }");
  EXPECT_TRUE(code->to_json(0).ends_with("\"otpcode\": \"***\"\n}"));

  // An empty code is masked too; a longer one from JSON keeps 7 characters.
  EXPECT_TRUE(display_text(PacketCaOtpAuthReq()).ends_with("[2, 9]: ***"));
  auto parsed = *read_json<PacketCaOtpAuthReq>(R"({"otpcode": "987654321"})");
  parsed.fill_raw();
  EXPECT_EQ(parsed.raw(), bytes_of({0x22, 0x08, '9', '8', '7', '6', '5', '4', '3'}));
}

TEST(AccountAuth, PortalAndPcCafeLogins) {
  FixtureWriter w;
  w.u16(0x02b0).u32(7).fixed_text("player", 24).fixed_text("s3cret", 24).u8(1);
  w.fixed_text("192.168.0.1", 16)
      .bytes({'A', 0xE9})
      .zeros(11)
      .u8(1)
      .bytes({0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
  const Bytes wire = w.take();
  const auto han = PacketCaLoginHan::from(wire);
  ASSERT_TRUE(han);
  EXPECT_EQ(han->raw(), Bytes(wire.begin(), wire.begin() + 85));
  EXPECT_EQ(han->m_sz_mac_addr[1], U'\u00e9');
  EXPECT_EQ(display_text(*han),
            "PacketCaLoginHan\n packet_id(short as i16)[0, 2]: 0XB002,\n"
            " version(unsigned long as u32)[2, 6]: 7,\n"
            " id(char[] as char[])[6, 30]: player,\n"
            " passwd(char[] as char[])[30, 54]: ***,\n"
            " clienttype(unsigned char as u8)[54, 55]: 1,\n"
            " m_sz_ip(char[] as char[])[55, 71]: 192.168.0.1,\n"
            " m_sz_mac_addr(char[] as char[])[71, 84]: A\xC3\xA9,\n"
            " is_han_game_user(unsigned char as u8)[84, 85]: 1");
  EXPECT_NE(debug_text(*han).find("passwd[30, 54]: \"***\", clienttype"), std::string::npos);
  const std::string json = han->to_json(0);
  EXPECT_NE(json.find("\"id\": \"player" + escaped_nuls(18) + "\",\n\"passwd\": \"***\",\n"),
            std::string::npos)
      << json;

  // The same 84 bytes are a whole PC-cafe login and one byte short of a
  // portal login.
  const auto pcbang = PacketCaLoginPcbang::from(std::span(wire).first(84));
  ASSERT_TRUE(pcbang);
  EXPECT_NE(display_text(*pcbang).find(" passwd(char[] as char[])[30, 54]: ***,\n"),
            std::string::npos);
  EXPECT_TRUE(display_text(*pcbang).ends_with(" mac_adress(char[] as char[])[71, 84]: A\xC3\xA9"));
  EXPECT_EQ(PacketCaLoginHan::from(std::span(wire).first(84)).error().index, 84u);

  // From JSON: texts cut to their width, characters above U+00FF written as
  // their low byte.
  auto parsed = *read_json<PacketCaLoginHan>(
      "{\"id\": \"\xC5\x81"
      "bcdefghijklmnopqrstuvwxyz1234\", \"passwd\": \"pass5\"}");
  EXPECT_TRUE(parsed.raw().empty());
  parsed.fill_raw();
  ASSERT_EQ(parsed.raw().size(), 85u);
  EXPECT_EQ(parsed.raw()[6], 0x41);
  EXPECT_EQ(parsed.raw()[29], 'x');  // the 24th character
  EXPECT_EQ(Bytes(parsed.raw().begin() + 30, parsed.raw().begin() + 36),
            bytes_of({'p', 'a', 's', 's', '5', 0}));

  const auto reply = PacketCaReplyPngameroom::from(bytes_of({0xBF, 0x01, 0x01}));
  EXPECT_TRUE(display_text(*reply).ends_with(" permission(unsigned char as u8)[2, 3]: 1"));
  EXPECT_EQ(PacketAcAskPngameroom().to_json(0), "{\n\"packet_id\": \"0xbe01\"\n}");
}

TEST(AccountAuth, ElectronicKeysAndCardPasswords) {
  FixtureWriter w;
  w.u16(0x0264).bytes({'1', '2', '3', '4', '5', 0, 0, 0, 0}).fixed_text("KEYKEYKEY", 9);
  w.bytes({0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
  const Bytes wire = w.take();
  const auto answer = PacketCaAckLoginOldekey::from(wire);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->raw().size(), 20u);
  EXPECT_EQ(display_text(*answer),
            "PacketCaAckLoginOldekey\n packet_id(short as i16)[0, 2]: 0X6402,\n"
            " m_seed_value(char[] as char[])[2, 11]: 12345,\n"
            " m_ekey(char[] as char[])[11, 20]: ***");
  EXPECT_EQ(answer->to_json(0), "{\n\"packet_id\": \"0x6402\",\n\"m_seed_value\": \"12345" +
                                    escaped_nuls(4) + "\",\n\"m_ekey\": \"***\"\n}");
  const auto short_key = PacketCaAckLoginOldekey::from(std::span(wire).first(15));
  ASSERT_FALSE(short_key);
  EXPECT_EQ(short_key.error().index, 11u);
  EXPECT_EQ(short_key.error().range_end, 20u);

  // An empty key is masked as well.
  EXPECT_TRUE(
      display_text(PacketCaAckLoginNewekey()).ends_with("m_ekey(char[] as char[])[11, 20]: ***"));

  const Bytes card =
      FixtureWriter().u16(0x0266).fixed_text("CARDPASSWORD0123456789ABCDEF", 28).take();
  const auto cardpass = PacketCaAckLoginCardpass::from(card);
  ASSERT_TRUE(cardpass);
  EXPECT_EQ(pretty_debug_text(*cardpass),
            "PacketCaAckLoginCardpass {\n    packet_id[0, 2]: \"[66, 02]\",\n"
            "    mcard_pass[2, 30]: \"***\",\n}");
  EXPECT_TRUE(cardpass->to_json(0).ends_with("\"mcard_pass\": \"***\"\n}"));

  // Seeds are shown in full; from JSON a key keeps 9 characters.
  const auto seed =
      PacketAcReqLoginCardpass::from(bytes_of({0x63, 0x02, 0xE9, 'b', 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(
      display_text(*seed).ends_with("m_seed_value(char[] as char[])[2, 11]: \xC3\xA9"
                                    "b"));
  const auto key = read_json<PacketCaAckLoginNewekey>(R"({"m_ekey": "abcdefghijkl"})");
  EXPECT_EQ(key->m_ekey, testing::chars_of<9>(U"abcdefghi"));
}

// The eight failure notices differ only in id and name.
TEST(AccountAuth, ElectronicKeyFailureNotices) {
  const struct {
    const TypeDesc* type;
    std::uint16_t id;
    std::int16_t error_code;
  } notices[] = {
      {&PacketAcAckEkeyFailNotexist::type_desc(), 0x0267, 5},
      {&PacketAcAckEkeyFailNotusesekey::type_desc(), 0x0268, -1},
      {&PacketAcAckEkeyFailNotusedekey::type_desc(), 0x0269, 2},
      {&PacketAcAckEkeyFailAuthrefuse::type_desc(), 0x026a, 3},
      {&PacketAcAckEkeyFailInputekey::type_desc(), 0x026b, 4},
      {&PacketAcAckEkeyFailNotice::type_desc(), 0x026c, 32767},
      {&PacketAcAckEkeyFailNeedcardpass::type_desc(), 0x026d, 1},
      {&PacketAcAckAuthekeyFailNotmatchcardpass::type_desc(), 0x026e, -32768},
  };
  for (const auto& n : notices) {
    SCOPED_TRACE(std::string(n.type->name));
    const Bytes wire = FixtureWriter().u16(n.id).i16(n.error_code).take();
    auto decoded = n.type->decode(wire, 0);
    ASSERT_TRUE(decoded);
    const Packet& notice = **decoded;
    const std::string id_bytes = fmt::format("{:02X}{:02X}", wire[0], wire[1]);
    EXPECT_EQ(display_text(notice), fmt::format("{}\n packet_id(short as i16)[0, 2]: 0X{},\n"
                                                " error_code(short as i16)[2, 4]: {}",
                                                n.type->name, id_bytes, n.error_code));
    EXPECT_EQ(debug_text(notice), fmt::format("{} {{ packet_id[0, 2]: \"[{:02X}, {:02X}]\", "
                                              "error_code[2, 4]: \"[{:02X}, {:02X}]\" }}",
                                              n.type->name, wire[0], wire[1], wire[2], wire[3]));
    EXPECT_EQ(notice.to_json(0),
              fmt::format("{{\n\"packet_id\": \"0x{:02x}{:02x}\",\n\"error_code\": {}\n}}", wire[0],
                          wire[1], n.error_code));
    EXPECT_EQ(notice.raw(), wire);
    EXPECT_FALSE(n.type->decode(std::span(wire).first(3), 0));
  }

  // The worked example, spelled out; a changed id is written, while the type
  // keeps its name and id text.
  auto notice = *PacketAcAckEkeyFailNotexist::from(bytes_of({0x67, 0x02, 0x05, 0x00, 0x09}));
  EXPECT_EQ(display_text(notice),
            "PacketAcAckEkeyFailNotexist\n packet_id(short as i16)[0, 2]: 0X6702,\n"
            " error_code(short as i16)[2, 4]: 5");
  EXPECT_EQ(debug_text(notice),
            "PacketAcAckEkeyFailNotexist { packet_id[0, 2]: \"[67, 02]\", "
            "error_code[2, 4]: \"[05, 00]\" }");
  EXPECT_EQ(notice.to_json(0), "{\n\"packet_id\": \"0x6702\",\n\"error_code\": 5\n}");
  EXPECT_EQ(notice.raw(), bytes_of({0x67, 0x02, 0x05, 0x00}));
  notice.packet_id = 0x0268;
  notice.fill_raw();
  EXPECT_EQ(notice.raw(), bytes_of({0x68, 0x02, 0x05, 0x00}));
  EXPECT_EQ(notice.id(0), "0x6702");
  EXPECT_EQ(notice.name(), "PacketAcAckEkeyFailNotexist");
  EXPECT_EQ(read_json<PacketAcAckEkeyFailNotice>(R"({"error_code": "-1"})")->error_code, -1);
}

TEST(AccountAuth, AccountInformationAndBilling) {
  const Bytes billing =
      bytes_of({0xB5, 0x01, 0x0A, 0, 0, 0, 0x03, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
  auto info = *PacketScBillingInfo::from(billing);
  EXPECT_EQ(info.dw_amount_remain, 10u);
  EXPECT_EQ(info.dw_quantity_remain, 3u);
  EXPECT_EQ(info.dw_reserved2, 4294967295u);
  info.fill_raw();
  EXPECT_EQ(info.raw(), billing);
  info.packet_id = 0x01b6;
  info.fill_raw();
  EXPECT_EQ(info.raw()[0], 0xB6);
  EXPECT_TRUE(info.to_json(0).starts_with("{\n\"packet_id\": \"0xb501\",\n"));

  const auto second =
      PacketAcRequestSecondPassword::from(bytes_of({0xAD, 0x02, 0xFF, 0xFF, 1, 0, 0, 0}));
  EXPECT_EQ(second->result, -1);
  EXPECT_EQ(second->dw_seed, 1u);
  EXPECT_TRUE(display_text(*second).ends_with(" dw_seed(unsigned long as u32)[4, 8]: 1"));

  FixtureWriter w;
  w.u16(0x0271).i16(1).i16(-2).bytes({'a', 0, 'b'}).zeros(31);
  const Bytes account = w.take();
  auto answer = *PacketCaAckLoginAccountInfo::from(account);
  EXPECT_TRUE(display_text(answer).ends_with(" email(char[] as char[])[6, 40]: ab"));
  answer.fill_raw();
  EXPECT_EQ(answer.raw(), account);
  const auto cut = PacketCaAckLoginAccountInfo::from(std::span(account).first(39));
  EXPECT_EQ(cut.error().index, 6u);
  EXPECT_EQ(cut.error().range_end, 40u);
  EXPECT_EQ(PacketCaAckLoginAccountInfo::from(std::span(account).first(5)).error().index, 5u);

  auto ids = *read_json<PacketAcAckPtIdInfo>(
      R"({"sz_ptid": "abcdefghijklmnopqrstuvwxy", "sz_ptnum_id": "abc"})");
  EXPECT_EQ(ids.sz_ptid, testing::chars_of<21>(U"abcdefghijklmnopqrstu"));
  ids.fill_raw();
  ASSERT_EQ(ids.raw().size(), 44u);
  EXPECT_EQ(Bytes(ids.raw().begin(), ids.raw().begin() + 2), bytes_of({0x72, 0x02}));
  EXPECT_EQ(read_json<PacketScBillingInfo>(R"({"dw_amount_remain": "+7"})")->dw_amount_remain, 7u);
}

TEST(AccountAuth, JsonReadersNameTheFailingField) {
  using testing::expect_json_error;
  expect_json_error<PacketCaLoginHan>(R"({"version": "1", "is_han_game_user": "256"})",
                                      "Invalid value 256 for is_han_game_user");
  expect_json_error<PacketCaLoginHan>(R"({"clienttype": "x", "version": "4294967296"})",
                                      "Invalid value 4294967296 for version");
  expect_json_error<PacketCaLoginPcbang>(R"({"version": "-1"})", "Invalid value -1 for version");
  expect_json_error<PacketCaLoginPcbang>(R"({"version": ""})", "Invalid value  for version");
  expect_json_error<PacketCaLoginPcbang>(R"({"clienttype": "256"})",
                                         "Invalid value 256 for clienttype");
  expect_json_error<PacketCaReplyPngameroom>(R"({"permission": "-1"})",
                                             "Invalid value -1 for permission");
  expect_json_error<PacketCaSsoLoginReq>(R"({"t1": "x", "packet_length": "32768"})",
                                         "Invalid value 32768 for packet_length");
  expect_json_error<PacketAcSsoLoginAck>(R"({"result": "65536"})",
                                         "Invalid value 65536 for result");
  expect_json_error<PacketAcOtpAuthAck>(R"({"login_result": "-1"})",
                                        "Invalid value -1 for login_result");
  expect_json_error<PacketAcAckEkeyFailNeedcardpass>(R"({"error_code": "40000"})",
                                                     "Invalid value 40000 for error_code");
  expect_json_error<PacketCaAckLoginAccountInfo>(R"({"sex": "32768"})",
                                                 "Invalid value 32768 for sex");
  expect_json_error<PacketScBillingInfo>(R"({"dw_amount_remain": "-1"})",
                                         "Invalid value -1 for dw_amount_remain");
  expect_json_error<PacketAcRequestSecondPassword>(R"({"dw_seed": "1.0"})",
                                                   "Invalid value 1.0 for dw_seed");

  const auto clienttype = read_json<PacketCaLoginPcbang>(R"({"clienttype": "+7"})");
  EXPECT_EQ(clienttype->clienttype, 7);
  const auto sso = read_json<PacketCaSsoLoginReq>(R"({"t1": "hello", "passwd": "pw"})");
  ASSERT_TRUE(sso);
  EXPECT_EQ(sso->t1, "hello");
  EXPECT_TRUE(sso->t1_raw.empty());
  EXPECT_EQ(read_json<PacketCaAckLoginAccountInfo>(R"({"sex": "-32768"})")->sex, -32768);
}

}  // namespace
}  // namespace kelvanor::packets::account_auth_test
