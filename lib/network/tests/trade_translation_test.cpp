#include <gtest/gtest.h>

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::trade_translation_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::chars;
using testing::kinds;
using testing::one;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;

TEST(TradeTranslation, RequestsAndAnswersInBothVersions) {
  pk::PacketZcReqExchangeItem old_request;
  old_request.name_ = chars<24>(U"Ana");
  const auto first = one<ev::TradeRequested>(old_request, kPacketVer);
  EXPECT_EQ(first.requester_name, "Ana");
  EXPECT_EQ(first.requester_character_id, 0u);
  EXPECT_EQ(first.requester_level, 0);

  pk::PacketZcReqExchangeItem2 request;
  request.name_ = chars<24>(U"Bo");
  request.gid = 150001;
  request.level = 99;
  const auto second = one<ev::TradeRequested>(request, kPacketVer);
  EXPECT_EQ(second.requester_name, "Bo");
  EXPECT_EQ(second.requester_character_id, 150001u);
  EXPECT_EQ(second.requester_level, 99);

  pk::PacketZcAckExchangeItem old_answer;
  old_answer.result = 3;
  const auto answered = one<ev::TradeRequestAnswered>(old_answer, kPacketVer);
  EXPECT_EQ(answered.result, 3);
  EXPECT_EQ(answered.character_id, 0u);
  EXPECT_EQ(answered.partner_level, 0);

  pk::PacketZcAckExchangeItem2 answer;
  answer.result = 4;
  answer.gid = 150002;
  answer.level = -1;
  const auto answered2 = one<ev::TradeRequestAnswered>(answer, kPacketVer);
  EXPECT_EQ(answered2.result, 4);
  EXPECT_EQ(answered2.character_id, 150002u);
  EXPECT_EQ(answered2.partner_level, -1);
}

TEST(TradeTranslation, ItemsKeepTheirWholeCountAndCards) {
  pk::PacketZcAddExchangeItem old_item;
  old_item.itid = 1201;
  old_item.count = 100000;
  old_item.is_identified = true;
  old_item.refining_level = 7;
  old_item.slot.card1 = 4001;
  old_item.slot.card4 = 4004;
  const auto first = one<ev::TradeItemAdded>(old_item, kPacketVer);
  EXPECT_EQ(first.item_id, 1201);
  EXPECT_EQ(first.count, 100000);
  EXPECT_EQ(first.item_type, 0);  // the older form carries none
  EXPECT_EQ(first.refine, 7);
  EXPECT_TRUE(first.identified);
  EXPECT_FALSE(first.damaged);
  EXPECT_EQ(first.cards, (std::array<std::uint16_t, 4>{4001, 0, 0, 4004}));

  pk::PacketZcAddExchangeItem2 item;
  item.itid = 501;
  item.atype = 4;
  item.count = -1;
  item.is_damaged = true;
  const auto second = one<ev::TradeItemAdded>(item, kPacketVer);
  EXPECT_EQ(second.item_type, 4);
  EXPECT_EQ(second.count, -1);
  EXPECT_TRUE(second.damaged);
}

TEST(TradeTranslation, StepsOfTheTrade) {
  pk::PacketZcAckAddExchangeItem added;
  added.index = 5;
  added.result = 1;
  const auto result = one<ev::TradeItemAddResult>(added, kPacketVer);
  EXPECT_EQ(result.index, 5);
  EXPECT_EQ(result.count, 0);
  EXPECT_EQ(result.result, 1);

  pk::PacketZcConcludeExchangeItem locked;
  locked.who = 1;
  EXPECT_EQ(one<ev::TradeConcluded>(locked, kPacketVer).who, 1);
  pk::PacketZcExecExchangeItem done;
  done.result = 2;
  EXPECT_EQ(one<ev::TradeExecuted>(done, kPacketVer).result, 2);
  EXPECT_EQ(kinds(translate(pk::PacketZcCancelExchangeItem{}, kPacketVer)), std::vector<int>{167});
  EXPECT_EQ(kinds(translate(pk::PacketZcExchangeitemUndo{}, kPacketVer)), std::vector<int>{169});
}

