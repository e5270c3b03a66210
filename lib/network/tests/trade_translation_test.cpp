#include <gtest/gtest.h>

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler {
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

}  // namespace
}  // namespace kelvanor::network::handler
