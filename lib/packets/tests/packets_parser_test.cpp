// The decoder's choice of type by id and packet version, the framing lengths,
// and a whole-table check against counts worked out separately from the
// protocol's tables.

#include <kelvanor/packets/packets_parser.hpp>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/layout.hpp>

namespace kelvanor::packets::packets_parser_test {
namespace {

using packets_parser::decoded_type;
using packets_parser::is_variable_length;
using packets_parser::packet_len;
using packets_parser::parse;

constexpr PacketVer kMaxPv = 4294967295u;

// The first packet version of each of the sixteen bands.
constexpr PacketVer kBandStarts[] = {0,        20040705, 20040726, 20040906, 20041129, 20050110,
                                     20050530, 20080910, 20091103, 20101124, 20111005, 20111102,
                                     20120307, 20120410, 20120418, 20130320};

std::string name_at(std::uint16_t id, PacketVer packetver) {
  const TypeDesc* type = decoded_type(id, packetver);
  return type == nullptr ? "none" : std::string(type->name);
}

// A message of `type` at `packetver` with the given id bytes and zeros elsewhere,
// just long enough for its layout.
std::vector<std::uint8_t> minimal_message(const TypeDesc& type, std::uint16_t id,
                                          PacketVer packetver) {
  std::size_t length = codec::base_len(type, packetver);
  if (!type.fields.empty() && type.fields.back().kind == FieldKind::Text) ++length;
  std::vector<std::uint8_t> bytes(std::max<std::size_t>(length, 2), 0);
  bytes[0] = static_cast<std::uint8_t>(id);
  bytes[1] = static_cast<std::uint8_t>(id >> 8);
  return bytes;
}

TEST(Parse, FewerThanTwoBytesFail) {
  for (PacketVer pv : {0u, 20130320u, kMaxPv}) {
    const std::vector<std::uint8_t> none;
    auto empty = parse(none, pv);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), (DecodeError{0, std::nullopt, 0}));
    for (int value : {0x00, 0x64, 0x72, 0xff}) {
      const std::vector<std::uint8_t> one{static_cast<std::uint8_t>(value)};
      auto single = parse(one, pv);
      ASSERT_FALSE(single);
      EXPECT_EQ(single.error(), (DecodeError{1, std::nullopt, 1}));
    }
  }
}

struct DispatchCase {
  std::uint16_t id;
  PacketVer packetver;
  std::string_view type;
};

// Band edges, ids that change hands, ids that take back their base type, and
// dates inside a band.
constexpr DispatchCase kDispatch[] = {
    {0x0072, 20040704, "PacketCzEnter"},
    {0x0072, 20040705, "PacketCzEnter2"},
    {0x0072, 20040726, "PacketCzItemThrow"},
    {0x0072, 20040906, "PacketCzUseItem"},
    {0x0072, 20041129, "PacketCzUseSkill"},
    {0x0072, 20120307, "PacketCzUseSkill"},
    {0x0072, kMaxPv, "PacketCzUseSkill"},
    {0x02c4, 20111101, "PacketCzItemThrow"},
    {0x02c4, 20111102, "PacketCzUseSkill"},
    {0x02c4, 20120306, "PacketCzUseSkill"},
    {0x02c4, 20120307, "PacketCzItemThrow"},
    {0x0437, 20080909, "PacketCzRequestMove"},
    {0x0437, 20080910, "PacketCzRequestAct"},
    {0x0437, 20120306, "PacketCzRequestAct"},
    {0x0437, 20120307, "PacketCzRequestMove"},
    {0x086d, 20130319, "none"},
    {0x086d, 20130320, "PacketCzPartyJoinReq"},
    {0x083c, 20111101, "PacketCzSsilistItemClick"},
    {0x083c, 20130320, "PacketCzEnter2"},
    {0x086a, 20130320, "PacketCzEnter2"},
    {0x07f7, 20091102, "none"},
    {0x07f7, 20091103, "PacketZcNotifyMoveentry7"},
    {0x0856, 0, "PacketZcNotifyMoveentry7"},
    {0x035f, 20101123, "PacketCzRequestMove2"},
    {0x035f, 20101124, "PacketCzRequestMove"},
    {0x0085, 0, "none"},
    {0x0085, 20050110, "PacketCzChangeDirection"},
    {0x008c, 0, "PacketCzRequestChat"},
    {0x00f3, 20050718, "PacketCzPlayerChat"},
    {0x0187, 0, "PacketPing"},
    {0x0187, kMaxPv, "PacketPing"},
    {0x0283, 20080910, "PacketZcAid"},
    {0x0283, kMaxPv, "PacketZcAid"},
    {0x0439, 20040704, "PacketCzUseItem"},
    {0x0000, 0, "none"},
    {0x0063, 20130320, "none"},
    {0xffff, kMaxPv, "none"},
    {0x825a, 0, "PacketCaSsoLoginReqa"},
    {0x0b1b, 0, "PacketZcLoadConfirm"},
};

