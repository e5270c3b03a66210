// The character record across its ten layouts: wire sizes and offsets at
// every layout change and one day either side, the full layout written
// without a packet version, and its text forms.

#include <kelvanor/packets/messages/character_server.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "test_bytes.hpp"

namespace kelvanor::packets::character_record_test {
namespace {

using testing::chars_of;

constexpr PacketVer kThresholds[] = {20081218, 20100720, 20100803, 20110111, 20110928,
                                     20111025, 20141016, 20141022, 20170830};

// Record size on the wire by layout band.
std::size_t expected_size(PacketVer pv) {
  if (pv >= 20170830) return 155;
  if (pv >= 20141022) return 147;
  if (pv >= 20141016) return 145;
  if (pv >= 20111025) return 144;
  if (pv >= 20110928) return 140;
  if (pv >= 20110111) return 136;
  if (pv >= 20100803) return 132;
  if (pv >= 20100720) return 128;
  if (pv >= 20081218) return 112;
  return 108;
}

// Wire offsets of each field in four groups of bands: up to 20081217,
// 20081218 to 20141021, 20141022 to 20170829 and from 20170830 (-1: absent).
// In the second group the fields from `last_map` on exist only from the
// dates of kTailSince.
struct Offsets {
  std::string_view field;
  int group[4];
};
constexpr Offsets kOffsets[] = {
    {"gid", {0, 0, 0, 0}},
    {"exp_64", {-1, -1, -1, 4}},
    {"exp", {4, 4, 4, -1}},
    {"money", {8, 8, 8, 12}},
    {"jobexp_64", {-1, -1, -1, 16}},
    {"jobexp", {12, 12, 12, -1}},
    {"joblevel", {16, 16, 16, 24}},
    {"bodystate", {20, 20, 20, 28}},
    {"healthstate", {24, 24, 24, 32}},
    {"effectstate", {28, 28, 28, 36}},
    {"virtue", {32, 32, 32, 40}},
    {"honor", {36, 36, 36, 44}},
    {"status_point", {40, 40, 40, 48}},
    {"hp", {-1, 42, 42, 50}},
    {"hp_16", {42, -1, -1, -1}},
    {"maxhp", {-1, 46, 46, 54}},
    {"maxhp_16", {44, -1, -1, -1}},
    {"sp", {46, 50, 50, 58}},
    {"maxsp", {48, 52, 52, 60}},
    {"speed", {50, 54, 54, 62}},
    {"class", {52, 56, 56, 64}},
    {"head", {54, 58, 58, 66}},
    {"body", {-1, -1, 60, 68}},
    {"weapon", {56, 60, 62, 70}},
    {"level", {58, 62, 64, 72}},
    {"skill_point", {60, 64, 66, 74}},
    {"head_bottom", {62, 66, 68, 76}},
    {"shield", {64, 68, 70, 78}},
    {"head_top", {66, 70, 72, 80}},
    {"head_mid", {68, 72, 74, 82}},
    {"hair_color", {70, 74, 76, 84}},
    {"body_color", {72, 76, 78, 86}},
    {"name", {74, 78, 80, 88}},
    {"str", {98, 102, 104, 112}},
    {"agi", {99, 103, 105, 113}},
    {"vit", {100, 104, 106, 114}},
    {"int", {101, 105, 107, 115}},
    {"dex", {102, 106, 108, 116}},
    {"luk", {103, 107, 109, 117}},
    {"char_num", {104, 108, 110, 118}},
    {"haircolor", {105, 109, 111, 119}},
    {"b_is_changed_char_name", {106, 110, 112, 120}},
    {"last_map", {-1, 112, 114, 122}},
    {"delete_date", {-1, 128, 130, 138}},
    {"robe", {-1, 132, 134, 142}},
    {"slot_addon", {-1, 136, 138, 146}},
    {"rename_addon", {-1, 140, 142, 150}},
    {"sex", {-1, 144, 146, 154}},
};
const std::map<std::string_view, PacketVer> kTailSince = {
    {"last_map", 20100720},   {"delete_date", 20100803},  {"robe", 20110111},
    {"slot_addon", 20110928}, {"rename_addon", 20111025}, {"sex", 20141016},
};

// The wire offset of `field` at `pv`, or -1.
int expected_offset(const Offsets& row, PacketVer pv) {
  const int group = pv >= 20170830 ? 3 : pv >= 20141022 ? 2 : pv >= 20081218 ? 1 : 0;
  if (group == 1) {
    const auto since = kTailSince.find(row.field);
    if (since != kTailSince.end() && pv < since->second) return -1;
  }
  return row.group[group];
}

// Gives field number i (counting from 0) the marker i + 1 in its first byte:
// numbers hold i + 1, character arrays start with the character i + 1.
CharacterInfoNeoUnion marked_record() {
  CharacterInfoNeoUnion record;
  const TypeDesc& type = CharacterInfoNeoUnion::type_desc();
  for (std::size_t i = 0; i < type.fields.size(); ++i) {
    const FieldDesc& field = type.fields[i];
    void* value = field.locate(&record).value;
    const auto marker = static_cast<std::uint8_t>(i + 1);
    switch (field.kind) {
      case FieldKind::U8:
      case FieldKind::I8:
        *static_cast<std::uint8_t*>(value) = marker;
        break;
      case FieldKind::U16:
        *static_cast<std::uint16_t*>(value) = marker;
        break;
      case FieldKind::U32:
      case FieldKind::I32:
        *static_cast<std::uint32_t*>(value) = marker;
        break;
      case FieldKind::U64:
        *static_cast<std::uint64_t*>(value) = marker;
        break;
      case FieldKind::Chars:
        static_cast<char32_t*>(value)[0] = marker;
        break;
      default:
        ADD_FAILURE() << "unexpected field kind in " << field.name;
    }
  }
  return record;
}

std::vector<PacketVer> versions_around_thresholds() {
  std::vector<PacketVer> out = {0, 4294967295u};
  for (PacketVer t : kThresholds) {
    out.insert(out.end(), {t - 1, t, t + 1});
  }
  return out;
}

TEST(CharacterInfoNeoUnion, SizesAndOffsetsAroundEveryLayoutChange) {
  const TypeDesc& type = CharacterInfoNeoUnion::type_desc();
  ASSERT_EQ(type.fields.size(), std::size(kOffsets));
  for (PacketVer pv : versions_around_thresholds()) {
    SCOPED_TRACE(pv);
    CharacterInfoNeoUnion record = marked_record();
    record.fill_raw_with_packetver(pv);
    const std::vector<std::uint8_t> bytes = record.raw();
    ASSERT_EQ(bytes.size(), expected_size(pv));
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
      const Offsets& row = kOffsets[i];
      ASSERT_EQ(type.fields[i].name, row.field);
      const int offset = expected_offset(row, pv);
      EXPECT_EQ(type.fields[i].exists_at(pv), offset >= 0) << row.field;
      if (offset < 0) continue;
      EXPECT_EQ(bytes[static_cast<std::size_t>(offset)], i + 1) << row.field << " at " << offset;
    }

    // Read back with the same version: the present fields come back, the
    // absent ones are zero, and writing again gives the same bytes.
    auto read = CharacterInfoNeoUnion::from(bytes, pv);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->raw(), bytes);
    EXPECT_EQ(read->gid, 1u);
    EXPECT_EQ(read->exp_64, pv >= 20170830 ? 2u : 0u);
    EXPECT_EQ(read->exp, pv >= 20170830 ? 0u : 3u);
    EXPECT_EQ(read->hp_16, pv >= 20081218 ? 0 : 15);
    EXPECT_EQ(read->hp, pv >= 20081218 ? 14u : 0u);
    EXPECT_EQ(read->body, pv >= 20141022 ? 23 : 0);
    EXPECT_EQ(read->sex, pv >= 20141016 ? 48 : 0);
    EXPECT_EQ(read->last_map[0], pv >= 20100720 ? U'\x2B' : U'\0');
    if (pv < 20081218) {
      EXPECT_EQ(read->hp_raw, (std::array<std::uint8_t, 4>{}));
    }
    read->fill_raw_with_packetver(pv);
    EXPECT_EQ(read->raw(), bytes);

