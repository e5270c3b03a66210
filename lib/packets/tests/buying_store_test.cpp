// The buying store and store search messages: every fixed layout against its
// table, the list messages and records as declared, the catalogue of ids and
// lengths, which type each id decodes to on both sides of every band edge,
// lists counted by the input's length, the search request cut at its fixed
// part, ids written as held but printed by version, and the JSON readers.

#include <kelvanor/packets/messages/buying_store.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::buying_store_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::fixed_layout;
using testing::kBool;
using testing::kChars;
using testing::kI16;
using testing::kI32;
using testing::kList;
using testing::kNewest;
using testing::kU16;
using testing::kU32;
using testing::kU8;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kUInt = "unsigned int as u32";

TEST(BuyingStore, EveryFixedLayoutReadsItsSlices) {
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketZcOpenBuyingStore::type_desc(), 3, {{"count", kU8, 1}}),
      fixed_layout(PacketZcFailedOpenBuyingStoreToBuyer::type_desc(), 8,
                   {{"result", kI16, 2}, {"total_weight", kI32, 4}}),
      fixed_layout(PacketZcBuyingStoreEntry::type_desc(), 86,
                   {{"maker_aid", kU32, 4}, {"store_name", kChars, 80}}),
      fixed_layout(PacketZcDisappearBuyingStoreEntry::type_desc(), 6, {{"maker_aid", kU32, 4}}),
      fixed_layout(PacketCzReqCloseBuyingStore::type_desc(), 2, {}),
      fixed_layout(PacketCzReqClickToBuyingStore::type_desc(), 6, {{"maker_aid", kU32, 4}}),
      fixed_layout(PacketZcFailedTradeBuyingStoreToBuyer::type_desc(), 4, {{"result", kI16, 2}}),
      fixed_layout(PacketZcUpdateItemFromBuyingStore::type_desc(), 10,
                   {{"itid", kU16, 2}, {"count", kI16, 2}, {"limit_zeny", kI32, 4}}),
      fixed_layout(PacketZcItemDeleteBuyingStore::type_desc(), 10,
                   {{"index", kI16, 2}, {"count", kI16, 2}, {"zeny", kI32, 4}}),
      fixed_layout(PacketZcFailedTradeBuyingStoreToSeller::type_desc(), 6,
                   {{"result", kI16, 2}, {"itid", kU16, 2}}),
      fixed_layout(PacketZcSearchStoreInfoFailed::type_desc(), 3, {{"reason", kU8, 1}}),
      fixed_layout(PacketCzSearchStoreInfoNextPage::type_desc(), 2, {}),
      fixed_layout(PacketZcOpenSearchStoreInfo::type_desc(), 5,
                   {{"open_type", kI16, 2}, {"search_cnt_max", kU8, 1}}),
      fixed_layout(PacketCzCloseSearchStoreInfo::type_desc(), 2, {}),
      fixed_layout(PacketCzSsilistItemClick::type_desc(), 12,
                   {{"aid", kU32, 4}, {"ssiid", kU32, 4}, {"itid", kU16, 2}}),
      fixed_layout(PacketZcSsilistItemClickAck::type_desc(), 6, {{"x", kI16, 2}, {"y", kI16, 2}}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);
}

