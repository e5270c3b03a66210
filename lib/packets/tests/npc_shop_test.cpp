// The NPC shop, its item records, the cash shops and the cash password:
// every layout against its table, the printed entries, identities and
// framing, the requests byte for byte, lists up to the end of the message,
// and passwords kept out of the readable forms.

#include <kelvanor/packets/messages/npc_dialog.hpp>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::npc_shop_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::i16_at;
using testing::LayoutField;
using testing::read_json;
using testing::single_band_layout;
using testing::u16_at;
using testing::u32_at;
using testing::u8_at;
using Bytes = std::vector<std::uint8_t>;

TEST(NpcShop, EveryLayoutReadsItsSlices) {
  const testing::LayoutCase layouts[] = {
      single_band_layout(PacketZcSelectDealtype::type_desc(), 6, {u32_at("naid", 2)}),
      single_band_layout(PacketCzAckSelectDealtype::type_desc(), 7,
                         {u32_at("naid", 2), u8_at("atype", 6)}),
      single_band_layout(PacketZcPcPurchaseResult::type_desc(), 3, {u8_at("result", 2)}),
      single_band_layout(PacketZcPcSellResult::type_desc(), 3, {u8_at("result", 2)}),
      single_band_layout(PacketCzPcBuyCashPointItem::type_desc(), 6,
                         {u16_at("itid", 2), i16_at("count", 4)}),
      single_band_layout(PacketZcPcCashPointUpdate::type_desc(), 8,
                         {u32_at("cash_point", 2), i16_at("error", 6)}),
      single_band_layout(PacketZcCashTimeCounter::type_desc(), 8,
                         {u16_at("itid", 2), u32_at("remain_second", 4)}),
      single_band_layout(PacketCzOpenSimpleCashshopItemlist::type_desc(), 2, {}),
      single_band_layout(PacketCzCloseWindow::type_desc(), 2, {}),
      single_band_layout(PacketCzSimpleBuyCashPointItem::type_desc(), 6,
                         {u16_at("itid", 2), i16_at("count", 4)}),
      single_band_layout(PacketCzCloseSimplecashShop::type_desc(), 2, {}),
      single_band_layout(PacketCzSimpleCashBtnshow::type_desc(), 2, {}),
      single_band_layout(PacketZcSimpleCashBtnshow::type_desc(), 3,
                         {{"show", "bool as bool", 1, {2}}}),
      single_band_layout(PacketZcReqCashPassword::type_desc(), 4, {i16_at("info", 2)}),
      single_band_layout(PacketZcResultCashPassword::type_desc(), 6,
                         {i16_at("result", 2), i16_at("error_count", 4)}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  const testing::DeclaredField id = {"packet_id", "short as i16", "0, 2"};
  const testing::DeclaredField length = {"packet_length", "short as i16", "2, 4"};
  const testing::DeclaredField points = {"cash_point", "unsigned long as u32", "4, 8"};
  const testing::DeclaredType declared[] = {
      {&PurchaseItem::type_desc(),
       11,
       {{"price", "int as i32", "0, 4"},
        {"discountprice", "int as i32", "4, 8"},
        {"atype", "unsigned char as u8", "8, 9"},
        {"itid", "unsigned short as u16", "9, 11"}}},
      {&SellItem::type_desc(),
       10,
       {{"index", "short as i16", "0, 2"},
        {"price", "int as i32", "2, 6"},
        {"overchargeprice", "int as i32", "6, 10"}}},
      {&CzPurchaseItem::type_desc(),
       4,
       {{"count", "short as i16", "0, 2"}, {"itid", "unsigned short as u16", "2, 4"}}},
      {&CzSellItem::type_desc(),
       4,
       {{"index", "short as i16", "0, 2"}, {"count", "short as i16", "2, 4"}}},
      {&PacketZcPcPurchaseItemlist::type_desc(),
       4,
       {id, length, {"item_list", "[] as Vec", "4, 15"}}},
      {&PacketZcPcSellItemlist::type_desc(), 4, {id, length, {"item_list", "[] as Vec", "4, 14"}}},
      {&PacketCzPcPurchaseItemlist::type_desc(),
       4,
       {id, length, {"item_list", "[] as Vec", "4, 8"}}},
      {&PacketCzPcSellItemlist::type_desc(), 4, {id, length, {"item_list", "[] as Vec", "4, 8"}}},
      {&PacketZcPcCashPointItemlist::type_desc(),
       8,
       {id, length, points, {"item_list", "[] as Vec", "8, 19"}}},
      {&PacketZcSimpleCashPointItemlist::type_desc(),
       8,
       {id, length, points, {"item_list", "[] as Vec", "8, 19"}}},
      {&PacketZcSimpleCashshopPointItemlist::type_desc(),
       16,
       {id,
        length,
        points,
        {"md_itemcount", "short as i16", "8, 10"},
        {"md_item_size", "short as i16", "10, 12"},
        {"best_itemcount", "short as i16", "12, 14"},
        {"best_itemsize", "short as i16", "14, 16"},
        {"item_list", "[] as Vec", "16, 27"}}},
      {&PacketCzAckCashPassword::type_desc(),
       36,
       {id,
        {"atype", "short as i16", "2, 4"},
        {"password", "char[] as char[]", "4, 20"},
        {"new_password", "char[] as char[]", "20, 36"}}},
  };
  testing::expect_declared(declared);
}

TEST(NpcShop, IdentitiesAndFraming) {
  const testing::FramedIdentity identities[] = {
      {&PacketZcSelectDealtype::type_desc(), 0x00C4, "0xc400", 6},
      {&PacketCzAckSelectDealtype::type_desc(), 0x00C5, "0xc500", 7},
      {&PacketZcPcPurchaseItemlist::type_desc(), 0x00C6, "0xc600", 4, true},
      {&PacketZcPcSellItemlist::type_desc(), 0x00C7, "0xc700", 4, true},
      {&PacketCzPcPurchaseItemlist::type_desc(), 0x00C8, "0xc800", 4, true},
      {&PacketCzPcSellItemlist::type_desc(), 0x00C9, "0xc900", 4, true},
      {&PacketZcPcPurchaseResult::type_desc(), 0x00CA, "0xca00", 3},
      {&PacketZcPcSellResult::type_desc(), 0x00CB, "0xcb00", 3},
      {&PacketZcPcCashPointItemlist::type_desc(), 0x0287, "0x8702", 8, true},
      {&PacketCzPcBuyCashPointItem::type_desc(), 0x0288, "0x8802", 6},
      {&PacketZcPcCashPointUpdate::type_desc(), 0x0289, "0x8902", 8},
      {&PacketZcCashTimeCounter::type_desc(), 0x0298, "0x9802", 8},
      {&PacketZcReqCashPassword::type_desc(), 0x02AA, "0xaa02", 4},
      {&PacketCzAckCashPassword::type_desc(), 0x02AB, "0xab02", 36},
      {&PacketZcResultCashPassword::type_desc(), 0x02AC, "0xac02", 6},
      {&PacketCzOpenSimpleCashshopItemlist::type_desc(), 0x035C, "0x5c03", 2},
      {&PacketZcSimpleCashshopPointItemlist::type_desc(), 0x035D, "0x5d03", 16, true},
      {&PacketCzCloseWindow::type_desc(), 0x035E, "0x5e03", 2},
      {&PacketZcSimpleCashPointItemlist::type_desc(), 0x0444, "0x4404", 8, true},
      {&PacketCzSimpleBuyCashPointItem::type_desc(), 0x0445, "0x4504", 6},
      {&PacketCzCloseSimplecashShop::type_desc(), 0x044B, "0x4b04", 2},
      {&PacketCzSimpleCashBtnshow::type_desc(), 0x080C, "0x0c08", 2},
      {&PacketZcSimpleCashBtnshow::type_desc(), 0x080D, "0x0d08", 3},
  };
  const PacketVer versions[] = {0u, 20120307u, 4294967295u};
  testing::expect_framing(identities, versions);
  // The close-window request is printed with its id alone.
  const auto closing = PacketCzCloseWindow::from(bytes_of({0x5E, 0x03, 0xAA, 0xBB}));
  ASSERT_TRUE(closing);
  EXPECT_EQ(closing->raw(), bytes_of({0x5E, 0x03}));
  EXPECT_EQ(display_text(*closing), "PacketCzCloseWindow\n packet_id(short as i16)[0, 2]: 0X5E03");
}

TEST(NpcShop, ItemRecords) {
  const Bytes sale = bytes_of({0xB0, 0x04, 0x00, 0x00, 0x38, 0x04, 0x00, 0x00, 0x00, 0xF5, 0x01});
  const auto item = PurchaseItem::from(sale);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->price, 1200);
  EXPECT_EQ(item->discountprice, 1080);
  EXPECT_EQ(item->atype, 0);
  EXPECT_EQ(item->itid, 501);
  EXPECT_FALSE(PurchaseItem::from(std::span(sale).first(10)));
  Bytes longer = sale;
  longer.push_back(0xEE);
  EXPECT_EQ(PurchaseItem::from(longer)->raw(), sale);
  const auto extremes =
      PurchaseItem::from(bytes_of({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
  EXPECT_EQ(extremes->price, -1);
  EXPECT_EQ(extremes->itid, 65535);
  EXPECT_TRUE(display_text(*item).starts_with(
      "PurchaseItem\n price(int as i32)[0, 4]: 1200,\n discountprice(int as i32)[4, 8]: 1080,\n"
      " atype(unsigned char as u8)[8, 9]: 0,\n itid(unsigned short as u16)[9, 11]: 501"));

  PurchaseItem cheap;
  cheap.price = 100;
  cheap.discountprice = 90;
  cheap.itid = 501;
  cheap.fill_raw();
  EXPECT_EQ(cheap.raw(), bytes_of({0x64, 0, 0, 0, 0x5A, 0, 0, 0, 0, 0xF5, 0x01}));
  PacketZcPcPurchaseItemlist list;
  list.set_item_list({cheap});
  list.fill_raw();
  EXPECT_NE(
      debug_text(list).find("item_list[4, 15]: \"[[64, 00, 00, 00, 5A, 00, 00, 00, 00, F5, 01]]\""),
      std::string::npos)
      << debug_text(list);

  const auto sell = SellItem::from(bytes_of({0x05, 0x00, 0x64, 0, 0, 0, 0x78, 0, 0, 0}));
  ASSERT_TRUE(sell);
  EXPECT_EQ(sell->index, 5);
  EXPECT_EQ(sell->price, 100);
  EXPECT_EQ(sell->overchargeprice, 120);

  CzPurchaseItem buy;
  buy.count = 1;
  buy.itid = 501;
  buy.fill_raw();
  EXPECT_EQ(buy.raw(), bytes_of({0x01, 0x00, 0xF5, 0x01}));
  CzSellItem give;
  give.index = 5;
  give.count = 3;
  give.fill_raw();
  EXPECT_EQ(give.raw(), bytes_of({0x05, 0x00, 0x03, 0x00}));
  give.count = -1;
  give.fill_raw();
  EXPECT_EQ(give.raw(), bytes_of({0x05, 0x00, 0xFF, 0xFF}));
}

CzPurchaseItem basket_entry(int count, int itid) {
  CzPurchaseItem item;
  item.count = static_cast<std::int16_t>(count);
  item.itid = static_cast<std::uint16_t>(itid);
  return item;
}

// The requests byte for byte, the same at two versions.
TEST(NpcShop, RequestsWriteTheirBytes) {
  for (PacketVer pv : {0u, 20120307u}) {
    SCOPED_TRACE(pv);
    const auto written = [pv](auto message) {
      message.fill_raw_with_packetver(pv);
      return message.raw();
    };
    PacketCzAckSelectDealtype deal;
    deal.naid = 110000000;
    deal.atype = 1;
    EXPECT_EQ(written(deal), bytes_of({0xC5, 0x00, 0x80, 0x77, 0x8E, 0x06, 0x01}));

    PacketCzPcPurchaseItemlist basket;
    basket.packet_length = 4;
    EXPECT_EQ(written(basket), bytes_of({0xC8, 0x00, 0x04, 0x00}));
    basket.packet_length = 12;
    basket.set_item_list({basket_entry(1, 501), basket_entry(2, 502)});
    EXPECT_EQ(written(basket),
              bytes_of({0xC8, 0x00, 0x0C, 0x00, 0x01, 0x00, 0xF5, 0x01, 0x02, 0x00, 0xF6, 0x01}));

    PacketCzPcSellItemlist selling;
    selling.packet_length = 8;
    CzSellItem one;
    one.index = 5;
    one.count = 3;
    selling.set_item_list({one});
    EXPECT_EQ(written(selling), bytes_of({0xC9, 0x00, 0x08, 0x00, 0x05, 0x00, 0x03, 0x00}));
    // The length field is the caller's: never worked out by the writer.
    selling.packet_length = 0;
    selling.set_item_list({one, one, one});
    const Bytes three = written(selling);
    ASSERT_EQ(three.size(), 16u);
    EXPECT_EQ(three[2], 0);
    EXPECT_EQ(three[3], 0);

    PacketCzPcBuyCashPointItem cash;
    cash.itid = 501;
    cash.count = 2;
    EXPECT_EQ(written(cash), bytes_of({0x88, 0x02, 0xF5, 0x01, 0x02, 0x00}));
    PacketCzSimpleBuyCashPointItem simple;
    simple.itid = 501;
    simple.count = 2;
    EXPECT_EQ(written(simple), bytes_of({0x45, 0x04, 0xF5, 0x01, 0x02, 0x00}));
  }
}

TEST(NpcShop, ListsHoldWholeRecords) {
  struct Case {
    const TypeDesc* type;
    std::size_t head;
    std::size_t record;
    std::size_t length;  // of the input
    std::size_t records;
  };
  const Case cases[] = {
      {&PacketZcPcPurchaseItemlist::type_desc(), 4, 11, 4, 0},
      {&PacketZcPcPurchaseItemlist::type_desc(), 4, 11, 15, 1},
      {&PacketZcPcPurchaseItemlist::type_desc(), 4, 11, 25, 1},
      {&PacketZcPcPurchaseItemlist::type_desc(), 4, 11, 26, 2},
      {&PacketZcPcSellItemlist::type_desc(), 4, 10, 23, 1},
      {&PacketZcPcSellItemlist::type_desc(), 4, 10, 24, 2},
      {&PacketCzPcPurchaseItemlist::type_desc(), 4, 4, 13, 2},
      {&PacketCzPcSellItemlist::type_desc(), 4, 4, 16, 3},
      {&PacketZcPcCashPointItemlist::type_desc(), 8, 11, 8, 0},
      {&PacketZcPcCashPointItemlist::type_desc(), 8, 11, 29, 1},
      {&PacketZcPcCashPointItemlist::type_desc(), 8, 11, 30, 2},
      {&PacketZcSimpleCashPointItemlist::type_desc(), 8, 11, 35, 2},
      {&PacketZcSimpleCashshopPointItemlist::type_desc(), 16, 11, 16, 0},
      {&PacketZcSimpleCashshopPointItemlist::type_desc(), 16, 11, 26, 0},
      {&PacketZcSimpleCashshopPointItemlist::type_desc(), 16, 11, 38, 2},
      {&PacketZcSimpleCashshopPointItemlist::type_desc(), 16, 11, 49, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type->name) + " of " + std::to_string(c.length));
    Bytes wire(c.length);
    for (std::size_t k = 0; k < wire.size(); ++k) wire[k] = static_cast<std::uint8_t>(k * 5 + 3);
    wire[0] = static_cast<std::uint8_t>(c.type->ids[0].id & 0xFF);
    wire[1] = static_cast<std::uint8_t>(c.type->ids[0].id >> 8);
    auto message = c.type->decode(wire, 0);
    ASSERT_TRUE(message);
    const Bytes kept(wire.begin(),
                     wire.begin() + static_cast<std::ptrdiff_t>(c.head + c.records * c.record));
    EXPECT_EQ((*message)->raw(), kept);
    (*message)->fill_raw();
    EXPECT_EQ((*message)->raw(), kept);
    const std::string display = display_text(**message);
    std::size_t shown = 0;
    for (auto at = display.find("\n  >"); at != std::string::npos;
         at = display.find("\n  >", at + 1)) {
      ++shown;
    }
    EXPECT_EQ(shown, c.records);
    // The JSON form holds the head fields only.
    const std::string json = (*message)->to_json(0);
    EXPECT_EQ(json.find("item_list"), std::string::npos);
    EXPECT_NE(json.find("\"packet_length\": "), std::string::npos);
  }
  EXPECT_FALSE(PacketZcPcSellItemlist::from(bytes_of({0xC7, 0x00, 0x04})));
  EXPECT_FALSE(PacketZcPcCashPointItemlist::from(Bytes(7, 0)));
  EXPECT_FALSE(PacketZcSimpleCashshopPointItemlist::from(Bytes(15, 0)));

  const Bytes sold =
      FixtureWriter().u16(0x00C7).i16(100).i16(5).i32(100).i32(120).i16(6).i32(200).i32(240).take();
  const auto sell = PacketZcPcSellItemlist::from(sold);
  ASSERT_TRUE(sell);
  EXPECT_EQ(sell->packet_length, 100);
  ASSERT_EQ(sell->item_list.size(), 2u);
  EXPECT_EQ(sell->item_list[1].overchargeprice, 240);
  EXPECT_EQ(sell->item_list_raw[0], Bytes(sold.begin() + 4, sold.begin() + 14));

  const auto empty =
      PacketZcPcCashPointItemlist::from(FixtureWriter().u16(0x0287).i16(8).u32(7).take());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(display_text(*empty).ends_with("item_list([] as Vec)[8, 19]: "));
  EXPECT_EQ(empty->to_json(0),
            "{\n\"packet_id\": \"0x8702\",\n\"packet_length\": 8,\n\"cash_point\": 7\n}");

  // The group counts say nothing about the list, which runs to the end.
  const Bytes shop = FixtureWriter()
                         .u16(0x035D)
                         .i16(0)
                         .u32(5000)
                         .i16(9)
                         .i16(9)
                         .i16(9)
                         .i16(9)
                         .i32(1)
                         .i32(1)
                         .u8(0)
                         .u16(501)
                         .take();
  const auto simple = PacketZcSimpleCashshopPointItemlist::from(shop);
  ASSERT_TRUE(simple);
  EXPECT_EQ(simple->item_list.size(), 1u);
  EXPECT_EQ(simple->md_itemcount, 9);
  EXPECT_EQ(simple->to_json(0),
            "{\n\"packet_id\": \"0x5d03\",\n\"packet_length\": 0,\n\"cash_point\": 5000,\n"
            "\"md_itemcount\": 9,\n\"md_item_size\": 9,\n\"best_itemcount\": 9,\n"
            "\"best_itemsize\": 9\n}");
}

TEST(NpcShop, SignedAndUnsignedValues) {
  const auto shown = PacketZcSimpleCashBtnshow::from(bytes_of({0x0D, 0x08, 0x01}));
  ASSERT_TRUE(shown);
  EXPECT_TRUE(display_text(*shown).ends_with("show(bool as bool)[2, 3]: true"));
  auto odd = PacketZcSimpleCashBtnshow::from(bytes_of({0x0D, 0x08, 0x02}));
  ASSERT_TRUE(odd);
  EXPECT_FALSE(odd->show);
  EXPECT_EQ(odd->show_raw[0], 2);
  odd->fill_raw();
  EXPECT_EQ(odd->raw(), bytes_of({0x0D, 0x08, 0x00}));

  const auto update =
      PacketZcPcCashPointUpdate::from(bytes_of({0x89, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(update);
  EXPECT_TRUE(
      display_text(*update).ends_with("[2, 6]: 4294967295,\n error(short as i16)[6, 8]: -1"));
  const auto result =
      PacketZcResultCashPassword::from(bytes_of({0xAC, 0x02, 0xFF, 0xFF, 0x02, 0x00}));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->result, -1);
  EXPECT_EQ(result->error_count, 2);

  testing::expect_json_error<PacketZcSimpleCashBtnshow>(R"({"show": "1"})",
                                                        "Invalid value 1 for show");
  testing::expect_json_error<PacketCzAckSelectDealtype>(R"({"naid": "-1"})",
                                                        "Invalid value -1 for naid");
  EXPECT_EQ(read_json<PacketZcPcCashPointUpdate>(R"({"error": "-1"})")->error, -1);
  EXPECT_TRUE(read_json<PacketCzCloseWindow>(R"({"naid": "x"})"));
}

TEST(NpcShop, CashPasswordsStayOutOfTheReadableForms) {
  EXPECT_FALSE(PacketCzAckCashPassword::from(Bytes(35, 0)));
  const Bytes answer =
      FixtureWriter().u16(0x02AB).i16(1).fixed_text("1234", 16).fixed_text("", 16).take();
  const auto read = PacketCzAckCashPassword::from(answer);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->password, chars_of<16>(U"1234"));
  EXPECT_EQ(read->password[4], U'\0');

  PacketCzAckCashPassword other;
  other.atype = 1;
  other.password = chars_of<16>(U"secret-password");
  other.new_password = chars_of<16>(U"x");
  other.fill_raw();
  EXPECT_EQ(display_text(*read), display_text(other));
  EXPECT_EQ(debug_text(*read), debug_text(other));
  EXPECT_EQ(pretty_debug_text(*read), pretty_debug_text(other));
  EXPECT_EQ(display_text(other).find("secret"), std::string::npos);
  EXPECT_NE(display_text(other).find("password(char[] as char[])[4, 20]: ***"), std::string::npos)
      << display_text(other);
  EXPECT_TRUE(codec::carries_secret(PacketCzAckCashPassword::type_desc()));
  // The JSON text too is the same for both, and read back it gives the mask.
  EXPECT_EQ(read->to_json(0), other.to_json(0));
  EXPECT_NE(other.to_json(0).find("\"password\": \"***\",\n\"new_password\": \"***\""),
            std::string::npos)
      << other.to_json(0);
  const auto back = read_json<PacketCzAckCashPassword>(other.to_json(0));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->password, chars_of<16>(U"***"));
  EXPECT_EQ(back->new_password, chars_of<16>(U"***"));
  EXPECT_EQ(back->atype, 1);

  PacketCzAckCashPassword four;
  four.password = chars_of<16>(U"abcd");
  four.fill_raw();
  EXPECT_EQ(Bytes(four.raw().begin() + 4, four.raw().begin() + 20),
            FixtureWriter().fixed_text("abcd", 16).take());
}

}  // namespace
}  // namespace kelvanor::packets::npc_shop_test
