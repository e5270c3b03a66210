// The mail messages: every fixed layout against its table, the catalogue of
// ids and lengths, the mailbox list counted by the input's length, the opened
// mail with its attached item's cards and its body, the send request's body,
// and the JSON readers.

#include <kelvanor/packets/messages/mail_auction_quest.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::mail_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::fixed_layout;
using testing::kBool;
using testing::kChars;
using testing::kI16;
using testing::kI32;
using testing::kI8;
using testing::kLong;
using testing::kU16;
using testing::kU32;
using testing::kU8;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

TEST(Mail, EveryFixedLayoutReadsItsSlices) {
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketCzMailGetList::type_desc(), 2, {}),
      fixed_layout(PacketCzMailOpen::type_desc(), 6, {{"mail_id", kI32, 4}}),
      fixed_layout(PacketCzMailDelete::type_desc(), 6, {{"mail_id", kI32, 4}}),
      fixed_layout(PacketCzMailGetItem::type_desc(), 6, {{"mail_id", kI32, 4}}),
      fixed_layout(PacketZcMailReqGetItem::type_desc(), 3, {{"result", kI8, 1}}),
      fixed_layout(PacketCzMailResetItem::type_desc(), 4, {{"atype", kI16, 2}}),
      fixed_layout(PacketCzMailAddItem::type_desc(), 8, {{"index", kI16, 2}, {"count", kI32, 4}}),
      fixed_layout(PacketZcMailReqSend::type_desc(), 3, {{"result", kI8, 1}}),
      fixed_layout(PacketZcMailReceive::type_desc(), 70,
                   {{"mail_id", kU32, 4}, {"header", kChars, 40}, {"from_name", kChars, 24}}),
      fixed_layout(PacketZcAckMailAddItem::type_desc(), 5,
                   {{"index", kI16, 2}, {"result", kU8, 1}}),
      fixed_layout(PacketZcAckMailDelete::type_desc(), 8,
                   {{"mail_id", kI32, 4}, {"result", kU16, 2}}),
      fixed_layout(PacketZcMailWindows::type_desc(), 6, {{"atype", kI32, 4}}),
      fixed_layout(PacketCzReqMailReturn::type_desc(), 30,
                   {{"mail_id", kI32, 4}, {"receive_name", kChars, 24}}),
      fixed_layout(PacketZcAckMailReturn::type_desc(), 8,
                   {{"mail_id", kI32, 4}, {"result", kI16, 2}}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);
}

// The fixed parts of the list and text messages and the records, as printed.
TEST(Mail, ListAndTextMessagesAsDeclared) {
  const testing::DeclaredType declared[] = {
      {&PacketZcMailReqGetList::type_desc(),
       8,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"mail_number", kI32, "4, 8"},
        {"mail_list", "[] as Vec", "8, 81"}}},
      {&MailList::type_desc(),
       73,
       {{"mail_id", kU32, "0, 4"},
        {"header", kChars, "4, 44"},
        {"is_open", kI8, "44, 45"},
        {"from_name", kChars, "45, 69"},
        {"delete_time", kLong, "69, 73"}}},
      {&PacketZcMailReqOpen::type_desc(),
       100,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"mail_id", kI32, "4, 8"},
        {"header", kChars, "8, 48"},
        {"from_name", kChars, "48, 72"},
        {"delete_time", kLong, "72, 76"},
        {"money", kU32, "76, 80"},
        {"count", kI32, "80, 84"},
        {"itid", kU16, "84, 86"},
        {"atype", kU16, "86, 88"},
        {"is_identified", kBool, "88, 89"},
        {"is_damaged", kBool, "89, 90"},
        {"refining_level", kU8, "90, 91"},
        {"slot", "struct as Struct", "91, 99"},
        {"msg_len", kU8, "99, 100"},
        {"msg", "char[] as String", "100, ?"}}},
      {&PacketCzMailSend::type_desc(),
       72,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"receive_name", kChars, "4, 28"},
        {"header", kChars, "28, 68"},
        {"msg_len", kU32, "68, 72"},
        {"msg", "char[] as String", "72, ?"}}},
      // The card record the opened mail carries.
      {&EQUIPSLOTINFO::type_desc(),
       8,
       {{"card1", kU16, "0, 2"},
        {"card2", kU16, "2, 4"},
        {"card3", kU16, "4, 6"},
        {"card4", kU16, "6, 8"}}},
  };
  testing::expect_declared(declared);
}