TEST(Parse, ChoosesTheTypeByIdAndBand) {
  for (const DispatchCase& c : kDispatch) {
    EXPECT_EQ(name_at(c.id, c.packetver), c.type)
        << fmt::format("0x{:04x} at {}", c.id, c.packetver);
    const TypeDesc* type = decoded_type(c.id, c.packetver);
    if (type == nullptr) continue;
    auto decoded = parse(minimal_message(*type, c.id, c.packetver), c.packetver);
    ASSERT_TRUE(decoded) << c.type;
    EXPECT_EQ((*decoded)->name(), c.type);
  }
}

TEST(Parse, UnknownIdKeepsEveryByte) {
  const std::vector<std::uint8_t> bytes{0xff, 0xff, 0x01, 0x02};
  auto decoded = parse(bytes, 20130320);
  ASSERT_TRUE(decoded);
  EXPECT_EQ((*decoded)->name(), "Unknown");
  EXPECT_EQ((*decoded)->id(0), "0xFFFF");
  EXPECT_EQ((*decoded)->raw(), bytes);
  const std::vector<std::uint8_t> join{0x6d, 0x08};
  auto early = parse(join, 20130319);
  ASSERT_TRUE(early);
  EXPECT_EQ((*early)->id(0), "0x6D08");
}

TEST(Parse, TooFewBytesFailInTheDecoder) {
  std::vector<std::uint8_t> login(54, 0);
  login[0] = 0x64;
  auto decoded = parse(login, 20130320);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().index, 54u);
  EXPECT_EQ(decoded.error().length, 54u);
}

// The version-dependent decoders get the packet version given to parse: 0x0085
// at 20050110 is the 23-byte turn request of that date, not its 5-byte form.
TEST(Parse, VersionDependentDecodersReceiveThePacketVersion) {
  std::vector<std::uint8_t> bytes(23, 0);
  bytes[0] = 0x85;
  auto decoded = parse(bytes, 20050110);
  ASSERT_TRUE(decoded);
  EXPECT_EQ((*decoded)->name(), "PacketCzChangeDirection");
  EXPECT_EQ((*decoded)->raw().size(), 23u);
  bytes.pop_back();
  EXPECT_FALSE(parse(bytes, 20050110));
}

// For every id in every band: a message just long enough for the chosen type's
// layout decodes to that type, and one byte less fails.
TEST(Parse, EveryDecodableIdNeedsItsTypesLayout) {
  for (PacketVer pv : kBandStarts) {
    for (std::uint32_t id = 0; id <= 0xffff; ++id) {
      const TypeDesc* type = decoded_type(static_cast<std::uint16_t>(id), pv);
      if (type == nullptr) continue;
      SCOPED_TRACE(fmt::format("0x{:04x} at {}", id, pv));
      auto bytes = minimal_message(*type, static_cast<std::uint16_t>(id), pv);
      auto decoded = parse(bytes, pv);
      ASSERT_TRUE(decoded);
      EXPECT_EQ((*decoded)->name(), type->name);
      if (bytes.size() > 2) {
        bytes.pop_back();
        EXPECT_FALSE(parse(bytes, pv));
      }
    }
  }
}