// The fixed parts of the list messages and the search request, and the
// records, as printed: a list shows the range of its first record.
TEST(BuyingStore, ListMessagesAndRecordsAsDeclared) {
  const testing::DeclaredType declared[] = {
      {&PacketCzReqOpenBuyingStore::type_desc(),
       89,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"limit_zeny", kU32, "4, 8"},
        {"result", kU8, "8, 9"},
        {"store_name", kChars, "9, 89"},
        {"item_list", kList, "89, 97"}}},
      {&PacketZcMyitemlistBuyingStore::type_desc(),
       12,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"aid", kU32, "4, 8"},
        {"limit_zeny", kI32, "8, 12"},
        {"item_list", kList, "12, 21"}}},
      {&PacketZcAckItemlistBuyingStore::type_desc(),
       16,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"maker_aid", kU32, "4, 8"},
        {"store_id", kU32, "8, 12"},
        {"limit_zeny", kI32, "12, 16"},
        {"item_list", kList, "16, 25"}}},
      {&PacketCzReqTradeBuyingStore::type_desc(),
       12,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"maker_aid", kU32, "4, 8"},
        {"store_id", kU32, "8, 12"},
        {"item_list", kList, "12, 18"}}},
      {&PacketCzSearchStoreInfo::type_desc(),
       15,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"store_type", kU8, "4, 5"},
        {"max_price", kU32, "5, 9"},
        {"min_price", kU32, "9, 13"},
        {"item_idlist_size", kU8, "13, 14"},
        {"card_idlist_size", kU8, "14, 15"}}},
      {&PacketZcSearchStoreInfoAck::type_desc(),
       7,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"is_first_page", kBool, "4, 5"},
        {"is_nex_page", kBool, "5, 6"},
        {"remained_search_cnt", kU8, "6, 7"},
        {"ssilist", kList, "7, 113"}}},
      {&ProductinfoInBuyingStore::type_desc(),
       8,
       {{"itid", kU16, "0, 2"}, {"count", kI16, "2, 4"}, {"price", kI32, "4, 8"}}},
      {&BuyingStoreItemlist::type_desc(),
       9,
       {{"price", kI32, "0, 4"},
        {"count", kI16, "4, 6"},
        {"atype", kU8, "6, 7"},
        {"itid", kU16, "7, 9"}}},
      {&TradeItemBuyingStore::type_desc(),
       6,
       {{"index", kU16, "0, 2"}, {"itid", kU16, "2, 4"}, {"count", kI16, "4, 6"}}},
      {&ResultItemInfo::type_desc(),
       106,
       {{"ssiid", kUInt, "0, 4"},
        {"aid", kUInt, "4, 8"},
        {"store_name", kChars, "8, 88"},
        {"itid", kU16, "88, 90"},
        {"item_type", kU8, "90, 91"},
        {"price", kI32, "91, 95"},
        {"count", kU16, "95, 97"},
        {"refining_level", kU8, "97, 98"},
        {"card1", kU16, "98, 100"},
        {"card2", kU16, "100, 102"},
        {"card3", kU16, "102, 104"},
        {"card4", kU16, "104, 106"}}},
  };
  testing::expect_declared(declared);
}

