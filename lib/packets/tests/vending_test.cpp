// The vending messages: the shop board, opening a shop, the vendor's list and
// sales, and buying from a vendor: every layout against its table, identities
// and framing, the requests byte for byte, the item records with `count` and
// `index` in their own orders, lists up to the end of the message, and shop
// titles as one character per byte.

#include <kelvanor/packets/messages/trade_vending.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::vending_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;
using testing::i16_at;
using testing::LayoutField;
using testing::read_json;
using testing::single_band_layout;
using testing::u32_at;
using Bytes = std::vector<std::uint8_t>;

// The 22-byte item row of a shop list; `first` and `second` name the 16-bit
// fields at 4 and 6.
std::vector<testing::DeclaredField> item_row(std::string_view first, std::string_view second) {
  return {{"price", "int as i32", "0, 4"},
          {first, "short as i16", "4, 6"},
          {second, "short as i16", "6, 8"},
          {"atype", "unsigned char as u8", "8, 9"},
          {"itid", "unsigned short as u16", "9, 11"},
          {"is_identified", "unsigned char as u8", "11, 12"},
          {"is_damaged", "unsigned char as u8", "12, 13"},
          {"refining_level", "unsigned char as u8", "13, 14"},
          {"slot", "struct as Struct", "14, 22"}};
}

