#include <kelvanor/network/sender/item_requests.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "byte_cases.hpp"
#include "expected_request_ids.hpp"
#include "log_capture.hpp"
#include "request_bands.hpp"

namespace kelvanor::network::sender::item_requests_test {
namespace {

namespace p = packets;
using p::PacketVer;
using test_support::FixtureWriter;
using Bytes = std::vector<std::uint8_t>;

using testing::ByteCase;

// Each builder against its bytes laid out by hand from the message layouts.
TEST(ItemRequests, EncodeTheirLayouts) {
  const ByteCase cases[] = {
      {"equip", build_equip_item_packet(0x0102, 0x8000),
       FixtureWriter().u16(0xA9).u16(0x0102).u16(0x8000).take()},
      {"unequip", build_unequip_item_packet(7), {0xAB, 0x00, 0x07, 0x00}},
      {"identify", build_req_itemidentify_packet(-2), {0x78, 0x01, 0xFE, 0xFF}},
      {"card list", build_card_composition_list_packet(3), {0x7A, 0x01, 0x03, 0x00}},
      {"card insertion", build_card_composition_packet(3, 9), {0x7C, 0x01, 0x03, 0x00, 0x09, 0x00}},
      {"repair: index, item, refine, then the cards in slot order",
       build_req_itemrepair_packet(5, 1201, 7, {4001, 4002, 0, 0}),
       FixtureWriter()
           .u16(0x1FD)
           .i16(5)
           .u16(1201)
           .u8(7)
           .bytes({0xA1, 0x0F, 0xA2, 0x0F, 0x00, 0x00, 0x00, 0x00})
           .take()},
      {"weapon refine", build_req_weaponrefine_packet(-1), {0x22, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"item making", build_req_makingitem_packet(998, {1, 2, 0x0304}),
       FixtureWriter().u16(0x18E).u16(998).u16(1).u16(2).u16(0x0304).take()},
      {"arrow making", build_req_makingarrow_packet(1750),
       FixtureWriter().u16(0x1AE).u16(1750).take()},
      {"hotkey", build_shortcut_key_change_packet(38, 1, 28, 10),
       FixtureWriter().u16(0x2BA).u16(38).i8(1).u32(28).i16(10).take()},
      {"body to cart, count -1 widened with its sign",
       build_move_item_body_to_cart_packet(4, -1, 20120307),
       FixtureWriter().u16(0x126).i16(4).u32(0xFFFFFFFF).take()},
      {"cart to body", build_move_item_cart_to_body_packet(-3, 300, 20040101),
       FixtureWriter().u16(0x127).i16(-3).i32(300).take()},
      {"storage to cart", build_move_item_store_to_cart_packet(1, 32767, 20120307),
       FixtureWriter().u16(0x128).i16(1).i32(32767).take()},
      {"cart to storage", build_move_item_cart_to_store_packet(1, -32768, 20120307),
       FixtureWriter().u16(0x129).i16(1).i32(-32768).take()},
      {"body to storage at the newest version",
       build_move_item_body_to_store_packet(2, -1, 20120307),
       FixtureWriter().u16(0x93B).i16(2).u32(0xFFFFFFFF).take()},
      {"storage password, flag clear, empty",
       build_ack_store_password_packet(false, "", "", 20120307),
       FixtureWriter().u16(0x861).u16(3).zeros(32).take()},
      {"storage password, flag set, texts cut to 15",
       build_ack_store_password_packet(true, "1234", std::string(20, 'n'), 20111102),
       FixtureWriter().u16(0x281).u16(2).fixed_text("1234", 16).fill('n', 15).u8(0).take()},
      {"storage password, oldest id", build_ack_store_password_packet(false, "", "", 20050530),
       FixtureWriter().u16(0x23B).u16(3).zeros(32).take()},
      {"close storage", build_close_store_packet(20120307), {0x93, 0x01}},
      {"close storage, older id", build_close_store_packet(20041129), {0x9B, 0x00}},
      {"cart off", build_cartoff_packet(), {0x2A, 0x01}},
      {"change cart", build_change_cart_packet(5), {0xAF, 0x01, 0x05, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

TEST(ItemRequests, TakeTheIdOfTheirVersionBand) {
  struct Case {
    const char* name;
    std::function<Bytes(PacketVer)> build;
    PacketVer packetver;
    std::uint16_t id;
  };
  const auto pickup = [](PacketVer pv) { return build_pickup_item_packet(1, pv); };
  const auto to_body = [](PacketVer pv) { return build_move_item_store_to_body_packet(1, 1, pv); };
  const auto close = [](PacketVer pv) { return build_close_store_packet(pv); };
  const Case cases[] = {
      {"pickup", pickup, 20120306, 0x0815},   {"pickup", pickup, 20120307, 0x0865},
      {"pickup", pickup, 20050109, 0x00A2},   {"pickup", pickup, 20050110, 0x00F5},
      {"to body", to_body, 20040725, 0x00F5}, {"to body", to_body, 20040726, 0x0190},
      {"to body", to_body, 20040906, 0x0193}, {"close", close, 20040905, 0x0116},
      {"close", close, 20040906, 0x00F7},     {"close", close, 20050110, 0x0193},
  };
  for (const auto& c : cases) {
    const Bytes bytes = c.build(c.packetver);
    ASSERT_GE(bytes.size(), 2u) << c.name << " at " << c.packetver;
    EXPECT_EQ(bytes[0] | bytes[1] << 8, c.id) << c.name << " at " << c.packetver;
  }
}

TEST(ItemRequests, CloseStorageIsTwoBytesInEveryVersion) {
  for (const PacketVer pv : {20030101u, 20040704u, 20040906u, 20041129u, 20050110u, 20130320u}) {
    EXPECT_EQ(build_close_store_packet(pv).size(), 2u) << pv;
  }
}

using testing::expect_lengths;

TEST(ItemRequests, VersionPaddedOnesHaveTheTypesLengthAtEveryBandEdge) {
  expect_lengths<p::PacketCzUseItem>(testing::expected_ids::use_item, [](PacketVer pv) {
    return build_use_item_packet(3, 2000001, pv);
  });
  expect_lengths<p::PacketCzItemThrow>(testing::expected_ids::drop_item, [](PacketVer pv) {
    return build_drop_item_packet(3, 2, pv);
  });
  expect_lengths<p::PacketCzItemPickup>(testing::expected_ids::pickup_item, [](PacketVer pv) {
    return build_pickup_item_packet(77, pv);
  });
  expect_lengths<p::PacketCzMoveItemFromBodyToStore>(
      testing::expected_ids::move_item_body_to_store,
      [](PacketVer pv) { return build_move_item_body_to_store_packet(3, -1, pv); });
  expect_lengths<p::PacketCzMoveItemFromStoreToBody>(
      testing::expected_ids::move_item_store_to_body,
      [](PacketVer pv) { return build_move_item_store_to_body_packet(3, -1, pv); });
}

// Where a request's id means another request to the server it is not sent:
// the server would act on the other one.
TEST(ItemRequests, AreRefusedWhereTheirIdMeansAnotherRequest) {
  struct Case {
    std::function<Bytes(PacketVer)> build;
    PacketVer packetver;
    const char* error;  // nullptr: built
  };
  const auto to_store = [](PacketVer pv) { return build_move_item_body_to_store_packet(1, 1, pv); };
  const auto close = [](PacketVer pv) { return build_close_store_packet(pv); };
  const auto drop = [](PacketVer pv) { return build_drop_item_packet(1, 1, pv); };
  const Case cases[] = {
      {to_store, 20040704,
       "error build_move_item_body_to_store_packet: not built for packet version 20040704: its "
       "id 0xf300 means PacketCzPlayerChat there"},
      {to_store, 20040705, nullptr},
      {close, 20040704, nullptr},
      {close, 20040705,
       "error build_close_store_packet: not built for packet version 20040705: its id 0x1601 "
       "means PacketCzUseSkillToground there"},
      {close, 20040725,
       "error build_close_store_packet: not built for packet version 20040725: its id 0x1601 "
       "means PacketCzUseSkillToground there"},
      {close, 20040726, nullptr},
      {drop, 20040704, nullptr},
      {drop, 20040705, nullptr},
  };
  for (const auto& c : cases) {
    testing::LogCapture capture(profiling::debug::PacketTrace::None, "kelvanor_network::sender");
    const Bytes bytes = c.build(c.packetver);
    if (c.error == nullptr) {
      EXPECT_GE(bytes.size(), 2u) << c.packetver;
      EXPECT_TRUE(capture.lines().empty()) << c.packetver;
    } else {
      EXPECT_TRUE(bytes.empty()) << c.packetver;
      EXPECT_EQ(capture.lines(), std::vector<std::string>{c.error});
    }
  }
}

}  // namespace
}  // namespace kelvanor::network::sender::item_requests_test
