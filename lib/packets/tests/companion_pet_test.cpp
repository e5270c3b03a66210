// The pet messages: every fixed layout against its table, the pet's
// properties in both layouts, the egg list counted by the input's length, the
// JSON readers, and the rules every generated message follows (fixed texts as
// Latin-1 characters, raw copies that follow the values only once written,
// the printed forms).

#include <kelvanor/packets/messages/companion.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::companion_pet_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::fixed_layout;
using testing::kChars;
using testing::kI16;
using testing::kI32;
using testing::kI8;
using testing::kU16;
using testing::kU32;
using testing::kU8;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

TEST(CompanionPet, EveryFixedLayoutReadsItsSlices) {
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketZcStartCapture::type_desc(), 2, {}),
      fixed_layout(PacketCzTrycaptureMonster::type_desc(), 6, {{"target_aid", kU32, 4}}),
      fixed_layout(PacketZcTrycaptureMonster::type_desc(), 3, {{"result", kU8, 1}}),
      fixed_layout(PacketCzCommandPet::type_desc(), 3, {{"c_sub", kI8, 1}}),
      fixed_layout(PacketZcFeedPet::type_desc(), 5, {{"c_ret", kI8, 1}, {"itid", kU16, 2}}),
      fixed_layout(PacketZcChangestatePet::type_desc(), 11,
                   {{"atype", kI8, 1}, {"gid", kI32, 4}, {"data", kI32, 4}}),
      fixed_layout(PacketCzRenamePet::type_desc(), 26, {{"sz_name", kChars, 24}}),
      fixed_layout(PacketCzSelectPetegg::type_desc(), 4, {{"index", kI16, 2}}),
      fixed_layout(PacketCzPeteggInfo::type_desc(), 4, {{"index", kI16, 2}}),
      fixed_layout(PacketCzPetAct::type_desc(), 6, {{"data", kI32, 4}}),
      fixed_layout(PacketZcPetAct::type_desc(), 10, {{"gid", kI32, 4}, {"data", kI32, 4}}),
      // The pet's class joined the properties on 20081126.
      {&PacketZcPropertyPet::type_desc(),
       {{0u, 20081125u, 35}, {20081126u, testing::kNewest, 37}},
       {{"packet_id", kI16, 2, {0, 0}},
        {"sz_name", kChars, 24, {2, 2}},
        {"b_modified", kU8, 1, {26, 26}},
        {"n_level", kI16, 2, {27, 27}},
        {"n_fullness", kI16, 2, {29, 29}},
        {"n_relationship", kI16, 2, {31, 31}},
        {"itid", kU16, 2, {33, 33}},
        {"job", kI16, 2, {-1, 35}}}},
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);
}

TEST(CompanionPet, EggListAndItsRecordAsDeclared) {
  const testing::DeclaredType declared[] = {
      {&PacketZcPeteggList::type_desc(),
       4,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"egg_list", "[] as Vec", "4, 6"}}},
      {&PeteggitemInfo::type_desc(), 2, {{"index", kI16, "0, 2"}}},
  };
  testing::expect_declared(declared);
}

