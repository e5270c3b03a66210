// The skill use messages: the padded requests band by band (fillers, offsets
// and lengths typed from the band tables, apart from the declarations), their
// ids and the decoder's choice among shared ids, the plain and talk-box
// requests, the answers, and the text and JSON forms.

#include <kelvanor/packets/messages/skill_use.hpp>

#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::skill_use_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;
using testing::kFiller;
using testing::kNewest;
using testing::LayoutCase;
using testing::PaddedField;
using testing::read_json;
using testing::WireBand;
using Bytes = std::vector<std::uint8_t>;

// One layout band: its versions and length, the band number whose fillers are
// on the wire (-1: none) and the wire offsets of the real fields after the id.
struct Band {
  PacketVer first;
  PacketVer last;
  std::size_t length;
  int number;
  std::vector<int> real_at;
};

// The skill request on a unit: the fillers (group letter, band, start, width)
// and the real fields of the layout that holds every filler.
const PaddedField kUseSkillFields[] = {
    {"packet_id", "short as i16", 2, 0},
    {"a0", kFiller, 2, 2},
    {"a1", kFiller, 5, 4},
    {"a2", kFiller, 5, 9},
    {"a3", kFiller, 9, 14},
    {"a4", kFiller, 7, 23},
    {"a5", kFiller, 2, 30},
    {"a6", kFiller, 5, 32},
    {"a7", kFiller, 2, 37},
    {"a8", kFiller, 6, 39},
    {"a9", kFiller, 6, 45},
    {"a10", kFiller, 4, 51},
    {"a11", kFiller, 4, 55},
    {"a12", kFiller, 3, 59},
    {"a13", kFiller, 4, 62},
    {"a14", kFiller, 9, 66},
    {"a15", kFiller, 8, 75},
    {"a16", kFiller, 4, 83},
    {"a17", kFiller, 7, 87},
    {"selected_level", "short as i16", 2, 94},
    {"b0", kFiller, 3, 96},
    {"b2", kFiller, 3, 99},
    {"b3", kFiller, 5, 102},
    {"b4", kFiller, 4, 107},
    {"b5", kFiller, 1, 111},
    {"b6", kFiller, 3, 112},
    {"b7", kFiller, 4, 115},
    {"b8", kFiller, 2, 119},
    {"b9", kFiller, 6, 121},
    {"b10", kFiller, 2, 127},
    {"b11", kFiller, 9, 129},
    {"b12", kFiller, 4, 138},
    {"b13", kFiller, 9, 142},
    {"b14", kFiller, 5, 151},
    {"b15", kFiller, 2, 156},
    {"b16", kFiller, 2, 158},
    {"b17", kFiller, 4, 160},
    {"skid", "unsigned short as u16", 2, 164},
    {"c1", kFiller, 4, 166},
    {"c2", kFiller, 2, 170},
    {"c3", kFiller, 2, 172},
    {"c4", kFiller, 1, 174},
    {"c5", kFiller, 1, 175},
    {"c6", kFiller, 2, 176},
    {"c7", kFiller, 10, 178},
    {"c8", kFiller, 4, 188},
    {"c9", kFiller, 4, 192},
    {"c10", kFiller, 9, 196},
    {"c11", kFiller, 11, 205},
    {"c12", kFiller, 2, 216},
    {"c13", kFiller, 11, 218},
    {"c14", kFiller, 2, 229},
    {"c15", kFiller, 10, 231},
    {"c16", kFiller, 9, 241},
    {"c17", kFiller, 1, 250},
    {"target_id", "unsigned long as u32", 4, 251},
};

