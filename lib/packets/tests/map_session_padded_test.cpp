// The two requests whose id, length and layout follow the packet version: the
// zone entry request and the time request. Each row of their version tables
// is checked at both of its bounds against offsets written out by hand.

#include <kelvanor/packets/messages/map_session.hpp>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::map_session_padded_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using Bytes = std::vector<std::uint8_t>;

struct Filler {
  std::string_view name;  // empty: the row has no filler of this group
  std::size_t start = 0;
  std::size_t end = 0;
};

// Bytes 1, 2, 3 … so that every field reads something of its own.
Bytes counting_bytes(std::size_t length) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  return bytes;
}

std::uint32_t le32(const Bytes& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Every filler of `type` holds the bytes of its range in `wire` when the row
// carries it, and zeros (value and raw bytes) when it does not.
void expect_fillers(const TypeDesc& type, const void* object, const Bytes& wire,
                    std::initializer_list<Filler> carried) {
  for (const FieldDesc& field : type.fields) {
    if (field.kind != FieldKind::Array) continue;
    const FieldPtrs ptrs = field.locate(const_cast<void*>(object));
    const auto* value = static_cast<const std::uint8_t*>(ptrs.value);
    const auto* raw = static_cast<const std::uint8_t*>(ptrs.raw);
    const Bytes value_bytes(value, value + field.count);
    const Bytes raw_bytes(raw, raw + field.count);
    const auto row = std::find_if(carried.begin(), carried.end(),
                                  [&](const Filler& f) { return f.name == field.name; });
    Bytes expected(field.count, 0);
    if (row != carried.end()) {
      ASSERT_EQ(row->end - row->start, field.count) << field.name;
      expected.assign(wire.begin() + static_cast<std::ptrdiff_t>(row->start),
                      wire.begin() + static_cast<std::ptrdiff_t>(row->end));
    }
    EXPECT_EQ(value_bytes, expected) << field.name;
    EXPECT_EQ(raw_bytes, expected) << field.name;
  }
}

struct EnterRow {
  PacketVer first;
  PacketVer last;
  std::uint16_t id;
  std::string_view id_text;
  std::size_t length;
  Filler a;
  std::size_t aid;
  Filler b;
  std::size_t gid;
  Filler c;
  std::size_t auth_code;
  std::size_t client_time;
  std::size_t sex;
};

// The wire layout of every version row of the zone entry request.
constexpr EnterRow kEnterRows[] = {
    {0u, 20040704u, 0x0072, "0x7200", 19, {}, 2, {}, 6, {}, 10, 14, 18},
    {20040705u, 20040712u, 0x0072, "0x7200", 22, {"a0", 2, 5}, 5, {}, 9, {}, 13, 17, 21},
    {20040713u,
     20040725u,
     0x0072,
     "0x7200",
     39,
     {"a1", 2, 12},
     12,
     {"b1", 16, 22},
     22,
     {"c1", 26, 30},
     30,
     34,
     38},
    {20040726u,
     20040808u,
     0x007E,
     "0x7e00",
     33,
     {"a1", 2, 12},
     12,
     {"b2", 16, 18},
     18,
     {"c2", 22, 24},
     24,
     28,
     32},
    {20040809u,
     20040905u,
     0x007E,
     "0x7e00",
     37,
     {"a2", 2, 9},
     9,
     {"b3", 13, 21},
     21,
     {"c3", 25, 28},
     28,
     32,
     36},
    {20040906u,
     20040919u,
     0x00F5,
     "0xf500",
     34,
     {"a3", 2, 7},
     7,
     {"b4", 11, 15},
     15,
     {"c4", 19, 25},
     25,
     29,
     33},
    {20040920u,
     20041004u,
     0x00F5,
     "0xf500",
     32,
     {"a4", 2, 10},
     10,
     {"b5", 14, 17},
     17,
     {"c5", 21, 23},
     23,
     27,
     31},
    {20041005u,
     20041024u,
     0x00F5,
     "0xf500",
     33,
     {"a5", 2, 12},
     12,
     {"b6", 16, 18},
     18,
     {"c5", 22, 24},
     24,
     28,
     32},
    {20041025u,
     20041128u,
     0x00F5,
     "0xf500",
     29,
     {"a6", 2, 5},
     5,
     {"b7", 9, 14},
     14,
     {"c6", 18, 20},
     20,
     24,
     28},
    {20041129u,
     20050109u,
     0x00F5,
     "0xf500",
     29,
     {"a7", 2, 3},
     3,
     {"b8", 7, 10},
     10,
     {"c7", 14, 20},
     20,
     24,
     28},
    {20050110u,
     20050508u,
     0x009B,
     "0x9b00",
     32,
     {"a7", 2, 3},
     3,
     {"b9", 7, 12},
     12,
     {"c8", 16, 23},
     23,
     27,
     31},
    {20050509u,
     20050627u,
     0x009B,
     "0x9b00",
     26,
     {"a8", 2, 4},
     4,
     {"b10", 8, 9},
     9,
     {"c9", 13, 17},
     17,
     21,
     25},
    {20050628u,
     20050717u,
     0x009B,
     "0x9b00",
     32,
     {"a9", 2, 9},
     9,
     {"b11", 13, 15},
     15,
     {"c9", 19, 23},
     23,
     27,
     31},
    {20050718u,
     20050718u,
     0x009B,
     "0x9b00",
     31,
     {"a10", 2, 3},
     3,
     {"b12", 7, 13},
     13,
     {"c10", 17, 22},
     22,
     26,
     30},
    {20050719u,
     20060326u,
     0x009B,
     "0x9b00",
     32,
     {"a11", 2, 9},
     9,
     {"b13", 13, 15},
     15,
     {"c11", 19, 23},
     23,
     27,
     31},
    {20060327u,
     20070107u,
     0x009B,
     "0x9b00",
     37,
     {"a11", 2, 9},
     9,
     {"b14", 13, 21},
     21,
     {"c12", 25, 28},
     28,
     32,
     36},
    {20070108u,
     20070211u,
     0x009B,
     "0x9b00",
     35,
     {"a12", 2, 7},
     7,
     {"b15", 11, 21},
     21,
     {"c13", 25, 26},
     26,
     30,
     34},
    {20070212u,
     20080826u,
     0x009B,
     "0x9b00",
     26,
     {"a13", 2, 4},
     4,
     {"b16", 8, 9},
     9,
     {"c14", 13, 17},
     17,
     21,
     25},
    {20080827u,
     20080909u,
     0x009B,
     "0x9b00",
     34,
     {"a14", 2, 7},
     7,
     {"b17", 11, 15},
     15,
     {"c15", 19, 25},
     25,
     29,
     33},
    {20080910u, 20111101u, 0x0436, "0x3604", 19, {}, 2, {}, 6, {}, 10, 14, 18},
    {20111102u, 20120306u, 0x083C, "0x3c08", 19, {}, 2, {}, 6, {}, 10, 14, 18},
    {20120307u, 4294967295u, 0x086A, "0x6a08", 19, {}, 2, {}, 6, {}, 10, 14, 18},
};

TEST(PacketCzEnter2, EveryRowBoundGivesItsIdLengthAndOffsets) {
  for (const EnterRow& row : kEnterRows) {
    for (const PacketVer pv : {row.first, row.last}) {
      SCOPED_TRACE(fmt::format("packet version {}", pv));
      EXPECT_EQ(PacketCzEnter2::id_for(pv), row.id_text);
      EXPECT_EQ(codec::id_number(PacketCzEnter2::type_desc(), pv), row.id);
      EXPECT_EQ(PacketCzEnter2::base_len_for(pv), row.length);

      // Reading: every field at its offset, the fillers the row lacks zero.
      const Bytes wire = counting_bytes(row.length);
      auto read = PacketCzEnter2::from(wire, pv);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->base_len(pv), row.length);
      EXPECT_EQ(read->aid, le32(wire, row.aid));
      EXPECT_EQ(read->gid, le32(wire, row.gid));
      EXPECT_EQ(read->auth_code, static_cast<std::int32_t>(le32(wire, row.auth_code)));
      EXPECT_EQ(read->client_time, le32(wire, row.client_time));
      EXPECT_EQ(read->sex, wire[row.sex]);
      EXPECT_EQ(row.sex + 1, row.length);
      expect_fillers(PacketCzEnter2::type_desc(), &*read, wire, {row.a, row.b, row.c});
      EXPECT_EQ(read->raw(), wire);
      read->fill_raw_with_packetver(pv);
      EXPECT_EQ(read->raw(), wire);
      EXPECT_FALSE(PacketCzEnter2::from(std::span(wire).first(row.length - 1), pv));

      // Writing a record built for the version: the band's id and the
      // values at the row's offsets, zeros in the fillers.
      PacketCzEnter2 made(pv);
      EXPECT_EQ(made.packet_id, static_cast<std::int16_t>(row.id));
      made.aid = 0x04030201;
      made.gid = 0x08070605;
      made.auth_code = -2;
      made.client_time = 0x0C0B0A09;
      made.sex = 0x0D;
      made.fill_raw_with_packetver(pv);
      Bytes expected(row.length, 0);
      expected[0] = static_cast<std::uint8_t>(row.id);
      expected[1] = static_cast<std::uint8_t>(row.id >> 8);
      for (std::size_t i = 0; i < 4; ++i) {
        expected[row.aid + i] = static_cast<std::uint8_t>(1 + i);
        expected[row.gid + i] = static_cast<std::uint8_t>(5 + i);
        expected[row.auth_code + i] = i == 0 ? 0xFE : 0xFF;
        expected[row.client_time + i] = static_cast<std::uint8_t>(9 + i);
      }
      expected[row.sex] = 0x0D;
      EXPECT_EQ(made.raw(), expected);
    }
  }
}

