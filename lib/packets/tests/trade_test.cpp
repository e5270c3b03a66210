// The trade session and trade item messages: every layout against its table,
// identities and framing, the requests byte for byte, the item notices with
// their card record, names as one character per byte, flags, and the number
// reading rule.

#include <kelvanor/packets/messages/trade_vending.hpp>

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/packets/parse_json.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::trade_test {
namespace {

using test_support::FixtureWriter;
using testing::bool_at;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;
using testing::expect_json_error;
using testing::i16_at;
using testing::LayoutCase;
using testing::LayoutField;
using testing::name_at;
using testing::read_json;
using testing::single_band_layout;
using testing::u32_at;
using testing::u8_at;
using Bytes = std::vector<std::uint8_t>;

TEST(Trade, EveryLayoutReadsItsSlices) {
  const LayoutCase layouts[] = {
      single_band_layout(PacketCzReqExchangeItem::type_desc(), 6, {u32_at("aid", 2)}),
      single_band_layout(PacketZcReqExchangeItem::type_desc(), 26, {name_at("name", 2)}),
      single_band_layout(PacketZcReqExchangeItem2::type_desc(), 32,
                         {name_at("name", 2), u32_at("gid", 26), i16_at("level", 30)}),
      single_band_layout(PacketCzAckExchangeItem::type_desc(), 3, {u8_at("result", 2)}),
      single_band_layout(PacketZcAckExchangeItem::type_desc(), 3, {u8_at("result", 2)}),
      single_band_layout(PacketZcAckExchangeItem2::type_desc(), 9,
                         {u8_at("result", 2), u32_at("gid", 3), i16_at("level", 7)}),
      single_band_layout(PacketCzConcludeExchangeItem::type_desc(), 2, {}),
      single_band_layout(PacketZcConcludeExchangeItem::type_desc(), 3, {u8_at("who", 2)}),
      single_band_layout(PacketCzCancelExchangeItem::type_desc(), 2, {}),
      single_band_layout(PacketZcCancelExchangeItem::type_desc(), 2, {}),
      single_band_layout(PacketCzExecExchangeItem::type_desc(), 2, {}),
      single_band_layout(PacketZcExecExchangeItem::type_desc(), 3, {u8_at("result", 2)}),
      single_band_layout(PacketZcExchangeitemUndo::type_desc(), 2, {}),
      single_band_layout(PacketCzAddExchangeItem::type_desc(), 8,
                         {i16_at("index", 2), {"count", "int as i32", 4, {4}}}),
      single_band_layout(PacketZcAddExchangeItem::type_desc(), 19,
                         {{"count", "int as i32", 4, {2}},
                          {"itid", "unsigned short as u16", 2, {6}},
                          bool_at("is_identified", 8),
                          bool_at("is_damaged", 9),
                          u8_at("refining_level", 10),
                          {"slot", "struct as Struct", 8, {11}}}),
      single_band_layout(PacketZcAddExchangeItem2::type_desc(), 20,
                         {{"itid", "unsigned short as u16", 2, {2}},
                          u8_at("atype", 4),
                          {"count", "int as i32", 4, {5}},
                          bool_at("is_identified", 9),
                          bool_at("is_damaged", 10),
                          u8_at("refining_level", 11),
                          {"slot", "struct as Struct", 8, {12}}}),
      single_band_layout(PacketZcAckAddExchangeItem::type_desc(), 5,
                         {i16_at("index", 2), u8_at("result", 4)}),
  };
  for (const LayoutCase& layout : layouts) testing::expect_layout(layout);

  // The card record, as the item records of the trade and vending messages carry it.
  const testing::DeclaredType cards[] = {
      {&EQUIPSLOTINFO::type_desc(),
       8,
       {{"card1", "unsigned short as u16", "0, 2"},
        {"card2", "unsigned short as u16", "2, 4"},
        {"card3", "unsigned short as u16", "4, 6"},
        {"card4", "unsigned short as u16", "6, 8"}}},
  };
  testing::expect_declared(cards);
}

TEST(Trade, IdentitiesAndFraming) {
  const testing::FramedIdentity identities[] = {
      {&PacketCzReqExchangeItem::type_desc(), 0x00E4, "0xe400", 6},
      {&PacketZcReqExchangeItem::type_desc(), 0x00E5, "0xe500", 26},
      {&PacketCzAckExchangeItem::type_desc(), 0x00E6, "0xe600", 3},
      {&PacketZcAckExchangeItem::type_desc(), 0x00E7, "0xe700", 3},
      {&PacketCzAddExchangeItem::type_desc(), 0x00E8, "0xe800", 8},
      {&PacketZcAddExchangeItem::type_desc(), 0x00E9, "0xe900", 19},
      {&PacketZcAckAddExchangeItem::type_desc(), 0x00EA, "0xea00", 5},
      {&PacketCzConcludeExchangeItem::type_desc(), 0x00EB, "0xeb00", 2},
      {&PacketZcConcludeExchangeItem::type_desc(), 0x00EC, "0xec00", 3},
      {&PacketCzCancelExchangeItem::type_desc(), 0x00ED, "0xed00", 2},
      {&PacketZcCancelExchangeItem::type_desc(), 0x00EE, "0xee00", 2},
      {&PacketCzExecExchangeItem::type_desc(), 0x00EF, "0xef00", 2},
      {&PacketZcExecExchangeItem::type_desc(), 0x00F0, "0xf000", 3},
      {&PacketZcExchangeitemUndo::type_desc(), 0x00F1, "0xf100", 2},
      {&PacketZcReqExchangeItem2::type_desc(), 0x01F4, "0xf401", 32},
      {&PacketZcAckExchangeItem2::type_desc(), 0x01F5, "0xf501", 9},
      {&PacketZcAddExchangeItem2::type_desc(), 0x080F, "0x0f08", 20},
  };
  const PacketVer versions[] = {0u, 20100105u, 4294967295u};
  testing::expect_framing(identities, versions);
  EXPECT_TRUE(display_text(PacketCzReqExchangeItem())
                  .starts_with("PacketCzReqExchangeItem\n packet_id(short as i16)[0, 2]: 0XE400,"));
}

// The requests the client sends, byte for byte, whatever the packet version.
TEST(Trade, RequestsWriteTheirBytes) {
  const auto written = [](auto message, PacketVer pv) {
    message.fill_raw_with_packetver(pv);
    return message.raw();
  };
  for (PacketVer pv : {0u, 20100105u, 4294967295u}) {
    SCOPED_TRACE(pv);
    for (std::uint8_t answer : {3, 4}) {
      PacketCzAckExchangeItem ack;
      ack.result = answer;
      EXPECT_EQ(written(ack, pv), bytes_of({0xE6, 0x00, answer}));
    }
    PacketCzReqExchangeItem request;
    request.aid = 77;
    EXPECT_EQ(written(request, pv), bytes_of({0xE4, 0x00, 0x4D, 0, 0, 0}));
    EXPECT_EQ(written(PacketCzConcludeExchangeItem(), pv), bytes_of({0xEB, 0x00}));
    EXPECT_EQ(written(PacketCzCancelExchangeItem(), pv), bytes_of({0xED, 0x00}));
    EXPECT_EQ(written(PacketCzExecExchangeItem(), pv), bytes_of({0xEF, 0x00}));
    PacketCzAddExchangeItem add;
    add.count = 1000;
    EXPECT_EQ(written(add, pv), bytes_of({0xE8, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00}));
    add.index = 2;
    add.count = 5;
    EXPECT_EQ(written(add, pv), bytes_of({0xE8, 0x00, 0x02, 0x00, 0x05, 0x00, 0x00, 0x00}));
  }
}

TEST(Trade, ItemNoticesCarryTheirCards) {
  const Bytes longer = bytes_of({0x0F, 0x08, 0xE9, 0x03, 0x05, 0x0A, 0x00, 0x00, 0x00, 0x01,
                                 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  const auto item = PacketZcAddExchangeItem2::from(longer);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->itid, 1001);
  EXPECT_EQ(item->atype, 5);
  EXPECT_EQ(item->count, 10);
  EXPECT_TRUE(item->is_identified);
  EXPECT_FALSE(item->is_damaged);
  EXPECT_EQ(item->refining_level, 7);
  EXPECT_EQ(item->slot.card1, 0);
  EXPECT_EQ(item->slot.card4, 0);
  auto copy = *item;
  copy.fill_raw();
  EXPECT_EQ(copy.raw(), longer);

  // Cards in place, flags 0 or 1: read then written gives the same bytes.
  const Bytes plain = FixtureWriter()
                          .u16(0x00E9)
                          .i32(-3)
                          .u16(501)
                          .u8(1)
                          .u8(0)
                          .u8(9)
                          .u16(4001)
                          .u16(4002)
                          .u16(0)
                          .u16(65535)
                          .take();
  auto notice = PacketZcAddExchangeItem::from(plain);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->count, -3);
  EXPECT_EQ(notice->slot.card2, 4002);
  EXPECT_EQ(notice->slot.card4, 65535);
  EXPECT_NE(display_text(*notice).find(" slot(struct as Struct)[11, 19]: EQUIPSLOTINFO\n"
                                       " card1(unsigned short as u16)[0, 2]: 4001,\n"),
            std::string::npos)
      << display_text(*notice);
  auto round = *notice;
  round.fill_raw();
  EXPECT_EQ(round.raw(), plain);

  // The JSON form leaves the record out; read back, the cards are zero.
  const std::string json = notice->to_json(0);
  EXPECT_EQ(json.find("slot"), std::string::npos);
  EXPECT_NE(json.find("\"refining_level\": 9"), std::string::npos);
  const auto read = read_json<PacketZcAddExchangeItem>(json);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->itid, 501);
  EXPECT_EQ(read->slot.card1, 0);
  EXPECT_EQ(read->slot.card2, 0);
  EXPECT_EQ(read->slot.card4, 0);

  // A new card record: the message's bytes follow only at the next writing.
  EQUIPSLOTINFO cards;
  cards.card1 = 0x0102;
  notice->set_slot(cards);
  EXPECT_EQ(notice->slot.card1, 0x0102);
  EXPECT_EQ(notice->raw(), plain);
  EXPECT_EQ(notice->slot_raw, bytes_of({0xA1, 0x0F, 0xA2, 0x0F, 0, 0, 0xFF, 0xFF}));
  notice->fill_raw();
  EXPECT_EQ(Bytes(notice->raw().begin() + 11, notice->raw().end()),
            bytes_of({0x02, 0x01, 0, 0, 0, 0, 0, 0}));

  EXPECT_FALSE(PacketZcAddExchangeItem::from(std::span(plain).first(18)));
  EXPECT_FALSE(PacketZcAddExchangeItem2::from(std::span(longer).first(19)));
}

// A flag is true only for the byte 1; another byte reads false, shows as it
// came and is written as 0.
TEST(Trade, FlagsOtherThanOneReadFalse) {
  Bytes wire = FixtureWriter().u16(0x00E9).i32(1).u16(501).u8(2).u8(1).u8(0).zeros(8).take();
  auto notice = PacketZcAddExchangeItem::from(wire);
  ASSERT_TRUE(notice);
  EXPECT_FALSE(notice->is_identified);
  EXPECT_TRUE(notice->is_damaged);
  EXPECT_NE(debug_text(*notice).find("is_identified[8, 9]: \"[02]\""), std::string::npos)
      << debug_text(*notice);
  notice->fill_raw();
  EXPECT_EQ(notice->raw()[8], 0);
  EXPECT_EQ(notice->raw()[9], 1);
}

TEST(Trade, NamesAreOneCharacterPerByte) {
  // 24 characters without a NUL are all kept.
  Bytes full = FixtureWriter().u16(0x00E5).take();
  for (int k = 0; k < 24; ++k) full.push_back(static_cast<std::uint8_t>('a' + k % 26));
  const auto request = PacketZcReqExchangeItem::from(full);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->name_[23], U'x');
  EXPECT_TRUE(
      display_text(*request).ends_with("name(char[] as char[])[2, 26]: abcdefghijklmnopqrstuvwx"));

  // 0xE9 is U+00E9, printed as UTF-8 and written back as one byte; NULs inside
  // are skipped in the text form and escaped in JSON.
  const Bytes accented = FixtureWriter().u16(0x00E5).bytes({'J', 0xE9, 0, 'o'}).zeros(20).take();
  auto name = PacketZcReqExchangeItem::from(accented);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->name_[1], U'\u00E9');
  EXPECT_TRUE(display_text(*name).ends_with(": J\xC3\xA9o")) << display_text(*name);
  EXPECT_EQ(name->to_json(0), "{\n\"packet_id\": \"0xe500\",\n\"name\": \"J\xC3\xA9\\u0000o" +
                                  escaped_nuls(20) + "\"\n}");
  name->fill_raw();
  EXPECT_EQ(name->raw(), accented);

  // A longer input keeps exactly the length; one byte short fails.
  Bytes longer = FixtureWriter().u16(0x01F4).fixed_text("Bob", 24).u32(9).i16(-2).zeros(3).take();
  const auto second = PacketZcReqExchangeItem2::from(longer);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->raw().size(), 32u);
  EXPECT_EQ(second->level, -2);
  EXPECT_FALSE(PacketZcReqExchangeItem2::from(std::span(longer).first(31)));

  // From JSON: at most 24 characters; one above U+00FF writes its low byte.
  auto read =
      read_json<PacketZcReqExchangeItem>("{\"name\": \"\uAC00" + std::string(30, 'n') + "\"}");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name_[0], U'\uAC00');
  EXPECT_EQ(read->name_[23], U'n');
  read->fill_raw();
  EXPECT_EQ(read->raw()[2], 0x00);
  EXPECT_EQ(read->raw().size(), 26u);
}

