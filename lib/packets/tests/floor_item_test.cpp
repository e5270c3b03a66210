// The floor item and item use messages: the padded pick-up, drop and use
// requests band by band (fields and offsets typed from the band tables, apart
// from the declarations), the card-slot record nested in the pick-up answers,
// the fixed messages, the decoder's choice among shared ids and the text and
// JSON forms.

#include <kelvanor/packets/messages/floor_item.hpp>

#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/messages/skill_use.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::floor_item_test {
namespace {

using test_support::FixtureWriter;
using testing::bool_at;
using testing::bytes_of;
using testing::i16_at;
using testing::kFiller;
using testing::kNewest;
using testing::LayoutCase;
using testing::PaddedField;
using testing::read_json;
using testing::u16_at;
using testing::u32_at;
using testing::u8_at;
using testing::WireBand;
using Bytes = std::vector<std::uint8_t>;

const PaddedField kPickupFields[] = {
    {"packet_id", "short as i16", 2, 0},
    {"p0", kFiller, 4, 2},
    {"p1", kFiller, 7, 6},
    {"p2", kFiller, 5, 13},
    {"p3", kFiller, 8, 18},
    {"p4", kFiller, 4, 26},
    {"p5", kFiller, 3, 30},
    {"p6", kFiller, 1, 33},
    {"p7", kFiller, 3, 34},
    {"p8", kFiller, 2, 37},
    {"p9", kFiller, 7, 39},
    {"p10", kFiller, 1, 46},
    {"p11", kFiller, 7, 47},
    {"p12", kFiller, 5, 54},
    {"p13", kFiller, 2, 59},
    {"p14", kFiller, 5, 61},
    {"itaid", "unsigned long as u32", 4, 66},
};

const WireBand kPickupBands[] = {
    {0u, 20040712u, 6, {{"itaid", 2}}},
    {20040713u, 20040808u, 10, {{"p0", 2}, {"itaid", 6}}},
    {20040809u, 20040905u, 13, {{"p1", 2}, {"itaid", 9}}},
    {20040906u, 20040919u, 11, {{"p2", 2}, {"itaid", 7}}},
    {20040920u, 20041004u, 14, {{"p3", 2}, {"itaid", 10}}},
    {20041005u, 20041024u, 10, {{"p4", 2}, {"itaid", 6}}},
    {20041025u, 20041128u, 9, {{"p5", 2}, {"itaid", 5}}},
    {20041129u, 20050109u, 7, {{"p6", 2}, {"itaid", 3}}},
    {20050110u, 20050508u, 9, {{"p7", 2}, {"itaid", 5}}},
    {20050509u, 20050627u, 8, {{"p8", 2}, {"itaid", 4}}},
    {20050628u, 20050717u, 13, {{"p9", 2}, {"itaid", 9}}},
    {20050718u, 20050718u, 7, {{"p10", 2}, {"itaid", 3}}},
    {20050719u, 20070107u, 13, {{"p11", 2}, {"itaid", 9}}},
    {20070108u, 20070211u, 11, {{"p12", 2}, {"itaid", 7}}},
    {20070212u, 20090407u, 8, {{"p13", 2}, {"itaid", 4}}},
    {20090408u, 20101123u, 11, {{"p14", 2}, {"itaid", 7}}},
    {20101124u, kNewest, 6, {{"itaid", 2}}},
};

const PaddedField kThrowFields[] = {
    {"packet_id", "short as i16", 2, 0},
    {"a0", kFiller, 3, 2},
    {"a1", kFiller, 6, 5},
    {"a2", kFiller, 4, 11},
    {"a3", kFiller, 10, 15},
    {"a4", kFiller, 3, 25},
    {"a5", kFiller, 4, 28},
    {"a6", kFiller, 2, 32},
    {"a7", kFiller, 13, 34},
    {"a8", kFiller, 3, 47},
    {"a9", kFiller, 1, 50},
    {"a10", kFiller, 4, 51},
    {"a11", kFiller, 1, 55},
    {"a12", kFiller, 6, 56},
    {"a13", kFiller, 9, 62},
    {"a14", kFiller, 3, 71},
    {"a15", kFiller, 4, 74},
    {"index", "unsigned short as u16", 2, 78},
    {"b0", kFiller, 5, 80},
    {"b1", kFiller, 5, 85},
    {"b2", kFiller, 7, 90},
    {"b3", kFiller, 3, 97},
    {"b4", kFiller, 5, 100},
    {"b5", kFiller, 2, 105},
    {"b6", kFiller, 4, 107},
    {"b7", kFiller, 1, 111},
    {"b8", kFiller, 1, 112},
    {"b9", kFiller, 5, 113},
    {"b10", kFiller, 2, 118},
    {"b11", kFiller, 5, 120},
    {"b12", kFiller, 5, 125},
    {"b13", kFiller, 4, 130},
    {"b14", kFiller, 1, 134},
    {"b15", kFiller, 7, 135},
    {"count", "short as i16", 2, 142},
};

const WireBand kThrowBands[] = {
    {0u, 20040725u, 6, {{"index", 2}, {"count", 4}}},
    {20040726u, 20040808u, 14, {{"a0", 2}, {"index", 5}, {"b0", 7}, {"count", 12}}},
    {20040809u, 20040905u, 17, {{"a1", 2}, {"index", 8}, {"b1", 10}, {"count", 15}}},
    {20040906u, 20040919u, 17, {{"a2", 2}, {"index", 6}, {"b2", 8}, {"count", 15}}},
    {20040920u, 20041004u, 19, {{"a3", 2}, {"index", 12}, {"b3", 14}, {"count", 17}}},
    {20041005u, 20041024u, 14, {{"a4", 2}, {"index", 5}, {"b4", 7}, {"count", 12}}},
    {20041025u, 20041128u, 12, {{"a5", 2}, {"index", 6}, {"b5", 8}, {"count", 10}}},
    {20041129u, 20050109u, 12, {{"a6", 2}, {"index", 4}, {"b6", 6}, {"count", 10}}},
    {20050110u, 20050508u, 20, {{"a7", 2}, {"index", 15}, {"b7", 17}, {"count", 18}}},
    {20050509u, 20050627u, 10, {{"a8", 2}, {"index", 5}, {"b8", 7}, {"count", 8}}},
    {20050628u, 20050717u, 12, {{"a9", 2}, {"index", 3}, {"b9", 5}, {"count", 10}}},
    {20050718u, 20050718u, 12, {{"a10", 2}, {"index", 6}, {"b10", 8}, {"count", 10}}},
    {20050719u, 20060326u, 12, {{"a11", 2}, {"index", 3}, {"b11", 5}, {"count", 10}}},
    {20060327u, 20070107u, 17, {{"a12", 2}, {"index", 8}, {"b12", 10}, {"count", 15}}},
    {20070108u, 20070211u, 19, {{"a13", 2}, {"index", 11}, {"b13", 13}, {"count", 17}}},
    {20070212u, 20090407u, 10, {{"a14", 2}, {"index", 5}, {"b14", 7}, {"count", 8}}},
    {20090408u, 20101123u, 17, {{"a15", 2}, {"index", 6}, {"b15", 8}, {"count", 15}}},
    {20101124u, kNewest, 6, {{"index", 2}, {"count", 4}}},
};

const PaddedField kUseFields[] = {
    {"packet_id", "short as i16", 2, 0},
    {"a0", kFiller, 3, 2},
    {"a1", kFiller, 4, 5},
    {"a2", kFiller, 7, 9},
    {"a3", kFiller, 8, 16},
    {"a4", kFiller, 4, 24},
    {"a5", kFiller, 3, 28},
    {"a6", kFiller, 1, 31},
    {"a7", kFiller, 3, 32},
    {"a8", kFiller, 2, 35},
    {"a9", kFiller, 7, 37},
    {"a10", kFiller, 1, 44},
    {"a11", kFiller, 7, 45},
    {"a12", kFiller, 5, 52},
    {"a13", kFiller, 2, 57},
    {"a14", kFiller, 5, 59},
    {"index", "unsigned short as u16", 2, 64},
    {"b0", kFiller, 2, 66},
    {"b1", kFiller, 5, 68},
    {"b2", kFiller, 4, 73},
    {"b3", kFiller, 9, 77},
    {"b4", kFiller, 2, 86},
    {"b5", kFiller, 5, 88},
    {"b6", kFiller, 2, 93},
    {"b7", kFiller, 6, 95},
    {"b8", kFiller, 4, 101},
    {"b9", kFiller, 3, 105},
    {"b10", kFiller, 4, 108},
    {"b11", kFiller, 9, 112},
    {"b12", kFiller, 8, 121},
    {"b13", kFiller, 4, 129},
    {"b14", kFiller, 11, 133},
    {"aid", "unsigned long as u32", 4, 144},
};

const WireBand kUseBands[] = {
    {0u, 20040704u, 8, {{"index", 2}, {"aid", 4}}},
    {20040705u, 20040712u, 13, {{"a0", 2}, {"index", 5}, {"b0", 7}, {"aid", 9}}},
    {20040713u, 20040725u, 17, {{"a1", 2}, {"index", 6}, {"b1", 8}, {"aid", 13}}},
    {20040726u, 20040808u, 16, {{"a1", 2}, {"index", 6}, {"b2", 8}, {"aid", 12}}},
    {20040809u, 20040919u, 24, {{"a2", 2}, {"index", 9}, {"b3", 11}, {"aid", 20}}},
    {20040920u, 20041004u, 18, {{"a3", 2}, {"index", 10}, {"b4", 12}, {"aid", 14}}},
    {20041005u, 20041024u, 17, {{"a4", 2}, {"index", 6}, {"b5", 8}, {"aid", 13}}},
    {20041025u, 20041128u, 13, {{"a5", 2}, {"index", 5}, {"b6", 7}, {"aid", 9}}},
    {20041129u, 20050109u, 15, {{"a6", 2}, {"index", 3}, {"b7", 5}, {"aid", 11}}},
    {20050110u, 20050508u, 17, {{"a7", 2}, {"index", 5}, {"b7", 7}, {"aid", 13}}},
    {20050509u, 20050627u, 14, {{"a8", 2}, {"index", 4}, {"b8", 6}, {"aid", 10}}},
    {20050628u, 20050717u, 19, {{"a9", 2}, {"index", 9}, {"b8", 11}, {"aid", 15}}},
    {20050718u, 20050718u, 12, {{"a10", 2}, {"index", 3}, {"b9", 5}, {"aid", 8}}},
    {20050719u, 20060326u, 19, {{"a11", 2}, {"index", 9}, {"b10", 11}, {"aid", 15}}},
    {20060327u, 20070107u, 24, {{"a11", 2}, {"index", 9}, {"b11", 11}, {"aid", 20}}},
    {20070108u, 20070211u, 21, {{"a12", 2}, {"index", 7}, {"b12", 9}, {"aid", 17}}},
    {20070212u, 20080826u, 14, {{"a13", 2}, {"index", 4}, {"b13", 6}, {"aid", 10}}},
    {20080827u, 20080909u, 24, {{"a14", 2}, {"index", 7}, {"b14", 9}, {"aid", 20}}},
    {20080910u, kNewest, 8, {{"index", 2}, {"aid", 4}}},
};

const LayoutCase kItemEntry = testing::single_band_layout(
    PacketZcItemEntry::type_desc(), 17,
    {u32_at("itaid", 2), u16_at("itid", 6), bool_at("is_identified", 8), i16_at("x_pos", 9),
     i16_at("y_pos", 11), i16_at("count", 13), u8_at("sub_x", 15), u8_at("sub_y", 16)});

const LayoutCase kFallEntry = testing::single_band_layout(
    PacketZcItemFallEntry::type_desc(), 17,
    {u32_at("itaid", 2), u16_at("itid", 6), bool_at("is_identified", 8), i16_at("x_pos", 9),
     i16_at("y_pos", 11), u8_at("sub_x", 13), u8_at("sub_y", 14), i16_at("count", 15)});

const LayoutCase kDisappear =
    testing::single_band_layout(PacketZcItemDisappear::type_desc(), 6, {u32_at("itaid", 2)});

const LayoutCase kThrowAck = testing::single_band_layout(PacketZcItemThrowAck::type_desc(), 6,
                                                         {u16_at("index", 2), i16_at("count", 4)});

const LayoutCase kDeleteFromBody =
    testing::single_band_layout(PacketZcDeleteItemFromBody::type_desc(), 8,
                                {i16_at("delete_type", 2), u16_at("index", 4), i16_at("count", 6)});

const LayoutCase kUseItem2 = testing::single_band_layout(PacketCzUseItem2::type_desc(), 8,
                                                         {u16_at("index", 2), u32_at("aid", 4)});

const LayoutCase kUseItemAck =
    testing::single_band_layout(PacketZcUseItemAck::type_desc(), 7,
                                {u16_at("index", 2), i16_at("count", 4), bool_at("result", 6)});

const LayoutCase kUseItemAck2 =
    testing::single_band_layout(PacketZcUseItemAck2::type_desc(), 13,
                                {u16_at("index", 2), u16_at("id", 4), u32_at("aid", 6),
                                 i16_at("count", 10), bool_at("result", 12)});

TEST(FloorItem, PaddedRequestsPlaceEveryFillerInItsBand) {
  testing::expect_declared_ranges(PacketCzItemPickup::type_desc(), kPickupFields);
  testing::expect_declared_ranges(PacketCzItemThrow::type_desc(), kThrowFields);
  testing::expect_declared_ranges(PacketCzUseItem::type_desc(), kUseFields);
  testing::expect_layout(
      testing::padded_layout(PacketCzItemPickup::type_desc(), kPickupFields, kPickupBands));
  testing::expect_layout(
      testing::padded_layout(PacketCzItemThrow::type_desc(), kThrowFields, kThrowBands));
  testing::expect_layout(
      testing::padded_layout(PacketCzUseItem::type_desc(), kUseFields, kUseBands));
}

TEST(FloorItem, FixedLayoutsReadTheirSlices) {
  for (const LayoutCase* layout : {&kItemEntry, &kFallEntry, &kDisappear, &kThrowAck,
                                   &kDeleteFromBody, &kUseItem2, &kUseItemAck, &kUseItemAck2}) {
    testing::expect_layout(*layout);
  }
}

TEST(FloorItem, IdsAndTheDecodersChoice) {
  const testing::IdentityCase ids[] = {
      {&PacketCzItemPickup::type_desc(), 20040725, "0x9f00", 10},
      {&PacketCzItemPickup::type_desc(), 20040726, "0x9400", 10},
      {&PacketCzItemPickup::type_desc(), 20040906, "0x1301", 11},
      {&PacketCzItemPickup::type_desc(), 20041129, "0xa200", 7},
      {&PacketCzItemPickup::type_desc(), 20050110, "0xf500", 9},
      {&PacketCzItemPickup::type_desc(), 20101124, "0x6203", 6},
      {&PacketCzItemPickup::type_desc(), 20111005, "0x1508", 6},
      {&PacketCzItemPickup::type_desc(), 20120307, "0x6508", 6},
      {&PacketCzItemThrow::type_desc(), 20040725, "0xa200", 6},
      {&PacketCzItemThrow::type_desc(), 20040726, "0x7200", 14},
      {&PacketCzItemThrow::type_desc(), 20040906, "0x9400", 17},
      {&PacketCzItemThrow::type_desc(), 20101123, "0x1601", 17},
      {&PacketCzItemThrow::type_desc(), 20101124, "0x6303", 6},
      {&PacketCzItemThrow::type_desc(), 20111005, "0x8508", 6},
      {&PacketCzItemThrow::type_desc(), 20120307, "0xc402", 6},
      {&PacketCzUseItem::type_desc(), 20040725, "0xa700", 17},
      {&PacketCzUseItem::type_desc(), 20040726, "0xf500", 16},
      {&PacketCzUseItem::type_desc(), 20040906, "0x7200", 24},
      {&PacketCzUseItem::type_desc(), 20041129, "0x9001", 15},
      {&PacketCzUseItem::type_desc(), 20080909, "0x9f00", 24},
      {&PacketCzUseItem::type_desc(), 20080910, "0x3904", 8},
      {&PacketCzUseItem2::type_desc(), 0, "0x3904", 8},
      {&PacketZcItemEntry::type_desc(), 0, "0x9d00", 17},
      {&PacketZcItemFallEntry::type_desc(), 0, "0x9e00", 17},
      {&PacketZcItemDisappear::type_desc(), 0, "0xa100", 6},
      {&PacketZcItemPickupAck::type_desc(), 0, "0xa000", 23},
      {&PacketZcItemPickupAck2::type_desc(), 0, "0x9a02", 27},
      {&PacketZcItemPickupAck3::type_desc(), 0, "0xd402", 29},
      {&PacketZcItemPickupParty::type_desc(), 0, "0xb802", 22},
      {&PacketZcItemThrowAck::type_desc(), 0, "0xaf00", 6},
      {&PacketZcDeleteItemFromBody::type_desc(), 0, "0xfa07", 8},
      {&PacketZcUseItemAck::type_desc(), 0, "0xa800", 7},
      {&PacketZcUseItemAck2::type_desc(), 0, "0xc801", 13},
  };
  testing::expect_identity(ids);

  const testing::DecodedCase decoded[] = {
      {0x00a2, 20040704, nullptr},
      {0x00a2, 20040705, &PacketCzItemThrow::type_desc()},
      {0x00a2, 20040725, &PacketCzItemThrow::type_desc()},
      {0x00a2, 20040726, &PacketCzUseSkillTogroundWithtalkbox::type_desc()},
      {0x00a2, 20041129, &PacketCzItemPickup::type_desc()},
      {0x009f, 20040704, nullptr},
      {0x009f, 20040713, &PacketCzItemPickup::type_desc()},
      {0x009f, 20050110, &PacketCzUseItem::type_desc()},
      {0x0113, 20040906, &PacketCzItemPickup::type_desc()},
      {0x02c4, 20120307, &PacketCzItemThrow::type_desc()},
      {0x0865, 20120307, &PacketCzItemPickup::type_desc()},
      {0x0439, 20120307, &PacketCzUseItem::type_desc()},
      {0x02d4, 20120307, &PacketZcItemPickupAck3::type_desc()},
      {0x07fa, 20120307, &PacketZcDeleteItemFromBody::type_desc()},
  };
  testing::expect_decoded(decoded);
  testing::expect_band_framing(PacketCzItemPickup::type_desc(), kPickupBands);
  testing::expect_band_framing(PacketCzItemThrow::type_desc(), kThrowBands);
  testing::expect_band_framing(PacketCzUseItem::type_desc(), kUseBands);
}

TEST(FloorItem, PaddedRequestsWrittenAtAVersion) {
  struct Case {
    PacketVer pv;
    Bytes bytes;
  };
  const Case pickups[] = {
      {20120307, bytes_of({0x65, 0x08, 0xF0, 0x49, 0x02, 0x00})},
      {20050718, bytes_of({0xF5, 0x00, 0x00, 0xF0, 0x49, 0x02, 0x00})},
      {20040920, bytes_of({0x13, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x49, 0x02, 0x00})},
      {20040713, bytes_of({0x9F, 0x00, 0, 0, 0, 0, 0xF0, 0x49, 0x02, 0x00})},
      {20040725, bytes_of({0x9F, 0x00, 0, 0, 0, 0, 0xF0, 0x49, 0x02, 0x00})},
  };
  for (const Case& c : pickups) {
    PacketCzItemPickup pickup(c.pv);
    pickup.itaid = 150000;
    pickup.fill_raw_with_packetver(c.pv);
    EXPECT_EQ(pickup.raw(), c.bytes) << c.pv;
    auto back = PacketCzItemPickup::from(c.bytes, c.pv);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->itaid, 150000u);
  }
  const Case throws[] = {
      {20050509, bytes_of({0x16, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01, 0x00})},
      {20120307, bytes_of({0xC4, 0x02, 0x05, 0x00, 0x01, 0x00})},
  };
  for (const Case& c : throws) {
    PacketCzItemThrow drop(c.pv);
    drop.index = 5;
    drop.count = 1;
    drop.fill_raw_with_packetver(c.pv);
    EXPECT_EQ(drop.raw(), c.bytes) << c.pv;
  }
  const Case uses[] = {
      {20050718,
       bytes_of({0x9F, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00})},
      {20050509, bytes_of({0x9F, 0x00, 0, 0, 0x05, 0x00, 0, 0, 0, 0, 0x07, 0x00, 0x00, 0x00})},
      {20080910, bytes_of({0x39, 0x04, 0x05, 0x00, 0x07, 0x00, 0x00, 0x00})},
  };
  for (const Case& c : uses) {
    PacketCzUseItem use(c.pv);
    use.index = 5;
    use.aid = 7;
    use.fill_raw_with_packetver(c.pv);
    EXPECT_EQ(use.raw(), c.bytes) << c.pv;
  }