// Offsets of `selected_level`, `skid` and `target_id` on the wire.
const Band kUseSkillBands[] = {
    {0u, 20040704u, 10, -1, {2, 4, 6}},           {20040705u, 20040712u, 15, 0, {4, 9, 11}},
    {20040713u, 20040725u, 19, 1, {7, 9, 15}},    {20040726u, 20040808u, 20, 2, {7, 12, 16}},
    {20040809u, 20040905u, 26, 3, {11, 18, 22}},  {20040906u, 20040919u, 22, 4, {9, 15, 18}},
    {20040920u, 20041004u, 14, 5, {4, 7, 10}},    {20041005u, 20041024u, 20, 6, {7, 12, 16}},
    {20041025u, 20041128u, 26, 7, {4, 10, 22}},   {20041129u, 20050109u, 22, 8, {8, 12, 18}},
    {20050110u, 20050508u, 26, 9, {8, 16, 22}},   {20050509u, 20050627u, 25, 10, {6, 10, 21}},
    {20050628u, 20050717u, 34, 11, {6, 17, 30}},  {20050718u, 20050718u, 19, 12, {5, 11, 15}},
    {20050719u, 20060326u, 34, 13, {6, 17, 30}},  {20060327u, 20070107u, 26, 14, {11, 18, 22}},
    {20070108u, 20070211u, 30, 15, {10, 14, 26}}, {20070212u, 20080826u, 25, 16, {6, 10, 21}},
    {20080827u, 20080909u, 22, 17, {9, 15, 18}},  {20080910u, kNewest, 10, -1, {2, 4, 6}},
};

const PaddedField kGroundFields[] = {
    {"packet_id", "short as i16", 2, 0},
    {"a0", kFiller, 2, 2},
    {"a1", kFiller, 5, 4},
    {"a2", kFiller, 1, 9},
    {"a3", kFiller, 3, 10},
    {"a4", kFiller, 8, 13},
    {"a5", kFiller, 4, 21},
    {"a6", kFiller, 1, 25},
    {"a7", kFiller, 4, 26},
    {"a8", kFiller, 2, 30},
    {"a9", kFiller, 8, 32},
    {"a10", kFiller, 3, 40},
    {"a11", kFiller, 10, 43},
    {"a12", kFiller, 7, 53},
    {"a13", kFiller, 10, 60},
    {"a14", kFiller, 3, 70},
    {"a15", kFiller, 8, 73},
    {"a16", kFiller, 3, 81},
    {"a17", kFiller, 8, 84},
    {"selected_level", "short as i16", 2, 92},
    {"b0", kFiller, 3, 94},
    {"b2", kFiller, 1, 97},
    {"b3", kFiller, 8, 98},
    {"b4", kFiller, 2, 106},
    {"b5", kFiller, 12, 108},
    {"b6", kFiller, 1, 120},
    {"b7", kFiller, 1, 121},
    {"b8", kFiller, 3, 122},
    {"b9", kFiller, 6, 125},
    {"b10", kFiller, 2, 131},
    {"b11", kFiller, 1, 133},
    {"b12", kFiller, 4, 134},
    {"b13", kFiller, 1, 138},
    {"b14", kFiller, 8, 139},
    {"b15", kFiller, 7, 147},
    {"b16", kFiller, 2, 154},
    {"b17", kFiller, 2, 156},
    {"skid", "unsigned short as u16", 2, 158},
    {"c1", kFiller, 4, 160},
    {"c2", kFiller, 9, 164},
    {"c3", kFiller, 12, 173},
    {"c4", kFiller, 2, 185},
    {"c5", kFiller, 1, 187},
    {"c6", kFiller, 9, 188},
    {"c7", kFiller, 12, 197},
    {"c8", kFiller, 11, 209},
    {"c9", kFiller, 2, 220},
    {"c10", kFiller, 1, 222},
    {"c11", kFiller, 1, 223},
    {"c12", kFiller, 6, 224},
    {"c13", kFiller, 1, 230},
    {"c14", kFiller, 12, 231},
    {"c15", kFiller, 2, 243},
    {"c16", kFiller, 1, 245},
    {"c17", kFiller, 2, 246},
    {"x_pos", "short as i16", 2, 248},
    {"d2", kFiller, 2, 250},
    {"d3", kFiller, 7, 252},
    {"d4", kFiller, 3, 259},
    {"d5", kFiller, 2, 262},
    {"d6", kFiller, 2, 264},
    {"d7", kFiller, 1, 266},
    {"d8", kFiller, 4, 267},
    {"d9", kFiller, 8, 271},
    {"d10", kFiller, 6, 279},
    {"d11", kFiller, 11, 285},
    {"d12", kFiller, 3, 296},
    {"d13", kFiller, 11, 299},
    {"d14", kFiller, 7, 310},
    {"d15", kFiller, 13, 317},
    {"d16", kFiller, 6, 330},
    {"d17", kFiller, 3, 336},
    {"y_pos", "short as i16", 2, 339},
};

