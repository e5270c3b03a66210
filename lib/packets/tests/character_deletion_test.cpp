// Deleting characters, timed and immediate, with the twins of the reservation
// messages; the PIN and password state; renaming.

#include <kelvanor/packets/messages/character_server.hpp>

#include <string>
#include <vector>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::character_deletion_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;

TEST(TimedDeletion, BuiltRequests) {
  PacketChDeleteChar3Reserved reserve;
  reserve.set_gid(150001);
  reserve.fill_raw_with_packetver(20120307);
  EXPECT_EQ(reserve.raw(), bytes_of({0x27, 0x08, 0xF1, 0x49, 0x02, 0x00}));

  PacketChDeleteChar3 confirm;
  confirm.set_gid(150001);
  confirm.set_birth(
      chars_of<6>(U"\u00E9"
                  U"1231"));
  confirm.birth[5] = 0x141;  // only the low byte goes on the wire
  confirm.fill_raw();
  EXPECT_EQ(confirm.raw(),
            bytes_of({0x29, 0x08, 0xF1, 0x49, 0x02, 0x00, 0xE9, '1', '2', '3', '1', 0x41}));

  PacketChDeleteChar3Cancel cancel;
  cancel.set_gid(150001);
  cancel.fill_raw();
  EXPECT_EQ(cancel.raw(), bytes_of({0x2B, 0x08, 0xF1, 0x49, 0x02, 0x00}));
}

// The birth date confirms a deletion: the text forms never show it, the JSON
// form keeps it.
TEST(TimedDeletion, BirthDateIsMaskedInTheTextForms) {
  auto confirm = PacketChDeleteChar3::from(
      FixtureWriter().u16(0x0829).u32(150001).bytes({'9', '9', '0', '1', 0, 0}).take());
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->birth, chars_of<6>(U"9901"));
  EXPECT_EQ(display_text(*confirm),
            "PacketChDeleteChar3\n"
            " packet_id(short as i16)[0, 2]: 0X2908,\n"
            " gid(unsigned long as u32)[2, 6]: 150001,\n"
            " birth(char[] as char[])[6, 12]: ***");
  EXPECT_EQ(debug_text(*confirm),
            "PacketChDeleteChar3 { packet_id[0, 2]: \"[29, 08]\", gid[2, 6]: \"[F1, 49, 02, 00]\", "
            "birth[6, 12]: \"***\" }");
  EXPECT_EQ(confirm->to_json(0),
            "{\n\"packet_id\": \"0x2908\",\n\"gid\": 150001,\n\"birth\": \"***\"\n}");
}

TEST(TimedDeletion, AnswersCarryResultsAsSent) {
  const auto bytes =
      FixtureWriter().u16(0x0828).u32(0xFFFFFFFF).i32(-1).i32(1767225600).u8(0xEE).take();
  auto reserved = PacketHcDeleteChar3Reserved::from(bytes);
  ASSERT_TRUE(reserved);
  EXPECT_EQ(reserved->raw().size(), 14u);
  EXPECT_EQ(display_text(*reserved),
            "PacketHcDeleteChar3Reserved\n"
            " packet_id(short as i16)[0, 2]: 0X2808,\n"
            " gid(unsigned long as u32)[2, 6]: 4294967295,\n"
            " result(int as i32)[6, 10]: -1,\n"
            " delete_reserved_date(long as i32)[10, 14]: 1767225600");
  EXPECT_EQ(reserved->to_json(0),
            "{\n\"packet_id\": \"0x2808\",\n\"gid\": 4294967295,\n\"result\": -1,\n"
            "\"delete_reserved_date\": 1767225600\n}");
  EXPECT_FALSE(PacketHcDeleteChar3Reserved::from(std::span(bytes).first(13)));

  auto deleted = PacketHcDeleteChar3::from(FixtureWriter().u16(0x082A).u32(1).i32(5).take());
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->result, 5);
  auto cancelled =
      PacketHcDeleteChar3Cancel::from(FixtureWriter().u16(0x082C).u32(1).i32(1).take());
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(display_text(*cancelled).ends_with(" result(int as i32)[6, 10]: 1"));
}