TEST(Trade, MessagesWithOnlyTheirId) {
  struct Bare {
    const TypeDesc* type;
    std::string_view name;
    std::uint8_t low;
    std::string_view id;
  };
  const Bare bare[] = {
      {&PacketCzConcludeExchangeItem::type_desc(), "PacketCzConcludeExchangeItem", 0xEB, "eb00"},
      {&PacketCzCancelExchangeItem::type_desc(), "PacketCzCancelExchangeItem", 0xED, "ed00"},
      {&PacketZcCancelExchangeItem::type_desc(), "PacketZcCancelExchangeItem", 0xEE, "ee00"},
      {&PacketCzExecExchangeItem::type_desc(), "PacketCzExecExchangeItem", 0xEF, "ef00"},
      {&PacketZcExchangeitemUndo::type_desc(), "PacketZcExchangeitemUndo", 0xF1, "f100"},
  };
  for (const Bare& b : bare) {
    SCOPED_TRACE(std::string(b.name));
    auto message = b.type->decode(bytes_of({b.low, 0x00}), 0);
    ASSERT_TRUE(message);
    std::string upper(b.id);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(display_text(**message),
              std::string(b.name) + "\n packet_id(short as i16)[0, 2]: 0X" + upper);
    const std::string json = (*message)->to_json(0);
    EXPECT_EQ(json, "{\n\"packet_id\": \"0x" + std::string(b.id) + "\"\n}");
    // Nothing else to read, so no other key can make reading fail.
    const auto parsed = packets_parser::parse_json(
        "{\"packet_id\": \"0x" + std::string(b.id) + "\", \"result\": \"-\", \"count\": \"x\"}", 0);
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)->name(), b.name);
  }
  EXPECT_TRUE(read_json<PacketZcReqExchangeItem>(R"({"name": "", "result": "x"})"));
}