TEST(PacketCzEnter2, TheBuilderVectors) {
  const auto build = [](PacketVer pv) {
    PacketCzEnter2 enter(pv);
    enter.aid = 1;
    enter.gid = 2;
    enter.auth_code = 0x0A0B0C0D;
    enter.sex = 1;
    enter.fill_raw_with_packetver(pv);
    return enter;
  };
  EXPECT_EQ(build(20120307).raw(),
            bytes_of({0x6A, 0x08, 1, 0, 0, 0, 2, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0, 1}));
  EXPECT_EQ(build(20040713).raw(), FixtureWriter()
                                       .u16(0x0072)
                                       .zeros(10)
                                       .u32(1)
                                       .zeros(6)
                                       .u32(2)
                                       .zeros(4)
                                       .u32(0x0A0B0C0D)
                                       .u32(0)
                                       .u8(1)
                                       .take());

  // Without a version every filler is written: the layout the labels count in.
  auto all = build(20120307);
  all.fill_raw();
  const Bytes superset = FixtureWriter()
                             .u16(0x086A)
                             .zeros(76)
                             .u32(1)
                             .zeros(72)
                             .u32(2)
                             .zeros(59)
                             .u32(0x0A0B0C0D)
                             .u32(0)
                             .u8(1)
                             .take();
  ASSERT_EQ(superset.size(), 226u);
  EXPECT_EQ(all.raw(), superset);
}

