// Trade, mail, pet and quest messages over a real connection to a scripted
// zone server on 127.0.0.1: what the server sends arrives on the event
// channel.
#include <gtest/gtest.h>

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/packets/messages/companion.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>
#include <kelvanor/test_support/message_wire.hpp>

#include "network_thread.hpp"

namespace kelvanor::network::commerce_e2e_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::chars;
using test_support::wire;
using Bytes = std::vector<std::uint8_t>;

TEST(CommerceScript, TradeMailPetAndQuestMessagesArriveAsEvents) {
  constexpr pk::PacketVer pv = 20120307;
  testing::ZoneLink link(pv);
  ASSERT_TRUE(link.zone);
  pk::PacketZcReqExchangeItem2 trade;
  trade.name_ = chars<24>(U"Ana");
  trade.gid = 150002;
  trade.level = 50;
  pk::PacketZcMailReqGetList mails;
  pk::MailList mail;
  mail.mail_id = 9;
  mail.header = chars<40>(U"Oi");
  mails.mail_list = {mail};
  pk::PacketZcPropertyPet pet;
  pet.sz_name = chars<24>(U"Poring");
  pet.b_modified = 2;
  pet.n_level = 5;
  pet.job = 1002;
  pk::PacketZcAllQuestList quests;
  pk::PacketZcQuestInfo quest;
  quest.quest_id = 7;
  quest.active = true;
  quests.quest_list = {quest};
  Bytes all;
  for (const Bytes& one : {wire(trade, pv), wire(mails, pv), wire(pet, pv), wire(quests, pv)})
    all.insert(all.end(), one.begin(), one.end());
  ASSERT_TRUE(link.zone->write(all));

  const auto requested = link.net.next<ev::TradeRequested>();
  ASSERT_TRUE(requested);
  EXPECT_EQ(requested->requester_name, "Ana");
  EXPECT_EQ(requested->requester_character_id, 150002u);
  const auto listed = link.net.next<ev::MailListReceived>();
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->mails.size(), 1u);
  EXPECT_EQ(listed->mails[0].title, "Oi");
  const auto pet_info = link.net.next<ev::PetInfoReceived>();
  ASSERT_TRUE(pet_info);
  EXPECT_EQ(pet_info->name, "Poring");
  EXPECT_EQ(pet_info->level, 5);
  EXPECT_EQ(pet_info->class_, 1002);
  EXPECT_TRUE(pet_info->modified);
  const auto quest_list = link.net.next<ev::QuestListReceived>();
  ASSERT_TRUE(quest_list);
  ASSERT_EQ(quest_list->entries.size(), 1u);
  EXPECT_EQ(quest_list->entries[0].quest_id, 7u);
}

}  // namespace
}  // namespace kelvanor::network::commerce_e2e_test