// The twins share everything with the reservation messages but their names.
TEST(TimedDeletion, TwinsDifferOnlyByName) {
  const auto request = bytes_of({0x27, 0x08, 0x02, 0x00, 0x00, 0x00});
  auto three = PacketChDeleteChar3Reserved::from(request);
  auto four = PacketChDeleteChar4Reserved::from(request);
  ASSERT_TRUE(three && four);
  EXPECT_EQ(four->id(0), "0x2708");
  EXPECT_EQ(four->name(), "PacketChDeleteChar4Reserved");
  EXPECT_EQ(four->to_json(0), three->to_json(0));
  EXPECT_EQ(display_text(*four), "PacketChDeleteChar4Reserved" + display_text(*three).substr(27));
  EXPECT_EQ(debug_text(*four), "PacketChDeleteChar4Reserved" + debug_text(*three).substr(27));

  const auto answer = FixtureWriter().u16(0x0828).u32(2).i32(0).i32(9).take();
  auto answer3 = PacketHcDeleteChar3Reserved::from(answer);
  auto answer4 = PacketHcDeleteChar4Reserved::from(answer);
  ASSERT_TRUE(answer3 && answer4);
  EXPECT_EQ(answer4->to_json(0), answer3->to_json(0));
  EXPECT_EQ(display_text(*answer4),
            "PacketHcDeleteChar4Reserved" + display_text(*answer3).substr(27));
  answer4->fill_raw();
  EXPECT_EQ(answer4->raw(), answer);
}

TEST(ImmediateDeletion, KeyIsMaskedAndKeptWhole) {
  struct Case {
    const TypeDesc& type;
    std::uint16_t id;
    std::size_t key;
  };
  for (const Case& c : {Case{PacketChDeleteChar::type_desc(), 0x0068, 40},
                        Case{PacketChDeleteChar2::type_desc(), 0x01FB, 50}}) {
    SCOPED_TRACE(c.type.name);
    auto bytes =
        FixtureWriter().u16(c.id).u32(150001).bytes({'a', 0, 0xE9}).zeros(c.key - 3).take();
    ASSERT_FALSE(c.type.decode(std::span(bytes).first(bytes.size() - 1), 0));
    bytes.push_back(0xEE);
    auto decoded = c.type.decode(bytes, 0);
    ASSERT_TRUE(decoded);
    Packet& del = **decoded;
    EXPECT_EQ(del.raw().size(), 6 + c.key);
    const std::string text = display_text(del);
    EXPECT_TRUE(text.ends_with(fmt::format(" key(char[] as char[])[6, {}]: ***", 6 + c.key)))
        << text;
    EXPECT_EQ(debug_text(del).find("E9"), std::string::npos) << debug_text(del);
    EXPECT_TRUE(del.to_json(0).ends_with("\"key\": \"***\"\n}")) << del.to_json(0);
    del.fill_raw();
    bytes.pop_back();
    EXPECT_EQ(del.raw(), bytes);
  }
}

TEST(ImmediateDeletion, BuiltRequestAndTheAnswers) {
  PacketChDeleteChar del;
  del.set_gid(150001);
  del.fill_raw();
  auto expected = bytes_of({0x68, 0x00, 0xF1, 0x49, 0x02, 0x00});
  expected.resize(46, 0);
  EXPECT_EQ(del.raw(), expected);

  // The reader takes the id bytes as they come; the JSON form names the type's id.
  auto other_id = expected;
  other_id[0] = 0x99;
  auto odd = PacketChDeleteChar::from(other_id);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->packet_id, 0x0099);
  EXPECT_NE(display_text(*odd).find("0X9900"), std::string::npos);
  EXPECT_TRUE(odd->to_json(0).starts_with("{\n\"packet_id\": \"0x6800\",\n"));

  auto accepted = PacketHcAcceptDeletechar::from(bytes_of({0x6F, 0x00}));
  ASSERT_TRUE(accepted);
  EXPECT_EQ(debug_text(*accepted), "PacketHcAcceptDeletechar { packet_id[0, 2]: \"[6F, 00]\" }");
  EXPECT_EQ(accepted->to_json(0), "{\n\"packet_id\": \"0x6f00\"\n}");
  auto refused = PacketHcRefuseDeletechar::from(bytes_of({0x70, 0x00, 0xFF}));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->to_json(0), "{\n\"packet_id\": \"0x7000\",\n\"error_code\": 255\n}");
}