TEST(Vending, EveryLayoutReadsItsSlices) {
  const testing::LayoutCase layouts[] = {
      single_band_layout(PacketZcOpenstore::type_desc(), 4, {i16_at("itemcount", 2)}),
      single_band_layout(PacketZcAckOpenstore2::type_desc(), 3,
                         {{"result", "unsigned char as u8", 1, {2}}}),
      single_band_layout(PacketCzReqClosestore::type_desc(), 2, {}),
      single_band_layout(PacketZcStoreEntry::type_desc(), 86,
                         {u32_at("maker_aid", 2), {"store_name", "char[] as char[]", 80, {6}}}),
      single_band_layout(PacketZcDisappearEntry::type_desc(), 6, {u32_at("maker_aid", 2)}),
      single_band_layout(PacketZcDeleteitemFromMcstore::type_desc(), 6,
                         {i16_at("index", 2), i16_at("count", 4)}),
      single_band_layout(PacketCzReqBuyFrommc::type_desc(), 6, {u32_at("aid", 2)}),
      single_band_layout(
          PacketZcPcPurchaseResultFrommc::type_desc(), 7,
          {i16_at("index", 2), i16_at("curcount", 4), {"result", "unsigned char as u8", 1, {6}}}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  const testing::DeclaredField id = {"packet_id", "short as i16", "0, 2"};
  const testing::DeclaredField length = {"packet_length", "short as i16", "2, 4"};
  const testing::DeclaredField title = {"store_name", "char[] as char[]", "4, 84"};
  const testing::DeclaredType declared[] = {
      {&StoreItem::type_desc(),
       8,
       {{"index", "short as i16", "0, 2"},
        {"count", "short as i16", "2, 4"},
        {"price", "int as i32", "4, 8"}}},
      {&PurchaseMyitem::type_desc(), 22, item_row("index", "count")},
      {&PurchaseItemFrommc::type_desc(), 22, item_row("count", "index")},
      {&CzPurchaseItemFrommc::type_desc(),
       4,
       {{"count", "short as i16", "0, 2"}, {"index", "short as i16", "2, 4"}}},
      {&PacketCzReqOpenstore::type_desc(),
       84,
       {id, length, title, {"store_list", "[] as Vec", "84, 92"}}},
      {&PacketCzReqOpenstore2::type_desc(),
       85,
       {id,
        length,
        title,
        {"result", "bool as bool", "84, 85"},
        {"store_list", "[] as Vec", "85, 93"}}},
      {&PacketZcPcPurchaseMyitemlist::type_desc(),
       8,
       {id, length, {"aid", "unsigned long as u32", "4, 8"}, {"item_list", "[] as Vec", "8, 30"}}},
      {&PacketZcPcPurchaseItemlistFrommc::type_desc(),
       8,
       {id, length, {"aid", "unsigned long as u32", "4, 8"}, {"item_list", "[] as Vec", "8, 30"}}},
      {&PacketZcPcPurchaseItemlistFrommc2::type_desc(),
       12,
       {id,
        length,
        {"aid", "unsigned long as u32", "4, 8"},
        {"unique_id", "unsigned long as u32", "8, 12"},
        {"item_list", "[] as Vec", "12, 34"}}},
      {&PacketCzPcPurchaseItemlistFrommc::type_desc(),
       8,
       {id, length, {"aid", "unsigned long as u32", "4, 8"}, {"item_list", "[] as Vec", "8, 12"}}},
      {&PacketCzPcPurchaseItemlistFrommc2::type_desc(),
       12,
       {id,
        length,
        {"aid", "unsigned long as u32", "4, 8"},
        {"unique_id", "unsigned long as u32", "8, 12"},
        {"item_list", "[] as Vec", "12, 16"}}},
  };
  testing::expect_declared(declared);
}

TEST(Vending, IdentitiesAndFraming) {
  const testing::FramedIdentity identities[] = {
      {&PacketZcOpenstore::type_desc(), 0x012D, "0x2d01", 4},
      {&PacketCzReqClosestore::type_desc(), 0x012E, "0x2e01", 2},
      {&PacketCzReqOpenstore::type_desc(), 0x012F, "0x2f01", 84, true},
      {&PacketCzReqBuyFrommc::type_desc(), 0x0130, "0x3001", 6},
      {&PacketZcStoreEntry::type_desc(), 0x0131, "0x3101", 86},
      {&PacketZcDisappearEntry::type_desc(), 0x0132, "0x3201", 6},
      {&PacketZcPcPurchaseItemlistFrommc::type_desc(), 0x0133, "0x3301", 8, true},
      {&PacketCzPcPurchaseItemlistFrommc::type_desc(), 0x0134, "0x3401", 8, true},
      {&PacketZcPcPurchaseResultFrommc::type_desc(), 0x0135, "0x3501", 7},
      {&PacketZcPcPurchaseMyitemlist::type_desc(), 0x0136, "0x3601", 8, true},
      {&PacketZcDeleteitemFromMcstore::type_desc(), 0x0137, "0x3701", 6},
      {&PacketCzReqOpenstore2::type_desc(), 0x01B2, "0xb201", 85, true},
      {&PacketZcPcPurchaseItemlistFrommc2::type_desc(), 0x0800, "0x0008", 12, true},
      {&PacketCzPcPurchaseItemlistFrommc2::type_desc(), 0x0801, "0x0108", 12, true},
      {&PacketZcAckOpenstore2::type_desc(), 0x0A28, "0x280a", 3},
  };
  const PacketVer versions[] = {0u, 20100104u, 20100105u, 4294967295u};
  testing::expect_framing(identities, versions);
}

std::vector<CzPurchaseItemFrommc> wanted(std::initializer_list<std::pair<int, int>> pairs) {
  std::vector<CzPurchaseItemFrommc> out;
  for (const auto& [count, index] : pairs) {
    CzPurchaseItemFrommc item;
    item.count = static_cast<std::int16_t>(count);
    item.index = static_cast<std::int16_t>(index);
    out.push_back(item);
  }
  return out;
}

// The requests the client sends, byte for byte, whatever the packet version.
TEST(Vending, RequestsWriteTheirBytes) {
  for (PacketVer pv : {0u, 20100105u}) {
    SCOPED_TRACE(pv);
    PacketCzReqClosestore close;
    close.fill_raw_with_packetver(pv);
    EXPECT_EQ(close.raw(), bytes_of({0x2E, 0x01}));

    PacketCzReqBuyFrommc look;
    look.aid = 150000;
    look.fill_raw_with_packetver(pv);
    EXPECT_EQ(look.raw(), bytes_of({0x30, 0x01, 0xF0, 0x49, 0x02, 0x00}));

    PacketCzPcPurchaseItemlistFrommc buy;
    buy.aid = 2000001;
    buy.packet_length = 8;
    buy.fill_raw_with_packetver(pv);
    EXPECT_EQ(buy.raw(), bytes_of({0x34, 0x01, 0x08, 0x00, 0x81, 0x84, 0x1E, 0x00}));
    buy.packet_length = 12;
    buy.set_item_list(wanted({{2, 5}}));
    buy.fill_raw_with_packetver(pv);
    EXPECT_EQ(buy.raw(),
              bytes_of({0x34, 0x01, 0x0C, 0x00, 0x81, 0x84, 0x1E, 0x00, 0x02, 0x00, 0x05, 0x00}));

    PacketCzPcPurchaseItemlistFrommc2 buy2;
    buy2.aid = 2000001;
    buy2.unique_id = 7;
    buy2.packet_length = 12;
    buy2.fill_raw_with_packetver(pv);
    EXPECT_EQ(buy2.raw(),
              bytes_of({0x01, 0x08, 0x0C, 0x00, 0x81, 0x84, 0x1E, 0x00, 0x07, 0x00, 0x00, 0x00}));
    buy2.packet_length = 16;
    buy2.set_item_list(wanted({{2, 5}}));
    buy2.fill_raw_with_packetver(pv);
    EXPECT_EQ(buy2.raw(), bytes_of({0x01, 0x08, 0x10, 0x00, 0x81, 0x84, 0x1E, 0x00, 0x07, 0x00,
                                    0x00, 0x00, 0x02, 0x00, 0x05, 0x00}));

    // Cancelling the shop setup: an empty title, no items, `result` false.
    PacketCzReqOpenstore2 cancel;
    cancel.packet_length = 85;
    cancel.fill_raw_with_packetver(pv);
    Bytes expected = bytes_of({0xB2, 0x01, 0x55, 0x00});
    expected.resize(85, 0);
    EXPECT_EQ(cancel.raw(), expected);
  }
}

TEST(Vending, ItemRecordsKeepTheirOwnOrder) {
  PurchaseMyitem mine;
  mine.price = -1;
  mine.index = 3;
  mine.count = 2;
  mine.atype = 4;
  mine.itid = 501;
  mine.refining_level = 7;
  mine.fill_raw();
  Bytes expected = bytes_of(
      {0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x02, 0x00, 0x04, 0xF5, 0x01, 0x00, 0x00, 0x07});
  expected.resize(22, 0);
  EXPECT_EQ(mine.raw(), expected);

  const Bytes row = bytes_of({0x10, 0x27, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00, 0x04, 0xF5, 0x01,
                              0x01, 0x00, 0x07, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  auto theirs = PurchaseItemFrommc::from(row);
  ASSERT_TRUE(theirs);
  EXPECT_EQ(theirs->price, 10000);
  EXPECT_EQ(theirs->count, 3);
  EXPECT_EQ(theirs->index, 1);
  EXPECT_EQ(theirs->atype, 4);
  EXPECT_EQ(theirs->itid, 501);
  EXPECT_EQ(theirs->is_identified, 1);
  EXPECT_EQ(theirs->is_damaged, 0);
  EXPECT_EQ(theirs->refining_level, 7);
  EXPECT_EQ(theirs->slot.card1, 4097);
  theirs->fill_raw();
  EXPECT_EQ(theirs->raw(), row);

  // The same bytes as the vendor's own row: `index` and `count` swap.
  const auto own = PurchaseMyitem::from(row);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->index, 3);
  EXPECT_EQ(own->count, 1);

  // The flags of a row are numbers: 2 stays 2.
  Bytes flagged = row;
  flagged[11] = 2;
  auto two = PurchaseItemFrommc::from(flagged);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->is_identified, 2);
  EXPECT_NE(display_text(*two).find("is_identified(unsigned char as u8)[11, 12]: 2,"),
            std::string::npos);
  two->fill_raw();
  EXPECT_EQ(two->raw(), flagged);
  EXPECT_FALSE(PurchaseItemFrommc::from(std::span(row).first(21)));
}

// A shop list of `records` rows after a head of `head` bytes (id, length and
// the rest zero), each row's price its number.
Bytes shop_list(std::uint16_t id, std::size_t head, std::int16_t length, int records,
                std::size_t extra = 0) {
  FixtureWriter w;
  w.u16(id).i16(length).zeros(head - 4);
  for (int k = 0; k < records; ++k)
    w.i32(k + 1).i16(2).i16(3).u8(4).u16(501).u8(1).u8(0).u8(7).zeros(8);
  return w.fill(0xAB, extra).take();
}

TEST(Vending, ListsHoldWholeRecords) {
  struct Case {
    const TypeDesc* type;
    std::size_t head;
    std::size_t record;
    std::size_t length;  // of the input
    std::size_t records;
  };
  const Case cases[] = {
      {&PacketCzReqOpenstore2::type_desc(), 85, 8, 85, 0},
      {&PacketCzReqOpenstore2::type_desc(), 85, 8, 96, 1},
      {&PacketCzReqOpenstore2::type_desc(), 85, 8, 101, 2},
      {&PacketCzReqOpenstore::type_desc(), 84, 8, 84, 0},
      {&PacketZcPcPurchaseMyitemlist::type_desc(), 8, 22, 8, 0},
      {&PacketZcPcPurchaseMyitemlist::type_desc(), 8, 22, 29, 0},
      {&PacketZcPcPurchaseMyitemlist::type_desc(), 8, 22, 52, 2},
      {&PacketZcPcPurchaseMyitemlist::type_desc(), 8, 22, 60, 2},
      {&PacketZcPcPurchaseItemlistFrommc2::type_desc(), 12, 22, 12, 0},
      {&PacketZcPcPurchaseItemlistFrommc2::type_desc(), 12, 22, 33, 0},
      {&PacketZcPcPurchaseItemlistFrommc2::type_desc(), 12, 22, 34, 1},
      {&PacketZcPcPurchaseItemlistFrommc::type_desc(), 8, 22, 57, 2},
      {&PacketCzPcPurchaseItemlistFrommc2::type_desc(), 12, 4, 27, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type->name) + " of " + std::to_string(c.length));
    Bytes wire(c.length);
    for (std::size_t k = 0; k < wire.size(); ++k) wire[k] = static_cast<std::uint8_t>(k * 7 + 1);
    wire[0] = static_cast<std::uint8_t>(c.type->ids[0].id & 0xFF);
    wire[1] = static_cast<std::uint8_t>(c.type->ids[0].id >> 8);
    wire[2] = 85;  // a length field that says nothing about the records
    wire[3] = 0;
    // Boolean bytes read 0 or 1, so that writing gives them back.
    if (c.head == 85) wire[84] = 1;
    auto message = c.type->decode(wire, 0);
    ASSERT_TRUE(message);
    const std::size_t kept = c.head + c.records * c.record;
    EXPECT_EQ((*message)->raw(),
              Bytes(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(kept)));
    (*message)->fill_raw();
    EXPECT_EQ((*message)->raw(),
              Bytes(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(kept)));
    const std::string display = display_text(**message);
    std::size_t shown = 0;
    for (auto at = display.find("\n  >"); at != std::string::npos;
         at = display.find("\n  >", at + 1)) {
      ++shown;
    }
    EXPECT_EQ(shown, c.records);
  }
  // Too short for the fixed part.
  EXPECT_FALSE(PacketCzReqOpenstore::from(Bytes(83, 0)));
  EXPECT_FALSE(PacketZcPcPurchaseItemlistFrommc2::from(Bytes(11, 0)));
  EXPECT_FALSE(PacketZcPcPurchaseMyitemlist::from(Bytes(7, 0)));

  // The length field is kept as sent and written back as it stands.
  const Bytes whole = shop_list(0x0800, 12, 100, 1);
  const auto list = PacketZcPcPurchaseItemlistFrommc2::from(whole);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->packet_length, 100);
  ASSERT_EQ(list->item_list.size(), 1u);
  EXPECT_EQ(list->item_list[0].count, 2);
  EXPECT_EQ(list->item_list[0].index, 3);
  EXPECT_EQ(list->item_list[0].refining_level, 7);
  EXPECT_EQ(list->item_list_raw[0], Bytes(whole.begin() + 12, whole.end()));
  auto rewritten = *list;
  rewritten.fill_raw();
  EXPECT_EQ(rewritten.raw(), whole);
  EXPECT_NE(
      display_text(*list).find("item_list([] as Vec)[12, 34]: \n  >PurchaseItemFrommc\n"
                               " price(int as i32)[0, 4]: 1,\n count(short as i16)[4, 6]: 2,"),
      std::string::npos)
      << display_text(*list);
}