template <class R>
R shop_record(std::int16_t index, std::int16_t count, std::uint8_t identified) {
  R r;
  r.price = 1000;
  r.index = index;
  r.count = count;
  r.atype = 4;
  r.itid = 1201;
  r.is_identified = identified;
  r.is_damaged = 0;
  r.refining_level = 7;
  return r;
}

// Both record types give the same items though index and count lie in
// another order on the wire; any non-zero flag byte is set.
TEST(VendingTranslation, ShopItemsFromBothRecordTypes) {
  pk::PacketZcPcPurchaseMyitemlist own;
  own.aid = 2000001;
  own.item_list = {shop_record<pk::PurchaseMyitem>(2, 5, 2),
                   shop_record<pk::PurchaseMyitem>(3, 1, 0)};
  own.packet_length = static_cast<std::int16_t>(8 + 22 * 2);
  const auto mine = one<ev::OwnShopItemsReceived>(own, kPacketVer);
  ASSERT_EQ(mine.items.size(), 2u);

  pk::PacketZcPcPurchaseItemlistFrommc2 shop;
  shop.aid = 2000002;
  shop.unique_id = 9;
  shop.item_list = {shop_record<pk::PurchaseItemFrommc>(2, 5, 2),
                    shop_record<pk::PurchaseItemFrommc>(3, 1, 0)};
  shop.packet_length = static_cast<std::int16_t>(12 + 22 * 2);
  const auto theirs = one<ev::VendingShopItemsReceived>(shop, kPacketVer);
  EXPECT_EQ(theirs.owner_account_id, 2000002u);
  EXPECT_EQ(theirs.shop_id, 9u);
  ASSERT_EQ(theirs.items.size(), 2u);

  for (const auto* items : {&mine.items, &theirs.items}) {
    const auto& first = (*items)[0];
    EXPECT_EQ(first.index, 2);
    EXPECT_EQ(first.count, 5);
    EXPECT_EQ(first.price, 1000u);
    EXPECT_EQ(first.item_id, 1201);
    EXPECT_EQ(first.item_type, 4);
    EXPECT_EQ(first.refine, 7);
    EXPECT_TRUE(first.identified);
    EXPECT_FALSE(first.damaged);
    EXPECT_FALSE((*items)[1].identified);
  }
}

TEST(VendingTranslation, ShopSignsAndResults) {
  pk::PacketZcOpenstore setup;
  setup.itemcount = 12;
  EXPECT_EQ(one<ev::VendingSetupOpened>(setup, kPacketVer).slot_count, 12);
  pk::PacketZcStoreEntry sign;
  sign.maker_aid = 2000002;
  sign.store_name = chars<80>(U"Loja da Ana");
  const auto shown = one<ev::VendingShopShown>(sign, kPacketVer);
  EXPECT_EQ(shown.shop_title, "Loja da Ana");
  EXPECT_EQ(shown.owner_account_id, 2000002u);
  pk::PacketZcDisappearEntry gone;
  gone.maker_aid = 2000002;
  EXPECT_EQ(one<ev::VendingShopRemoved>(gone, kPacketVer).owner_account_id, 2000002u);
  pk::PacketZcPcPurchaseResultFrommc bought;
  bought.index = 2;
  bought.curcount = 3;
  bought.result = 4;
  const auto result = one<ev::VendingPurchaseResult>(bought, kPacketVer);
  EXPECT_EQ(result.index, 2);
  EXPECT_EQ(result.count, 3);
  EXPECT_EQ(result.result, 4);
  pk::PacketZcDeleteitemFromMcstore sold;
  sold.index = 2;
  sold.count = 1;
  const auto item_sold = one<ev::OwnShopItemSold>(sold, kPacketVer);
  EXPECT_EQ(item_sold.index, 2);
  EXPECT_EQ(item_sold.count, 1);
  pk::PacketZcAckOpenstore2 opened;
  opened.result = 1;
  EXPECT_EQ(one<ev::OwnShopOpenResult>(opened, kPacketVer).result, 1);
}

}  // namespace
}  // namespace kelvanor::network::handler::trade_translation_test