// Ids, lengths and framing as the decoder's catalogue has them; the fields as
// the readers of the mail messages know them; both written apart from the
// declarations.
TEST(Mail, CatalogueReadersAndFraming) {
  const testing::CatalogueLine lines[] = {
      {"PacketCzMailAddItem", 0x0247, 8, 8},
      {"PacketCzMailDelete", 0x0243, 6, 6},
      {"PacketCzMailGetItem", 0x0244, 6, 6},
      {"PacketCzMailGetList", 0x023f, 2, 2},
      {"PacketCzMailOpen", 0x0241, 6, 6},
      {"PacketCzMailResetItem", 0x0246, 4, 4},
      {"PacketCzMailSend", 0x0248, std::nullopt, 73},
      {"PacketCzReqMailReturn", 0x0273, 30, 30},
      {"PacketZcAckMailAddItem", 0x0255, 5, 5},
      {"PacketZcAckMailDelete", 0x0257, 8, 8},
      {"PacketZcAckMailReturn", 0x0274, 8, 8},
      {"PacketZcMailReceive", 0x024a, 70, 70},
      {"PacketZcMailReqGetItem", 0x0245, 3, 3},
      {"PacketZcMailReqGetList", 0x0240, std::nullopt, 8},
      {"PacketZcMailReqOpen", 0x0242, std::nullopt, 101},
      {"PacketZcMailReqSend", 0x0249, 3, 3},
      {"PacketZcMailWindows", 0x0260, 6, 6},
  };
  const PacketVer versions[] = {0u, 20080827u, testing::kNewest};
  testing::expect_catalogue(lines, versions);
  testing::expect_json_failure(lines, {"PacketCzMailGetList"});

  const testing::ReadField fields[] = {
      {"PacketZcMailReqGetList", "packet_length", "i16", 2, 4},
      {"PacketZcMailReqGetList", "mail_number", "i32", 4, 8},
      {"PacketCzMailOpen", "mail_id", "i32", 2, 6},
      {"PacketZcMailReqOpen", "packet_length", "i16", 2, 4},
      {"PacketZcMailReqOpen", "mail_id", "i32", 4, 8},
      {"PacketZcMailReqOpen", "header", "char[]", 8, 48},
      {"PacketZcMailReqOpen", "from_name", "char[]", 48, 72},
      {"PacketZcMailReqOpen", "delete_time", "i32", 72, 76},
      {"PacketZcMailReqOpen", "money", "u32", 76, 80},
      {"PacketZcMailReqOpen", "count", "i32", 80, 84},
      {"PacketZcMailReqOpen", "itid", "u16", 84, 86},
      {"PacketZcMailReqOpen", "atype", "u16", 86, 88},
      {"PacketZcMailReqOpen", "is_identified", "bool", 88, 89},
      {"PacketZcMailReqOpen", "is_damaged", "bool", 89, 90},
      {"PacketZcMailReqOpen", "refining_level", "u8", 90, 91},
      {"PacketZcMailReqOpen", "slot", "Struct", 91, 99},
      {"PacketZcMailReqOpen", "msg_len", "u8", 99, 100},
      {"PacketZcMailReqOpen", "msg", "String", 100, std::nullopt},
      {"PacketCzMailDelete", "mail_id", "i32", 2, 6},
      {"PacketCzMailGetItem", "mail_id", "i32", 2, 6},
      {"PacketZcMailReqGetItem", "result", "i8", 2, 3},
      {"PacketCzMailResetItem", "atype", "i16", 2, 4},
      {"PacketCzMailAddItem", "index", "i16", 2, 4},
      {"PacketCzMailAddItem", "count", "i32", 4, 8},
      {"PacketCzMailSend", "packet_length", "i16", 2, 4},
      {"PacketCzMailSend", "receive_name", "char[]", 4, 28},
      {"PacketCzMailSend", "header", "char[]", 28, 68},
      {"PacketCzMailSend", "msg_len", "u32", 68, 72},
      {"PacketCzMailSend", "msg", "String", 72, std::nullopt},
      {"PacketZcMailReqSend", "result", "i8", 2, 3},
      {"PacketZcMailReceive", "mail_id", "u32", 2, 6},
      {"PacketZcMailReceive", "header", "char[]", 6, 46},
      {"PacketZcMailReceive", "from_name", "char[]", 46, 70},
      {"PacketZcAckMailAddItem", "index", "i16", 2, 4},
      {"PacketZcAckMailAddItem", "result", "u8", 4, 5},
      {"PacketZcAckMailDelete", "mail_id", "i32", 2, 6},
      {"PacketZcAckMailDelete", "result", "u16", 6, 8},
      {"PacketZcMailWindows", "atype", "i32", 2, 6},
      {"PacketCzReqMailReturn", "mail_id", "i32", 2, 6},
      {"PacketCzReqMailReturn", "receive_name", "char[]", 6, 30},
      {"PacketZcAckMailReturn", "mail_id", "i32", 2, 6},
      {"PacketZcAckMailReturn", "result", "i16", 6, 8},
  };
  testing::expect_read_fields(fields);

  const testing::FramedIdentity identities[] = {
      {&PacketCzMailGetList::type_desc(), 0x023f, "0x3f02", 2},
      {&PacketZcMailReqGetList::type_desc(), 0x0240, "0x4002", 8, true},
      {&PacketCzMailOpen::type_desc(), 0x0241, "0x4102", 6},
      {&PacketZcMailReqOpen::type_desc(), 0x0242, "0x4202", 100, true},
      {&PacketCzMailDelete::type_desc(), 0x0243, "0x4302", 6},
      {&PacketCzMailGetItem::type_desc(), 0x0244, "0x4402", 6},
      {&PacketZcMailReqGetItem::type_desc(), 0x0245, "0x4502", 3},
      {&PacketCzMailResetItem::type_desc(), 0x0246, "0x4602", 4},
      {&PacketCzMailAddItem::type_desc(), 0x0247, "0x4702", 8},
      {&PacketCzMailSend::type_desc(), 0x0248, "0x4802", 72, true},
      {&PacketZcMailReqSend::type_desc(), 0x0249, "0x4902", 3},
      {&PacketZcMailReceive::type_desc(), 0x024a, "0x4a02", 70},
      {&PacketZcAckMailAddItem::type_desc(), 0x0255, "0x5502", 5},
      {&PacketZcAckMailDelete::type_desc(), 0x0257, "0x5702", 8},
      {&PacketZcMailWindows::type_desc(), 0x0260, "0x6002", 6},
      {&PacketCzReqMailReturn::type_desc(), 0x0273, "0x7302", 30},
      {&PacketZcAckMailReturn::type_desc(), 0x0274, "0x7402", 8},
  };
  testing::expect_framing(identities, versions);
}