// Ids, lengths and framing as the decoder's catalogue has them; the fields as
// the readers of the pet messages know them; both written apart from the
// declarations.
TEST(CompanionPet, CatalogueReadersAndFraming) {
  const testing::CatalogueLine lines[] = {
      {"PacketCzCommandPet", 0x01a1, 3, 3},       {"PacketCzPetAct", 0x01a9, 6, 6},
      {"PacketCzPeteggInfo", 0x01a8, 4, 4},       {"PacketCzRenamePet", 0x01a5, 26, 26},
      {"PacketCzSelectPetegg", 0x01a7, 4, 4},     {"PacketCzTrycaptureMonster", 0x019f, 6, 6},
      {"PacketZcChangestatePet", 0x01a4, 11, 11}, {"PacketZcFeedPet", 0x01a3, 5, 5},
      {"PacketZcPetAct", 0x01aa, 10, 10},         {"PacketZcPeteggList", 0x01a6, std::nullopt, 4},
      {"PacketZcStartCapture", 0x019e, 2, 2},     {"PacketZcTrycaptureMonster", 0x01a0, 3, 3},
  };
  const PacketVer versions[] = {0u, 20081125u, 20081126u, testing::kNewest};
  testing::expect_catalogue(lines, versions);
  testing::expect_json_failure(lines, {"PacketCzRenamePet", "PacketZcStartCapture"});
  // The properties change length with the version: the framing's length and
  // the type's agree on both sides of the date.
  for (const auto& [pv, length] : {std::pair{0u, 35u}, std::pair{20081125u, 35u},
                                   std::pair{20081126u, 37u}, std::pair{testing::kNewest, 37u}}) {
    EXPECT_EQ(packets_parser::packet_len(0x01a2, pv), std::optional<std::size_t>(length)) << pv;
    EXPECT_EQ(PacketZcPropertyPet::base_len_for(pv), length) << pv;
  }

  const testing::ReadField fields[] = {
      {"PacketCzTrycaptureMonster", "target_aid", "u32", 2, 6},
      {"PacketZcTrycaptureMonster", "result", "u8", 2, 3},
      {"PacketCzCommandPet", "c_sub", "i8", 2, 3},
      {"PacketZcPropertyPet", "sz_name", "char[]", 2, 26},
      {"PacketZcPropertyPet", "b_modified", "u8", 26, 27},
      {"PacketZcPropertyPet", "n_level", "i16", 27, 29},
      {"PacketZcPropertyPet", "n_fullness", "i16", 29, 31},
      {"PacketZcPropertyPet", "n_relationship", "i16", 31, 33},
      {"PacketZcPropertyPet", "itid", "u16", 33, 35},
      {"PacketZcPropertyPet", "job", "i16", 35, 37},
      {"PacketZcFeedPet", "c_ret", "i8", 2, 3},
      {"PacketZcFeedPet", "itid", "u16", 3, 5},
      {"PacketZcChangestatePet", "atype", "i8", 2, 3},
      {"PacketZcChangestatePet", "gid", "i32", 3, 7},
      {"PacketZcChangestatePet", "data", "i32", 7, 11},
      {"PacketCzRenamePet", "sz_name", "char[]", 2, 26},
      {"PacketZcPeteggList", "packet_length", "i16", 2, 4},
      {"PacketCzSelectPetegg", "index", "i16", 2, 4},
      {"PacketCzPeteggInfo", "index", "i16", 2, 4},
      {"PacketCzPetAct", "data", "i32", 2, 6},
      {"PacketZcPetAct", "gid", "i32", 2, 6},
      {"PacketZcPetAct", "data", "i32", 6, 10},
  };
  testing::expect_read_fields(fields, 20081126u);

  const testing::FramedIdentity identities[] = {
      {&PacketZcStartCapture::type_desc(), 0x019e, "0x9e01", 2},
      {&PacketCzTrycaptureMonster::type_desc(), 0x019f, "0x9f01", 6},
      {&PacketZcTrycaptureMonster::type_desc(), 0x01a0, "0xa001", 3},
      {&PacketCzCommandPet::type_desc(), 0x01a1, "0xa101", 3},
      {&PacketZcFeedPet::type_desc(), 0x01a3, "0xa301", 5},
      {&PacketZcChangestatePet::type_desc(), 0x01a4, "0xa401", 11},
      {&PacketCzRenamePet::type_desc(), 0x01a5, "0xa501", 26},
      {&PacketZcPeteggList::type_desc(), 0x01a6, "0xa601", 4, true},
      {&PacketCzSelectPetegg::type_desc(), 0x01a7, "0xa701", 4},
      {&PacketCzPeteggInfo::type_desc(), 0x01a8, "0xa801", 4},
      {&PacketCzPetAct::type_desc(), 0x01a9, "0xa901", 6},
      {&PacketZcPetAct::type_desc(), 0x01aa, "0xaa01", 10},
  };
  testing::expect_framing(identities, versions);
  const testing::IdentityCase property[] = {
      {&PacketZcPropertyPet::type_desc(), 20081125u, "0xa201", 35},
      {&PacketZcPropertyPet::type_desc(), 20081126u, "0xa201", 37},
  };
  testing::expect_identity(property);
}

Bytes pet_properties(bool with_job) {
  FixtureWriter w;
  w.u16(0x01a2).fixed_text("Poring", 24).u8(255).i16(12).i16(-3).i16(900).u16(10013);
  if (with_job) w.i16(1002);
  return w.take();
}

