#include <kelvanor/packets/messages/name.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

namespace kelvanor::packets {
namespace {

using test_support::FixtureWriter;

TEST(PacketZcAckReqname, ReadableAndDebugFormsAreExact) {
  auto name = PacketZcAckReqname::from(
      FixtureWriter().u16(0x0095).u32(110).fixed_text("Tester", 24).take());
  ASSERT_TRUE(name);
  EXPECT_EQ(display_text(*name),
            "PacketZcAckReqname\n"
            " packet_id(short as i16)[0, 2]: 0X9500,\n"
            " aid(unsigned long as u32)[2, 6]: 110,\n"
            " cname(char[] as char[])[6, 30]: Tester");
  EXPECT_EQ(debug_text(*name),
            "PacketZcAckReqname { packet_id[0, 2]: \"[95, 00]\", aid[2, 6]: \"[6E, 00, 00, 00]\", "
            "cname[6, 30]: \"[54, 65, 73, 74, 65, 72, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, "
            "00, 00, 00, 00, 00, 00, 00]\" }");
  EXPECT_EQ(pretty_debug_text(*name),
            "PacketZcAckReqname {\n"
            "    packet_id[0, 2]: \"[95, 00]\",\n"
            "    aid[2, 6]: \"[6E, 00, 00, 00]\",\n"
            "    cname[6, 30]: \"[54, 65, 73, 74, 65, 72, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, "
            "00, 00, 00, 00, 00, 00, 00, 00]\",\n"
            "}");
}

TEST(PacketZcAckReqname, EveryByteOfACharacterFieldIsItsOwnCodePoint) {
  // Bytes above 0x7F across the whole width, which is not a multiple of the
  // eight that are widened at a time.
  std::vector<std::uint8_t> cname(24);
  for (std::size_t i = 0; i < cname.size(); ++i) cname[i] = static_cast<std::uint8_t>(0xE8 + i);
  auto name = PacketZcAckReqname::from(FixtureWriter().u16(0x0095).u32(7).bytes(cname).take());
  ASSERT_TRUE(name);
  EXPECT_EQ(name->aid, 7u);
  for (std::size_t i = 0; i < cname.size(); ++i) {
    EXPECT_EQ(name->cname[i], static_cast<char32_t>(cname[i])) << i;
    EXPECT_EQ(name->cname_raw[i], cname[i]) << i;
  }
}

TEST(PacketZcAckReqname, PrintsEachFormWithALineBreak) {
  const PacketZcAckReqname name;
  ::testing::internal::CaptureStdout();
  name.display();
  name.debug();
  name.pretty_debug();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            display_text(name) + "\n" + debug_text(name) + "\n" + pretty_debug_text(name) + "\n");
}

TEST(PacketZcAckReqname, NulInsideANameOnlyDisappearsFromTheText) {
  FixtureWriter w;
  w.u16(0x0095).u32(1).text("Bob").u8(0).text("xyz").zeros(17);
  const auto bytes = w.take();
  auto name = PacketZcAckReqname::from(bytes);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->cname[4], U'x');
  EXPECT_TRUE(display_text(*name).ends_with("[6, 30]: Bobxyz"));
  name->fill_raw();
  EXPECT_EQ(name->raw(), bytes);

  auto all_nul = PacketZcAckReqname::from(FixtureWriter().u16(0x95).u32(1).zeros(24).take());
  ASSERT_TRUE(all_nul);
  EXPECT_TRUE(display_text(*all_nul).ends_with("cname(char[] as char[])[6, 30]: "));

  auto wide = bytes;
  wide[6] = 0xE9;
  name = PacketZcAckReqname::from(wide);
  ASSERT_TRUE(name);
  EXPECT_TRUE(display_text(*name).ends_with("[6, 30]: \xC3\xA9obxyz"));
}

TEST(PacketZcAckReqname, LengthRules) {
  std::vector<std::uint8_t> bytes(40, 0x41);
  auto name = PacketZcAckReqname::from(bytes);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->raw().size(), 30u);
  EXPECT_EQ(name->packet_id, 0x4141) << "the id bytes are taken as they come";
  bytes.resize(29);
  EXPECT_EQ(PacketZcAckReqname::from(bytes).error(), (DecodeError{6, 30, 29}));
  EXPECT_EQ(PacketZcAckReqnameall::base_len_for(0), 102u);
}

}  // namespace
}  // namespace kelvanor::packets