Bytes send_head() {
  return FixtureWriter()
      .u16(0x0248)
      .i16(76)
      .fixed_text("Ann", 24)
      .fixed_text("Hi", 40)
      .u32(1000)
      .take();
}

TEST(Mail, SendBodyLosesItsLastByte) {
  const struct {
    Bytes body;
    std::string text;
  } cases[] = {
      {bytes_of({'a', 'b', 'c', 0}), "abc"},
      {bytes_of({'a', 'b', 'c'}), "ab"},
      {bytes_of({0}), ""},
      {bytes_of({'a', 0xFF, 'c', 0}),
       "a\xEF\xBF\xBD"
       "c"},
  };
  for (const auto& c : cases) {
    Bytes wire = send_head();
    wire.insert(wire.end(), c.body.begin(), c.body.end());
    const auto send = PacketCzMailSend::from(wire);
    ASSERT_TRUE(send) << c.text;
    EXPECT_EQ(send->msg, c.text);
    EXPECT_EQ(send->msg_raw, c.body);
    EXPECT_EQ(send->msg_len, 1000u);
    EXPECT_EQ(send->raw(), wire);
  }
  EXPECT_FALSE(PacketCzMailSend::from(send_head()));

  // From JSON: no terminator is added, and nothing is recomputed; read back,
  // the last letter is taken as the terminator.
  auto made = *read_json<PacketCzMailSend>(R"({"msg": "abc"})");
  made.fill_raw();
  Bytes expected = bytes_of({0x48, 0x02});
  expected.resize(72, 0);
  expected.insert(expected.end(), {'a', 'b', 'c'});
  EXPECT_EQ(made.raw(), expected);
  EXPECT_EQ(PacketCzMailSend::from(made.raw())->msg, "ab");
  EXPECT_NE(display_text(made).find(" msg(char[] as String)[72, ?]: abc"), std::string::npos);
}