    // One byte short of the band fails; extra bytes are neither read nor kept.
    EXPECT_FALSE(CharacterInfoNeoUnion::from(std::span(bytes).first(bytes.size() - 1), pv));
    auto longer = bytes;
    longer.resize(bytes.size() + 20, 0xEE);
    auto from_longer = CharacterInfoNeoUnion::from(longer, pv);
    ASSERT_TRUE(from_longer);
    EXPECT_EQ(from_longer->raw(), bytes);
  }
}

TEST(CharacterInfoNeoUnion, WrittenWithoutVersionHasTheFullLayout) {
  CharacterInfoNeoUnion record = marked_record();
  record.fill_raw();
  const auto& bytes = record.raw();
  ASSERT_EQ(bytes.size(), 167u);
  // Every field stands at its printed offset, both forms of the experience
  // and HP fields included.
  const TypeDesc& type = CharacterInfoNeoUnion::type_desc();
  for (std::size_t i = 0; i < type.fields.size(); ++i) {
    const std::size_t start = std::stoul(std::string(type.fields[i].label));
    EXPECT_EQ(bytes[start], i + 1) << type.fields[i].name;
  }
  EXPECT_EQ(bytes[4], 2);    // exp_64
  EXPECT_EQ(bytes[12], 3);   // exp
  EXPECT_EQ(bytes[58], 14);  // hp
  EXPECT_EQ(bytes[62], 15);  // hp_16
  EXPECT_EQ(bytes[166], 48);
}