// Offsets of `selected_level`, `skid`, `x_pos` and `y_pos` on the wire.
const Band kGroundBands[] = {
    {0u, 20040704u, 10, -1, {2, 4, 6, 8}},
    {20040705u, 20040712u, 15, 0, {4, 9, 11, 13}},
    {20040713u, 20040725u, 19, 1, {7, 9, 15, 17}},
    {20040726u, 20040808u, 23, 2, {3, 6, 17, 21}},
    {20040809u, 20040905u, 40, 3, {5, 15, 29, 38}},
    {20040906u, 20040919u, 25, 4, {10, 14, 18, 23}},
    {20040920u, 20041004u, 29, 5, {6, 20, 23, 27}},
    {20041005u, 20041024u, 23, 6, {3, 6, 17, 21}},
    {20041025u, 20041128u, 28, 7, {6, 9, 23, 26}},
    {20041129u, 20050109u, 30, 8, {4, 9, 22, 28}},
    {20050110u, 20050508u, 34, 9, {10, 18, 22, 32}},
    {20050509u, 20050627u, 22, 10, {5, 9, 12, 20}},
    {20050628u, 20050717u, 33, 11, {12, 15, 18, 31}},
    {20050718u, 20050718u, 30, 12, {9, 15, 23, 28}},
    {20050719u, 20060326u, 33, 13, {12, 15, 18, 31}},
    {20060327u, 20070107u, 40, 14, {5, 15, 29, 38}},
    {20070108u, 20070211u, 40, 15, {10, 19, 23, 38}},
    {20070212u, 20090407u, 22, 16, {5, 9, 12, 20}},
    {20090408u, 20101123u, 25, 17, {10, 14, 18, 23}},
    {20101124u, kNewest, 10, -1, {2, 4, 6, 8}},
};

// The wire offsets of each band: the real fields at their typed offsets; a
// filler of band N, where the band has one, right after the (2-byte) real
// field before it.
std::vector<WireBand> wire_bands(std::span<const PaddedField> fields, std::span<const Band> bands) {
  std::vector<WireBand> out;
  for (const Band& band : bands) {
    WireBand wire{band.first, band.last, band.length, {}};
    int real = 0;  // real fields seen after the id
    for (const PaddedField& f : fields.subspan(1)) {
      if (f.type_text != kFiller) {
        wire.at.emplace_back(f.name, band.real_at[real++]);
      } else if (band.number >= 0 && f.name.substr(1) == std::to_string(band.number)) {
        wire.at.emplace_back(f.name, real == 0 ? 2 : band.real_at[real - 1] + 2);
      }
    }
    out.push_back(std::move(wire));
  }
  return out;
}

TEST(SkillUse, PaddedRequestsPlaceEveryFillerInItsBand) {
  testing::expect_declared_ranges(PacketCzUseSkill::type_desc(), kUseSkillFields);
  testing::expect_declared_ranges(PacketCzUseSkillToground::type_desc(), kGroundFields);
  testing::expect_layout(testing::padded_layout(PacketCzUseSkill::type_desc(), kUseSkillFields,
                                                wire_bands(kUseSkillFields, kUseSkillBands)));
  testing::expect_layout(testing::padded_layout(PacketCzUseSkillToground::type_desc(),
                                                kGroundFields,
                                                wire_bands(kGroundFields, kGroundBands)));
}

