#include <gtest/gtest.h>

#include <tuple>

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/packets_parser.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::npc_dialogs_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using Bytes = std::vector<std::uint8_t>;
using test_support::chars;
using testing::one;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;

TEST(NpcDialogTranslation, DialogTextEndsAtItsFirstNul) {
  using namespace std::string_literals;
  // Each text as sent, before the closing byte the message reader drops.
  for (const auto& [msg, text] :
       {std::pair{"Ola\0mais"s, "Ola"s}, {"Bem-vindo!"s, "Bem-vindo!"s}}) {
    pk::PacketZcSayDialog m;
    m.naid = 110;
    m.msg = msg + '\0';
    const auto said = one<ev::NpcTextReceived>(m, kPacketVer);
    EXPECT_EQ((std::tuple{said.text, said.npc_id}), (std::tuple{text, 110u}));
  }
}

TEST(NpcDialogTranslation, MenuEntriesAreTheNonEmptyPiecesBetweenColons) {
  using Entries = std::vector<std::string>;
  const std::pair<std::string, Entries> cases[] = {
      {"A:B::C", {"A", "B", "C"}},
      {":::", {}},
      {"", {}},
      {"Sim::Nao:", {"Sim", "Nao"}},
      {std::string("Um:Dois\0:Tres", 13), {"Um", "Dois"}},
  };
  for (const auto& [text, entries] : cases) {
    pk::PacketZcMenuList m;
    m.naid = 7;
    m.msg = text + '\0';
    const auto got = one<ev::NpcMenuReceived>(m, kPacketVer);
    EXPECT_EQ(got.menu_entries, entries) << text;
    EXPECT_EQ(got.npc_id, 7u);
  }
}

// A warp list as the server sends it: id, skill id, then four 16-byte slots.
Bytes warp_message(std::uint16_t skid, std::initializer_list<std::pair<std::size_t, Bytes>> slots) {
  Bytes bytes(68, 0);
  bytes[0] = 0x1C;
  bytes[1] = 0x01;
  bytes[2] = static_cast<std::uint8_t>(skid & 0xFF);
  bytes[3] = static_cast<std::uint8_t>(skid >> 8);
  for (const auto& [slot, name] : slots)
    std::copy(name.begin(), name.end(), bytes.begin() + 4 + 16 * static_cast<std::ptrdiff_t>(slot));
  return bytes;
}

Events dispatch_bytes(const Bytes& bytes) {
  auto decoded = pk::packets_parser::parse(bytes, kPacketVer);
  EXPECT_TRUE(decoded);
  if (!decoded) return {};
  return dispatch_packet(**decoded, kPacketVer);
}

TEST(NpcDialogTranslation, WarpNamesAreReadFromTheSlots) {
  EXPECT_TRUE(dispatch_bytes(warp_message(27, {})).empty());

  const Events events = dispatch_bytes(warp_message(27, {{1, {'p', 'r', 't'}}, {3, {0xC0, 0x41}}}));
  ASSERT_EQ(events.size(), 1u);
  const auto* list = events[0].get_if<ev::WarpListReceived>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->map_names, (std::vector<std::string>{"prt",
                                                       "\xC3\x80"
                                                       "A"}));
  ASSERT_TRUE(list->skill);
  EXPECT_EQ(list->skill->id(), 27u);

  const Events unknown_skill = dispatch_bytes(warp_message(60000, {{0, {'a'}}}));
  ASSERT_EQ(unknown_skill.size(), 1u);
  EXPECT_FALSE(unknown_skill[0].get_if<ev::WarpListReceived>()->skill);
}

TEST(WarpDestinations, StopsAtTheFirstSlotTheBytesDoNotHold) {
  Bytes bytes = warp_message(27, {{0, {'a'}}, {1, Bytes(16, 'b')}, {2, {'c'}}});
  EXPECT_EQ(warp_destinations(bytes), (std::vector<std::string>{"a", std::string(16, 'b'), "c"}));
  bytes.resize(51);
  EXPECT_EQ(warp_destinations(bytes), (std::vector<std::string>{"a", std::string(16, 'b')}));
  EXPECT_TRUE(warp_destinations(Bytes{0x1C, 0x01, 0, 0, 'a'}).empty());
}