// Ids, lengths and framing as the decoder's catalogue has them, written apart
// from the declarations. A request whose id changed is checked in each band
// where the decoder gives its own id to it.
TEST(BuyingStore, CatalogueAndFraming) {
  const testing::CatalogueLine every_version[] = {
      {"PacketCzCloseSearchStoreInfo", 0x083b, 2, 2},
      {"PacketZcAckItemlistBuyingStore", 0x0818, std::nullopt, 16},
      {"PacketZcBuyingStoreEntry", 0x0814, 86, 86},
      {"PacketZcDisappearBuyingStoreEntry", 0x0816, 6, 6},
      {"PacketZcFailedOpenBuyingStoreToBuyer", 0x0812, 8, 8},
      {"PacketZcFailedTradeBuyingStoreToBuyer", 0x081a, 4, 4},
      {"PacketZcFailedTradeBuyingStoreToSeller", 0x0824, 6, 6},
      {"PacketZcItemDeleteBuyingStore", 0x081c, 10, 10},
      {"PacketZcMyitemlistBuyingStore", 0x0813, std::nullopt, 12},
      {"PacketZcOpenBuyingStore", 0x0810, 3, 3},
      {"PacketZcOpenSearchStoreInfo", 0x083a, 5, 5},
      {"PacketZcSearchStoreInfoAck", 0x0836, std::nullopt, 7},
      {"PacketZcSearchStoreInfoFailed", 0x0837, 3, 3},
      {"PacketZcSsilistItemClickAck", 0x083d, 6, 6},
      {"PacketZcUpdateItemFromBuyingStore", 0x081b, 10, 10},
  };
  const PacketVer all[] = {0u, 20111101u, 20111102u, 20120307u, kNewest};
  testing::expect_catalogue(every_version, all);

  const testing::CatalogueLine until_20111101[] = {
      {"PacketCzSsilistItemClick", 0x083c, 12, 12},
  };
  const PacketVer early[] = {0u, 20111101u};
  testing::expect_catalogue(until_20111101, early);

  // The ids of the requests before 20120307 (the search request framed at its
  // fixed part; the opening request below).
  const testing::CatalogueLine old_ids[] = {
      {"PacketCzReqCloseBuyingStore", 0x089b, 2, 2},
      {"PacketCzReqClickToBuyingStore", 0x08a1, 6, 6},
      {"PacketCzReqTradeBuyingStore", 0x089e, std::nullopt, 12},
      {"PacketCzSearchStoreInfo", 0x08ab, 15, 15},
      {"PacketCzSearchStoreInfoNextPage", 0x088b, 2, 2},
  };
  const PacketVer before[] = {20111102u, 20120306u};
  testing::expect_catalogue(old_ids, before);

  // From 20120307. The next-page request's new id 0x0835 is left out: the
  // framing table counts 0x0835 as carrying its length from 20111102 on.
  const testing::CatalogueLine new_ids[] = {
      {"PacketCzReqCloseBuyingStore", 0x0817, 2, 2},
      {"PacketCzReqClickToBuyingStore", 0x0360, 6, 6},
      {"PacketCzReqTradeBuyingStore", 0x0811, std::nullopt, 12},
      {"PacketCzSearchStoreInfo", 0x0884, 15, 15},
  };
  const PacketVer after[] = {20120307u, kNewest};
  testing::expect_catalogue(new_ids, after);

  // The opening request carries its length under both its ids. The framing
  // asks that first, so the fixed length the length table also keeps for
  // these ids (that of the message sharing the id in another band) is unused.
  for (const PacketVer pv : before) {
    EXPECT_TRUE(packets_parser::is_variable_length(0x0835, pv)) << pv;
    EXPECT_EQ(codec::id_number(PacketCzReqOpenBuyingStore::type_desc(), pv), 0x0835) << pv;
  }
  for (const PacketVer pv : after) {
    EXPECT_TRUE(packets_parser::is_variable_length(0x0815, pv)) << pv;
    EXPECT_EQ(codec::id_number(PacketCzReqOpenBuyingStore::type_desc(), pv), 0x0815) << pv;
  }

  testing::expect_json_failure(every_version, {"PacketCzCloseSearchStoreInfo"});
  testing::expect_json_failure(old_ids,
                               {"PacketCzReqCloseBuyingStore", "PacketCzSearchStoreInfoNextPage"});
  testing::expect_json_failure(until_20111101, {});

  const testing::FramedIdentity identities[] = {
      {&PacketZcOpenBuyingStore::type_desc(), 0x0810, "0x1008", 3},
      {&PacketZcMyitemlistBuyingStore::type_desc(), 0x0813, "0x1308", 12, true},
      {&PacketZcSearchStoreInfoAck::type_desc(), 0x0836, "0x3608", 7, true},
      {&PacketZcSsilistItemClickAck::type_desc(), 0x083d, "0x3d08", 6},
  };
  testing::expect_framing(identities, all);
}