TEST(SkillUse, IdsLengthsAndTheDecodersChoice) {
  // Id bands, at both edges.
  const testing::IdentityCase ids[] = {
      {&PacketCzUseSkill::type_desc(), 20040725, "0x1301", 19},
      {&PacketCzUseSkill::type_desc(), 20040726, "0x8500", 20},
      {&PacketCzUseSkill::type_desc(), 20040905, "0x8500", 26},
      {&PacketCzUseSkill::type_desc(), 20040906, "0x9001", 22},
      {&PacketCzUseSkill::type_desc(), 20041128, "0x9001", 26},
      {&PacketCzUseSkill::type_desc(), 20041129, "0x7200", 22},
      {&PacketCzUseSkill::type_desc(), 20080909, "0x7200", 22},
      {&PacketCzUseSkill::type_desc(), 20080910, "0x3804", 10},
      {&PacketCzUseSkill::type_desc(), 20111101, "0x3804", 10},
      {&PacketCzUseSkill::type_desc(), 20111102, "0xc402", 10},
      {&PacketCzUseSkill::type_desc(), 20120306, "0xc402", 10},
      {&PacketCzUseSkill::type_desc(), 20120307, "0x8908", 10},
      {&PacketCzUseSkill2::type_desc(), 20040705, "0x3804", 10},
      {&PacketCzUseSkill2::type_desc(), 20120307, "0x3804", 10},
      {&PacketCzUseSkillToground::type_desc(), 20040725, "0x1601", 19},
      {&PacketCzUseSkillToground::type_desc(), 20040726, "0x8c00", 23},
      {&PacketCzUseSkillToground::type_desc(), 20040906, "0xa700", 25},
      {&PacketCzUseSkillToground::type_desc(), 20050109, "0x7e00", 30},
      {&PacketCzUseSkillToground::type_desc(), 20050110, "0x1301", 34},
      {&PacketCzUseSkillToground::type_desc(), 20101123, "0x1301", 25},
      {&PacketCzUseSkillToground::type_desc(), 20101124, "0x6603", 10},
      {&PacketCzUseSkillToground::type_desc(), 20111004, "0x6603", 10},
      {&PacketCzUseSkillToground::type_desc(), 20111005, "0x6903", 10},
      {&PacketCzUseSkillToground::type_desc(), 20120306, "0x6903", 10},
      {&PacketCzUseSkillToground::type_desc(), 20120307, "0x3804", 10},
      {&PacketCzUseSkillTogroundWithtalkbox::type_desc(), 0, "0xa200", 90},
      {&PacketCzUseSkillTogroundWithtalkbox::type_desc(), 20040905, "0xa200", 90},
      {&PacketCzUseSkillTogroundWithtalkbox::type_desc(), 20040906, "0x8c00", 90},
      {&PacketCzUseSkillTogroundWithtalkbox::type_desc(), 20041129, "0x1301", 90},
      {&PacketCzUseSkillTogroundWithtalkbox::type_desc(), 20050110, "0x7e00", 90},
      {&PacketCzUseSkillTogroundWithtalkbox::type_desc(), 20111004, "0x6703", 90},
      {&PacketCzUseSkillTogroundWithtalkbox::type_desc(), 20111005, "0xad08", 90},
      {&PacketCzUseSkillTogroundWithtalkbox::type_desc(), 20120307, "0x6603", 90},
      {&PacketZcAckTouseskill::type_desc(), 20120307, "0x1001", 10},
      {&PacketZcUseSkill::type_desc(), 0, "0x1a01", 15},
  };
  testing::expect_identity(ids);

  // Which type a shared id decodes to.
  const testing::DecodedCase decoded[] = {
      {0x0438, 20080909, &PacketCzUseSkillToground::type_desc()},
      {0x0438, 20080910, &PacketCzUseSkill::type_desc()},
      {0x0438, 20120306, &PacketCzUseSkill::type_desc()},
      {0x0438, 20120307, &PacketCzUseSkillToground::type_desc()},
      {0x02c4, 20111102, &PacketCzUseSkill::type_desc()},
      {0x0889, 20040705, &PacketCzUseSkill::type_desc()},
      {0x0113, 20040725, &PacketCzUseSkill::type_desc()},
      {0x0366, 20101124, &PacketCzUseSkillToground::type_desc()},
      {0x0366, 20120307, &PacketCzUseSkillTogroundWithtalkbox::type_desc()},
      {0x00a2, 20040726, &PacketCzUseSkillTogroundWithtalkbox::type_desc()},
      {0x0110, 20120307, &PacketZcAckTouseskill::type_desc()},
      {0x011a, 20120307, &PacketZcUseSkill::type_desc()},
  };
  testing::expect_decoded(decoded);
  testing::expect_band_framing(PacketCzUseSkill::type_desc(),
                               wire_bands(kUseSkillFields, kUseSkillBands));
  testing::expect_band_framing(PacketCzUseSkillToground::type_desc(),
                               wire_bands(kGroundFields, kGroundBands));
}