Bytes opened_mail(std::initializer_list<std::uint8_t> body) {
  FixtureWriter w;
  w.u16(0x0242).i16(500).i32(-7).fixed_text("Hello", 40).fixed_text("Bob", 24).i32(1700000000);
  w.u32(3000).i32(1).u16(1201).u16(4).u8(2).u8(1).u8(7);
  w.u16(1).u16(2).u16(3).u16(4).u8(99).bytes(body);
  return w.take();
}

TEST(Mail, OpenedMailCarriesCardsAndABody) {
  const Bytes wire = opened_mail({'h', 'i', '!', 0});
  const auto mail = PacketZcMailReqOpen::from(wire);
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->slot.card1, 1);
  EXPECT_EQ(mail->slot.card4, 4);
  EXPECT_EQ(mail->slot_raw, bytes_of({1, 0, 2, 0, 3, 0, 4, 0}));
  EXPECT_FALSE(mail->is_identified);
  EXPECT_EQ(mail->is_identified_raw[0], 2);
  EXPECT_TRUE(mail->is_damaged);
  EXPECT_EQ(mail->msg, "hi!");
  EXPECT_EQ(mail->msg_len, 99);

  const std::string text = display_text(*mail);
  EXPECT_NE(text.find(" refining_level(unsigned char as u8)[90, 91]: 7,\n"
                      " slot(struct as Struct)[91, 99]: EQUIPSLOTINFO\n"
                      " card1(unsigned short as u16)[0, 2]: 1,\n"),
            std::string::npos);
  EXPECT_NE(text.find(" card4(unsigned short as u16)[6, 8]: 4,\n"
                      " msg_len(unsigned char as u8)[99, 100]: 99,\n"
                      " msg(char[] as String)[100, ?]: hi!"),
            std::string::npos);
  const std::string debug = debug_text(*mail);
  EXPECT_NE(debug.find("slot[91, 99]: \"[01, 00, 02, 00, 03, 00, 04, 00]\", "
                       "msg_len[99, 100]: \"[63]\", msg[100, ?]: \"[68, 69, 21, 00]\" }"),
            std::string::npos);

  // Written again: the body loses its terminator, the length fields stay as
  // read (500 and 99), and the flag byte 2 becomes 0.
  auto again = *mail;
  again.fill_raw();
  Bytes rewritten(wire.begin(), wire.end() - 1);
  rewritten[88] = 0;
  EXPECT_EQ(again.raw(), rewritten);

  // A new card record replaces the values; the message's copy of its bytes
  // follows at the next write.
  EQUIPSLOTINFO cards;
  cards.card2 = 0x0102;
  again.set_slot(cards);
  EXPECT_EQ(again.slot_raw, bytes_of({1, 0, 2, 0, 3, 0, 4, 0}));
  again.set_msg("0123456789");
  again.fill_raw();
  EXPECT_EQ(again.raw().size(), 110u);
  EXPECT_EQ(again.slot_raw, bytes_of({0, 0, 2, 1, 0, 0, 0, 0}));

  EXPECT_EQ(PacketZcMailReqOpen::from(std::span(wire).first(100)).error().length, 100u);
  const auto empty = PacketZcMailReqOpen::from(std::span(wire).first(101));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->msg, "");
  EXPECT_EQ(empty->msg_raw, bytes_of({'h'}));

  // The cards are not read from JSON.
  const auto parsed = read_json<PacketZcMailReqOpen>(
      R"({"slot": {"card1": 5}, "/slot/card1": "5", "is_damaged": "true", "msg": "x"})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->slot.card1, 0);
  EXPECT_TRUE(parsed->is_damaged);
  EXPECT_EQ(parsed->msg, "x");
  EXPECT_EQ(parsed->to_json(0).find("slot"), std::string::npos);
}

