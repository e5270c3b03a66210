#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::items_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using testing::one;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;

using NormalFields = std::tuple<std::array<std::uint16_t, 4>, std::int16_t, std::uint16_t,
                                std::int16_t, std::uint16_t, std::uint8_t, bool>;
using EquipmentFields =
    std::tuple<std::array<std::uint16_t, 4>, std::int16_t, std::uint16_t, std::uint16_t,
               std::uint16_t, std::uint8_t, std::uint8_t, bool, bool>;

std::vector<NormalFields> fields(const std::vector<game::NormalItemData>& items) {
  std::vector<NormalFields> out;
  for (const auto& i : items)
    out.emplace_back(i.cards, i.index, i.item_id, i.amount, i.location, i.item_type, i.identified);
  return out;
}

std::vector<EquipmentFields> fields(const std::vector<game::EquipmentItemData>& items) {
  std::vector<EquipmentFields> out;
  for (const auto& i : items)
    out.emplace_back(i.cards, i.index, i.item_id, i.location, i.wear_state, i.item_type, i.refine,
                     i.identified, i.damaged);
  return out;
}

template <class R>
R normal_record(std::int16_t index) {
  R r;
  r.index = index;
  r.itid = 501;
  r.atype = 0;
  r.is_identified = true;
  r.count = -3;
  r.wear_state = 0x8000;
  if constexpr (requires { r.slot; }) {
    r.slot.card1 = 4001;
    r.slot.card4 = 4004;
  }
  if constexpr (requires { r.hire_expire_date; }) r.hire_expire_date = 123456;
  return r;
}

template <class R>
R equipment_record(std::int16_t index) {
  R r;
  r.index = index;
  r.itid = 1201;
  r.atype = 4;
  r.is_identified = true;
  r.location = 0x0002;
  r.wear_state = 0x0002;
  r.is_damaged = true;
  r.refining_level = 7;
  r.slot.card2 = 4002;
  if constexpr (requires { r.hire_expire_date; }) r.hire_expire_date = 99;
  if constexpr (requires { r.bind_on_equip_type; }) r.bind_on_equip_type = 1;
  if constexpr (requires { r.w_item_sprite_number; }) r.w_item_sprite_number = 1300;
  return r;
}

TEST(ItemTranslation, NormalListsOfEveryVersionAndContainer) {
  pk::PacketZcNormalItemlist first;
  first.item_info = {normal_record<pk::NormalitemExtrainfo>(2),
                     normal_record<pk::NormalitemExtrainfo>(3),
                     normal_record<pk::NormalitemExtrainfo>(4)};
  const auto inventory = one<ev::InventoryItemsReceived>(first, kPacketVer);
  EXPECT_EQ(inventory.items.capacity(), 3u);  // allocated once, for the records
  ASSERT_EQ(inventory.items.size(), 3u);
  EXPECT_EQ(fields(inventory.items)[0],
            (NormalFields{{0, 0, 0, 0}, 2, 501, -3, 0x8000, 0, true}));  // no slot: no cards

  pk::PacketZcCartNormalItemlist3 cart;
  cart.item_info = {normal_record<pk::NormalitemExtrainfo3>(2)};
  pk::PacketZcStoreNormalItemlist2 storage;
  storage.item_info = {normal_record<pk::NormalitemExtrainfo2>(2)};
  const auto in_cart = fields(one<ev::CartItemsReceived>(cart, kPacketVer).items);
  EXPECT_EQ(in_cart, fields(one<ev::StorageItemsReceived>(storage, kPacketVer).items));
  EXPECT_EQ(in_cart,
            (std::vector<NormalFields>{{{4001, 0, 0, 4004}, 2, 501, -3, 0x8000, 0, true}}));

  pk::PacketZcStoreNormalItemlist empty;
  EXPECT_TRUE(one<ev::StorageItemsReceived>(empty, kPacketVer).items.empty());
}

TEST(ItemTranslation, EquipmentListsDropWhatTheLaterVersionsAdd) {
  pk::PacketZcEquipmentItemlist3 latest;
  latest.item_info = {equipment_record<pk::EquipmentitemExtrainfo301>(5)};
  pk::PacketZcCartEquipmentItemlist2 second;
  second.item_info = {equipment_record<pk::EquipmentitemExtrainfo2>(5)};
  pk::PacketZcStoreEquipmentItemlist first;
  first.item_info = {equipment_record<pk::EquipmentitemExtrainfo>(5)};
  const auto expected =
      std::vector<EquipmentFields>{{{0, 4002, 0, 0}, 5, 1201, 2, 2, 4, 7, true, true}};
  EXPECT_EQ(fields(one<ev::InventoryEquipmentReceived>(latest, kPacketVer).items), expected);
  EXPECT_EQ(fields(one<ev::CartEquipmentReceived>(second, kPacketVer).items), expected);
  EXPECT_EQ(fields(one<ev::StorageEquipmentReceived>(first, kPacketVer).items), expected);
}