TEST(PacketCzEnter2, RewritingWithAnotherVersionKeepsOnlyTheSharedFillers) {
  Bytes wire = counting_bytes(40);
  auto read = PacketCzEnter2::from(wire, 20040713);
  ASSERT_TRUE(read);
  wire.pop_back();
  EXPECT_EQ(read->raw(), wire);
  EXPECT_EQ(read->a1, (std::array<std::uint8_t, 10>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(read->b1, (std::array<std::uint8_t, 6>{17, 18, 19, 20, 21, 22}));
  EXPECT_EQ(read->c1, (std::array<std::uint8_t, 4>{27, 28, 29, 30}));

  read->fill_raw_with_packetver(20040713);
  EXPECT_EQ(read->raw(), wire);

  // 20040726 carries a1 as well, but b2 and c2 instead of b1 and c1.
  read->fill_raw_with_packetver(20040726);
  const Bytes a1(wire.begin() + 2, wire.begin() + 12);
  EXPECT_EQ(read->raw(), FixtureWriter()
                             .bytes({1, 2})
                             .bytes(a1)
                             .bytes({13, 14, 15, 16})
                             .zeros(2)
                             .bytes({23, 24, 25, 26})
                             .zeros(2)
                             .bytes({31, 32, 33, 34, 35, 36, 37, 38, 39})
                             .take());

  read->fill_raw_with_packetver(20120307);
  EXPECT_EQ(read->raw(), FixtureWriter()
                             .bytes({1, 2, 13, 14, 15, 16, 23, 24, 25, 26})
                             .bytes({31, 32, 33, 34, 35, 36, 37, 38, 39})
                             .take());
}

TEST(PacketCzEnter2, ReadsTheVersionsLayoutWhateverIdArrived) {
  // Two rows of one length but different layouts.
  const Bytes wire = counting_bytes(29);
  EXPECT_EQ(PacketCzEnter2::from(wire, 20041025)->aid, le32(wire, 5));
  EXPECT_EQ(PacketCzEnter2::from(wire, 20041129)->aid, le32(wire, 3));

  // The id is kept as it came and written back as held.
  Bytes zero_id(19, 0);
  zero_id[2] = 7;
  auto read = PacketCzEnter2::from(zero_id, 20120307);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->packet_id, 0);
  EXPECT_EQ(read->aid, 7u);
  EXPECT_EQ(read->id(20120307), "0x6a08");
  read->fill_raw_with_packetver(20120307);
  EXPECT_EQ(read->raw(), zero_id);

  EXPECT_FALSE(PacketCzEnter2::from(Bytes(21, 0), 20040705));
  EXPECT_FALSE(PacketCzEnter2::from(Bytes(18, 0), 20120307));
  for (const EnterRow& row : kEnterRows) {
    EXPECT_FALSE(PacketCzEnter2::from(Bytes(2, 0), row.first)) << row.first;
  }
  EXPECT_FALSE(PacketCzEnter2::from(Bytes(1, 0), 20120307));
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
    lines.push_back(text.substr(from, at - from));
  }
  lines.push_back(text.substr(from));
  return lines;
}