TEST(NpcDialogTranslation, ShopListsNameNoNpc) {
  pk::PacketZcPcPurchaseItemlist empty;
  const auto none = one<ev::NpcBuyListReceived>(empty, kPacketVer);
  EXPECT_EQ((std::tuple{none.buy_rows.size(), none.npc_id}), (std::tuple{0u, 0u}));

  pk::PacketZcPcPurchaseItemlist buy;
  buy.item_list.resize(1);
  buy.item_list[0].itid = 501;
  buy.item_list[0].price = 50;
  buy.item_list[0].discountprice = 38;
  buy.item_list[0].atype = 0;
  const auto rows = one<ev::NpcBuyListReceived>(buy, kPacketVer).buy_rows;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ((std::tuple{rows[0].item_id, rows[0].price, rows[0].discount_price, rows[0].item_type}),
            (std::tuple{501, 50, 38, 0}));

  pk::PacketZcPcSellItemlist sell;
  sell.item_list.resize(2);
  sell.item_list[0].index = 2;
  sell.item_list[0].price = 10;
  sell.item_list[0].overchargeprice = 12;
  sell.item_list[1].index = -1;
  const auto sold = one<ev::NpcSellListReceived>(sell, kPacketVer);
  ASSERT_EQ(sold.sell_rows.size(), 2u);
  EXPECT_EQ((std::tuple{sold.sell_rows[0].index, sold.sell_rows[0].price,
                        sold.sell_rows[0].overcharge_price, sold.sell_rows[1].index}),
            (std::tuple{2, 10, 12, -1}));
}

template <class M>
M room_message() {
  M m;
  m.aid = 5;
  m.room_id = 9;
  m.maxcount = 20;
  m.curcount = 3;
  m.atype = 1;
  m.title = std::string("Sala\0x", 6) + '\0';
  return m;
}

using RoomFields =
    std::tuple<std::string, std::uint32_t, std::uint32_t, std::int16_t, std::int16_t, std::uint8_t>;

RoomFields room_fields(const ev::ChatRoomShown& r) {
  return {r.title, r.owner_account_id, r.room_id, r.member_limit, r.member_count, r.room_type};
}

TEST(ChatRoomTranslation, NewAndChangedRoomsGiveTheSameEvent) {
  const auto shown = one<ev::ChatRoomShown>(room_message<pk::PacketZcRoomNewentry>(), kPacketVer);
  const auto changed =
      one<ev::ChatRoomShown>(room_message<pk::PacketZcChangeChatroom>(), kPacketVer);
  EXPECT_EQ(room_fields(shown), room_fields(changed));
  EXPECT_EQ(room_fields(shown), (RoomFields{"Sala", 5, 9, 20, 3, 1}));
}

TEST(ChatRoomTranslation, MembersAndTheirComings) {
  pk::PacketZcEnterRoom entered;
  entered.room_id = 9;
  entered.member_list.resize(2);
  entered.member_list[0].role = 0;
  entered.member_list[0].name = chars<24>(U"Dona");
  entered.member_list[1].role = 1;
  entered.member_list[1].name = chars<24>(U"abcdefghijklmnopqrstuvwx");
  const auto room = one<ev::ChatRoomEntered>(entered, kPacketVer);
  ASSERT_EQ(room.members.size(), 2u);
  EXPECT_EQ(
      (std::tuple{room.members[0].name, room.members[0].is_owner, room.members[1].name,
                  room.members[1].is_owner, room.room_id}),
      (std::tuple{std::string("Dona"), true, std::string("abcdefghijklmnopqrstuvwx"), false, 9u}));

  for (const auto& [atype, kicked] : {std::pair{1, true}, {0, false}, {2, false}}) {
    pk::PacketZcMemberExit exit;
    exit.curcount = 2;
    exit.name_ = chars<24>(U"Bo");
    exit.atype = static_cast<std::uint8_t>(atype);
    const auto left = one<ev::ChatRoomMemberLeft>(exit, kPacketVer);
    EXPECT_EQ((std::tuple{left.member_name, left.member_count, left.kicked}),
              (std::tuple{std::string("Bo"), 2, kicked}))
        << atype;
  }
}

}  // namespace
}  // namespace kelvanor::network::handler::npc_dialogs_test