// Which type each id decodes to on both sides of every band edge; the bands
// are wider than the types' own two ids.
TEST(BuyingStore, IdsDecodeByBand) {
  const TypeDesc* open = &PacketCzReqOpenBuyingStore::type_desc();
  const TypeDesc* close = &PacketCzReqCloseBuyingStore::type_desc();
  const TypeDesc* click = &PacketCzReqClickToBuyingStore::type_desc();
  const TypeDesc* trade = &PacketCzReqTradeBuyingStore::type_desc();
  const TypeDesc* search = &PacketCzSearchStoreInfo::type_desc();
  const TypeDesc* next = &PacketCzSearchStoreInfoNextPage::type_desc();
  const TypeDesc* item_click = &PacketCzSsilistItemClick::type_desc();
  const TypeDesc* pickup = testing::find_type("PacketCzItemPickup");
  const TypeDesc* time = testing::find_type("PacketCzRequestTime");
  const TypeDesc* enter = testing::find_type("PacketCzEnter2");
  ASSERT_NE(pickup, nullptr);
  ASSERT_NE(time, nullptr);
  ASSERT_NE(enter, nullptr);
  const testing::DecodedCase decoded[] = {
      {0x0835, 0, next},           {0x0835, 20111101, next},
      {0x0835, 20111102, open},    {0x0835, 20120306, open},
      {0x0835, 20120307, next},    {0x0835, kNewest, next},
      {0x0815, 20111004, open},    {0x0815, 20111005, pickup},
      {0x0815, 20120306, pickup},  {0x0815, 20120307, open},
      {0x0817, 20111004, close},   {0x0817, 20111005, time},
      {0x0817, 20120306, time},    {0x0817, 20120307, close},
      {0x089b, 20111101, nullptr}, {0x089b, 20111102, close},
      {0x089b, 20120307, close},   {0x089b, kNewest, close},
      {0x0360, 20101123, click},   {0x0360, 20101124, time},
      {0x0360, 20120306, time},    {0x0360, 20120307, click},
      {0x08a1, 20111101, nullptr}, {0x08a1, 20111102, click},
      {0x08a1, kNewest, click},    {0x0811, 0, trade},
      {0x0811, kNewest, trade},    {0x089e, 20111101, nullptr},
      {0x089e, 20111102, trade},   {0x089e, kNewest, trade},
      {0x0884, 0, search},         {0x0884, 20111102, search},
      {0x0884, kNewest, search},   {0x08ab, 20111101, nullptr},
      {0x08ab, 20111102, search},  {0x08ab, kNewest, search},
      {0x088b, 20111101, nullptr}, {0x088b, 20111102, next},
      {0x088b, kNewest, next},     {0x083c, 20111101, item_click},
      {0x083c, 20111102, enter},
  };
  testing::expect_decoded(decoded);

  testing::expect_id_bands(*open, 89, {{0, "0x3508"}, {20120306, "0x3508"}, {20120307, "0x1508"}});
  testing::expect_id_bands(*close, 2, {{20120306, "0x9b08"}, {20120307, "0x1708"}});
  testing::expect_id_bands(*click, 6, {{20120306, "0xa108"}, {20120307, "0x6003"}});
  testing::expect_id_bands(*trade, 12, {{20120306, "0x9e08"}, {20120307, "0x1108"}});
  testing::expect_id_bands(*search, 15, {{20120306, "0xab08"}, {20120307, "0x8408"}});
  testing::expect_id_bands(*next, 2,
                           {{20120306, "0x8b08"}, {20120307, "0x3508"}, {kNewest, "0x3508"}});
}

TEST(BuyingStore, ListsHoldWholeRecords) {
  const testing::ListCountCase cases[] = {
      {&PacketCzReqOpenBuyingStore::type_desc(), 89, 0},
      {&PacketCzReqOpenBuyingStore::type_desc(), 96, 0},
      {&PacketCzReqOpenBuyingStore::type_desc(), 97, 1},
      {&PacketCzReqOpenBuyingStore::type_desc(), 108, 2},
      {&PacketZcMyitemlistBuyingStore::type_desc(), 20, 0},
      {&PacketZcMyitemlistBuyingStore::type_desc(), 21, 1},
      {&PacketZcMyitemlistBuyingStore::type_desc(), 38, 2},
      {&PacketZcAckItemlistBuyingStore::type_desc(), 24, 0},
      {&PacketZcAckItemlistBuyingStore::type_desc(), 44, 3},
      {&PacketCzReqTradeBuyingStore::type_desc(), 17, 0},
      {&PacketCzReqTradeBuyingStore::type_desc(), 18, 1},
      {&PacketCzReqTradeBuyingStore::type_desc(), 31, 3},
      {&PacketZcSearchStoreInfoAck::type_desc(), 7, 0},
      {&PacketZcSearchStoreInfoAck::type_desc(), 112, 0},
      {&PacketZcSearchStoreInfoAck::type_desc(), 113, 1},
      {&PacketZcSearchStoreInfoAck::type_desc(), 225, 2},
  };
  testing::expect_list_counts(cases);

  // Shorter than the list's start: the failure names the first record's
  // bytes, before any header byte is read (also with no bytes at all).
  const struct {
    const TypeDesc* type;
    std::size_t length;
    std::size_t record_start;
    std::size_t record_end;
  } too_short[] = {
      {&PacketCzReqOpenBuyingStore::type_desc(), 88, 89, 97},
      {&PacketZcMyitemlistBuyingStore::type_desc(), 11, 12, 21},
      {&PacketZcAckItemlistBuyingStore::type_desc(), 15, 16, 25},
      {&PacketCzReqTradeBuyingStore::type_desc(), 11, 12, 18},
      {&PacketZcSearchStoreInfoAck::type_desc(), 6, 7, 113},
      {&PacketZcSearchStoreInfoAck::type_desc(), 1, 7, 113},
      {&PacketCzReqOpenBuyingStore::type_desc(), 0, 89, 97},
  };
  for (const auto& c : too_short) {
    const auto decoded = c.type->decode(Bytes(c.length, 1), 20120307);
    ASSERT_FALSE(decoded) << c.type->name;
    EXPECT_EQ(decoded.error(), (DecodeError{c.record_start, c.record_end, c.length}))
        << c.type->name << ": " << decoded.error().message();
  }
  EXPECT_EQ(PacketZcSearchStoreInfoAck::from(Bytes(6, 1)).error().message(),
            "bytes [7, 113) are out of range for a message of 6 bytes");
}