TEST(PacketCzEnter2, TextFormsPrintTheWholeRecordWithTheSecretHidden) {
  PacketCzEnter2 enter(20120307);
  enter.aid = 2000001;
  enter.gid = 150001;
  enter.auth_code = -5;
  enter.sex = 1;
  enter.a9 = {1, 23, 0, 0, 0, 0, 0};
  enter.fill_raw_with_packetver(20120307);

  const auto display = split_lines(display_text(enter));
  ASSERT_EQ(display.size(), 54u);
  EXPECT_EQ(display[0], "PacketCzEnter2");
  EXPECT_EQ(display[1], " packet_id(short as i16)[0, 2]: 0X6A08,");
  EXPECT_EQ(display[2], " a0(unsigned char[] as u8[])[2, 5]: [000],");
  EXPECT_EQ(display[3], " a1(unsigned char[] as u8[])[5, 15]: [0000000000],");
  EXPECT_EQ(display[11], " a9(unsigned char[] as u8[])[51, 58]: [12300000],");
  EXPECT_EQ(display[17], " aid(unsigned long as u32)[78, 82]: 2000001,");
  EXPECT_EQ(display[35], " gid(unsigned long as u32)[154, 158]: 150001,");
  EXPECT_EQ(display[50], " c15(unsigned char[] as u8[])[211, 217]: [000000],");
  EXPECT_EQ(display[51], " auth_code(int as i32)[217, 221]: ***,");
  EXPECT_EQ(display[52], " client_time(unsigned long as u32)[221, 225]: 0,");
  EXPECT_EQ(display[53], " sex(unsigned char as u8)[225, 226]: 1");

  const std::string debug = debug_text(enter);
  EXPECT_TRUE(
      debug.starts_with("PacketCzEnter2 { packet_id[0, 2]: \"[6A, 08]\", a0[2, 5]: "
                        "\"[00, 00, 00]\", "))
      << debug;
  EXPECT_NE(debug.find(", a9[51, 58]: \"[01, 17, 00, 00, 00, 00, 00]\", "), std::string::npos);
  EXPECT_NE(debug.find(", aid[78, 82]: \"[81, 84, 1E, 00]\", "), std::string::npos);
  EXPECT_TRUE(
      debug.ends_with(", auth_code[217, 221]: \"***\", client_time[221, 225]: "
                      "\"[00, 00, 00, 00]\", sex[225, 226]: \"[01]\" }"))
      << debug;
  EXPECT_EQ(debug.find("FB, FF"), std::string::npos);
  const auto pretty = split_lines(pretty_debug_text(enter));
  ASSERT_EQ(pretty.size(), 55u);
  EXPECT_EQ(pretty[1], "    packet_id[0, 2]: \"[6A, 08]\",");
  EXPECT_EQ(pretty[54], "}");

  // The JSON form masks the secret too.
  const auto json = split_lines(enter.to_json(20120307));
  ASSERT_EQ(json.size(), 55u);
  EXPECT_EQ(json[0], "{");
  EXPECT_EQ(json[1], "\"packet_id\": \"0x6a08\",");
  EXPECT_EQ(json[2], "\"a0\": [0,0,0],");
  EXPECT_EQ(json[11], "\"a9\": [1,23,0,0,0,0,0],");
  EXPECT_EQ(json[17], "\"aid\": 2000001,");
  EXPECT_EQ(json[51], "\"auth_code\": 0,");
  EXPECT_EQ(json[53], "\"sex\": 1");
  EXPECT_EQ(json[54], "}");

  // Only the id line follows the version given; the record's id is not used.
  std::string older = enter.to_json(20120306);
  EXPECT_EQ(older.substr(16, 6), "0x3c08");
  EXPECT_EQ(older.replace(16, 6, "0x6a08"), enter.to_json(20120307));
  EXPECT_NE(enter.to_json(0).find("\"packet_id\": \"0x7200\""), std::string::npos);

  // The texts do not depend on the version the record was read with.
  const Bytes wire = enter.raw();
  auto read = PacketCzEnter2::from(wire, 20120307);
  ASSERT_TRUE(read);
  EXPECT_EQ(split_lines(display_text(*read)).size(), 54u);
  EXPECT_EQ(split_lines(display_text(*read))[11],
            " a9(unsigned char[] as u8[])[51, 58]: [0000000],");
}