TEST(Vending, ListSettersAndJson) {
  const Bytes whole = shop_list(0x0136, 8, 52, 2);
  auto list = PacketZcPcPurchaseMyitemlist::from(whole);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->to_json(0),
            "{\n\"packet_id\": \"0x3601\",\n\"packet_length\": 52,\n\"aid\": 0\n}");
  // A new list changes nothing else until the writer runs.
  PurchaseMyitem one;
  one.price = 9;
  list->set_item_list({one});
  EXPECT_EQ(list->packet_length, 52);
  EXPECT_EQ(list->item_list_raw.size(), 2u);
  EXPECT_EQ(list->raw(), whole);
  list->fill_raw();
  ASSERT_EQ(list->raw().size(), 30u);
  EXPECT_EQ(list->raw()[2], 52);
  EXPECT_EQ(list->raw()[8], 9);
  ASSERT_EQ(list->item_list_raw.size(), 1u);
  // Records keep their own bytes after writing.
  EXPECT_EQ(list->item_list[0].raw().size(), 22u);

  const Bytes stock = FixtureWriter()
                          .u16(0x01B2)
                          .i16(101)
                          .fixed_text("Loja", 80)
                          .u8(1)
                          .i16(0)
                          .i16(1)
                          .i32(500)
                          .i16(4)
                          .i16(2)
                          .i32(900)
                          .take();
  auto opening = PacketCzReqOpenstore2::from(stock);
  ASSERT_TRUE(opening);
  ASSERT_EQ(opening->store_list.size(), 2u);
  StoreItem offer;
  offer.index = 1;
  offer.count = 2;
  offer.price = 3;
  opening->set_store_list({offer});
  EXPECT_EQ(opening->packet_length, 101);
  EXPECT_EQ(opening->store_list_raw.size(), 2u);
  opening->fill_raw();
  EXPECT_EQ(Bytes(opening->raw().begin() + 85, opening->raw().end()),
            bytes_of({1, 0, 2, 0, 3, 0, 0, 0}));

  const auto read = read_json<PacketCzReqOpenstore2>(
      R"({"packet_length": 93, "result": true, "store_list": []})");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->result);
  EXPECT_TRUE(read->store_list.empty());
  testing::expect_json_error<PacketCzPcPurchaseItemlistFrommc2>(R"({"unique_id": "-7"})",
                                                                "Invalid value -7 for unique_id");
  EXPECT_EQ(read_json<PacketZcPcPurchaseResultFrommc>(R"({"curcount": "-1"})")->curcount, -1);
}