// Types that share an id with the type decoded from it are never the result.
TEST(Parse, ShadowedTypesAreNeverDecoded) {
  const std::set<std::string_view> shadowed = {"PacketCzPing",
                                               "PacketCzReqDisconnect2",
                                               "PacketZcReqDisconnectAck2",
                                               "PacketMapConnection",
                                               "PacketCzRequestTime2",
                                               "PacketCzReqnameall2",
                                               "PacketCzUseSkill2",
                                               "PacketCzUseItem2",
                                               "PacketChDeleteChar4Reserved",
                                               "PacketHcDeleteChar4Reserved",
                                               "PacketZcAid2"};
  for (PacketVer pv : kBandStarts) {
    for (std::uint32_t id = 0; id <= 0xffff; ++id) {
      const TypeDesc* type = decoded_type(static_cast<std::uint16_t>(id), pv);
      if (type != nullptr) {
        EXPECT_FALSE(shadowed.contains(type->name)) << type->name;
      }
    }
  }
}

TEST(Parse, OnlyTheVersionDependentDecodersTakeThePacketVersion) {
  const std::set<std::string_view> versioned = {"PacketCzChangeDirection",
                                                "PacketCzEnter2",
                                                "PacketCzItemPickup",
                                                "PacketCzItemThrow",
                                                "PacketCzMoveItemFromBodyToStore",
                                                "PacketCzMoveItemFromStoreToBody",
                                                "PacketCzReqname",
                                                "PacketCzReqnameBygid",
                                                "PacketCzRequestAct",
                                                "PacketCzRequestMove",
                                                "PacketCzRequestTime",
                                                "PacketCzUseItem",
                                                "PacketCzUseSkill",
                                                "PacketCzUseSkillToground",
                                                "PacketHcAcceptEnterNeoUnion",
                                                "PacketHcAcceptEnterNeoUnionHeader",
                                                "PacketHcAcceptMakecharNeoUnion",
                                                "PacketZcBanList",
                                                "PacketZcMerInit",
                                                "PacketZcNotifyMoveentry3",
                                                "PacketZcNotifyMoveentry7",
                                                "PacketZcNotifyNewentry5",
                                                "PacketZcNotifyNewentry7",
                                                "PacketZcNotifyStandentry5",
                                                "PacketZcNotifyStandentry7",
                                                "PacketZcPropertyPet",
                                                "PacketZcReqWearEquipAck",
                                                "PacketZcWhisper"};
  std::set<std::string_view> decodable;
  for (PacketVer pv : kBandStarts) {
    for (std::uint32_t id = 0; id <= 0xffff; ++id) {
      if (const TypeDesc* type = decoded_type(static_cast<std::uint16_t>(id), pv)) {
        decodable.insert(type->name);
        EXPECT_EQ(type->takes_packetver, versioned.contains(type->name)) << type->name;
      }
    }
  }
  EXPECT_EQ(decodable.size(), 767u);
}

struct KeptBytesCase {
  std::uint16_t id;
  PacketVer packetver;
  std::size_t given;
  std::optional<std::size_t> kept;  // nullopt: too few bytes
};

