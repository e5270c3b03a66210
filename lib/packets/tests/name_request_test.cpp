// The two padded name requests: which filler lies where in every band, the
// layout that holds every filler, identity at every band edge, the requests
// as the client builds them, and the never-decoded full-name request.

#include <kelvanor/packets/messages/name.hpp>

#include <array>
#include <string>
#include <tuple>
#include <type_traits>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::name_request_test {
namespace {

using testing::bytes_of;
using testing::LayoutCase;
using testing::LayoutField;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

// One band: its versions and the width of its filler in each request (0:
// no filler).
struct NameBand {
  PacketVer first;
  PacketVer last;
  std::size_t unit_filler;
  std::size_t character_filler;
};

const NameBand kNameBands[] = {
    {0u, 20040725u, 0, 0},         {20040726u, 20040808u, 9, 6}, {20040809u, 20040905u, 6, 5},
    {20040906u, 20040919u, 8, 8},  {20040920u, 20041004u, 4, 4}, {20041005u, 20041024u, 9, 6},
    {20041025u, 20041128u, 4, 10}, {20041129u, 20050109u, 7, 8}, {20050110u, 20050508u, 2, 5},
    {20050509u, 20050627u, 5, 9},  {20050628u, 20050717u, 2, 3}, {20050718u, 20050718u, 5, 12},
    {20050719u, 20060326u, 2, 3},  {20060327u, 20070107u, 6, 5}, {20070108u, 20070211u, 11, 4},
    {20070212u, 20090407u, 5, 9},  {20090408u, 20101123u, 8, 8}, {20101124u, 4294967295u, 0, 0},
};

// Bands 1 to 16 carry the fillers p0 to p15; the first and last carry none.
LayoutCase name_layout(const TypeDesc& type, bool by_character) {
  const std::string_view id_field = by_character ? "gid" : "aid";
  LayoutCase layout{&type, {}, {}, false};
  LayoutField id{"packet_id", "short as i16", 2, {}};
  LayoutField value{id_field, "unsigned long as u32", 4, {}};
  std::vector<LayoutField> fillers;
  static const std::array<std::string, 16> kNames = [] {
    std::array<std::string, 16> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = "p" + std::to_string(i);
    return names;
  }();
  for (std::size_t band = 1; band + 1 < std::size(kNameBands); ++band) {
    const NameBand& b = kNameBands[band];
    fillers.push_back({kNames[band - 1],
                       "unsigned char[] as u8[]",
                       by_character ? b.character_filler : b.unit_filler,
                       {}});
  }
  for (std::size_t band = 0; band < std::size(kNameBands); ++band) {
    const NameBand& b = kNameBands[band];
    const std::size_t n = by_character ? b.character_filler : b.unit_filler;
    layout.bands.push_back({b.first, b.last, 6 + n});
    id.offsets.push_back(0);
    for (std::size_t f = 0; f < fillers.size(); ++f) {
      fillers[f].offsets.push_back(f + 1 == band ? 2 : -1);
    }
    value.offsets.push_back(static_cast<int>(2 + n));
  }
  layout.fields.push_back(id);
  for (const LayoutField& filler : fillers) layout.fields.push_back(filler);
  layout.fields.push_back(value);
  return layout;
}

// The printed ranges are those of the layout holding every filler, which the
// writer gives without a version.
void expect_full_form(const TypeDesc& type, const LayoutCase& layout, std::size_t length) {
  SCOPED_TRACE(std::string(type.name));
  std::size_t at = 0;
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const std::size_t end = at + layout.fields[i].width;
    EXPECT_EQ(type.fields[i].label, std::to_string(at) + ", " + std::to_string(end))
        << layout.fields[i].name;
    at = end;
  }
  EXPECT_EQ(at, length);
  const NewMessage made = type.make();
  const std::unique_ptr<Packet> packet(made.packet);
  packet->fill_raw();
  EXPECT_EQ(packet->raw().size(), length);
}

TEST(NameRequests, EveryBandPlacesItsFiller) {
  const LayoutCase unit = name_layout(PacketCzReqname::type_desc(), false);
  const LayoutCase character = name_layout(PacketCzReqnameBygid::type_desc(), true);
  testing::expect_layout(unit);
  testing::expect_layout(character);
  expect_full_form(PacketCzReqname::type_desc(), unit, 99);
  expect_full_form(PacketCzReqnameBygid::type_desc(), character, 111);
}