  // With no version, every filler at its declared range.
  PacketCzItemPickup pickup;
  pickup.itaid = 0x04030201;
  pickup.fill_raw();
  ASSERT_EQ(pickup.raw().size(), 70u);
  EXPECT_EQ(Bytes(pickup.raw().begin() + 66, pickup.raw().end()), bytes_of({1, 2, 3, 4}));
  PacketCzItemThrow drop;
  drop.index = 0x0201;
  drop.count = -5;
  drop.fill_raw();
  ASSERT_EQ(drop.raw().size(), 144u);
  EXPECT_EQ(drop.raw()[78], 1);
  EXPECT_EQ(drop.raw()[142], 0xFB);
  PacketCzUseItem use;
  use.index = 0x0201;
  use.aid = 0x04030201;
  use.fill_raw();
  ASSERT_EQ(use.raw().size(), 148u);
  EXPECT_EQ(use.raw()[64], 1);
  EXPECT_EQ(Bytes(use.raw().begin() + 144, use.raw().end()), bytes_of({1, 2, 3, 4}));
}

TEST(FloorItem, PaddedRequestsJson) {
  auto pickup = read_json<PacketCzItemPickup>(R"({"itaid": "+42", "p0": [1, 2, 3, 4]})", 20041129);
  ASSERT_TRUE(pickup) << pickup.error();
  EXPECT_EQ(pickup->itaid, 42u);
  EXPECT_EQ(pickup->packet_id, 0x00a2);
  EXPECT_EQ(pickup->p0, (std::array<std::uint8_t, 4>{}));
  for (std::string_view bad : {"-1", "4294967296", ""}) {
    testing::expect_json_error<PacketCzItemPickup>(fmt::format(R"({{"itaid": "{}"}})", bad),
                                                   fmt::format("Invalid value {} for itaid", bad));
  }
  std::string json = pickup->to_json(20041129);
  EXPECT_EQ(testing::line_count(json), 19u);
  json.replace(json.find("0xa200"), 6, "0x6508");
  EXPECT_EQ(pickup->to_json(20120307), json);

  auto drop = read_json<PacketCzItemThrow>(R"({"count": "-5"})", 20120307);
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->count, -5);
  EXPECT_EQ(drop->packet_id_raw, (std::array<std::uint8_t, 2>{0xC4, 0x02}));
}

