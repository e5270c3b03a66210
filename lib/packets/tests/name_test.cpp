#include <kelvanor/packets/messages/name.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::name_test {
namespace {

using test_support::FixtureWriter;
using testing::read_json;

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

TEST(PacketZcAckReqname, OtherIdBytesAndJson) {
  auto odd = PacketZcAckReqname::from(FixtureWriter().u16(0x1234).u32(9).zeros(24).take());
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->packet_id, 0x1234);
  EXPECT_TRUE(
      display_text(*odd).starts_with("PacketZcAckReqname\n packet_id(short as i16)[0, 2]: "
                                     "0X3412,\n"));
  odd->fill_raw();
  EXPECT_EQ(odd->raw()[0], 0x34);
  EXPECT_EQ(odd->raw()[1], 0x12);

  EXPECT_EQ(read_json<PacketZcAckReqname>(R"({"aid": "+7"})")->aid, 7u);
  EXPECT_EQ(read_json<PacketZcAckReqname>(R"({"aid": "-1"})").error(), "Invalid value -1 for aid");
  const auto none = read_json<PacketZcAckReqname>("{}");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->aid, 0u);
  EXPECT_EQ(none->packet_id_raw, (std::array<std::uint8_t, 2>{0x95, 0x00}));
  EXPECT_EQ(read_json<PacketZcAckReqnameBygid>(R"({"gid": "x"})").error(),
            "Invalid value x for gid");
}

std::vector<std::uint8_t> full_names(std::initializer_list<int> title) {
  FixtureWriter w;
  w.u16(0x0a30).u32(300).fixed_text("Ann", 24).fixed_text("Party", 24).fixed_text("Guild", 24);
  w.fixed_text("Chief", 24);
  for (int b : title) w.u8(static_cast<std::uint8_t>(b));
  return w.take();
}

TEST(PacketZcAckReqnameall2, FieldsFormsAndLengths) {
  auto all = PacketZcAckReqnameall2::from(full_names({0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->gid, 300u);
  EXPECT_EQ(all->title_id, -1);
  EXPECT_EQ(all->name_[0], U'A');
  EXPECT_EQ(all->position_name[4], U'f');
  const std::string text = display_text(*all);
  EXPECT_NE(text.find(" name(char[] as char[])[6, 30]: Ann,\n"), std::string::npos);
  EXPECT_NE(text.find(" position_name(char[] as char[])[78, 102]: Chief,\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with(" title_id(int as i32)[102, 106]: -1"));
  const std::string debug = debug_text(*all);
  for (const char* entry : {"packet_id[0, 2]", "gid[2, 6]", "name[6, 30]", "party_name[30, 54]",
                            "guild_name[54, 78]", "position_name[78, 102]", "title_id[102, 106]"}) {
    EXPECT_NE(debug.find(entry), std::string::npos) << entry;
  }
  EXPECT_TRUE(all->to_json(0).ends_with("\"title_id\": -1\n}"));
  EXPECT_EQ(PacketZcAckReqnameall2::from(full_names({0xE8, 0x03, 0, 0}))->title_id, 1000);

  auto longer = full_names({1, 0, 0, 0, 9, 9, 9, 9});
  EXPECT_EQ(PacketZcAckReqnameall2::from(longer)->raw().size(), 106u);
  longer.resize(105);
  EXPECT_FALSE(PacketZcAckReqnameall2::from(longer));

  EXPECT_EQ(read_json<PacketZcAckReqnameall2>(R"({"title_id": "-5"})")->title_id, -5);
  EXPECT_EQ(read_json<PacketZcAckReqnameall2>(R"({"title_id": "2147483648"})").error(),
            "Invalid value 2147483648 for title_id");
  EXPECT_EQ(read_json<PacketZcAckReqnameall2>(R"({"gid": "-5"})").error(),
            "Invalid value -5 for gid");
  EXPECT_EQ(read_json<PacketZcAckReqnameall2>(R"({"title_id": "x", "gid": "y"})").error(),
            "Invalid value y for gid");
  const auto read = read_json<PacketZcAckReqnameall2>(R"({"name": "Bo", "position_name": "P"})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name_[1], U'o');
  EXPECT_EQ(read->position_name[0], U'P');
  EXPECT_EQ(read->packet_id_raw, (std::array<std::uint8_t, 2>{0x30, 0x0A}));
}

}  // namespace
}  // namespace kelvanor::packets::name_test