// Id text and length of both requests at every band edge and one day either
// side, listed apart from the band table above.
struct NameIdentity {
  PacketVer pv;
  std::string_view unit_id;
  std::size_t unit_length;
  std::string_view character_id;
  std::size_t character_length;
};

const NameIdentity kNameIdentities[] = {
    {0u, "0x9400", 6, "0x9301", 6},          {20040725u, "0x9400", 6, "0x9301", 6},
    {20040726u, "0x8900", 15, "0xa700", 12}, {20040808u, "0x8900", 15, "0xa700", 12},
    {20040809u, "0x8900", 12, "0xa700", 11}, {20040905u, "0x8900", 12, "0xa700", 11},
    {20040906u, "0x9b00", 14, "0xa200", 14}, {20040919u, "0x9b00", 14, "0xa200", 14},
    {20040920u, "0x9b00", 10, "0xa200", 10}, {20041004u, "0x9b00", 10, "0xa200", 10},
    {20041005u, "0x9b00", 15, "0xa200", 12}, {20041024u, "0x9b00", 15, "0xa200", 12},
    {20041025u, "0x9b00", 10, "0xa200", 16}, {20041128u, "0x9b00", 10, "0xa200", 16},
    {20041129u, "0x8c00", 13, "0xf700", 14}, {20050109u, "0x8c00", 13, "0xf700", 14},
    {20050110u, "0x8c00", 8, "0xa200", 11},  {20050508u, "0x8c00", 8, "0xa200", 11},
    {20050509u, "0x8c00", 11, "0xa200", 15}, {20050627u, "0x8c00", 11, "0xa200", 15},
    {20050628u, "0x8c00", 8, "0xa200", 9},   {20050717u, "0x8c00", 8, "0xa200", 9},
    {20050718u, "0x8c00", 11, "0xa200", 18}, {20050719u, "0x8c00", 8, "0xa200", 9},
    {20060326u, "0x8c00", 8, "0xa200", 9},   {20060327u, "0x8c00", 12, "0xa200", 11},
    {20070107u, "0x8c00", 12, "0xa200", 11}, {20070108u, "0x8c00", 17, "0xa200", 10},
    {20070211u, "0x8c00", 17, "0xa200", 10}, {20070212u, "0x8c00", 11, "0xa200", 15},
    {20090407u, "0x8c00", 11, "0xa200", 15}, {20090408u, "0x8c00", 14, "0xa200", 14},
    {20101123u, "0x8c00", 14, "0xa200", 14}, {20101124u, "0x6803", 6, "0x6903", 6},
    {20111004u, "0x6803", 6, "0x6903", 6},   {20111005u, "0x8a08", 6, "0x3808", 6},
    {20120306u, "0x8a08", 6, "0x3808", 6},   {20120307u, "0x6a09", 6, "0x6803", 6},
    {4294967295u, "0x6a09", 6, "0x6803", 6},
};

// The lengths as the network session lists them: from each first version on.
struct FirstLength {
  PacketVer first;
  std::size_t unit_length;
  std::size_t character_length;
};
const FirstLength kSessionLengths[] = {
    {0u, 6, 6},          {20040726u, 15, 12}, {20040809u, 12, 11}, {20040906u, 14, 14},
    {20040920u, 10, 10}, {20041005u, 15, 12}, {20041025u, 10, 16}, {20041129u, 13, 14},
    {20050110u, 8, 11},  {20050509u, 11, 15}, {20050628u, 8, 9},   {20050718u, 11, 18},
    {20050719u, 8, 9},   {20060327u, 12, 11}, {20070108u, 17, 10}, {20070212u, 11, 15},
    {20090408u, 14, 14}, {20101124u, 6, 6},
};

TEST(NameRequests, IdAndLengthAtEveryBandEdge) {
  std::vector<testing::IdentityCase> cases;
  for (const NameIdentity& row : kNameIdentities) {
    cases.push_back({&PacketCzReqname::type_desc(), row.pv, row.unit_id, row.unit_length});
    cases.push_back(
        {&PacketCzReqnameBygid::type_desc(), row.pv, row.character_id, row.character_length});
    // A value made for the version holds its id, low byte first.
    const PacketCzReqname unit(row.pv);
    EXPECT_EQ(unit.id(row.pv), row.unit_id);
    EXPECT_EQ(fmt::format("0x{:02x}{:02x}", unit.packet_id_raw[0], unit.packet_id_raw[1]),
              row.unit_id)
        << row.pv;
  }
  testing::expect_identity(cases);
  for (const FirstLength& row : kSessionLengths) {
    EXPECT_EQ(PacketCzReqname::base_len_for(row.first), row.unit_length) << row.first;
    EXPECT_EQ(PacketCzReqnameBygid::base_len_for(row.first), row.character_length) << row.first;
  }
}

