// The padded requests: which filler lies where in every band, the layout
// that holds every filler, identity at every band edge, the cases of each
// request, and the second move request.

#include <kelvanor/packets/messages/movement.hpp>

#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::padded_requests_test {
namespace {

using testing::bytes_of;
using testing::LayoutBand;
using testing::LayoutCase;
using testing::LayoutField;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

// A field of the layout that holds every filler.
struct AllFields {
  std::string_view name;
  std::string_view type_text;
  std::size_t width;
  int start;
};

// One band of a padded request: the filler before the middle field and its
// offset, the middle field's offset, the filler after it and the offset of
// the last field (-1: none).
struct PaddedBand {
  PacketVer first;
  PacketVer last;
  std::size_t length;
  std::string_view a;
  int a_at;
  int middle_at;
  std::string_view b;
  int b_at;
  int last_at;
};

const AllFields kDirectionFields[] = {
    {"packet_id", "short as i16", 2, 0},        {"a0", "unsigned char[] as u8[]", 3, 2},
    {"a1", "unsigned char[] as u8[]", 5, 5},    {"a2", "unsigned char[] as u8[]", 2, 10},
    {"a3", "unsigned char[] as u8[]", 6, 12},   {"a4", "unsigned char[] as u8[]", 3, 18},
    {"a5", "unsigned char[] as u8[]", 4, 21},   {"a6", "unsigned char[] as u8[]", 1, 25},
    {"a7", "unsigned char[] as u8[]", 10, 26},  {"a8", "unsigned char[] as u8[]", 5, 36},
    {"a9", "unsigned char[] as u8[]", 6, 41},   {"a10", "unsigned char[] as u8[]", 4, 47},
    {"a11", "unsigned char[] as u8[]", 6, 51},  {"a12", "unsigned char[] as u8[]", 5, 57},
    {"a13", "unsigned char[] as u8[]", 8, 62},  {"a14", "unsigned char[] as u8[]", 5, 70},
    {"a15", "unsigned char[] as u8[]", 2, 75},  {"head_dir", "short as i16", 2, 77},
    {"b0", "unsigned char[] as u8[]", 5, 79},   {"b1", "unsigned char[] as u8[]", 2, 84},
    {"b2", "unsigned char[] as u8[]", 3, 86},   {"b3", "unsigned char[] as u8[]", 7, 89},
    {"b4", "unsigned char[] as u8[]", 5, 96},   {"b5", "unsigned char[] as u8[]", 6, 101},
    {"b6", "unsigned char[] as u8[]", 2, 107},  {"b7", "unsigned char[] as u8[]", 8, 109},
    {"b8", "unsigned char[] as u8[]", 1, 117},  {"b9", "unsigned char[] as u8[]", 6, 118},
    {"b10", "unsigned char[] as u8[]", 2, 124}, {"b11", "unsigned char[] as u8[]", 6, 126},
    {"b12", "unsigned char[] as u8[]", 2, 132}, {"b13", "unsigned char[] as u8[]", 1, 134},
    {"b14", "unsigned char[] as u8[]", 3, 135}, {"dir", "unsigned char as u8", 1, 138},
};
const PaddedBand kDirectionBands[] = {
    {0u, 20040712u, 5, "", -1, 2, "", -1, 4},
    {20040713u, 20040808u, 13, "a0", 2, 5, "b0", 7, 12},
    {20040809u, 20040905u, 12, "a1", 2, 7, "b1", 9, 11},
    {20040906u, 20040919u, 10, "a2", 2, 4, "b2", 6, 9},
    {20040920u, 20041004u, 18, "a3", 2, 8, "b3", 10, 17},
    {20041005u, 20041024u, 13, "a4", 2, 5, "b4", 7, 12},
    {20041025u, 20041128u, 15, "a5", 2, 6, "b5", 8, 14},
    {20041129u, 20050109u, 8, "a6", 2, 3, "b6", 5, 7},
    {20050110u, 20050508u, 23, "a7", 2, 12, "b7", 14, 22},
    {20050509u, 20050627u, 11, "a8", 2, 7, "b8", 9, 10},
    {20050628u, 20050717u, 17, "a9", 2, 8, "b9", 10, 16},
    {20050718u, 20050718u, 11, "a10", 2, 6, "b10", 8, 10},
    {20050719u, 20060326u, 17, "a11", 2, 8, "b11", 10, 16},
    {20060327u, 20070107u, 12, "a12", 2, 7, "b12", 9, 11},
    {20070108u, 20070211u, 14, "a13", 2, 10, "b13", 12, 13},
    {20070212u, 20090407u, 11, "a14", 2, 7, "b13", 9, 10},
    {20090408u, 20101123u, 10, "a15", 2, 4, "b14", 6, 9},
    {20101124u, 4294967295u, 5, "", -1, 2, "", -1, 4},
};
const AllFields kActFields[] = {
    {"packet_id", "short as i16", 2, 0},           {"a0", "unsigned char[] as u8[]", 1, 2},
    {"a1", "unsigned char[] as u8[]", 5, 3},       {"a2", "unsigned char[] as u8[]", 7, 8},
    {"a3", "unsigned char[] as u8[]", 1, 15},      {"a4", "unsigned char[] as u8[]", 2, 16},
    {"a5", "unsigned char[] as u8[]", 4, 18},      {"a6", "unsigned char[] as u8[]", 7, 22},
    {"a7", "unsigned char[] as u8[]", 3, 29},      {"a8", "unsigned char[] as u8[]", 9, 32},
    {"a9", "unsigned char[] as u8[]", 3, 41},      {"a10", "unsigned char[] as u8[]", 9, 44},
    {"a11", "unsigned char[] as u8[]", 5, 53},     {"a12", "unsigned char[] as u8[]", 2, 58},
    {"a13", "unsigned char[] as u8[]", 3, 60},     {"a14", "unsigned char[] as u8[]", 7, 63},
    {"target_gid", "unsigned long as u32", 4, 70}, {"b0", "unsigned char[] as u8[]", 1, 74},
    {"b1", "unsigned char[] as u8[]", 6, 75},      {"b2", "unsigned char[] as u8[]", 9, 81},
    {"b3", "unsigned char[] as u8[]", 1, 90},      {"b4", "unsigned char[] as u8[]", 6, 91},
    {"b5", "unsigned char[] as u8[]", 7, 97},      {"b6", "unsigned char[] as u8[]", 6, 104},
    {"b7", "unsigned char[] as u8[]", 9, 110},     {"b8", "unsigned char[] as u8[]", 8, 119},
    {"b9", "unsigned char[] as u8[]", 11, 127},    {"b10", "unsigned char[] as u8[]", 8, 138},
    {"b11", "unsigned char[] as u8[]", 6, 146},    {"b12", "unsigned char[] as u8[]", 1, 152},
    {"b13", "unsigned char[] as u8[]", 9, 153},    {"b14", "unsigned char[] as u8[]", 9, 162},
    {"action", "unsigned char as u8", 1, 171},
};
const PaddedBand kActBands[] = {
    {0u, 20040725u, 7, "", -1, 2, "", -1, 6},
    {20040726u, 20040808u, 9, "a0", 2, 3, "b0", 7, 8},
    {20040809u, 20040905u, 18, "a1", 2, 7, "b1", 11, 17},
    {20040906u, 20040919u, 23, "a2", 2, 9, "b2", 13, 22},
    {20040920u, 20041024u, 9, "a3", 2, 3, "b3", 7, 8},
    {20041025u, 20041128u, 15, "a4", 2, 4, "b4", 8, 14},
    {20041129u, 20050109u, 18, "a5", 2, 6, "b5", 10, 17},
    {20050110u, 20050508u, 20, "a6", 2, 9, "b6", 13, 19},
    {20050509u, 20050627u, 19, "a7", 2, 5, "b7", 9, 18},
    {20050628u, 20050717u, 24, "a8", 2, 11, "b8", 15, 23},
    {20050718u, 20050718u, 21, "a9", 2, 5, "b9", 9, 20},
    {20050719u, 20060326u, 24, "a10", 2, 11, "b10", 15, 23},
    {20060327u, 20070107u, 18, "a11", 2, 7, "b11", 11, 17},
    {20070108u, 20070211u, 10, "a12", 2, 4, "b12", 8, 9},
    {20070212u, 20080826u, 19, "a13", 2, 5, "b13", 9, 18},
    {20080827u, 20080909u, 23, "a14", 2, 9, "b14", 13, 22},
    {20080910u, 4294967295u, 7, "", -1, 2, "", -1, 6},
};
const AllFields kMoveFields[] = {
    {"packet_id", "short as i16", 2, 0},          {"pad0", "unsigned char[] as u8[]", 3, 2},
    {"pad1", "unsigned char[] as u8[]", 4, 5},    {"pad2", "unsigned char[] as u8[]", 1, 9},
    {"pad3", "unsigned char[] as u8[]", 10, 10},  {"pad4", "unsigned char[] as u8[]", 4, 20},
    {"pad5", "unsigned char[] as u8[]", 9, 24},   {"pad6", "unsigned char[] as u8[]", 1, 33},
    {"pad7", "unsigned char[] as u8[]", 2, 34},   {"pad8", "unsigned char[] as u8[]", 8, 36},
    {"pad9", "unsigned char[] as u8[]", 3, 44},   {"pad10", "unsigned char[] as u8[]", 6, 47},
    {"pad11", "unsigned char[] as u8[]", 10, 53}, {"pad12", "unsigned char[] as u8[]", 6, 63},
    {"pad13", "unsigned char[] as u8[]", 10, 69}, {"pad14", "unsigned char[] as u8[]", 3, 79},
    {"pad15", "unsigned char[] as u8[]", 4, 82},  {"dest", "unsigned char[] as u8[]", 3, 86},
};
const PaddedBand kMoveBands[] = {
    {0u, 20040704u, 5, "", -1, 2, "", -1, -1},
    {20040705u, 20040712u, 8, "pad0", 2, 5, "", -1, -1},
    {20040713u, 20040725u, 9, "pad1", 2, 6, "", -1, -1},
    {20040726u, 20040808u, 6, "pad2", 2, 3, "", -1, -1},
    {20040809u, 20040905u, 15, "pad3", 2, 12, "", -1, -1},
    {20040906u, 20040919u, 9, "pad4", 2, 6, "", -1, -1},
    {20040920u, 20041004u, 14, "pad5", 2, 11, "", -1, -1},
    {20041005u, 20041128u, 6, "pad6", 2, 3, "", -1, -1},
    {20041129u, 20050109u, 7, "pad7", 2, 4, "", -1, -1},
    {20050110u, 20050508u, 13, "pad8", 2, 10, "", -1, -1},
    {20050509u, 20050627u, 8, "pad9", 2, 5, "", -1, -1},
    {20050628u, 20050717u, 11, "pad10", 2, 8, "", -1, -1},
    {20050718u, 20050718u, 15, "pad11", 2, 12, "", -1, -1},
    {20050719u, 20060326u, 11, "pad12", 2, 8, "", -1, -1},
    {20060327u, 20070107u, 15, "pad13", 2, 12, "", -1, -1},
    {20070108u, 20090407u, 8, "pad14", 2, 5, "", -1, -1},
    {20090408u, 20101123u, 9, "pad15", 2, 6, "", -1, -1},
    {20101124u, 4294967295u, 5, "", -1, 2, "", -1, -1},
};

// The band table as a layout: `middle` and `last` name the two fields of
// meaning (`last` empty where there is none).
template <std::size_t F, std::size_t B>
LayoutCase padded_layout(const TypeDesc& type, const AllFields (&fields)[F],
                         const PaddedBand (&bands)[B], std::string_view middle,
                         std::string_view last) {
  LayoutCase layout{&type, {}, {}, false};
  for (const PaddedBand& band : bands) layout.bands.push_back({band.first, band.last, band.length});
  for (const AllFields& field : fields) {
    LayoutField out{field.name, field.type_text, field.width, {}};
    for (const PaddedBand& band : bands) {
      int at = -1;
      if (field.name == "packet_id") at = 0;
      if (field.name == band.a) at = band.a_at;
      if (field.name == middle) at = band.middle_at;
      if (field.name == band.b) at = band.b_at;
      if (!last.empty() && field.name == last) at = band.last_at;
      out.offsets.push_back(at);
    }
    layout.fields.push_back(out);
  }
  return layout;
}

// The printed ranges are those of the layout that holds every filler, which
// is also what the writer gives without a version.
template <std::size_t F>
void expect_all_fields_layout(const TypeDesc& type, const AllFields (&fields)[F]) {
  SCOPED_TRACE(std::string(type.name));
  ASSERT_EQ(type.fields.size(), F);
  std::size_t end = 0;
  for (std::size_t i = 0; i < F; ++i) {
    const std::size_t start = static_cast<std::size_t>(fields[i].start);
    EXPECT_EQ(start, end) << fields[i].name;
    end = start + fields[i].width;
    EXPECT_EQ(type.fields[i].label, std::to_string(start) + ", " + std::to_string(end));
  }
  const NewMessage made = type.make();
  const std::unique_ptr<Packet> packet(made.packet);
  packet->fill_raw();
  EXPECT_EQ(packet->raw().size(), end);
}

TEST(PaddedRequests, EveryBandPlacesItsFillers) {
  testing::expect_layout(padded_layout(PacketCzChangeDirection::type_desc(), kDirectionFields,
                                       kDirectionBands, "head_dir", "dir"));
  testing::expect_layout(padded_layout(PacketCzRequestAct::type_desc(), kActFields, kActBands,
                                       "target_gid", "action"));
  testing::expect_layout(
      padded_layout(PacketCzRequestMove::type_desc(), kMoveFields, kMoveBands, "dest", ""));
  expect_all_fields_layout(PacketCzChangeDirection::type_desc(), kDirectionFields);
  expect_all_fields_layout(PacketCzRequestAct::type_desc(), kActFields);
  expect_all_fields_layout(PacketCzRequestMove::type_desc(), kMoveFields);
}

std::string fmt_id(const std::array<std::uint8_t, 2>& raw) {
  return fmt::format("0x{:02x}{:02x}", raw[0], raw[1]);
}

// Ids and lengths of the three at every edge of their id and length bands.
struct Identity {
  PacketVer pv;
  std::string_view move_id;
  std::size_t move_length;
  std::string_view direction_id;
  std::size_t direction_length;
  std::string_view act_id;
  std::size_t act_length;
};

const Identity kIdentities[] = {
    {0u, "0x8500", 5, "0x9b00", 5, "0x8900", 7},
    {20040704u, "0x8500", 5, "0x9b00", 5, "0x8900", 7},
    {20040705u, "0x8500", 8, "0x9b00", 5, "0x8900", 7},
    {20040712u, "0x8500", 8, "0x9b00", 5, "0x8900", 7},
    {20040713u, "0x8500", 9, "0x9b00", 13, "0x8900", 7},
    {20040725u, "0x8500", 9, "0x9b00", 13, "0x8900", 7},
    {20040726u, "0x9b00", 6, "0x9f00", 13, "0x9301", 9},
    {20040808u, "0x9b00", 6, "0x9f00", 13, "0x9301", 9},
    {20040809u, "0x9b00", 15, "0x9f00", 12, "0x9301", 18},
    {20040905u, "0x9b00", 15, "0x9f00", 12, "0x9301", 18},
    {20040906u, "0x8900", 9, "0xf300", 10, "0x8500", 23},
    {20040919u, "0x8900", 9, "0xf300", 10, "0x8500", 23},
    {20040920u, "0x8900", 14, "0xf300", 18, "0x8500", 9},
    {20041004u, "0x8900", 14, "0xf300", 18, "0x8500", 9},
    {20041005u, "0x8900", 6, "0xf300", 13, "0x8500", 9},
    {20041024u, "0x8900", 6, "0xf300", 13, "0x8500", 9},
    {20041025u, "0x8900", 6, "0xf300", 15, "0x8500", 15},
    {20041128u, "0x8900", 6, "0xf300", 15, "0x8500", 15},
    {20041129u, "0xa700", 7, "0xf300", 8, "0x9f00", 18},
    {20050109u, "0xa700", 7, "0xf300", 8, "0x9f00", 18},
    {20050110u, "0xa700", 13, "0x8500", 23, "0x9001", 20},
    {20050508u, "0xa700", 13, "0x8500", 23, "0x9001", 20},
    {20050509u, "0xa700", 8, "0x8500", 11, "0x9001", 19},
    {20050627u, "0xa700", 8, "0x8500", 11, "0x9001", 19},
    {20050628u, "0xa700", 11, "0x8500", 17, "0x9001", 24},
    {20050717u, "0xa700", 11, "0x8500", 17, "0x9001", 24},
    {20050718u, "0xa700", 15, "0x8500", 11, "0x9001", 21},
    {20050719u, "0xa700", 11, "0x8500", 17, "0x9001", 24},
    {20060326u, "0xa700", 11, "0x8500", 17, "0x9001", 24},
    {20060327u, "0xa700", 15, "0x8500", 12, "0x9001", 18},
    {20070107u, "0xa700", 15, "0x8500", 12, "0x9001", 18},
    {20070108u, "0xa700", 8, "0x8500", 14, "0x9001", 10},
    {20070211u, "0xa700", 8, "0x8500", 14, "0x9001", 10},
    {20070212u, "0xa700", 8, "0x8500", 11, "0x9001", 19},
    {20080826u, "0xa700", 8, "0x8500", 11, "0x9001", 19},
    {20080827u, "0xa700", 8, "0x8500", 11, "0x9001", 23},
    {20080909u, "0xa700", 8, "0x8500", 11, "0x9001", 23},
    {20080910u, "0xa700", 8, "0x8500", 11, "0x3704", 7},
    {20090407u, "0xa700", 8, "0x8500", 11, "0x3704", 7},
    {20090408u, "0xa700", 9, "0x8500", 10, "0x3704", 7},
    {20101123u, "0xa700", 9, "0x8500", 10, "0x3704", 7},
    {20101124u, "0x5f03", 5, "0x6103", 5, "0x3704", 7},
    {20111004u, "0x5f03", 5, "0x6103", 5, "0x3704", 7},
    {20111005u, "0x6403", 5, "0x6603", 5, "0x3704", 7},
    {20111101u, "0x6403", 5, "0x6603", 5, "0x3704", 7},
    {20111102u, "0x6403", 5, "0x6603", 5, "0xaa08", 7},
    {20120306u, "0x6403", 5, "0x6603", 5, "0xaa08", 7},
    {20120307u, "0x3704", 5, "0x9008", 5, "0x8508", 7},
    {4294967295u, "0x3704", 5, "0x9008", 5, "0x8508", 7},
};

TEST(PaddedRequests, IdAndLengthAtEveryBandEdge) {
  for (const Identity& row : kIdentities) {
    SCOPED_TRACE(row.pv);
    EXPECT_EQ(PacketCzRequestMove::id_for(row.pv), row.move_id);
    EXPECT_EQ(PacketCzRequestMove::base_len_for(row.pv), row.move_length);
    EXPECT_EQ(PacketCzChangeDirection::id_for(row.pv), row.direction_id);
    EXPECT_EQ(PacketCzChangeDirection::base_len_for(row.pv), row.direction_length);
    EXPECT_EQ(PacketCzRequestAct::id_for(row.pv), row.act_id);
    EXPECT_EQ(PacketCzRequestAct::base_len_for(row.pv), row.act_length);
    // A new value holds the id of its version, written low byte first.
    const PacketCzRequestAct act(row.pv);
    EXPECT_EQ(fmt_id(act.packet_id_raw), row.act_id);
    const PacketCzChangeDirection turn(row.pv);
    EXPECT_EQ(fmt_id(turn.packet_id_raw), row.direction_id);
  }
  EXPECT_EQ(PacketCzRequestMove2::id_for(20101124), "0x5f03");
  EXPECT_EQ(PacketCzRequestMove2::base_len_for(20101124), 8u);
}

TEST(PaddedRequests, DirectionRequestCases) {
  PacketCzChangeDirection turn;
  turn.packet_id = 0x0890;
  turn.head_dir = 1;
  turn.dir = 6;
  turn.fill_raw_with_packetver(20120307);
  EXPECT_EQ(turn.raw(), bytes_of({0x90, 0x08, 0x01, 0x00, 0x06}));
  turn.fill_raw_with_packetver(20041129);
  EXPECT_EQ(turn.raw(), bytes_of({0x90, 0x08, 0, 0x01, 0x00, 0, 0, 0x06}));
  turn.packet_id = 0x00f3;
  turn.fill_raw_with_packetver(20041129);
  EXPECT_EQ(turn.raw(), bytes_of({0xF3, 0x00, 0, 0x01, 0x00, 0, 0, 0x06}));
  turn.fill_raw();
  ASSERT_EQ(turn.raw().size(), 139u);
  EXPECT_EQ(turn.raw()[77], 0x01);
  EXPECT_EQ(turn.raw()[138], 0x06);

  // b13 is on the wire in two bands, behind a13 and then behind a14.
  const Bytes early = bytes_of({0x85, 0, 1, 2, 3, 4, 5, 6, 7, 8, 2, 0, 0x33, 5});
  const auto first = PacketCzChangeDirection::from(early, 20070108);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->b13, (std::array<std::uint8_t, 1>{0x33}));
  EXPECT_EQ(first->dir, 5);
  const Bytes late = bytes_of({0x85, 0, 1, 2, 3, 4, 5, 2, 0, 0x44, 7});
  const auto second = PacketCzChangeDirection::from(late, 20070212);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->b13, (std::array<std::uint8_t, 1>{0x44}));
  EXPECT_EQ(second->dir, 7);
  auto again = *second;
  again.fill_raw_with_packetver(20070212);
  EXPECT_EQ(again.raw(), late);

  // Reading keeps the id of the bytes and only the version's length.
  const auto newest =
      PacketCzChangeDirection::from(bytes_of({0x90, 0x08, 2, 0, 3, 9, 9, 9, 9}), 20120307);
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->raw().size(), 5u);
  EXPECT_EQ(newest->a7, (std::array<std::uint8_t, 10>{}));
  const std::string text = display_text(*newest);
  EXPECT_NE(text.find(" a0(unsigned char[] as u8[])[2, 5]: [000],\n"), std::string::npos);
  EXPECT_NE(text.find(" head_dir(short as i16)[77, 79]: 2,\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with(
      " b14(unsigned char[] as u8[])[135, 138]: [000],\n dir(unsigned char as u8)[138, 139]: 3"));
  const auto other =
      PacketCzChangeDirection::from(bytes_of({0x90, 0x08, 0, 2, 0, 0, 0, 3}), 20041129);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->packet_id, 0x0890);
  EXPECT_EQ(other->id(20041129), "0xf300");
  EXPECT_TRUE(
      other->to_json(20041129).starts_with("{\n\"packet_id\": \"0xf300\",\n\"a0\": [0,0,0],\n"));

  // A short buffer fails by index, or by the range of the filler it ends in.
  const Bytes full(23, 0);
  for (std::size_t n = 0; n < 23; ++n) {
    const auto error = PacketCzChangeDirection::from(std::span(full).first(n), 20050110).error();
    DecodeError want{n, std::nullopt, n};
    if (n >= 2 && n < 12) want = {2, 12, n};
    if (n >= 14 && n < 22) want = {14, 22, n};
    EXPECT_EQ(error, want) << n;
  }

  const auto read = read_json<PacketCzChangeDirection>(R"({"a7": "1", "head_dir": "2"})", 20050110);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->head_dir, 2);
  EXPECT_EQ(read->dir, 0);
  EXPECT_EQ(read->a7, (std::array<std::uint8_t, 10>{}));
  EXPECT_EQ(read->packet_id, 0x0085);
  EXPECT_EQ(read->packet_id_raw, (std::array<std::uint8_t, 2>{0x85, 0x00}));
  EXPECT_EQ(read_json<PacketCzChangeDirection>(R"({"head_dir": "-1"})")->head_dir, -1);
  for (const char* dir : {"256", "-1"}) {
    EXPECT_EQ(read_json<PacketCzChangeDirection>(std::string(R"({"dir": )") + dir + "}").error(),
              std::string("Invalid value ") + dir + " for dir");
  }
}