TEST(CharacterInfoNeoUnion, TextFormPrintsEveryFieldUnderItsFullLayoutRange) {
  constexpr std::string_view kLabels[] = {
      "gid(unsigned long as u32)[0, 4]",
      "exp_64(unsigned int64 as u64)[4, 12]",
      "exp(unsigned int as u32)[12, 16]",
      "money(unsigned int as u32)[16, 20]",
      "jobexp_64(unsigned int64 as u64)[20, 28]",
      "jobexp(unsigned int as u32)[28, 32]",
      "joblevel(unsigned int as u32)[32, 36]",
      "bodystate(unsigned int as u32)[36, 40]",
      "healthstate(unsigned int as u32)[40, 44]",
      "effectstate(int as i32)[44, 48]",
      "virtue(int as i32)[48, 52]",
      "honor(int as i32)[52, 56]",
      "status_point(unsigned short as u16)[56, 58]",
      "hp(unsigned int as u32)[58, 62]",
      "hp_16(unsigned short as u16)[62, 64]",
      "maxhp(unsigned int as u32)[64, 68]",
      "maxhp_16(unsigned short as u16)[68, 70]",
      "sp(unsigned short as u16)[70, 72]",
      "maxsp(unsigned short as u16)[72, 74]",
      "speed(unsigned short as u16)[74, 76]",
      "class(unsigned short as u16)[76, 78]",
      "head(unsigned short as u16)[78, 80]",
      "body(unsigned short as u16)[80, 82]",
      "weapon(unsigned short as u16)[82, 84]",
      "level(unsigned short as u16)[84, 86]",
      "skill_point(unsigned short as u16)[86, 88]",
      "head_bottom(unsigned short as u16)[88, 90]",
      "shield(unsigned short as u16)[90, 92]",
      "head_top(unsigned short as u16)[92, 94]",
      "head_mid(unsigned short as u16)[94, 96]",
      "hair_color(unsigned short as u16)[96, 98]",
      "body_color(unsigned short as u16)[98, 100]",
      "name(char[] as char[])[100, 124]",
      "str(unsigned char as u8)[124, 125]",
      "agi(unsigned char as u8)[125, 126]",
      "vit(unsigned char as u8)[126, 127]",
      "int(unsigned char as u8)[127, 128]",
      "dex(unsigned char as u8)[128, 129]",
      "luk(unsigned char as u8)[129, 130]",
      "char_num(char as i8)[130, 131]",
      "haircolor(unsigned char as u8)[131, 132]",
      "b_is_changed_char_name(unsigned short as u16)[132, 134]",
      "last_map(char[] as char[])[134, 150]",
      "delete_date(unsigned int as u32)[150, 154]",
      "robe(unsigned int as u32)[154, 158]",
      "slot_addon(unsigned int as u32)[158, 162]",
      "rename_addon(unsigned int as u32)[162, 166]",
      "sex(unsigned char as u8)[166, 167]",
  };
  CharacterInfoNeoUnion record;
  record.char_num = -1;
  record.name = chars_of<24>(std::u32string_view(U"A\0b", 3));
  record.name[3] = 0xE9;
  std::string expected = "CharacterInfoNeoUnion";
  bool first = true;
  for (std::string_view label : kLabels) {
    std::string value = "0";
    if (label.starts_with("char_num")) value = "-1";
    if (label.starts_with("name")) value = "Ab\xC3\xA9";
    if (label.starts_with("last_map")) value = "";
    expected += fmt::format("{}\n {}: {}", first ? "" : ",", label, value);
    first = false;
  }
  EXPECT_EQ(display_text(record), expected);

  record.fill_raw_with_packetver(20081217);
  EXPECT_EQ(record.raw()[74 + 3], 0xE9) << "a character is written as its low byte";
  const std::string debug = debug_text(record);
  EXPECT_TRUE(debug.starts_with("CharacterInfoNeoUnion { gid[0, 4]: \"[00, 00, 00, 00]\", "));
  // A field the version leaves out shows its full width in zero bytes.
  EXPECT_NE(debug.find("exp_64[4, 12]: \"[00, 00, 00, 00, 00, 00, 00, 00]\""), std::string::npos);
  EXPECT_TRUE(debug.ends_with("sex[166, 167]: \"[00]\" }")) << debug;
}

}  // namespace
}  // namespace kelvanor::packets::character_record_test