TEST(FloorItem, FixedMessagesReadHandWorkedBytes) {
  Bytes entry = bytes_of({0x9D, 0x00, 0x39, 0x30, 0x00, 0x00, 0x01, 0x02, 0x01, 0x0A, 0x00, 0x14,
                          0x00, 0x05, 0x00, 0x03, 0x07});
  auto on_ground = PacketZcItemEntry::from(entry);
  ASSERT_TRUE(on_ground);
  EXPECT_EQ(on_ground->itaid, 12345u);
  EXPECT_EQ(on_ground->itid, 0x0201);
  EXPECT_TRUE(on_ground->is_identified);
  EXPECT_EQ(on_ground->x_pos, 10);
  EXPECT_EQ(on_ground->y_pos, 20);
  EXPECT_EQ(on_ground->count, 5);
  EXPECT_EQ(on_ground->sub_x, 3);
  EXPECT_EQ(on_ground->sub_y, 7);
  entry[0] = 0x9E;
  auto falling = PacketZcItemFallEntry::from(entry);
  ASSERT_TRUE(falling);
  EXPECT_EQ(falling->sub_x, 5);
  EXPECT_EQ(falling->sub_y, 0);
  EXPECT_EQ(falling->count, 1795);

  auto slots = EQUIPSLOTINFO::from(bytes_of({1, 0, 2, 0, 3, 0, 4, 0, 9}));
  ASSERT_TRUE(slots);
  EXPECT_EQ(slots->card4, 4);
  EXPECT_EQ(slots->raw(), bytes_of({1, 0, 2, 0, 3, 0, 4, 0}));
  EXPECT_FALSE(EQUIPSLOTINFO::from(bytes_of({1, 0, 2, 0, 3, 0, 4})));
  testing::expect_json_error<EQUIPSLOTINFO>(R"({"card2": 70000})", "Invalid value 70000 for card2");
  EQUIPSLOTINFO empty;
  empty.fill_raw_with_packetver(20120307);
  EXPECT_EQ(empty.raw(), Bytes(8, 0));

  Bytes ack = bytes_of({0xA8, 0x00, 0x05, 0x00, 0x01, 0x00, 0x02});
  auto used = PacketZcUseItemAck::from(ack);
  ASSERT_TRUE(used);
  EXPECT_FALSE(used->result);
  EXPECT_TRUE(debug_text(*used).ends_with("result[6, 7]: \"[02]\" }"));
  auto used2 = PacketZcUseItemAck2::from(
      bytes_of({0xC8, 0x01, 0x05, 0x00, 0x07, 0x00, 0x09, 0, 0, 0, 0xFF, 0xFF, 0x01}));
  ASSERT_TRUE(used2);
  EXPECT_EQ(used2->id_, 7);
  EXPECT_EQ(used2->aid, 9u);
  EXPECT_EQ(used2->count, -1);
  EXPECT_TRUE(used2->result);
  auto deleted =
      PacketZcDeleteItemFromBody::from(bytes_of({0xFA, 0x07, 0xFF, 0xFF, 0x05, 0x00, 0x03, 0x00}));
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->delete_type, -1);
  EXPECT_NE(display_text(*deleted).find("delete_type(short as i16)[2, 4]: -1,"), std::string::npos);

  PacketZcItemDisappear gone;
  gone.itaid = 12345;
  gone.fill_raw_with_packetver(20120307);
  EXPECT_EQ(gone.raw(), bytes_of({0xA1, 0x00, 0x39, 0x30, 0x00, 0x00}));
  EXPECT_EQ(display_text(gone),
            "PacketZcItemDisappear\n"
            " packet_id(short as i16)[0, 2]: 0XA100,\n"
            " itaid(unsigned long as u32)[2, 6]: 12345");
  EXPECT_EQ(debug_text(gone),
            "PacketZcItemDisappear { packet_id[0, 2]: \"[A1, 00]\", itaid[2, 6]: \"[39, 30, 00, "
            "00]\" }");
  EXPECT_EQ(pretty_debug_text(gone),
            "PacketZcItemDisappear {\n    packet_id[0, 2]: \"[A1, 00]\",\n    itaid[2, 6]: \"[39, "
            "30, 00, 00]\",\n}");
  EXPECT_EQ(gone.to_json(0), "{\n\"packet_id\": \"0xa100\",\n\"itaid\": 12345\n}");
}