TEST(PinAndPassword, SignedAndUnsignedFields) {
  const auto bytes = FixtureWriter().u16(0x08B9).i32(-1).u32(0xFFFFFFFF).i16(-2).take();
  auto state = PacketPincodeLoginstate::from(bytes);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->pincode_seed, -1);
  EXPECT_EQ(state->aid, 4294967295u);
  EXPECT_EQ(state->response, -2);
  EXPECT_EQ(display_text(*state),
            "PacketPincodeLoginstate\n"
            " packet_id(short as i16)[0, 2]: 0XB908,\n"
            " pincode_seed(int as i32)[2, 6]: -1,\n"
            " aid(unsigned long as u32)[6, 10]: 4294967295,\n"
            " response(short as i16)[10, 12]: -2");
  EXPECT_EQ(state->to_json(0),
            "{\n\"packet_id\": \"0xb908\",\n\"pincode_seed\": -1,\n"
            "\"aid\": 4294967295,\n\"response\": -2\n}");
  state->fill_raw();
  EXPECT_EQ(state->raw(), bytes);
  EXPECT_FALSE(PacketPincodeLoginstate::from(std::span(bytes).first(11)));

  auto password =
      PacketHcRequestCharacterPassword::from(FixtureWriter().u16(0x023E).i16(-32768).u32(7).take());
  ASSERT_TRUE(password);
  EXPECT_EQ(display_text(*password),
            "PacketHcRequestCharacterPassword\n"
            " packet_id(short as i16)[0, 2]: 0X3E02,\n"
            " result(short as i16)[2, 4]: -32768,\n"
            " dummy_value(unsigned long as u32)[4, 8]: 7");
}

TEST(Renaming, RequestsAndAnswers) {
  const auto bytes =
      FixtureWriter().u16(0x028D).u32(2000001).u32(150001).bytes({'N', 'e', 0xE9}).zeros(21).take();
  auto check = PacketChReqIsValidCharname::from(bytes);
  ASSERT_TRUE(check);
  EXPECT_EQ(display_text(*check),
            "PacketChReqIsValidCharname\n"
            " packet_id(short as i16)[0, 2]: 0X8D02,\n"
            " dw_aid(unsigned long as u32)[2, 6]: 2000001,\n"
            " dw_gid(unsigned long as u32)[6, 10]: 150001,\n"
            " sz_char_name(char[] as char[])[10, 34]: Ne\xC3\xA9");
  EXPECT_EQ(check->to_json(0),
            "{\n\"packet_id\": \"0x8d02\",\n\"dw_aid\": 2000001,\n"
            "\"dw_gid\": 150001,\n\"sz_char_name\": \"Ne\xC3\xA9" +
                escaped_nuls(21) + "\"\n}");
  check->fill_raw();
  EXPECT_EQ(check->raw(), bytes);

  auto ack = PacketHcAckIsValidCharname::from(bytes_of({0x8E, 0x02, 0xFF, 0xFF, 0x00, 0x00}));
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->s_result, -1);
  EXPECT_EQ(ack->raw().size(), 4u);
  auto change = PacketChReqChangeCharname::from(bytes_of({0x8F, 0x02, 0x01, 0x00, 0x00, 0x00}));
  ASSERT_TRUE(change);
  EXPECT_TRUE(display_text(*change).ends_with(" dw_gid(unsigned long as u32)[2, 6]: 1"));
  auto changed = PacketHcAckChangeCharname::from(bytes_of({0x90, 0x02, 0x02, 0x00}));
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->to_json(0), "{\n\"packet_id\": \"0x9002\",\n\"s_result\": 2\n}");
}

}  // namespace
}  // namespace kelvanor::packets::character_deletion_test