TEST(PaddedRequests, ActionRequestCases) {
  PacketCzRequestAct act;
  act.packet_id = 0x0885;
  act.target_gid = 110000;
  act.action = 7;
  act.fill_raw_with_packetver(20120307);
  EXPECT_EQ(act.raw(), bytes_of({0x85, 0x08, 0xB0, 0xAD, 0x01, 0x00, 0x07}));
  act.packet_id = 0x0437;
  act.target_gid = 0;
  act.action = 2;
  act.fill_raw_with_packetver(20080910);
  EXPECT_EQ(act.raw(), bytes_of({0x37, 0x04, 0, 0, 0, 0, 0x02}));
  act.packet_id = 0x009f;
  act.target_gid = 110000;
  act.action = 3;
  act.fill_raw_with_packetver(20041129);
  EXPECT_EQ(act.raw(),
            bytes_of({0x9F, 0x00, 0, 0, 0, 0, 0xB0, 0xAD, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x03}));
  act.packet_id = 0x0089;
  act.fill_raw_with_packetver(20120307);
  ASSERT_EQ(act.raw().size(), 7u);
  EXPECT_EQ(act.raw()[0], 0x89);
  act.fill_raw();
  ASSERT_EQ(act.raw().size(), 172u);
  EXPECT_EQ(Bytes(act.raw().begin() + 70, act.raw().begin() + 74),
            bytes_of({0xB0, 0xAD, 0x01, 0x00}));
  EXPECT_EQ(act.raw()[171], 0x03);

  Bytes wire(30);
  for (std::size_t k = 0; k < wire.size(); ++k) wire[k] = static_cast<std::uint8_t>(k);
  const auto read = PacketCzRequestAct::from(wire, 20040726);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->raw(), Bytes(wire.begin(), wire.begin() + 9));
  EXPECT_EQ(read->a0, (std::array<std::uint8_t, 1>{2}));
  EXPECT_EQ(read->target_gid, 0x06050403u);
  EXPECT_EQ(read->b0, (std::array<std::uint8_t, 1>{7}));
  EXPECT_EQ(read->action, 8);
  EXPECT_EQ(read->a1, (std::array<std::uint8_t, 5>{}));
  const std::string text = display_text(*read);
  EXPECT_NE(text.find(" a14(unsigned char[] as u8[])[63, 70]: [0000000],\n target_gid(unsigned "
                      "long as u32)[70, 74]: 100992003,\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with(" action(unsigned char as u8)[171, 172]: 8"));
  auto again = *read;
  again.fill_raw_with_packetver(20040726);
  EXPECT_EQ(again.raw(), read->raw());

  const auto other = PacketCzRequestAct::from(
      bytes_of({0x85, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}), 20041129);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->packet_id, 0x0885);
  EXPECT_EQ(other->id(20041129), "0x9f00");
  EXPECT_TRUE(other->to_json(20041129).starts_with("{\n\"packet_id\": \"0x9f00\",\n"));

  const Bytes full(21, 0);
  for (std::size_t n = 0; n < 21; ++n) {
    const auto error = PacketCzRequestAct::from(std::span(full).first(n), 20050718).error();
    DecodeError want{n, std::nullopt, n};
    if (n >= 2 && n < 5) want = {2, 5, n};
    if (n >= 9 && n < 20) want = {9, 20, n};
    EXPECT_EQ(error, want) << n;
  }

  const auto json = read_json<PacketCzRequestAct>(R"({"a6": "1", "target_gid": "+42"})", 20050110);
  ASSERT_TRUE(json) << json.error();
  EXPECT_EQ(json->target_gid, 42u);
  EXPECT_EQ(json->action, 0);
  EXPECT_EQ(json->packet_id, 0x0190);
  EXPECT_EQ(json->packet_id_raw, (std::array<std::uint8_t, 2>{0x90, 0x01}));
  EXPECT_EQ(read_json<PacketCzRequestAct>(R"({"action": 255})")->action, 255);
  for (const char* bad : {"256", "-1", R"("")", R"("+")"}) {
    std::string text_read = bad;
    if (text_read.front() == '"') text_read = text_read.substr(1, text_read.size() - 2);
    EXPECT_EQ(read_json<PacketCzRequestAct>(std::string(R"({"action": )") + bad + "}").error(),
              "Invalid value " + text_read + " for action");
  }
  EXPECT_EQ(read_json<PacketCzRequestAct>(R"({"action": "a", "target_gid": "t"})").error(),
            "Invalid value t for target_gid");
}