TEST(SkillUse, RequestsWrittenAtAVersion) {
  PacketCzUseSkill use(20120307);
  use.selected_level = 10;
  use.skid = 28;
  use.target_id = 150000;
  use.fill_raw_with_packetver(20120307);
  EXPECT_EQ(use.raw(), bytes_of({0x89, 0x08, 0x0A, 0x00, 0x1C, 0x00, 0xF0, 0x49, 0x02, 0x00}));
  // With no version, every filler at its declared range.
  use.a3 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  use.fill_raw();
  ASSERT_EQ(use.raw().size(), 255u);
  EXPECT_EQ(use.raw()[94], 10);
  EXPECT_EQ(use.raw()[164], 28);
  EXPECT_EQ(Bytes(use.raw().begin() + 251, use.raw().end()), bytes_of({0xF0, 0x49, 0x02, 0x00}));
  EXPECT_EQ(use.raw()[14], 1);
  EXPECT_EQ(use.raw()[22], 9);

  Bytes long_form(34, 0);
  EXPECT_FALSE(PacketCzUseSkill::from(std::span(long_form).first(33), 20050628));
  EXPECT_TRUE(PacketCzUseSkill::from(long_form, 20050628));

  PacketCzUseSkill2 plain;
  plain.selected_level = 10;
  plain.skid = 28;
  plain.target_id = 150000;
  plain.fill_raw_with_packetver(20040705);
  EXPECT_EQ(plain.raw(), bytes_of({0x38, 0x04, 0x0A, 0x00, 0x1C, 0x00, 0xF0, 0x49, 0x02, 0x00}));
  EXPECT_EQ(display_text(plain),
            "PacketCzUseSkill2\n"
            " packet_id(short as i16)[0, 2]: 0X3804,\n"
            " selected_level(short as i16)[2, 4]: 10,\n"
            " skid(unsigned short as u16)[4, 6]: 28,\n"
            " target_id(unsigned long as u32)[6, 10]: 150000");
  EXPECT_EQ(plain.to_json(20120307),
            "{\n\"packet_id\": \"0x3804\",\n\"selected_level\": 10,\n\"skid\": 28,\n"
            "\"target_id\": 150000\n}");

  // The ground request at the newest and two old versions.
  struct Case {
    PacketVer pv;
    Bytes bytes;
  };
  const Case cases[] = {
      {20120307, bytes_of({0x38, 0x04, 0x0A, 0x00, 0x0C, 0x00, 0x96, 0x00, 0x62, 0x00})},
      {20120306, bytes_of({0x69, 0x03, 0x0A, 0x00, 0x0C, 0x00, 0x96, 0x00, 0x62, 0x00})},
      {20040704, bytes_of({0x16, 0x01, 0x0A, 0x00, 0x0C, 0x00, 0x96, 0x00, 0x62, 0x00})},
      {20040705,
       bytes_of({0x16, 0x01, 0, 0, 0x0A, 0x00, 0, 0, 0, 0x0C, 0x00, 0x96, 0x00, 0x62, 0x00})},
      {20040726, bytes_of({0x8C, 0x00, 0, 0x0A, 0x00, 0,    0x0C, 0x00, 0, 0,    0,   0,
                           0,    0,    0, 0,    0,    0x96, 0x00, 0,    0, 0x62, 0x00})},
  };
  for (const Case& c : cases) {
    PacketCzUseSkillToground ground(c.pv);
    ground.selected_level = 10;
    ground.skid = 12;
    ground.x_pos = 150;
    ground.y_pos = 98;
    ground.fill_raw_with_packetver(c.pv);
    EXPECT_EQ(ground.raw(), c.bytes) << c.pv;
  }
  PacketCzUseSkillToground ground;
  ground.selected_level = -1;
  ground.fill_raw();
  ASSERT_EQ(ground.raw().size(), 341u);
  EXPECT_EQ(ground.raw()[92], 0xFF);
  EXPECT_EQ(ground.raw()[93], 0xFF);
}

