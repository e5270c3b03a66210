// The inline raw bytes of records of one length, and which records get them.
#include <kelvanor/packets/inline_bytes.hpp>

#include <type_traits>

#include <gtest/gtest.h>

#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::inline_bytes_test {
namespace {

using testing::bytes_of;

TEST(InlineBytes, ReadsLikeTheVectorItStandsFor) {
  InlineBytes<4> bytes;
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(bytes, std::vector<std::uint8_t>{});
  EXPECT_NE(bytes, bytes_of({0})) << "an empty holder is not a zero byte";

  bytes = bytes_of({1, 2, 3});
  EXPECT_EQ(bytes.size(), 3u);
  EXPECT_EQ(bytes, bytes_of({1, 2, 3}));
  EXPECT_EQ(bytes_of({1, 2, 3}), bytes);
  EXPECT_NE(bytes, bytes_of({1, 2})) << "a prefix is not equal";
  EXPECT_NE(bytes, bytes_of({1, 2, 3, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), bytes_of({1, 2, 3}));

  const InlineBytes<4> same{1, 2, 3};
  EXPECT_EQ(bytes, same);
  bytes.assign(bytes_of({1, 2}));
  EXPECT_NE(bytes, same) << "the bytes beyond a shorter assignment do not count";

  bytes = bytes_of({9, 8, 7, 6, 5});
  EXPECT_EQ(bytes, bytes_of({9, 8, 7, 6})) << "no more than the record's length is kept";
}

TEST(InlineBytes, RecordsOfOneLengthKeepTheirBytesInline) {
  // An item of a storage list and its card record: no allocation per record.
  static_assert(std::is_same_v<decltype(EquipmentitemExtrainfo301::raw_), InlineBytes<28>>);
  static_assert(std::is_same_v<decltype(EquipmentitemExtrainfo301::slot_raw), InlineBytes<8>>);
  static_assert(std::is_same_v<decltype(PacketZcStoreEquipmentItemlist3::item_info_raw),
                               std::vector<InlineBytes<28>>>);
  // A record whose length depends on the packet version, and a message.
  static_assert(std::is_same_v<decltype(CharacterInfoNeoUnion::raw_), std::vector<std::uint8_t>>);
  static_assert(
      std::is_same_v<decltype(PacketZcStoreEquipmentItemlist3::raw_), std::vector<std::uint8_t>>);
}

}  // namespace
}  // namespace kelvanor::packets::inline_bytes_test