// The same three numbers lie differently in the two wanted-item records.
TEST(BuyingStore, WantedItemRecordsOrderTheirFieldsApart) {
  const Bytes owner = FixtureWriter()
                          .u16(0x0813)
                          .i16(21)
                          .u32(7)
                          .i32(-1)
                          .bytes({0x10, 0, 0, 0, 0x05, 0, 0x03, 0x2A, 0x02})
                          .take();
  const auto list = PacketZcMyitemlistBuyingStore::from(owner);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->limit_zeny, -1);
  ASSERT_EQ(list->item_list.size(), 1u);
  EXPECT_EQ(list->item_list[0].price, 16);
  EXPECT_EQ(list->item_list[0].count, 5);
  EXPECT_EQ(list->item_list[0].atype, 3);
  EXPECT_EQ(list->item_list[0].itid, 554);
  EXPECT_TRUE(
      display_text(*list).ends_with(" item_list([] as Vec)[12, 21]: \n"
                                    "  >BuyingStoreItemlist\n"
                                    " price(int as i32)[0, 4]: 16,\n"
                                    " count(short as i16)[4, 6]: 5,\n"
                                    " atype(unsigned char as u8)[6, 7]: 3,\n"
                                    " itid(unsigned short as u16)[7, 9]: 554"));

  PacketCzReqOpenBuyingStore request;
  request.packet_length = 200;
  ProductinfoInBuyingStore wanted;
  wanted.itid = 554;
  wanted.count = 5;
  wanted.price = 16;
  request.set_item_list({wanted, wanted});
  EXPECT_TRUE(request.raw().empty());
  EXPECT_TRUE(request.item_list_raw.empty());
  request.fill_raw();
  ASSERT_EQ(request.raw().size(), 105u);
  EXPECT_EQ(Bytes(request.raw().begin() + 89, request.raw().begin() + 97),
            bytes_of({0x2A, 0x02, 0x05, 0x00, 0x10, 0x00, 0x00, 0x00}));
  EXPECT_EQ(request.item_list_raw.size(), 2u);
  EXPECT_EQ(Bytes(request.raw().begin() + 2, request.raw().begin() + 4), bytes_of({200, 0}));

  // Lists are not part of the JSON form: a round trip drops the records.
  const auto back = read_json<PacketCzReqOpenBuyingStore>(request.to_json(0));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->item_list.empty());
  EXPECT_EQ(back->packet_length, 200);
}