TEST(CompanionPet, PropertiesInBothLayouts) {
  const Bytes old_form = pet_properties(false);
  const Bytes new_form = pet_properties(true);
  ASSERT_EQ(old_form.size(), 35u);

  const auto old_read = PacketZcPropertyPet::from(old_form, 20081125u);
  ASSERT_TRUE(old_read);
  EXPECT_EQ(old_read->job, 0);
  EXPECT_EQ(old_read->job_raw, (std::array<std::uint8_t, 2>{}));
  EXPECT_EQ(old_read->raw(), old_form);
  EXPECT_EQ(old_read->n_fullness, -3);
  EXPECT_EQ(PacketZcPropertyPet::from(old_form, 20081126u).error(),
            (DecodeError{35, std::nullopt, 35}));

  // The newer layout read with an older version keeps the older length.
  const auto cut = PacketZcPropertyPet::from(new_form, 20081125u);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->raw(), old_form);
  EXPECT_EQ(cut->job, 0);

  // The writer leaves the class out only for an older version; the texts
  // show it at its newest place whatever the version.
  auto pet = *PacketZcPropertyPet::from(new_form, 20081126u);
  EXPECT_EQ(pet.job, 1002);
  pet.fill_raw_with_packetver(20081125u);
  EXPECT_EQ(pet.raw(), old_form);
  EXPECT_EQ(pet.job_raw, (std::array<std::uint8_t, 2>{0xEA, 0x03}));
  pet.fill_raw_with_packetver(20081126u);
  EXPECT_EQ(pet.raw(), new_form);
  pet.fill_raw_with_packetver(20081125u);
  pet.fill_raw();
  EXPECT_EQ(pet.raw(), new_form);
  EXPECT_TRUE(display_text(*old_read).ends_with(",\n job(short as i16)[35, 37]: 0"));
  EXPECT_NE(old_read->to_json(20081125u).find("\"job\": 0\n}"), std::string::npos);
}

TEST(CompanionPet, EggListHoldsWholeRecords) {
  const testing::ListCountCase cases[] = {
      {&PacketZcPeteggList::type_desc(), 4, 0},
      {&PacketZcPeteggList::type_desc(), 5, 0},
      {&PacketZcPeteggList::type_desc(), 4 + 3 * 2 + 1, 3},
  };
  testing::expect_list_counts(cases);
  EXPECT_EQ(PacketZcPeteggList::from(bytes_of({0xA6, 0x01, 0x0B})).error().length, 3u);

  // The length field is kept as sent, whatever it says.
  const auto eggs = PacketZcPeteggList::from(
      FixtureWriter().u16(0x01a6).i16(-2).u16(0xFFFF).i16(5).i16(7).u8(9).take());
  ASSERT_TRUE(eggs);
  EXPECT_EQ(eggs->packet_length, -2);
  ASSERT_EQ(eggs->egg_list.size(), 3u);
  EXPECT_EQ(eggs->egg_list[0].index, -1);
  EXPECT_TRUE(display_text(*eggs).ends_with(
      " egg_list([] as Vec)[4, 6]: \n  >PeteggitemInfo\n index(short as i16)[0, 2]: -1"
      "\n  >PeteggitemInfo\n index(short as i16)[0, 2]: 5"
      "\n  >PeteggitemInfo\n index(short as i16)[0, 2]: 7"));
  EXPECT_NE(debug_text(*eggs).find("egg_list[4, 6]: \"[[FF, FF], [05, 00], [07, 00]]\""),
            std::string::npos);

  // A list entry in JSON is not read.
  const auto from_json = read_json<PacketZcPeteggList>(
      R"({"packet_length": 6, "egg_list": [{"index": 3}], "/egg_list": 1})");
  ASSERT_TRUE(from_json);
  EXPECT_TRUE(from_json->egg_list.empty());
  EXPECT_EQ(from_json->packet_length, 6);

  // Three eggs under a stale length: the length is written as it stands, and
  // a second write gives the same bytes.
  PacketZcPeteggList list;
  list.packet_length = 4;
  std::vector<PeteggitemInfo> records(3);
  for (std::int16_t i = 0; i < 3; ++i) records[static_cast<std::size_t>(i)].index = i + 1;
  list.set_egg_list(records);
  list.fill_raw();
  const Bytes written = bytes_of({0xA6, 0x01, 4, 0, 1, 0, 2, 0, 3, 0});
  EXPECT_EQ(list.raw(), written);
  EXPECT_EQ(list.egg_list_raw.size(), 3u);
  list.fill_raw();
  EXPECT_EQ(list.raw(), written);
}

