// Unit states, skills, notices, items and dialogs over a real connection to
// a scripted zone server on 127.0.0.1: what the server sends arrives on the
// event channel as the events the client acts on, in order.
#include <gtest/gtest.h>

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/network_loop.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/party.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/test_support/message_wire.hpp>

#include "network_thread.hpp"
#include "skill_records.hpp"

namespace kelvanor::network::world_e2e_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using test_support::wire;
using Bytes = std::vector<std::uint8_t>;

constexpr pk::PacketVer kPacketVer = 20120307;

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(WorldScript, StatusAndPostDelayArriveAsParametersThenTheSharedDelay) {
  testing::ZoneLink link(kPacketVer);
  ASSERT_TRUE(link.zone);
  pk::PacketZcStatus status;
  status.point = 12;
  status.standard_str = 2;
  status.standard_luk = 7;
  pk::PacketZcMsgStateChange2 delay;
  delay.index = 46;
  delay.aid = 2000001;
  delay.state = true;
  delay.remain_ms = 800;
  ASSERT_TRUE(link.zone->write(joined({wire(status, kPacketVer), wire(delay, kPacketVer)})));

  std::vector<std::pair<std::int32_t, std::uint16_t>> parameters;
  for (int i = 0; i < 7; ++i) {
    const auto changed = link.net.next<ev::ParameterChanged>();
    ASSERT_TRUE(changed) << i;
    parameters.emplace_back(changed->value, changed->var_id);
  }
  EXPECT_EQ(parameters, (std::vector<std::pair<std::int32_t, std::uint16_t>>{
                            {12, 9}, {2, 32}, {0, 33}, {0, 34}, {0, 35}, {0, 36}, {7, 37}}));
  const auto shared_delay = link.net.next<ev::GlobalDelayStarted>();
  ASSERT_TRUE(shared_delay);
  EXPECT_EQ(shared_delay->remain_ms, 800u);
}

TEST(WorldScript, WhisperAndPartyHpArriveInOrder) {
  testing::ZoneLink link(kPacketVer);
  ASSERT_TRUE(link.zone);
  pk::PacketZcWhisper whisper;
  whisper.sender = test_support::chars<24>(U"Ana");
  whisper.msg = std::string("tudo bem?") + '\0';
  pk::PacketZcNotifyHpToGroupm hp;
  hp.aid = 2000002;
  hp.hp = 40;
  hp.maxhp = 500;
  ASSERT_TRUE(link.zone->write(joined({wire(whisper, kPacketVer), wire(hp, kPacketVer)})));

  const auto whispered = link.net.next<ev::WhisperReceived>();
  ASSERT_TRUE(whispered);
  EXPECT_EQ((std::tuple{whispered->sender, whispered->text}),
            (std::tuple{std::string("Ana"), std::string("tudo bem?")}));
  const auto unit = link.net.next<ev::UnitHpChanged>();
  ASSERT_TRUE(unit);
  const auto member = link.net.next<ev::PartyMemberHpChanged>();
  ASSERT_TRUE(member);
  EXPECT_EQ((std::tuple{unit->aid, unit->hp, member->aid, member->max_hp}),
            (std::tuple{2000002u, 40, 2000002u, 500}));
}

TEST(WorldScript, SkillListAfterZoneEntryArrivesWithItsSkills) {
  testing::ZoneLink link(kPacketVer);
  ASSERT_TRUE(link.zone);
  pk::PacketZcSkillinfoList list;
  list.skill_list = {testing::skill_record(1, 0, 1), testing::skill_record(5, 1, 0)};
  ASSERT_TRUE(link.zone->write(wire(list, kPacketVer)));

  const auto skills = link.net.next<ev::SkillListReceived>();
  ASSERT_TRUE(skills);
  ASSERT_EQ(skills->skills.size(), 2u);
  EXPECT_EQ((std::tuple{skills->skills[0].skill.id(), skills->skills[0].upgradable,
                        skills->skills[1].skill.id(), skills->skills[1].sp}),
            (std::tuple{1u, true, 5u, 10}));
}

TEST(WorldScript, InventoryListAndNpcDialogArriveInOrder) {
  testing::ZoneLink link(kPacketVer);
  ASSERT_TRUE(link.zone);
  pk::PacketZcNormalItemlist3 items;
  items.item_info.resize(2);
  items.item_info[0].index = 2;
  items.item_info[0].itid = 501;
  items.item_info[0].count = 10;
  items.item_info[1].index = 3;
  items.item_info[1].itid = 502;
  pk::PacketZcSayDialog dialog;
  dialog.naid = 110;
  dialog.msg = std::string("[Kafra] Bem-vindo!") + '\0';
  ASSERT_TRUE(link.zone->write(joined({wire(items, kPacketVer), wire(dialog, kPacketVer)})));

  const auto inventory = link.net.next<ev::InventoryItemsReceived>();
  ASSERT_TRUE(inventory);
  ASSERT_EQ(inventory->items.size(), 2u);
  EXPECT_EQ((std::tuple{inventory->items[0].item_id, inventory->items[0].amount,
                        inventory->items[1].index}),
            (std::tuple{501, 10, 3}));
  const auto said = link.net.next<ev::NpcTextReceived>();
  ASSERT_TRUE(said);
  EXPECT_EQ((std::tuple{said->text, said->npc_id}),
            (std::tuple{std::string("[Kafra] Bem-vindo!"), 110u}));
}

}  // namespace
}  // namespace kelvanor::network::world_e2e_test