// The requests write the id they hold, while their id text and JSON reader
// follow the packet version.
TEST(BuyingStore, RequestsWriteTheIdTheyHold) {
  FixtureWriter w;
  w.u16(0x0835).i16(89).u32(5000).u8(0).fixed_text("Shop", 80);
  auto open = *PacketCzReqOpenBuyingStore::from(w.take());
  open.fill_raw_with_packetver(20120307);
  EXPECT_EQ(Bytes(open.raw().begin(), open.raw().begin() + 2), bytes_of({0x35, 0x08}));
  EXPECT_TRUE(open.to_json(20120307).starts_with("{\n\"packet_id\": \"0x1508\",\n"));

  EXPECT_EQ(read_json<PacketCzReqOpenBuyingStore>("{}", 20120306)->packet_id, 0x0835);
  EXPECT_EQ(read_json<PacketCzReqOpenBuyingStore>("{}", 20120307)->packet_id, 0x0815);
  EXPECT_EQ(read_json<PacketCzReqCloseBuyingStore>("{}", 20120306)->packet_id, 0x089b);
  EXPECT_EQ(read_json<PacketCzReqCloseBuyingStore>("{}", 20120307)->packet_id, 0x0817);
  EXPECT_EQ(read_json<PacketCzReqClickToBuyingStore>("{}", 20120306)->packet_id, 0x08a1);
  EXPECT_EQ(read_json<PacketCzReqClickToBuyingStore>("{}", 20120307)->packet_id, 0x0360);
  EXPECT_EQ(read_json<PacketCzReqTradeBuyingStore>("{}", 20120307)->packet_id, 0x0811);
  EXPECT_EQ(read_json<PacketCzSearchStoreInfo>("{}", 20120306)->packet_id, 0x08ab);

  // A click request received under its old id from 20120307 keeps that id.
  const Bytes click_wire = bytes_of({0xA1, 0x08, 1, 2, 3, 4});
  ASSERT_EQ(packets_parser::decoded_type(0x08a1, 20120307),
            &PacketCzReqClickToBuyingStore::type_desc());
  auto click = *PacketCzReqClickToBuyingStore::from(click_wire);
  click.fill_raw_with_packetver(20120307);
  EXPECT_EQ(click.raw(), click_wire);
  EXPECT_EQ(click.id(20120307), "0x6003");
}

// The search request is read and written at its fixed 15 bytes whatever its
// list sizes and length field say.
TEST(BuyingStore, SearchRequestKeepsItsFixedPart) {
  FixtureWriter w;
  w.u16(0x08ab).i16(23).u8(1).u32(1000).u32(10).u8(2).u8(2);
  const Bytes fixed = w.take();
  Bytes wire = fixed;
  wire.insert(wire.end(), {1, 2, 3, 4, 5, 6, 7, 8});
  auto search = *PacketCzSearchStoreInfo::from(wire);
  EXPECT_EQ(search.raw(), fixed);
  EXPECT_EQ(search.packet_length, 23);
  EXPECT_EQ(search.item_idlist_size, 2);
  search.fill_raw_with_packetver(20120307);
  EXPECT_EQ(search.raw(), fixed);
  EXPECT_TRUE(search.to_json(20120307).starts_with("{\n\"packet_id\": \"0x8408\",\n"));
  EXPECT_FALSE(PacketCzSearchStoreInfo::from(std::span(fixed).first(14)));
}