TEST(CompanionPet, JsonReaders) {
  for (std::string_view text : {R"({})", R"({"packet_id": "0x0101", "result": "x"})"}) {
    const auto capture = read_json<PacketZcStartCapture>(text);
    ASSERT_TRUE(capture) << text;
    EXPECT_EQ(capture->packet_id, 0x019e) << text;
    EXPECT_EQ(capture->to_json(0), "{\n\"packet_id\": \"0x9e01\"\n}");
  }
  const auto command = read_json<PacketCzCommandPet>(R"({"c_sub": "-1"})");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->c_sub, -1);
  const auto capture = read_json<PacketCzTrycaptureMonster>(R"({"target_aid": "4294967295"})");
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->target_aid, 4294967295u);

  testing::expect_json_error<PacketCzCommandPet>(R"({"c_sub": "128"})",
                                                 "Invalid value 128 for c_sub");
  testing::expect_json_error<PacketCzTrycaptureMonster>(R"({"target_aid": "-1"})",
                                                        "Invalid value -1 for target_aid");
  // The first bad field in wire order is the one named.
  testing::expect_json_error<PacketZcPropertyPet>(R"({"job": "x", "n_level": "40000"})",
                                                  "Invalid value 40000 for n_level");
  const auto pet = read_json<PacketZcPropertyPet>(R"({"job": "7"})", 20081125u);
  ASSERT_TRUE(pet);
  EXPECT_EQ(pet->job, 7);
}

// The rules every generated message follows, shown on the pet messages.
TEST(CompanionPet, GeneratedMessageRules) {
  // Each name byte is a character of the same code; written back, each
  // character gives its low 8 bits.
  const Bytes wire = FixtureWriter().u16(0x01a5).bytes({'A', 'B', 0, 'C', 0xE9}).zeros(19).take();
  auto rename = *PacketCzRenamePet::from(wire);
  EXPECT_EQ(rename.sz_name[4], U'\u00E9');
  EXPECT_EQ(display_text(rename),
            "PacketCzRenamePet\n packet_id(short as i16)[0, 2]: 0XA501,\n"
            " sz_name(char[] as char[])[2, 26]: ABC\xC3\xA9");
  rename.fill_raw();
  EXPECT_EQ(rename.raw(), wire);
  // NULs stay in the JSON text, escaped.
  EXPECT_NE(rename.to_json(0).find("\"AB\\u0000C\xC3\xA9" + testing::escaped_nuls(19) + "\""),
            std::string::npos);

  auto wide = read_json<PacketCzRenamePet>(R"({"sz_name": "Ā\u20ACz"})");
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->sz_name[1], U'\u20AC');
  // Until it is written, a value read from JSON shows zero raw bytes.
  std::string zeros = "00";
  for (int i = 1; i < 24; ++i) zeros += ", 00";
  EXPECT_EQ(
      debug_text(*wide),
      "PacketCzRenamePet { packet_id[0, 2]: \"[A5, 01]\", sz_name[2, 26]: \"[" + zeros + "]\" }");
  EXPECT_TRUE(wide->raw().empty());
  wide->fill_raw();
  EXPECT_EQ(Bytes(wide->raw().begin(), wide->raw().begin() + 5),
            bytes_of({0xA5, 0x01, 0x00, 0xAC, 'z'}));

  // Display has no line feed at its end; printing adds one.
  const PacketZcPetAct act =
      *PacketZcPetAct::from(FixtureWriter().u16(0x01aa).i32(-5).i32(50001).take());
  const std::string text = display_text(act);
  EXPECT_EQ(text,
            "PacketZcPetAct\n packet_id(short as i16)[0, 2]: 0XAA01,\n"
            " gid(int as i32)[2, 6]: -5,\n data(int as i32)[6, 10]: 50001");
  ::testing::internal::CaptureStdout();
  act.display();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), text + "\n");
}

}  // namespace
}  // namespace kelvanor::packets::companion_pet_test