TEST(ItemTranslation, EquipAndUnequipSuccess) {
  struct Case {
    std::uint16_t location;
    std::uint8_t result;
    bool first_success;
    bool second_success;
  };
  for (const Case c : {Case{0, 1, false, false}, Case{0x0002, 0, true, true},
                       Case{0, 0, false, true}, Case{0x0002, 1, true, false}}) {
    pk::PacketZcReqWearEquipAck first;
    first.index = 3;
    first.wear_location = c.location;
    first.view_id = 12;
    first.result = c.result;
    pk::PacketZcReqWearEquipAck2 second;
    second.index = 3;
    second.wear_location = c.location;
    second.view_id = 12;
    second.result = c.result;
    const auto a = one<ev::EquipResult>(first, kPacketVer);
    const auto b = one<ev::EquipResult>(second, kPacketVer);
    EXPECT_EQ((std::tuple{a.index, a.location, a.view_id, a.success}),
              (std::tuple{3, c.location, 12, c.first_success}));
    EXPECT_EQ(b.success, c.second_success) << c.location << " " << int(c.result);
  }
  pk::PacketZcReqTakeoffEquipAck off;
  off.index = 3;
  off.wear_location = 0x0002;
  off.result = 0;
  pk::PacketZcReqTakeoffEquipAck2 off2;
  off2.result = 1;
  const auto a = one<ev::UnequipResult>(off, kPacketVer);
  EXPECT_EQ((std::tuple{a.index, a.location, a.success}), (std::tuple{3, 2, true}));
  EXPECT_FALSE(one<ev::UnequipResult>(off2, kPacketVer).success);
}

// Only the later answer names the unit that used the item.
TEST(ItemTranslation, UseAnswersCarryTheUserOnlyWhereTheMessageNamesIt) {
  pk::PacketZcUseItemAck first;
  first.index = 4;
  first.count = 2;
  first.result = true;
  pk::PacketZcUseItemAck2 second;
  second.index = 4;
  second.id_ = 501;
  second.aid = 150002;
  second.count = 9;
  second.result = true;
  const auto a = one<ev::ItemUsed>(first, kPacketVer);
  const auto b = one<ev::ItemUsed>(second, kPacketVer);
  EXPECT_EQ((std::tuple{a.index, a.remaining_count, a.result, a.aid}),
            (std::tuple{4, 2, true, std::optional<std::uint32_t>{}}));
  EXPECT_EQ((std::tuple{b.index, b.remaining_count, b.result, b.aid}),
            (std::tuple{4, 9, true, std::optional<std::uint32_t>{150002}}));
}

TEST(ItemTranslation, CartAndStorageCountsKeepTheirLowBits) {
  pk::PacketZcAddItemToCart2 cart;
  cart.index = 4;
  cart.count = 70000;
  cart.itid = 501;
  cart.atype = 2;
  cart.refining_level = 1;
  cart.is_identified = true;
  cart.slot.card3 = 4003;
  const auto added = one<ev::CartItemAdded>(cart, kPacketVer);
  EXPECT_EQ(
      (std::tuple{added.index, added.item_id, added.count, added.item_type, added.refine,
                  added.identified, added.damaged, added.cards}),
      (std::tuple{4, 501, 4464, 2, 1, true, false, std::array<std::uint16_t, 4>{0, 0, 4003, 0}}));

  pk::PacketZcAddItemToStore old;
  old.count = 5;
  old.itid = 502;
  const auto stored = one<ev::StorageItemAdded>(old, kPacketVer);
  EXPECT_EQ((std::tuple{stored.count, stored.item_type}), (std::tuple{5, 0}));

  pk::PacketZcDeleteItemFromStore taken;
  taken.index = 6;
  taken.count = -1;
  const auto removed = one<ev::StorageItemRemoved>(taken, kPacketVer);
  EXPECT_EQ((std::tuple{removed.index, removed.count}), (std::tuple{6, 65535}));
}

TEST(ItemTranslation, StoragePasswordKinds) {
  for (const auto& [info, kind] : {std::pair{0, 0}, {1, 1}, {8, 2}, {2, -1}, {-1, -1}}) {
    pk::PacketZcReqStorePassword m;
    m.info = static_cast<std::int16_t>(info);
    const Events events = translate(m, kPacketVer);
    if (kind < 0) {
      EXPECT_TRUE(events.empty()) << info;
      continue;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get_if<ev::StoragePasswordRequested>()->request_kind, kind) << info;
  }
  for (const std::int16_t result : {3, 9, -4}) {
    pk::PacketZcResultStorePassword m;
    m.result = result;
    EXPECT_TRUE(translate(m, kPacketVer).empty()) << result;
  }
  pk::PacketZcResultStorePassword m;
  m.result = 6;
  m.error_count = 2;
  const auto got = one<ev::StoragePasswordResult>(m, kPacketVer);
  EXPECT_EQ((std::tuple{got.result_kind, got.error_count}), (std::tuple{2, 2}));
}

template <class M>
M floor_message() {
  M m;
  m.itaid = 9000;
  m.itid = 512;
  m.is_identified = true;
  m.x_pos = -1;
  m.y_pos = 40;
  m.sub_x = 3;
  m.sub_y = 9;
  m.count = 2;
  return m;
}

TEST(ItemTranslation, FloorItemsDifferOnlyInWhetherTheyWereDropped) {
  const auto dropped =
      one<ev::FloorItemAppeared>(floor_message<pk::PacketZcItemFallEntry>(), kPacketVer);
  const auto lying = one<ev::FloorItemAppeared>(floor_message<pk::PacketZcItemEntry>(), kPacketVer);
  const auto common = [](const ev::FloorItemAppeared& f) {
    return std::tuple{f.floor_item_id, f.item_id,    f.x,          f.y,
                      f.count,         f.sub_cell_x, f.sub_cell_y, f.identified};
  };
  EXPECT_EQ(common(dropped), common(lying));
  EXPECT_EQ(common(dropped), (std::tuple{9000u, 512, -1, 40, 2, 3, 9, true}));
  EXPECT_TRUE(dropped.dropped);
  EXPECT_FALSE(lying.dropped);
}

}  // namespace
}  // namespace kelvanor::network::handler::items_test