TEST(PacketCzEnter, FixedFormAtEveryVersion) {
  const Bytes wire = FixtureWriter()
                         .u16(0x0072)
                         .u32(1)
                         .u32(2)
                         .i32(-3)
                         .u32(4)
                         .u8(1)
                         .bytes({9, 9, 9, 9, 9, 9})
                         .take();
  auto enter = PacketCzEnter::from(wire);
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->raw(), Bytes(wire.begin(), wire.begin() + 19));
  EXPECT_EQ(enter->auth_code, -3);
  EXPECT_EQ(enter->client_time, 4u);
  EXPECT_FALSE(PacketCzEnter::from(std::span(wire).first(18)));
  for (const PacketVer pv : {0u, 20040705u, 20120307u}) {
    EXPECT_EQ(enter->id(pv), "0x7200");
    EXPECT_EQ(enter->base_len(pv), 19u);
  }
  // The writer writes the id the record holds, whatever the version.
  enter->fill_raw_with_packetver(20120307);
  EXPECT_EQ(enter->raw(), Bytes(wire.begin(), wire.begin() + 19));

  EXPECT_EQ(display_text(*enter),
            "PacketCzEnter\n"
            " packet_id(short as i16)[0, 2]: 0X7200,\n"
            " aid(unsigned long as u32)[2, 6]: 1,\n"
            " gid(unsigned long as u32)[6, 10]: 2,\n"
            " auth_code(int as i32)[10, 14]: ***,\n"
            " client_time(unsigned long as u32)[14, 18]: 4,\n"
            " sex(unsigned char as u8)[18, 19]: 1");
  EXPECT_EQ(debug_text(*enter),
            "PacketCzEnter { packet_id[0, 2]: \"[72, 00]\", aid[2, 6]: \"[01, 00, 00, 00]\", "
            "gid[6, 10]: \"[02, 00, 00, 00]\", auth_code[10, 14]: \"***\", "
            "client_time[14, 18]: \"[04, 00, 00, 00]\", sex[18, 19]: \"[01]\" }");
  EXPECT_EQ(enter->to_json(20120307),
            "{\n\"packet_id\": \"0x7200\",\n\"aid\": 1,\n\"gid\": 2,\n\"auth_code\": 0,\n"
            "\"client_time\": 4,\n\"sex\": 1\n}");
}

struct TimeRow {
  PacketVer first;
  PacketVer last;
  std::uint16_t id;
  std::string_view id_text;
  std::size_t length;
  Filler p;
  std::size_t client_time;
};