// How many bytes a message keeps of what it is given: whole records only, a
// trailing text or number array to the end, a fixed part alone where the rest
// is not read; and the minimum below which decoding fails.
constexpr KeptBytesCase kKeptBytes[] = {
    {0x0240, 0, 164, 154},  // 8-byte head, 73-byte records
    {0x0240, 0, 7, std::nullopt},
    {0x0133, 0, 57, 52},
    {0x0287, 0, 29, 19},
    {0x0287, 0, 30, 30},
    {0x035d, 0, 38, 38},
    {0x012f, 0, 83, std::nullopt},
    {0x012f, 0, 84, 84},
    {0x0836, 0, 7 + 106 + 105, 113},
    {0x0201, 0, 4 + 2 * 32, 68},
    {0x00d4, 0, 4 + 24 + 23, 28},
    {0x0163, 20100802, 4 + 88 + 10, 92},  // the banned-member record shrinks
    {0x0163, 20100803, 4 + 88 + 10, 68},
    {0x006b, 20100412, 24 + 112, 136},  // the head grows by 3 bytes the next day
    {0x006b, 20100413, 24 + 112, 27},
    {0x006b, 20170830, 27 + 155, 182},
    {0x082d, 20100412, 53, 53},
    {0x082d, 20100413, 55, std::nullopt},
    {0x0a3b, 0, 9 + 2 * 2 + 1, 14},  // 16-bit values; the odd byte stays
    {0x0a3b, 0, 8, std::nullopt},
    {0x02e7, 0, 6 + 4 + 3, 13},
    {0x01dc, 0, 4, std::nullopt},  // a text needs its closing byte
    {0x01dc, 0, 5, 5},
    {0x07ff, 0, 20, 8},  // reads its fixed part only
    {0x0823, 0, 10, 6},
    {0x022c, 20071105, 65, 64},
    {0x022c, 20071106, 65, 65},
    {0x00aa, 20101122, 9, 7},
    {0x00aa, 20101123, 9, 9},
};

TEST(Parse, MessagesKeepTheBytesTheirLayoutCovers) {
  for (const KeptBytesCase& c : kKeptBytes) {
    SCOPED_TRACE(fmt::format("0x{:04x} at {} with {} bytes", c.id, c.packetver, c.given));
    std::vector<std::uint8_t> bytes(c.given, 0);
    bytes[0] = static_cast<std::uint8_t>(c.id);
    bytes[1] = static_cast<std::uint8_t>(c.id >> 8);
    auto decoded = parse(bytes, c.packetver);
    ASSERT_EQ(decoded.has_value(), c.kept.has_value());
    if (decoded) {
      EXPECT_EQ((*decoded)->raw().size(), *c.kept);
    } else {
      EXPECT_EQ(decoded.error().length, c.given);
    }
  }
}

TEST(IdText, NamesTheSameTypeAsTheIdBytes) {
  EXPECT_EQ(decoded_type(std::string_view("0x6400"), 0)->name, "PacketCaLogin");
  EXPECT_EQ(decoded_type(std::string_view("0x6d08"), 20130320)->name, "PacketCzPartyJoinReq");
  EXPECT_EQ(decoded_type(std::string_view("0x0201"), 0)->name, "PacketCzChangeGroupexpoption");
  EXPECT_EQ(decoded_type(std::string_view("0x1B0B"), 0)->name, "PacketZcLoadConfirm");
  for (std::string_view text : {"0x6D08", "0x1b0b", " 0x6400", "0x640", "0x64000", "100", ""}) {
    EXPECT_EQ(decoded_type(text, 20130320), nullptr) << text;
  }
  for (PacketVer pv : kBandStarts) {
    for (std::uint32_t id = 0; id <= 0xffff; id += 1) {
      const auto id16 = static_cast<std::uint16_t>(id);
      const TypeDesc* by_bytes = decoded_type(id16, pv);
      if (by_bytes == nullptr) continue;
      const std::string text =
          id16 == 0x0b1b ? "0x1B0B" : fmt::format("0x{:02x}{:02x}", id16 & 0xff, id16 >> 8);
      EXPECT_EQ(decoded_type(std::string_view(text), pv), by_bytes) << text;
    }
  }
}

struct LengthCase {
  std::uint16_t id;
  PacketVer packetver;
  std::optional<std::size_t> length;
  bool variable;
};