TEST(BuyingStore, SearchResultsAndStoreNames) {
  FixtureWriter w;
  w.u16(0x0836).i16(113).u8(2).u8(1).u8(9);
  w.u32(0xFFFFFFFFu).u32(42).bytes({'a', 'b', 0, 0, 'c'}).zeros(75);
  w.u16(501).u8(3).i32(-100).u16(65535).u8(10).u16(1).u16(2).u16(3).u16(4);
  const Bytes wire = w.take();
  const auto ack = PacketZcSearchStoreInfoAck::from(wire);
  ASSERT_TRUE(ack);
  EXPECT_FALSE(ack->is_first_page);
  EXPECT_TRUE(ack->is_nex_page);
  ASSERT_EQ(ack->ssilist.size(), 1u);
  const ResultItemInfo& row = ack->ssilist[0];
  EXPECT_EQ(row.ssiid, 0xFFFFFFFFu);
  EXPECT_EQ(row.price, -100);
  EXPECT_EQ(row.count, 65535);
  EXPECT_EQ(row.card4, 4);
  const std::string text = display_text(*ack);
  EXPECT_NE(text.find(" ssilist([] as Vec)[7, 113]: \n  >ResultItemInfo\n"
                      " ssiid(unsigned int as u32)[0, 4]: 4294967295,\n"
                      " aid(unsigned int as u32)[4, 8]: 42,\n"
                      " store_name(char[] as char[])[8, 88]: abc,\n"),
            std::string::npos);
  EXPECT_NE(text.find(" price(int as i32)[91, 95]: -100,\n"
                      " count(unsigned short as u16)[95, 97]: 65535,\n"),
            std::string::npos);
  EXPECT_NE(debug_text(*ack).find("remained_search_cnt[6, 7]: \"[09]\", ssilist[7, 113]: \"[[FF, "),
            std::string::npos);

  // Written back: the flag byte 2 becomes 0, everything else as read.
  auto again = *ack;
  again.fill_raw();
  Bytes expected = wire;
  expected[4] = 0;
  EXPECT_EQ(again.raw(), expected);
  EXPECT_EQ(read_json<PacketZcSearchStoreInfoAck>(again.to_json(0))->ssilist.size(), 0u);

  // A store name from JSON fills its first 80 characters; a character above
  // U+00FF is written as its low byte, and a high byte read back as U+00E9.
  std::string name(85, 'n');
  name.replace(0, 2, "\xC5\x81\xC3\xA9");
  const auto board = read_json<PacketZcBuyingStoreEntry>(R"({"store_name": ")" + name + "\"}");
  ASSERT_TRUE(board);
  EXPECT_EQ(board->store_name[0], U'\u0141');
  EXPECT_EQ(board->store_name[1], U'\u00e9');
  EXPECT_EQ(board->store_name[79], U'n');
  auto written = *board;
  written.fill_raw();
  EXPECT_EQ(Bytes(written.raw().begin() + 6, written.raw().begin() + 9),
            bytes_of({0x41, 0xE9, 'n'}));
  EXPECT_EQ(written.raw().size(), 86u);
  EXPECT_EQ(PacketZcBuyingStoreEntry::from(written.raw())->store_name[1], U'\u00e9');
}

TEST(BuyingStore, JsonReadersNameTheFailingField) {
  using testing::expect_json_error;
  expect_json_error<PacketCzReqOpenBuyingStore>(R"({"limit_zeny": "-1"})",
                                                "Invalid value -1 for limit_zeny");
  EXPECT_EQ(read_json<PacketZcMyitemlistBuyingStore>(R"({"limit_zeny": "-1"})")->limit_zeny, -1);
  expect_json_error<PacketZcOpenBuyingStore>(R"({"count": "256"})", "Invalid value 256 for count");
  expect_json_error<PacketZcItemDeleteBuyingStore>(R"({"index": "32768"})",
                                                   "Invalid value 32768 for index");
  expect_json_error<TradeItemBuyingStore>(R"({"index": "-1"})", "Invalid value -1 for index");
  expect_json_error<PacketZcSearchStoreInfoAck>(R"({"is_nex_page": "1"})",
                                                "Invalid value 1 for is_nex_page");
  expect_json_error<ResultItemInfo>(R"({"refining_level": "256"})",
                                    "Invalid value 256 for refining_level");
  expect_json_error<PacketZcOpenSearchStoreInfo>(R"({"open_type": "x", "search_cnt_max": "256"})",
                                                 "Invalid value x for open_type");
  expect_json_error<PacketZcOpenSearchStoreInfo>(R"({"search_cnt_max": "256"})",
                                                 "Invalid value 256 for search_cnt_max");
  expect_json_error<PacketZcSsilistItemClickAck>(R"({"x": "-32769"})",
                                                 "Invalid value -32769 for x");
  expect_json_error<PacketCzSsilistItemClick>(R"({"aid": "+"})", "Invalid value + for aid");
  expect_json_error<PacketCzSsilistItemClick>(R"({"aid": ""})", "Invalid value  for aid");

  const auto window = read_json<PacketZcOpenSearchStoreInfo>(R"({"search_cnt_max": "+255"})");
  EXPECT_EQ(window->search_cnt_max, 255);
  const auto clicked = read_json<PacketZcSsilistItemClickAck>(R"({"x": "-32768"})");
  EXPECT_EQ(clicked->x, -32768);
  EXPECT_EQ(clicked->y, 0);
}

}  // namespace
}  // namespace kelvanor::packets::buying_store_test