// The wire layout of every version row of the time request.
constexpr TimeRow kTimeRows[] = {
    {0u, 20040725u, 0x007E, "0x7e00", 6, {}, 2},
    {20040726u, 20040808u, 0x00F7, "0xf700", 10, {"p0", 2, 6}, 6},
    {20040809u, 20040905u, 0x00F7, "0xf700", 13, {"p1", 2, 9}, 9},
    {20040906u, 20040919u, 0x0116, "0x1601", 11, {"p2", 2, 7}, 7},
    {20040920u, 20041004u, 0x0116, "0x1601", 14, {"p3", 2, 10}, 10},
    {20041005u, 20041024u, 0x0116, "0x1601", 10, {"p4", 2, 6}, 6},
    {20041025u, 20041128u, 0x0116, "0x1601", 9, {"p5", 2, 5}, 5},
    {20041129u, 20050109u, 0x0089, "0x8900", 7, {"p6", 2, 3}, 3},
    {20050110u, 20050508u, 0x0089, "0x8900", 9, {"p7", 2, 5}, 5},
    {20050509u, 20050627u, 0x0089, "0x8900", 8, {"p8", 2, 4}, 4},
    {20050628u, 20050717u, 0x0089, "0x8900", 13, {"p9", 2, 9}, 9},
    {20050718u, 20050718u, 0x0089, "0x8900", 7, {"p10", 2, 3}, 3},
    {20050719u, 20070107u, 0x0089, "0x8900", 13, {"p11", 2, 9}, 9},
    {20070108u, 20070211u, 0x0089, "0x8900", 11, {"p12", 2, 7}, 7},
    {20070212u, 20090407u, 0x0089, "0x8900", 8, {"p13", 2, 4}, 4},
    {20090408u, 20101123u, 0x0089, "0x8900", 11, {"p14", 2, 7}, 7},
    {20101124u, 20111004u, 0x0360, "0x6003", 6, {}, 2},
    {20111005u, 20120306u, 0x0817, "0x1708", 6, {}, 2},
    {20120307u, 4294967295u, 0x0887, "0x8708", 6, {}, 2},
};

TEST(PacketCzRequestTime, EveryRowBoundGivesItsIdLengthAndOffsets) {
  for (const TimeRow& row : kTimeRows) {
    for (const PacketVer pv : {row.first, row.last}) {
      SCOPED_TRACE(fmt::format("packet version {}", pv));
      EXPECT_EQ(PacketCzRequestTime::id_for(pv), row.id_text);
      EXPECT_EQ(codec::id_number(PacketCzRequestTime::type_desc(), pv), row.id);
      EXPECT_EQ(PacketCzRequestTime::base_len_for(pv), row.length);
      EXPECT_EQ(row.client_time + 4, row.length);

      const Bytes wire = counting_bytes(row.length);
      auto read = PacketCzRequestTime::from(wire, pv);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->client_time, le32(wire, row.client_time));
      expect_fillers(PacketCzRequestTime::type_desc(), &*read, wire, {row.p});
      EXPECT_EQ(read->raw(), wire);
      read->fill_raw_with_packetver(pv);
      EXPECT_EQ(read->raw(), wire);
      EXPECT_FALSE(PacketCzRequestTime::from(std::span(wire).first(row.length - 1), pv));

      PacketCzRequestTime made(pv);
      made.client_time = 0x04030201;
      made.fill_raw_with_packetver(pv);
      Bytes expected(row.length, 0);
      expected[0] = static_cast<std::uint8_t>(row.id);
      expected[1] = static_cast<std::uint8_t>(row.id >> 8);
      for (std::size_t i = 0; i < 4; ++i) {
        expected[row.client_time + i] = static_cast<std::uint8_t>(1 + i);
      }
      EXPECT_EQ(made.raw(), expected);
    }
  }
}

TEST(PacketCzRequestTime, BuilderVectorsAndRewrites) {
  PacketCzRequestTime now(20120307);
  now.client_time = 1000;
  now.fill_raw_with_packetver(20120307);
  EXPECT_EQ(now.raw(), bytes_of({0x87, 0x08, 0xE8, 0x03, 0x00, 0x00}));
  now.fill_raw();
  EXPECT_EQ(now.raw(), FixtureWriter().u16(0x0887).zeros(64).u32(1000).take());

  PacketCzRequestTime old(20040920);
  old.client_time = 1;
  old.fill_raw_with_packetver(20040920);
  EXPECT_EQ(old.raw(), FixtureWriter().u16(0x0116).zeros(8).u32(1).take());

  Bytes wire = counting_bytes(20);
  auto read = PacketCzRequestTime::from(wire, 20040920);
  ASSERT_TRUE(read);
  wire.resize(14);
  EXPECT_EQ(read->raw(), wire);
  read->fill_raw_with_packetver(20040920);
  EXPECT_EQ(read->raw(), wire);
  read->fill_raw_with_packetver(20120307);
  EXPECT_EQ(read->raw(), bytes_of({1, 2, 11, 12, 13, 14}));
  read->fill_raw_with_packetver(20040809);
  EXPECT_EQ(read->raw(), FixtureWriter().bytes({1, 2}).zeros(7).bytes({11, 12, 13, 14}).take());

  // The id is not judged: zeros read and are written back.
  auto zero = PacketCzRequestTime::from(Bytes(6, 0), 20120307);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->packet_id, 0);
  zero->fill_raw_with_packetver(20120307);
  EXPECT_EQ(zero->raw(), Bytes(6, 0));
}

