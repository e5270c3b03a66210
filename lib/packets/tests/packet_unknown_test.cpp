#include <kelvanor/packets/packet_unknown.hpp>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::packet_unknown_test {
namespace {

using testing::bytes_of;

TEST(PacketUnknown, KeepsEveryByteAndNamesTheIdInCapitals) {
  const auto bytes = bytes_of({0xFF, 0xFF, 1, 2});
  const std::unique_ptr<Packet> unknown =
      std::make_unique<PacketUnknown>(PacketUnknown::from(bytes));
  EXPECT_EQ(unknown->id(0), "0xFFFF");
  EXPECT_EQ(unknown->name(), "Unknown");
  EXPECT_EQ(unknown->base_len(20130320), 0u);
  EXPECT_EQ(unknown->to_json(0), "");
  EXPECT_EQ(unknown->raw(), bytes);
  EXPECT_EQ(PacketUnknown::from(bytes_of({0xAB, 0x0C})).packet_id, "0xAB0C");
  EXPECT_TRUE(unknown->as_any().is<PacketUnknown>());
}

TEST(PacketUnknown, DecodesThroughItsLayoutEntryToo) {
  auto decoded = PacketUnknown::type_desc().decode(bytes_of({0x01}), 0);
  ASSERT_TRUE(decoded);
  EXPECT_EQ((*decoded)->id(0), "0x??");
}

TEST(PacketUnknown, PrintsItsDumpWithALineBreak) {
  const PacketUnknown unknown = PacketUnknown::from(bytes_of({0x01, 0x02}));
  ::testing::internal::CaptureStdout();
  unknown.display();
  unknown.pretty_debug();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "PacketUnknown { raw: [1, 2], packet_id: \"0x0102\" }\n"
            "PacketUnknown { raw: [1, 2], packet_id: \"0x0102\" }\n");
}

TEST(PacketUnknown, FewerThanTwoBytes) {
  for (const auto& bytes : {bytes_of({}), bytes_of({0x64})}) {
    const PacketUnknown unknown = PacketUnknown::from(bytes);
    EXPECT_EQ(unknown.packet_id, "0x??");
    EXPECT_EQ(unknown.raw(), bytes);
  }
}

TEST(PacketUnknown, FillsChangeNothingAndEveryFormIsOneDump) {
  PacketUnknown unknown = PacketUnknown::from(bytes_of({0x6D, 0x08, 0x10}));
  unknown.fill_raw();
  unknown.fill_raw_with_packetver(20130320);
  EXPECT_EQ(unknown.raw(), bytes_of({0x6D, 0x08, 0x10}));
  const std::string dump = "PacketUnknown { raw: [109, 8, 16], packet_id: \"0x6D08\" }";
  const Packet& packet = unknown;
  EXPECT_EQ(display_text(packet), dump);
  EXPECT_EQ(debug_text(packet), dump);
  EXPECT_EQ(pretty_debug_text(packet), dump);
}

TEST(PacketUnknown, KeepsALongMessageAndWhatAHolderChanged) {
  std::vector<std::uint8_t> bytes(300);
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(k);
  PacketUnknown unknown = PacketUnknown::from(bytes);
  EXPECT_EQ(unknown.raw(), bytes);
  EXPECT_EQ(unknown.base_len(0), 0u);

  unknown.raw_mut()[5] = 0xEE;
  unknown.raw_mut().push_back(0x01);
  unknown.fill_raw();
  bytes[5] = 0xEE;
  bytes.push_back(0x01);
  EXPECT_EQ(unknown.raw(), bytes);
  EXPECT_EQ(unknown.packet_id, "0x0001");
}

}  // namespace
}  // namespace kelvanor::packets::packet_unknown_test