TEST(FloorItem, PickupAnswersNestTheCardSlots) {
  FixtureWriter out;
  out.u16(0x02d4).u16(3).u16(1).u16(1201).u8(1).u8(0).u8(7);
  out.u16(1).u16(2).u16(3).u16(4).u16(2).u8(4).u8(0).i32(-1).u16(0);
  const Bytes bytes = out.take();
  ASSERT_EQ(bytes.size(), 29u);
  auto ack = PacketZcItemPickupAck3::from(bytes);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->slot.card3, 3);
  EXPECT_EQ(ack->slot_raw, bytes_of({1, 0, 2, 0, 3, 0, 4, 0}));
  EXPECT_EQ(ack->hire_expire_date, -1);
  const std::string text = display_text(*ack);
  EXPECT_NE(text.find("\n slot(struct as Struct)[11, 19]: EQUIPSLOTINFO\n card1(unsigned short as "
                      "u16)[0, 2]: 1,\n card2(unsigned short as u16)[2, 4]: 2,\n card3(unsigned "
                      "short as u16)[4, 6]: 3,\n card4(unsigned short as u16)[6, 8]: 4,\n "
                      "location(unsigned short as u16)[19, 21]: 2,\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n hire_expire_date(long as i32)[23, 27]: -1,\n"), std::string::npos);
  EXPECT_NE(debug_text(*ack).find(", slot[11, 19]: \"[01, 00, 02, 00, 03, 00, 04, 00]\", "),
            std::string::npos);
  const std::string json = ack->to_json(0);
  EXPECT_EQ(json.find("slot"), std::string::npos);
  EXPECT_EQ(testing::line_count(json), 14u);

  auto from_json = read_json<PacketZcItemPickupAck3>(json);
  ASSERT_TRUE(from_json);
  EXPECT_EQ(from_json->slot.card1, 0);
  EXPECT_TRUE(from_json->slot.raw().empty());
  from_json->set_slot(ack->slot);
  EXPECT_TRUE(from_json->slot_raw.empty()) << "the setter changes the value only";
  from_json->fill_raw();
  EXPECT_EQ(from_json->raw(), bytes);

  auto party = PacketZcItemPickupParty::from(Bytes(22, 0));
  ASSERT_TRUE(party);
  EXPECT_FALSE(PacketZcItemPickupParty::from(Bytes(21, 0)));
  EXPECT_FALSE(PacketZcItemPickupAck::from(Bytes(22, 0)));
  EXPECT_TRUE(PacketZcItemPickupAck2::from(Bytes(28, 0)));
}

}  // namespace
}  // namespace kelvanor::packets::floor_item_test