TEST(PacketCzRequestTime, TextFormsListEveryFiller) {
  auto read = PacketCzRequestTime::from(bytes_of({0x87, 0x08, 0xE8, 0x03, 0, 0}), 20120307);
  ASSERT_TRUE(read);
  const auto display = split_lines(display_text(*read));
  ASSERT_EQ(display.size(), 18u);
  EXPECT_EQ(display[1], " packet_id(short as i16)[0, 2]: 0X8708,");
  EXPECT_EQ(display[2], " p0(unsigned char[] as u8[])[2, 6]: [0000],");
  EXPECT_EQ(display[3], " p1(unsigned char[] as u8[])[6, 13]: [0000000],");
  EXPECT_EQ(display[16], " p14(unsigned char[] as u8[])[61, 66]: [00000],");
  EXPECT_EQ(display[17], " client_time(unsigned long as u32)[66, 70]: 1000");
  EXPECT_TRUE(debug_text(*read).ends_with(
      ", p14[61, 66]: \"[00, 00, 00, 00, 00]\", client_time[66, 70]: \"[E8, 03, 00, 00]\" }"));

  const auto json = split_lines(read->to_json(20111004));
  ASSERT_EQ(json.size(), 19u);
  EXPECT_EQ(json[1], "\"packet_id\": \"0x6003\",");
  EXPECT_EQ(json[2], "\"p0\": [0,0,0,0],");
  EXPECT_EQ(json[17], "\"client_time\": 1000");
  std::string later = read->to_json(20111005);
  EXPECT_EQ(later.replace(16, 6, "0x6003"), read->to_json(20111004));
}

TEST(ServerTime, FixedTimeMessages) {
  auto notice = PacketZcNotifyTime::from(bytes_of({0x7F, 0x00, 0x10, 0x27, 0x00, 0x00, 0xEE}));
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->time, 10000u);
  EXPECT_EQ(notice->raw().size(), 6u);
  EXPECT_EQ(display_text(*notice),
            "PacketZcNotifyTime\n packet_id(short as i16)[0, 2]: 0X7F00,\n"
            " time(unsigned long as u32)[2, 6]: 10000");
  EXPECT_EQ(
      debug_text(*notice),
      "PacketZcNotifyTime { packet_id[0, 2]: \"[7F, 00]\", time[2, 6]: \"[10, 27, 00, 00]\" }");
  EXPECT_EQ(notice->to_json(20120307), "{\n\"packet_id\": \"0x7f00\",\n\"time\": 10000\n}");
  EXPECT_FALSE(PacketZcNotifyTime::from(bytes_of({0x7F, 0x00, 0x10, 0x27, 0x00})));

  PacketCzRequestTime2 twin;
  EXPECT_EQ(twin.packet_id, 0x0360);
  twin.client_time = 5;
  twin.fill_raw_with_packetver(20040726);
  EXPECT_EQ(twin.raw(), bytes_of({0x60, 0x03, 5, 0, 0, 0}));
  EXPECT_EQ(twin.id(0), "0x6003");
  EXPECT_EQ(twin.base_len(20040726), 6u);
  EXPECT_EQ(display_text(twin),
            "PacketCzRequestTime2\n packet_id(short as i16)[0, 2]: 0X6003,\n"
            " client_time(unsigned long as u32)[2, 6]: 5");
  EXPECT_EQ(twin.to_json(0), "{\n\"packet_id\": \"0x6003\",\n\"client_time\": 5\n}");
}

}  // namespace
}  // namespace kelvanor::packets::map_session_padded_test