TEST(Mail, MailboxListHoldsWholeRecords) {
  const testing::ListCountCase cases[] = {
      {&PacketZcMailReqGetList::type_desc(), 8, 0},
      {&PacketZcMailReqGetList::type_desc(), 80, 0},
      {&PacketZcMailReqGetList::type_desc(), 81, 1},
      {&PacketZcMailReqGetList::type_desc(), 8 + 2 * 73 + 10, 2},
  };
  testing::expect_list_counts(cases);
  EXPECT_FALSE(PacketZcMailReqGetList::from(bytes_of({0x40, 0x02, 8, 0, 1, 0, 0})));

  FixtureWriter w;
  w.u16(0x0240).i16(81).i32(5).u32(0xFFFFFFF0u).fixed_text("Subject", 40).u8(0xFF);
  w.fixed_text("Eve", 24).i32(-1);
  const auto list = PacketZcMailReqGetList::from(w.take());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->mail_number, 5);
  ASSERT_EQ(list->mail_list.size(), 1u);
  EXPECT_EQ(list->mail_list[0].is_open, -1);
  EXPECT_TRUE(
      display_text(*list).ends_with(" mail_number(int as i32)[4, 8]: 5,\n"
                                    " mail_list([] as Vec)[8, 81]: \n  >MailList\n"
                                    " mail_id(unsigned long as u32)[0, 4]: 4294967280,\n"
                                    " header(char[] as char[])[4, 44]: Subject,\n"
                                    " is_open(char as i8)[44, 45]: -1,\n"
                                    " from_name(char[] as char[])[45, 69]: Eve,\n"
                                    " delete_time(long as i32)[69, 73]: -1"));

  // Written back with the count as held.
  auto again = *list;
  again.fill_raw();
  EXPECT_EQ(again.raw(), list->raw());

  const auto parsed = read_json<PacketZcMailReqGetList>(
      R"({"mail_number": "2", "mail_list": [{"mail_id": 1}], "/mail_list/0/mail_id": "1"})");
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->mail_list.empty());
  EXPECT_EQ(parsed->to_json(0),
            "{\n\"packet_id\": \"0x4002\",\n\"packet_length\": 0,\n\"mail_number\": 2\n}");
  EXPECT_TRUE(display_text(*parsed).ends_with("mail_list([] as Vec)[8, 81]: "));
}

TEST(Mail, JsonReaders) {
  const auto deleted = read_json<PacketZcAckMailDelete>(R"({"mail_id": "3", "result": "1"})");
  ASSERT_TRUE(deleted);
  EXPECT_TRUE(deleted->raw().empty());
  auto written = *deleted;
  written.fill_raw();
  EXPECT_EQ(written.raw(), bytes_of({0x57, 0x02, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00}));
  const auto returned = read_json<PacketCzReqMailReturn>(
      R"({"mail_id": "-1", "receive_name": "abcdefghijklmnopqrstuvwxyz"})");
  ASSERT_TRUE(returned);
  EXPECT_EQ(returned->receive_name, testing::chars_of<24>(U"abcdefghijklmnopqrstuvwx"));

  testing::expect_json_error<PacketZcMailReqGetItem>(R"({"result": "128"})",
                                                     "Invalid value 128 for result");
  testing::expect_json_error<PacketZcAckMailAddItem>(R"({"index": "1", "result": "-1"})",
                                                     "Invalid value -1 for result");
  testing::expect_json_error<PacketZcAckMailDelete>(R"({"mail_id": "1", "result": "65536"})",
                                                    "Invalid value 65536 for result");
  testing::expect_json_error<PacketZcMailReceive>(R"({"mail_id": "-1"})",
                                                  "Invalid value -1 for mail_id");
  testing::expect_json_error<PacketCzMailOpen>(R"({"mail_id": "2147483648"})",
                                               "Invalid value 2147483648 for mail_id");
  testing::expect_json_error<PacketZcMailReqOpen>(R"({"money": "1", "is_identified": "1"})",
                                                  "Invalid value 1 for is_identified");
  testing::expect_json_error<PacketZcMailReqGetList>(
      R"({"mail_number": "x", "packet_length": "y"})", "Invalid value y for packet_length");
  testing::expect_json_error<PacketCzMailSend>(R"({"msg_len": "-1"})",
                                               "Invalid value -1 for msg_len");
  testing::expect_json_error<PacketZcMailWindows>(R"({"atype": ""})", "Invalid value  for atype");
  testing::expect_json_error<MailList>(R"({"is_open": "200"})", "Invalid value 200 for is_open");
}

}  // namespace
}  // namespace kelvanor::packets::mail_test