TEST(SkillUse, TextFormsOfThePaddedRequests) {
  auto use = PacketCzUseSkill::from(
      bytes_of({0x89, 0x08, 0x0A, 0x00, 0x1C, 0x00, 0xF0, 0x49, 0x02, 0x00}), 20120307);
  ASSERT_TRUE(use);
  const std::string text = display_text(*use);
  EXPECT_EQ(testing::line_count(text), 57u);
  EXPECT_TRUE(
      text.starts_with("PacketCzUseSkill\n packet_id(short as i16)[0, 2]: 0X8908,\n "
                       "a0(unsigned char[] as u8[])[2, 4]: [00],\n a1(unsigned char[] as "
                       "u8[])[4, 9]: [00000],\n"));
  EXPECT_NE(text.find("\n selected_level(short as i16)[94, 96]: 10,\n b0(unsigned char[] as "
                      "u8[])[96, 99]: [000],\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n b5(unsigned char[] as u8[])[111, 112]: [0],\n"), std::string::npos);
  EXPECT_TRUE(
      text.ends_with("\n c17(unsigned char[] as u8[])[250, 251]: [0],\n target_id(unsigned "
                     "long as u32)[251, 255]: 150000"));
  const std::string debug = debug_text(*use);
  EXPECT_TRUE(debug.starts_with(
      "PacketCzUseSkill { packet_id[0, 2]: \"[89, 08]\", a0[2, 4]: \"[00, 00]\", "));
  EXPECT_NE(debug.find(", a17[87, 94]: \"[00, 00, 00, 00, 00, 00, 00]\", selected_level[94, "
                       "96]: \"[0A, 00]\", "),
            std::string::npos);
  EXPECT_TRUE(debug.ends_with(", target_id[251, 255]: \"[F0, 49, 02, 00]\" }"));
  use->a1 = {1, 23, 0, 0, 0};
  EXPECT_NE(display_text(*use).find("a1(unsigned char[] as u8[])[4, 9]: [123000],"),
            std::string::npos);
  EXPECT_NE(use->to_json(20120307).find("\n\"a1\": [1,23,0,0,0],\n"), std::string::npos);

  const std::string json = use->to_json(20111102);
  EXPECT_EQ(testing::line_count(json), 58u);
  EXPECT_TRUE(
      json.starts_with("{\n\"packet_id\": \"0xc402\",\n\"a0\": [0,0],\n\"a1\": [1,23,0,0,0],"));
  EXPECT_TRUE(json.ends_with(",\n\"target_id\": 150000\n}"));
  std::string at_newest = json;
  at_newest.replace(at_newest.find("0xc402"), 6, "0x8908");
  EXPECT_EQ(use->to_json(20120307), at_newest);

  const PacketCzUseSkillToground ground;
  EXPECT_EQ(testing::line_count(display_text(ground)), 74u);
  for (PacketVer pv : {0u, 20050718u, kNewest}) {
    const std::string ground_json = ground.to_json(pv);
    EXPECT_EQ(testing::line_count(ground_json), 75u);
    EXPECT_EQ(ground_json.size(), 1387u) << pv;
  }
}

TEST(SkillUse, PaddedRequestsFromJson) {
  auto use = read_json<PacketCzUseSkill>(
      R"({"selected_level": "-1", "skid": "+28", "target_id": "007", "a0": [9, 9]})", 20120307);
  ASSERT_TRUE(use) << use.error();
  EXPECT_EQ(use->packet_id, 0x0889);
  EXPECT_EQ(use->packet_id_raw, (std::array<std::uint8_t, 2>{0x89, 0x08}));
  EXPECT_EQ(use->selected_level, -1);
  EXPECT_EQ(use->skid, 28);
  EXPECT_EQ(use->target_id, 7u);
  EXPECT_EQ(use->a0, (std::array<std::uint8_t, 2>{}));
  EXPECT_TRUE(use->raw().empty());
  EXPECT_NE(debug_text(*use).find("selected_level[94, 96]: \"[00, 00]\""), std::string::npos);

  const std::pair<std::string_view, std::string_view> bad[] = {
      {R"({"target_id": "-0"})", "Invalid value -0 for target_id"},
      {R"({"skid": "-28", "selected_level": "32768"})", "Invalid value 32768 for selected_level"},
      {R"({"skid": "65536"})", "Invalid value 65536 for skid"},
  };
  for (const auto& [json, error] : bad) testing::expect_json_error<PacketCzUseSkill>(json, error);
  testing::expect_json_error<PacketCzUseSkillToground>(R"({"y_pos": 32768})",
                                                       "Invalid value 32768 for y_pos");
  auto ground = read_json<PacketCzUseSkillToground>("{}", 20050110);
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->packet_id, 0x0113);

  auto plain = read_json<PacketCzUseSkill2>(R"({"skid": null, "skid": 5, "packet_id": "0x8908"})");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->skid, 0);
  EXPECT_EQ(plain->packet_id, 0x0438);
  testing::expect_json_error<PacketCzUseSkill2>(R"({"target_id": 4294967296})",
                                                "Invalid value 4294967296 for target_id");
}