TEST(PaddedRequests, MoveRequestCases) {
  PacketCzRequestMove move;
  move.packet_id = 0x00a7;
  move.dest = {0x19, 0x0C, 0x80};
  struct Case {
    PacketVer pv;
    std::size_t length;
  };
  for (const Case c :
       {Case{20050717, 11}, Case{20050718, 15}, Case{20050719, 11}, Case{20101123, 9},
        Case{20101124, 5}, Case{20040704, 5}, Case{20040705, 8}}) {
    move.fill_raw_with_packetver(c.pv);
    EXPECT_EQ(move.raw().size(), c.length) << c.pv;
    EXPECT_EQ(Bytes(move.raw().end() - 3, move.raw().end()), bytes_of({0x19, 0x0C, 0x80})) << c.pv;
  }
  move.dest = {0xFF, 0xFF, 0xFF};
  move.packet_id = 0x1234;
  EXPECT_TRUE(move.to_json(20111005).starts_with("{\n\"packet_id\": \"0x6403\",\n"));
  EXPECT_TRUE(move.to_json(0).ends_with("\"dest\": {\"x\": 1023, \"y\": 1023, \"dir\": 15}\n}"));

  struct Json {
    std::string_view dest;
    std::string_view error;
    std::array<std::uint8_t, 3> bytes;
  };
  for (const Json c : {
           Json{R"({"x": "+7", "y": 0, "dir": 0})", "", {0x01, 0xC0, 0x00}},
           Json{R"({"x": 1024, "y": 0, "dir": 0})", "", {0, 0, 0}},
           Json{R"({"x": 65536, "y": 0, "dir": 0})", "Invalid value x for dest", {}},
           Json{R"({"x": -1, "y": 0, "dir": 0})", "Invalid value x for dest", {}},
           Json{R"({"x": 1, "y": 2, "dir": "d"})", "Invalid value dir for dest", {}},
           Json{R"({"y": 2, "dir": 3})", "Invalid value x for dest", {}},
           Json{R"({"x": 1, "y": null, "dir": 3})", "Invalid value y for dest", {}},
       }) {
    const auto read =
        read_json<PacketCzRequestMove>(std::string(R"({"dest": )") + std::string(c.dest) + "}");
    if (c.error.empty()) {
      ASSERT_TRUE(read) << c.dest << read.error();
      EXPECT_EQ(read->dest, c.bytes) << c.dest;
    } else {
      ASSERT_FALSE(read) << c.dest;
      EXPECT_EQ(read.error(), c.error);
    }
  }
  EXPECT_EQ(read_json<PacketCzRequestMove>("{}").error(), "Invalid value x for dest");

  // The second move request keeps all 16 bits of its three elements.
  const auto wide =
      read_json<PacketCzRequestMove2>(R"({"dest": {"x": 1023, "y": 1023, "dir": 15}})");
  ASSERT_TRUE(wide) << wide.error();
  EXPECT_EQ(wide->dest, (std::array<std::uint16_t, 3>{255, 65535, 16383}));
  PacketCzRequestMove2 second;
  second.dest = {0x12, 0x34, 0x56};
  second.fill_raw_with_packetver(20120307);
  EXPECT_EQ(second.raw(), bytes_of({0x5F, 0x03, 0x12, 0x00, 0x34, 0x00, 0x56, 0x00}));
  EXPECT_TRUE(second.to_json(0).ends_with("\"dest\": {\"x\": 72, \"y\": 837, \"dir\": 6}\n}"));
  EXPECT_EQ(PacketCzRequestMove2::from(bytes_of({0x5F, 0x03, 1, 0, 2, 0, 3})).error(),
            (DecodeError{7, std::nullopt, 7}));
}

}  // namespace
}  // namespace kelvanor::packets::padded_requests_test