// The request the client sends: a value made for the version, fillers zero,
// the id field set, written for the version.
template <class T>
Bytes built(std::uint32_t which, PacketVer pv) {
  T request(pv);
  if constexpr (std::is_same_v<T, PacketCzReqname>) {
    request.aid = which;
  } else {
    request.gid = which;
  }
  request.fill_raw_with_packetver(pv);
  return request.raw();
}

TEST(NameRequests, BuiltAsTheClientSendsThem) {
  EXPECT_EQ(built<PacketCzReqname>(513, 20120307), bytes_of({0x6A, 0x09, 0x01, 0x02, 0, 0}));
  Bytes want = bytes_of({0x8C, 0x00});
  want.resize(13, 0);
  for (int b : {0x01, 0x02, 0x00, 0x00}) want.push_back(static_cast<std::uint8_t>(b));
  EXPECT_EQ(built<PacketCzReqname>(513, 20070108), want);
  want = bytes_of({0xA2, 0x00});
  want.resize(14, 0);
  for (int b : {0x2C, 0x01, 0x00, 0x00}) want.push_back(static_cast<std::uint8_t>(b));
  EXPECT_EQ(built<PacketCzReqnameBygid>(300, 20050718), want);

  // The single-day band between two two-byte (three-byte) fillers.
  for (const auto& [pv, unit, character] :
       {std::tuple{20050717u, 8u, 9u}, {20050718u, 11u, 18u}, {20050719u, 8u, 9u}}) {
    EXPECT_EQ(built<PacketCzReqname>(1, pv).size(), unit) << pv;
    EXPECT_EQ(built<PacketCzReqnameBygid>(1, pv).size(), character) << pv;
  }
  EXPECT_EQ(built<PacketCzReqname>(1, 20101123)[0], 0x8C);
  EXPECT_EQ(built<PacketCzReqnameBygid>(1, 20101123),
            Bytes({0xA2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(built<PacketCzReqname>(1, 20101124), bytes_of({0x68, 0x03, 1, 0, 0, 0}));
  EXPECT_EQ(built<PacketCzReqnameBygid>(1, 20101124), bytes_of({0x69, 0x03, 1, 0, 0, 0}));
}

TEST(NameRequests, ReadAndWrittenAcrossBands) {
  // Any id bytes read.
  const auto any = PacketCzReqname::from(bytes_of({0, 0, 1, 0, 0, 0}), 20120307);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->packet_id, 0);
  EXPECT_EQ(any->aid, 1u);

  // Read in the 11-byte band, written in the 8-byte one: the filler of the
  // new band is zero and the stored id stays.
  Bytes wire = bytes_of({0x8C, 0x00});
  for (int i = 1; i <= 11; ++i) wire.push_back(static_cast<std::uint8_t>(i));
  for (int b : {0x05, 0x00, 0x00, 0x00}) wire.push_back(static_cast<std::uint8_t>(b));
  auto read = PacketCzReqname::from(wire, 20070108);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->p13, (std::array<std::uint8_t, 11>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  auto written = *read;
  written.fill_raw_with_packetver(20090408);
  EXPECT_EQ(written.raw(), bytes_of({0x8C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}));

  // The JSON form names the version's id, not the stored one, and lists every
  // filler.
  const std::string json = read->to_json(20120307);
  EXPECT_TRUE(json.starts_with("{\n\"packet_id\": \"0x6a09\",\n\"p0\": [0,0,0,0,0,0,0,0,0],\n"))
      << json;
  EXPECT_NE(json.find("\"p13\": [1,2,3,4,5,6,7,8,9,10,11],\n"), std::string::npos);
  EXPECT_TRUE(json.ends_with("\"p15\": [0,0,0,0,0,0,0,0],\n\"aid\": 5\n}"));

  // The text form prints the full-form ranges at every version.
  const auto at_p4 = PacketCzReqname::from(Bytes(15, 7), 20041005);
  ASSERT_TRUE(at_p4);
  const std::string text = display_text(*at_p4);
  EXPECT_NE(text.find(" p4(unsigned char[] as u8[])[29, 38]: [777777777],\n"), std::string::npos);
  EXPECT_NE(text.find(" p13(unsigned char[] as u8[])[71, 82]: [00000000000],\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with(" aid(unsigned long as u32)[95, 99]: 117901063")) << text;
  const std::string character = display_text(PacketCzReqnameBygid());
  EXPECT_NE(character.find(" p10(unsigned char[] as u8[])[66, 78]: "), std::string::npos);
  EXPECT_TRUE(character.ends_with(" gid(unsigned long as u32)[107, 111]: 0"));

  // Without a version every filler is written: 99 and 111 bytes.
  PacketCzReqname full;
  full.aid = 0x04030201;
  full.fill_raw();
  ASSERT_EQ(full.raw().size(), 99u);
  EXPECT_EQ(Bytes(full.raw().begin() + 95, full.raw().end()), bytes_of({1, 2, 3, 4}));
  PacketCzReqnameBygid full_character;
  full_character.gid = 9;
  full_character.fill_raw();
  ASSERT_EQ(full_character.raw().size(), 111u);
  EXPECT_EQ(full_character.raw()[107], 9);
}

TEST(NameRequests, ReadFromJson) {
  const auto read = read_json<PacketCzReqname>(R"({"aid": "+42", "p3": [1, 2]})", 20040920);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->aid, 42u);
  EXPECT_EQ(read->p3, (std::array<std::uint8_t, 4>{}));
  EXPECT_TRUE(read->raw().empty());
  auto written = *read;
  written.fill_raw_with_packetver(20040920);
  EXPECT_EQ(written.raw(), bytes_of({0x9B, 0x00, 0, 0, 0, 0, 0x2A, 0, 0, 0}));
  EXPECT_EQ(read_json<PacketCzReqname>(R"({"aid": "-1"})", 20040920).error(),
            "Invalid value -1 for aid");
  EXPECT_EQ(read_json<PacketCzReqnameBygid>(R"({"gid": "x"})", 0).error(),
            "Invalid value x for gid");
  const auto empty = read_json<PacketCzReqnameBygid>("{}", 20120307);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->gid, 0u);
  EXPECT_EQ(empty->packet_id, 0x0368);
}

TEST(NameRequests, TheDecoderPicksTheRequestByVersion) {
  const Bytes shared = bytes_of({0x68, 0x03, 1, 0, 0, 0});
  struct Case {
    PacketVer pv;
    std::string_view type;
  };
  for (const Case c :
       {Case{20101124, "PacketCzReqname"}, Case{20120306, "PacketCzReqname"},
        Case{20101123, "PacketCzReqnameBygid"}, Case{20120307, "PacketCzReqnameBygid"}}) {
    // Enough bytes for the longest band, so the type alone decides.
    Bytes bytes = shared;
    bytes.resize(20, 0);
    const auto parsed = packets_parser::parse(bytes, c.pv);
    ASSERT_TRUE(parsed) << c.pv;
    EXPECT_EQ((*parsed)->name(), c.type) << c.pv;
  }
  for (const PacketVer pv : {0u, 20040704u}) {
    EXPECT_NE(packets_parser::decoded_type(0x0094, pv), &PacketCzReqname::type_desc()) << pv;
    EXPECT_NE(packets_parser::decoded_type(0x0193, pv), &PacketCzReqnameBygid::type_desc()) << pv;
  }
  EXPECT_EQ(packets_parser::decoded_type(0x0094, 20040705), &PacketCzReqname::type_desc());
  EXPECT_EQ(packets_parser::decoded_type(0x0193, 20040705), &PacketCzReqnameBygid::type_desc());
}

TEST(PacketCzReqnameall2, IsAnIdAndACharacter) {
  const auto read = read_json<PacketCzReqnameall2>("{}");
  ASSERT_TRUE(read);
  auto written = *read;
  written.fill_raw();
  EXPECT_EQ(written.raw(), bytes_of({0x68, 0x03, 0, 0, 0, 0}));
  EXPECT_EQ(PacketCzReqnameall2::id_for(20120307), "0x6803");
  EXPECT_EQ(PacketCzReqnameall2::base_len_for(0), 6u);
  const auto short_read = PacketCzReqnameall2::from(bytes_of({0x68, 0x03, 1, 0, 0}));
  EXPECT_FALSE(short_read);
  for (const PacketVer pv : {0u, 20101124u, 20120307u, 4294967295u}) {
    EXPECT_NE(packets_parser::decoded_type(0x0368, pv), &PacketCzReqnameall2::type_desc());
  }
}

}  // namespace
}  // namespace kelvanor::packets::name_request_test