Bytes hello_talkbox() {
  return FixtureWriter()
      .u16(0x0366)
      .i16(5)
      .u16(26)
      .i16(100)
      .i16(120)
      .fixed_text("hello", 80)
      .take();
}

TEST(SkillUse, TalkBoxKeepsEightyCharacters) {
  const Bytes bytes = hello_talkbox();
  Bytes longer = bytes;
  longer.push_back(0xEE);
  auto box = PacketCzUseSkillTogroundWithtalkbox::from(longer);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->packet_id, 0x0366);
  EXPECT_EQ(box->selected_level, 5);
  EXPECT_EQ(box->skid, 26);
  EXPECT_EQ(box->x_pos, 100);
  EXPECT_EQ(box->y_pos, 120);
  EXPECT_EQ(box->contents, chars_of<80>(U"hello"));
  EXPECT_EQ(box->raw(), bytes);
  EXPECT_TRUE(display_text(*box).ends_with("\n contents(char[] as char[])[10, 90]: hello"));
  EXPECT_NE(debug_text(*box).find("contents[10, 90]: \"[68, 65, 6C, 6C, 6F, 00, "),
            std::string::npos);
  box->fill_raw();
  EXPECT_EQ(box->raw(), bytes);
  for (std::size_t n : {89u, 10u, 1u}) {
    EXPECT_FALSE(PacketCzUseSkillTogroundWithtalkbox::from(std::span(bytes).first(n))) << n;
  }
  // The text keeps its JSON form apart from the id.
  std::string json = box->to_json(20120306);
  EXPECT_TRUE(json.ends_with("\"contents\": \"hello" + escaped_nuls(75) + "\"\n}"));
  json.replace(json.find("0xad08"), 6, "0x6603");
  EXPECT_EQ(box->to_json(20120307), json);

  // Bytes are characters of equal code point, written back as their low byte.
  Bytes utf8 = bytes;
  utf8[10] = 0xC3;
  utf8[11] = 0xA9;
  auto accented = PacketCzUseSkillTogroundWithtalkbox::from(utf8);
  ASSERT_TRUE(accented);
  EXPECT_EQ(accented->contents[0], U'\u00C3');
  EXPECT_TRUE(display_text(*accented).ends_with(": \xC3\x83\xC2\xA9llo"));
  accented->fill_raw();
  EXPECT_EQ(accented->raw(), utf8);

  auto from_json = read_json<PacketCzUseSkillTogroundWithtalkbox>(
      "{\"contents\": \"\\u20ac" + std::string(84, 'x') + "\"}", 20120307);
  ASSERT_TRUE(from_json);
  EXPECT_EQ(from_json->packet_id, 0x0366);
  EXPECT_NE(display_text(*from_json).find(": \xE2\x82\xACxxx"), std::string::npos);
  from_json->fill_raw();
  ASSERT_EQ(from_json->raw().size(), 90u);
  EXPECT_EQ(from_json->raw()[10], 0xAC);
  EXPECT_EQ(from_json->raw()[89], 'x');
  testing::expect_json_error<PacketCzUseSkillTogroundWithtalkbox>(R"({"skid": -1})",
                                                                  "Invalid value -1 for skid");
  testing::expect_json_error<PacketCzUseSkillTogroundWithtalkbox>(
      R"({"selected_level": 40000})", "Invalid value 40000 for selected_level");
}