TEST(Vending, ShopTitlesAreOneCharacterPerByte) {
  const Bytes board = FixtureWriter()
                          .u16(0x0131)
                          .u32(7)
                          .bytes({'S', 'h', 'o', 'p', 0, 'x', 0xE3, 'o'})
                          .zeros(72)
                          .take();
  auto entry = PacketZcStoreEntry::from(board);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->store_name[6], U'\u00E3');
  EXPECT_TRUE(display_text(*entry).ends_with("store_name(char[] as char[])[6, 86]: Shopx\xC3\xA3o"))
      << display_text(*entry);
  EXPECT_EQ(entry->to_json(0),
            "{\n\"packet_id\": \"0x3101\",\n\"maker_aid\": 7,\n\"store_name\": "
            "\"Shop\\u0000x\xC3\xA3o" +
                escaped_nuls(72) + "\"\n}");
  entry->fill_raw();
  EXPECT_EQ(entry->raw(), board);

  Bytes full = FixtureWriter().u16(0x0131).u32(7).fill('t', 80).take();
  const auto long_title = PacketZcStoreEntry::from(full);
  ASSERT_TRUE(long_title);
  EXPECT_TRUE(display_text(*long_title).ends_with(": " + std::string(80, 't')));

  // Written from characters: U+00E7 is one byte; U+0107 keeps its low byte.
  PacketZcStoreEntry written;
  written.store_name = chars_of<80>(U"\u00E7\u0107");
  written.fill_raw();
  EXPECT_EQ(written.raw()[6], 0xE7);
  EXPECT_EQ(written.raw()[7], 0x07);
  const auto back = PacketZcStoreEntry::from(written.raw());
  EXPECT_EQ(back->store_name[0], U'\u00E7');
}

TEST(Vending, ShortAndLongInputs) {
  const Bytes sale = bytes_of({0x37, 0x01, 2, 0, 5, 0, 0xAA, 0xBB});
  EXPECT_FALSE(PacketZcDeleteitemFromMcstore::from(std::span(sale).first(5)));
  auto kept = PacketZcDeleteitemFromMcstore::from(sale);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->raw(), Bytes(sale.begin(), sale.begin() + 6));
  EXPECT_EQ(kept->count, 5);
  kept->fill_raw();
  EXPECT_EQ(kept->raw(), Bytes(sale.begin(), sale.begin() + 6));
}

}  // namespace
}  // namespace kelvanor::packets::vending_test