TEST(Trade, NumbersFromJson) {
  EXPECT_EQ(read_json<PacketCzReqExchangeItem>(R"({"aid": "+5"})")->aid, 5u);
  expect_json_error<PacketCzReqExchangeItem>(R"({"aid": "-5"})", "Invalid value -5 for aid");
  expect_json_error<PacketCzAckExchangeItem>(R"({"result": "256"})",
                                             "Invalid value 256 for result");
  EXPECT_EQ(read_json<PacketCzAddExchangeItem>(R"({"count": "-1"})")->count, -1);
  for (std::string_view bad : {" 5", "5.0", "", "-", "5e1"}) {
    SCOPED_TRACE(std::string(bad));
    expect_json_error<PacketCzAddExchangeItem>("{\"index\": \"" + std::string(bad) + "\"}",
                                               "Invalid value " + std::string(bad) + " for index");
  }
  expect_json_error<PacketZcAddExchangeItem>(R"({"is_identified": "1"})",
                                             "Invalid value 1 for is_identified");
  const auto flags = read_json<PacketZcAddExchangeItem2>(
      R"({"itid": 1001, "atype": 5, "count": 10, "is_identified": true, "refining_level": 7})");
  ASSERT_TRUE(flags);
  auto written = *flags;
  written.fill_raw();
  EXPECT_EQ(written.raw(), bytes_of({0x0F, 0x08, 0xE9, 0x03, 0x05, 0x0A, 0x00, 0x00, 0x00, 0x01,
                                     0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

}  // namespace
}  // namespace kelvanor::packets::trade_test