TEST(SkillUse, AnswersToASkillUse) {
  Bytes ack_bytes = bytes_of({0x10, 0x01, 0x05, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x01, 0x03});
  auto ack = PacketZcAckTouseskill::from(ack_bytes);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->skid, 5);
  EXPECT_EQ(ack->num, 42u);
  EXPECT_TRUE(ack->result);
  EXPECT_EQ(ack->cause, 3);
  EXPECT_FALSE(PacketZcAckTouseskill::from(std::span(ack_bytes).first(9)));
  ack_bytes[8] = 2;
  ack = PacketZcAckTouseskill::from(ack_bytes);
  ASSERT_TRUE(ack);
  EXPECT_FALSE(ack->result);
  EXPECT_NE(debug_text(*ack).find("result[8, 9]: \"[02]\""), std::string::npos);
  ack->fill_raw();
  EXPECT_EQ(ack->raw()[8], 0);
  EXPECT_EQ(ack->result_raw[0], 0);

  PacketZcAckTouseskill shown;
  shown.skid = 5;
  shown.result = true;
  shown.fill_raw();
  EXPECT_EQ(display_text(shown),
            "PacketZcAckTouseskill\n"
            " packet_id(short as i16)[0, 2]: 0X1001,\n"
            " skid(unsigned short as u16)[2, 4]: 5,\n"
            " num(unsigned long as u32)[4, 8]: 0,\n"
            " result(bool as bool)[8, 9]: true,\n"
            " cause(unsigned char as u8)[9, 10]: 0");
  EXPECT_EQ(debug_text(shown),
            "PacketZcAckTouseskill { packet_id[0, 2]: \"[10, 01]\", skid[2, 4]: \"[05, 00]\", "
            "num[4, 8]: \"[00, 00, 00, 00]\", result[8, 9]: \"[01]\", cause[9, 10]: \"[00]\" }");
  EXPECT_EQ(pretty_debug_text(shown),
            "PacketZcAckTouseskill {\n"
            "    packet_id[0, 2]: \"[10, 01]\",\n"
            "    skid[2, 4]: \"[05, 00]\",\n"
            "    num[4, 8]: \"[00, 00, 00, 00]\",\n"
            "    result[8, 9]: \"[01]\",\n"
            "    cause[9, 10]: \"[00]\",\n"
            "}");
  EXPECT_EQ(shown.to_json(0),
            "{\n\"packet_id\": \"0x1001\",\n\"skid\": 5,\n\"num\": 0,\n\"result\": true,\n"
            "\"cause\": 0\n}");
  auto empty = read_json<PacketZcAckTouseskill>("{}");
  ASSERT_TRUE(empty);
  empty->fill_raw();
  EXPECT_EQ(empty->raw(), bytes_of({0x10, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}));
  testing::expect_json_error<PacketZcAckTouseskill>(R"({"skid": " 5"})",
                                                    "Invalid value  5 for skid");

  const Bytes use_bytes = bytes_of({0x1A, 0x01, 0x1C, 0x00, 0xFF, 0xFF, 0x40, 0x42, 0x0F, 0x00,
                                    0xA0, 0x86, 0x01, 0x00, 0x01, 0xEE});
  auto used = PacketZcUseSkill::from(use_bytes);
  ASSERT_TRUE(used);
  EXPECT_EQ(used->skid, 28);
  EXPECT_EQ(used->level, -1);
  EXPECT_EQ(used->target_aid, 1000000u);
  EXPECT_EQ(used->src_aid, 100000u);
  EXPECT_TRUE(used->result);
  EXPECT_EQ(used->raw().size(), 15u);
  EXPECT_NE(display_text(*used).find("level(short as i16)[4, 6]: -1,"), std::string::npos);
  EXPECT_NE(used->to_json(0).find("\n\"level\": -1,\n"), std::string::npos);
  EXPECT_FALSE(PacketZcUseSkill::from(std::span(use_bytes).first(14)));
  const std::pair<std::string_view, std::string_view> bad[] = {
      {R"({"level": 40000})", "Invalid value 40000 for level"},
      {R"({"skid": -3})", "Invalid value -3 for skid"},
      {R"({"target_aid": 4294967296})", "Invalid value 4294967296 for target_aid"},
      {R"({"result": 1})", "Invalid value 1 for result"},
  };
  for (const auto& [json, error] : bad) testing::expect_json_error<PacketZcUseSkill>(json, error);
}

}  // namespace
}  // namespace kelvanor::packets::skill_use_test