constexpr LengthCase kLengths[] = {
    {0x0064, 0, 55, false},
    {0x0064, kMaxPv, 55, false},
    {0x0072, 20040704, 19, false},
    {0x0072, 20040705, 22, false},  // the base length of the enter request then
    {0x00aa, 20101122, 7, false},
    {0x00aa, 20101123, 9, false},  // a day before the band from 20101124
    {0x07f7, 20091102, std::nullopt, false},
    {0x07f7, 20091103, 69, false},
    {0x07f7, 20101124, 71, false},
    {0x0856, 0, 69, false},
    {0x0856, 20101124, 71, false},
    {0x0835, 0, 2, false},
    {0x0835, 20111101, 2, false},
    {0x0835, 20111102, 2, true},
    {0x0835, kMaxPv, 2, true},
    {0x0a3b, 0, std::nullopt, true},
    {0x0069, kMaxPv, std::nullopt, true},
    {0x006b, 20100413, std::nullopt, true},
    {0x825a, 0, std::nullopt, true},
    {0x0085, 20040705, 8, false},
    {0x0085, 20041128, 15, false},
    {0x0085, 20041129, 18, true},  // fixed and variable at once
    {0x0085, 20050110, 23, true},
    {0x009f, 20040905, 12, false},
    {0x009f, 20040906, 10, true},  // framed as the turn request, decoded as chat
    {0x00f3, 20040705, 8, true},
    {0x0815, 20111005, 6, true},
    {0x0437, 20050717, 11, false},
    {0x0437, 20050718, 15, false},
    {0x0437, 20050719, 11, false},
    {0x0075, 0, 11, false},  // a length field, yet framed by the table
    {0x0884, 0, 15, false},
    {0x090f, kMaxPv, 83, false},
    {0x0915, kMaxPv, 84, false},
    {0x006d, 20170830, 157, false},
    {0x0000, 0, std::nullopt, false},
    {0xffff, kMaxPv, std::nullopt, false},
};

TEST(PacketLen, GivesTheFramingOfEachIdAndVersion) {
  for (const LengthCase& c : kLengths) {
    SCOPED_TRACE(fmt::format("0x{:04x} at {}", c.id, c.packetver));
    EXPECT_EQ(packet_len(c.id, c.packetver), c.length);
    EXPECT_EQ(is_variable_length(c.id, c.packetver), c.variable);
  }
}

// Per packet version: how many ids decode to a type, how many have a fixed
// length and the sum of those lengths, and how many are variable. The expected
// values were computed from the protocol's tables by a reading of their own.
struct TableTotals {
  PacketVer packetver;
  std::size_t decodable;
  std::size_t with_length;
  std::size_t length_sum;
  std::size_t variable;
};

constexpr TableTotals kTotals[] = {
    {0u, 766, 651, 13183, 115},        {20040705u, 777, 663, 13314, 115},
    {20040726u, 779, 666, 13606, 115}, {20040906u, 779, 666, 13654, 116},
    {20041129u, 779, 666, 13596, 117}, {20050110u, 779, 666, 13693, 117},
    {20050530u, 780, 667, 13617, 117}, {20080910u, 781, 668, 13556, 117},
    {20091103u, 784, 671, 13793, 117}, {20101124u, 789, 676, 13688, 117},
    {20111005u, 794, 682, 13819, 117}, {20111102u, 802, 689, 13949, 119},
    {20120307u, 803, 690, 14095, 119}, {20120410u, 804, 691, 14121, 119},
    {20120418u, 805, 692, 14147, 119}, {20130320u, 806, 693, 14173, 119},
    {20050718u, 780, 667, 13647, 117}, {20101123u, 784, 671, 13818, 117},
    {20071106u, 780, 667, 13626, 117}, {4294967295u, 806, 693, 14204, 119},
};

TEST(WholeTable, MatchesTheTotalsOfEveryVersion) {
  for (const TableTotals& want : kTotals) {
    TableTotals got{want.packetver, 0, 0, 0, 0};
    for (std::uint32_t id = 0; id <= 0xffff; ++id) {
      const auto id16 = static_cast<std::uint16_t>(id);
      if (decoded_type(id16, want.packetver) != nullptr) ++got.decodable;
      if (auto length = packet_len(id16, want.packetver)) {
        ++got.with_length;
        got.length_sum += *length;
      }
      if (is_variable_length(id16, want.packetver)) ++got.variable;
    }
    SCOPED_TRACE(want.packetver);
    EXPECT_EQ(got.decodable, want.decodable);
    EXPECT_EQ(got.with_length, want.with_length);
    EXPECT_EQ(got.length_sum, want.length_sum);
    EXPECT_EQ(got.variable, want.variable);
  }
}

}  // namespace
}  // namespace kelvanor::packets::packets_parser_test
