// The homunculus, mercenary, companion skill and command, and elemental
// messages: every fixed layout against its table, the mercenary's first
// report in both layouts, the skill lists counted by the input's length, the
// packed destination of a companion, flags, and the printed forms.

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

namespace kelvanor::packets::companion_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::fixed_layout;
using testing::kBool;
using testing::kChars;
using testing::kI16;
using testing::kI32;
using testing::kI8;
using testing::kLong;
using testing::kU16;
using testing::kU32;
using testing::kU8;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

// The eight combat values every companion status carries, in wire order.
void add_combat(std::vector<testing::FixedField>& fields) {
  for (std::string_view name : {"atk", "matk", "hit", "critical", "def", "mdef", "flee", "aspd"}) {
    fields.push_back({name, kI16, 2});
  }
}

testing::LayoutCase homunculus_properties() {
  std::vector<testing::FixedField> fields = {{"sz_name", kChars, 24},     {"b_modified", kU8, 1},
                                             {"n_level", kI16, 2},        {"n_fullness", kI16, 2},
                                             {"n_relationship", kI16, 2}, {"itid", kU16, 2}};
  add_combat(fields);
  for (std::string_view name : {"hp", "max_hp", "sp", "max_sp"}) fields.push_back({name, kI16, 2});
  fields.push_back({"exp", kI32, 4});
  fields.push_back({"max_exp", kI32, 4});
  fields.push_back({"skpoint", kI16, 2});
  fields.push_back({"atkrange", kI16, 2});
  return fixed_layout(PacketZcPropertyHomun::type_desc(), 71, fields);
}

testing::LayoutCase mercenary_properties() {
  std::vector<testing::FixedField> fields = {
      {"name", kChars, 24}, {"level", kI16, 2}, {"faith", kI16, 2}, {"summon_count", kI16, 2}};
  add_combat(fields);
  for (std::string_view name : {"hp", "max_hp", "sp", "max_sp", "atkrange"}) {
    fields.push_back({name, kI16, 2});
  }
  fields.push_back({"exp", kI32, 4});
  return fixed_layout(PacketZcPropertyMerce::type_desc(), 62, fields);
}

testing::LayoutCase mercenary_property_update() {
  std::vector<testing::FixedField> fields;
  add_combat(fields);
  fields.push_back({"name", kChars, 24});
  for (std::string_view name : {"level", "hp", "max_hp", "sp", "max_sp"}) {
    fields.push_back({name, kI16, 2});
  }
  fields.push_back({"expire_date", kLong, 4});
  fields.push_back({"faith", kI16, 2});
  fields.push_back({"toal_call_num", kI32, 4});
  fields.push_back({"approval_monster_kill_counter", kI32, 4});
  return fixed_layout(PacketZcMerProperty::type_desc(), 66, fields);
}

// The counters joined the mercenary's first report on 20071106; before it
// the attack range follows the loyalty.
testing::LayoutCase mercenary_init() {
  testing::LayoutCase layout{&PacketZcMerInit::type_desc(),
                             {{0u, 20071105u, 72}, {20071106u, testing::kNewest, 80}},
                             {{"packet_id", kI16, 2, {0, 0}}, {"aid", kI32, 4, {2, 2}}}};
  int at = 6;
  for (std::string_view name : {"atk", "matk", "hit", "critical", "def", "mdef", "flee", "aspd"}) {
    layout.fields.push_back({name, kI16, 2, {at, at}});
    at += 2;
  }
  layout.fields.push_back({"name", kChars, 24, {22, 22}});
  layout.fields.push_back({"level", kI16, 2, {46, 46}});
  at = 48;
  for (std::string_view name : {"hp", "max_hp", "sp", "max_sp"}) {
    layout.fields.push_back({name, kI32, 4, {at, at}});
    at += 4;
  }
  layout.fields.push_back({"expire_date", kLong, 4, {64, 64}});
  layout.fields.push_back({"faith", kI16, 2, {68, 68}});
  layout.fields.push_back({"toal_call_num", kI32, 4, {-1, 70}});
  layout.fields.push_back({"approval_monster_kill_counter", kI32, 4, {-1, 74}});
  layout.fields.push_back({"atkrange", kI16, 2, {70, 78}});
  return layout;
}

TEST(Companion, EveryFixedLayoutReadsItsSlices) {
  const std::vector<testing::FixedField> skill_update = {{"skid", kU16, 2},
                                                         {"level", kI16, 2},
                                                         {"spcost", kI16, 2},
                                                         {"attack_range", kI16, 2},
                                                         {"upgradable", kBool, 1}};
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketCzReqmakinghomun::type_desc(), 3, {{"result", kBool, 1}}),
      fixed_layout(PacketCzCommandMer::type_desc(), 5, {{"atype", kI16, 2}, {"command", kI8, 1}}),
      homunculus_properties(),
      fixed_layout(PacketZcFeedMer::type_desc(), 5, {{"c_ret", kI8, 1}, {"itid", kU16, 2}}),
      fixed_layout(PacketZcChangestateMer::type_desc(), 12,
                   {{"atype", kI8, 1}, {"state", kI8, 1}, {"gid", kI32, 4}, {"data", kI32, 4}}),
      fixed_layout(PacketCzRenameMer::type_desc(), 26, {{"name", kChars, 24}}),
      fixed_layout(PacketZcHoParChange::type_desc(), 8, {{"var", kU16, 2}, {"value", kI32, 4}}),
      fixed_layout(PacketCzRequestMovenpc::type_desc(), 9,
                   {{"gid", kU32, 4}, {"dest", testing::kFiller, 3}}),
      fixed_layout(PacketCzRequestActnpc::type_desc(), 11,
                   {{"gid", kU32, 4}, {"target_gid", kU32, 4}, {"action", kU8, 1}}),
      fixed_layout(PacketCzRequestMovetoowner::type_desc(), 6, {{"gid", kU32, 4}}),
      fixed_layout(PacketZcHoskillinfoUpdate::type_desc(), 11, skill_update),
      fixed_layout(PacketZcMerSkillinfoUpdate::type_desc(), 11, skill_update),
      fixed_layout(PacketCzMerCommand::type_desc(), 3, {{"command", kI8, 1}}),
      fixed_layout(UnusedPacketCzMerUseSkill::type_desc(), 10,
                   {{"selected_level", kI16, 2}, {"skid", kU16, 2}, {"target_id", kU32, 4}}),
      fixed_layout(UnusedPacketCzMerUpgradeSkilllevel::type_desc(), 4, {{"skid", kU16, 2}}),
      mercenary_properties(),
      mercenary_init(),
      mercenary_property_update(),
      fixed_layout(PacketZcMerParChange::type_desc(), 8, {{"var", kU16, 2}, {"value", kI32, 4}}),
      fixed_layout(PacketZcElInit::type_desc(), 22,
                   {{"aid", kI32, 4},
                    {"hp", kI32, 4},
                    {"max_hp", kI32, 4},
                    {"sp", kI32, 4},
                    {"max_sp", kI32, 4}}),
      fixed_layout(PacketZcElParChange::type_desc(), 8, {{"var", kU16, 2}, {"value", kI32, 4}}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  auto list_message = [](const TypeDesc& type) {
    return testing::DeclaredType{&type,
                                 4,
                                 {{"packet_id", kI16, "0, 2"},
                                  {"packet_length", kI16, "2, 4"},
                                  {"skill_list", "[] as Vec", "4, 41"}}};
  };
  const testing::DeclaredType lists[] = {list_message(PacketZcHoskillinfoList::type_desc()),
                                         list_message(PacketZcMerSkillinfoList::type_desc())};
  testing::expect_declared(lists);
}

// Ids, lengths and framing as the decoder's catalogue has them; the fields as
// the readers of these messages know them; both written apart from the
// declarations.
TEST(Companion, CatalogueReadersAndFraming) {
  const testing::CatalogueLine lines[] = {
      {"PacketCzCommandMer", 0x022d, 5, 5},
      {"PacketCzMerCommand", 0x029f, 3, 3},
      {"PacketCzRenameMer", 0x0231, 26, 26},
      {"PacketCzReqmakinghomun", 0x01ca, 3, 3},
      {"PacketCzRequestActnpc", 0x0233, 11, 11},
      {"PacketCzRequestMovenpc", 0x0232, 9, 9},
      {"PacketCzRequestMovetoowner", 0x0234, 6, 6},
      {"PacketZcChangestateMer", 0x0230, 12, 12},
      {"PacketZcElInit", 0x081d, 22, 22},
      {"PacketZcElParChange", 0x081e, 8, 8},
      {"PacketZcFeedMer", 0x022f, 5, 5},
      {"PacketZcHoParChange", 0x07db, 8, 8},
      {"PacketZcHoskillinfoList", 0x0235, std::nullopt, 4},
      {"PacketZcHoskillinfoUpdate", 0x0239, 11, 11},
      {"PacketZcMerParChange", 0x02a2, 8, 8},
      {"PacketZcMerProperty", 0x029c, 66, 66},
      {"PacketZcMerSkillinfoList", 0x029d, std::nullopt, 4},
      {"PacketZcMerSkillinfoUpdate", 0x029e, 11, 11},
      {"PacketZcPropertyHomun", 0x022e, 71, 71},
      {"PacketZcPropertyMerce", 0x027d, 62, 62},
      {"UnusedPacketCzMerUpgradeSkilllevel", 0x02a1, 4, 4},
      {"UnusedPacketCzMerUseSkill", 0x02a0, 10, 10},
  };
  const PacketVer versions[] = {0u, 20071105u, 20071106u, testing::kNewest};
  testing::expect_catalogue(lines, versions);
  testing::expect_json_failure(lines, {"PacketCzRenameMer"});
  for (const auto& [pv, length] : {std::pair{0u, 72u}, std::pair{20071105u, 72u},
                                   std::pair{20071106u, 80u}, std::pair{testing::kNewest, 80u}}) {
    EXPECT_EQ(packets_parser::packet_len(0x029b, pv), std::optional<std::size_t>(length)) << pv;
    EXPECT_EQ(PacketZcMerInit::base_len_for(pv), length) << pv;
  }

  const testing::ReadField fields[] = {
      {"PacketCzReqmakinghomun", "result", "bool", 2, 3},
      {"PacketCzCommandMer", "atype", "i16", 2, 4},
      {"PacketCzCommandMer", "command", "i8", 4, 5},
      {"PacketZcPropertyHomun", "sz_name", "char[]", 2, 26},
      {"PacketZcPropertyHomun", "b_modified", "u8", 26, 27},
      {"PacketZcPropertyHomun", "n_level", "i16", 27, 29},
      {"PacketZcPropertyHomun", "itid", "u16", 33, 35},
      {"PacketZcPropertyHomun", "atk", "i16", 35, 37},
      {"PacketZcPropertyHomun", "aspd", "i16", 49, 51},
      {"PacketZcPropertyHomun", "hp", "i16", 51, 53},
      {"PacketZcPropertyHomun", "max_sp", "i16", 57, 59},
      {"PacketZcPropertyHomun", "exp", "i32", 59, 63},
      {"PacketZcPropertyHomun", "max_exp", "i32", 63, 67},
      {"PacketZcPropertyHomun", "skpoint", "i16", 67, 69},
      {"PacketZcPropertyHomun", "atkrange", "i16", 69, 71},
      {"PacketZcFeedMer", "c_ret", "i8", 2, 3},
      {"PacketZcFeedMer", "itid", "u16", 3, 5},
      {"PacketZcChangestateMer", "atype", "i8", 2, 3},
      {"PacketZcChangestateMer", "state", "i8", 3, 4},
      {"PacketZcChangestateMer", "gid", "i32", 4, 8},
      {"PacketZcChangestateMer", "data", "i32", 8, 12},
      {"PacketCzRenameMer", "name", "char[]", 2, 26},
      {"PacketCzRequestMovenpc", "gid", "u32", 2, 6},
      {"PacketCzRequestMovenpc", "dest", "u8[]", 6, 9},
      {"PacketCzRequestActnpc", "target_gid", "u32", 6, 10},
      {"PacketCzRequestActnpc", "action", "u8", 10, 11},
      {"PacketCzRequestMovetoowner", "gid", "u32", 2, 6},
      {"PacketZcHoskillinfoList", "packet_length", "i16", 2, 4},
      {"PacketZcHoskillinfoUpdate", "skid", "u16", 2, 4},
      {"PacketZcHoskillinfoUpdate", "attack_range", "i16", 8, 10},
      {"PacketZcHoskillinfoUpdate", "upgradable", "bool", 10, 11},
      {"PacketZcPropertyMerce", "name", "char[]", 2, 26},
      {"PacketZcPropertyMerce", "summon_count", "i16", 30, 32},
      {"PacketZcPropertyMerce", "max_sp", "i16", 54, 56},
      {"PacketZcPropertyMerce", "atkrange", "i16", 56, 58},
      {"PacketZcPropertyMerce", "exp", "i32", 58, 62},
      {"PacketZcMerInit", "aid", "i32", 2, 6},
      {"PacketZcMerInit", "name", "char[]", 22, 46},
      {"PacketZcMerInit", "hp", "i32", 48, 52},
      {"PacketZcMerInit", "expire_date", "i32", 64, 68},
      {"PacketZcMerInit", "faith", "i16", 68, 70},
      {"PacketZcMerInit", "toal_call_num", "i32", 70, 74},
      {"PacketZcMerInit", "approval_monster_kill_counter", "i32", 74, 78},
      {"PacketZcMerInit", "atkrange", "i16", 78, 80},
      {"PacketZcMerProperty", "name", "char[]", 18, 42},
      {"PacketZcMerProperty", "hp", "i16", 44, 46},
      {"PacketZcMerProperty", "expire_date", "i32", 52, 56},
      {"PacketZcMerProperty", "approval_monster_kill_counter", "i32", 62, 66},
      {"PacketZcMerSkillinfoList", "packet_length", "i16", 2, 4},
      {"PacketZcMerSkillinfoUpdate", "skid", "u16", 2, 4},
      {"PacketZcMerSkillinfoUpdate", "upgradable", "bool", 10, 11},
      {"PacketCzMerCommand", "command", "i8", 2, 3},
      {"UnusedPacketCzMerUseSkill", "selected_level", "i16", 2, 4},
      {"UnusedPacketCzMerUseSkill", "skid", "u16", 4, 6},
      {"UnusedPacketCzMerUseSkill", "target_id", "u32", 6, 10},
      {"UnusedPacketCzMerUpgradeSkilllevel", "skid", "u16", 2, 4},
  };
  testing::expect_read_fields(fields, 20071106u);

  const testing::FramedIdentity identities[] = {
      {&PacketCzReqmakinghomun::type_desc(), 0x01ca, "0xca01", 3},
      {&PacketCzCommandMer::type_desc(), 0x022d, "0x2d02", 5},
      {&PacketZcPropertyHomun::type_desc(), 0x022e, "0x2e02", 71},
      {&PacketZcFeedMer::type_desc(), 0x022f, "0x2f02", 5},
      {&PacketZcChangestateMer::type_desc(), 0x0230, "0x3002", 12},
      {&PacketCzRenameMer::type_desc(), 0x0231, "0x3102", 26},
      {&PacketZcHoParChange::type_desc(), 0x07db, "0xdb07", 8},
      {&PacketCzRequestMovenpc::type_desc(), 0x0232, "0x3202", 9},
      {&PacketCzRequestActnpc::type_desc(), 0x0233, "0x3302", 11},
      {&PacketCzRequestMovetoowner::type_desc(), 0x0234, "0x3402", 6},
      {&PacketZcHoskillinfoList::type_desc(), 0x0235, "0x3502", 4, true},
      {&PacketZcHoskillinfoUpdate::type_desc(), 0x0239, "0x3902", 11},
      {&PacketZcMerSkillinfoList::type_desc(), 0x029d, "0x9d02", 4, true},
      {&PacketZcMerSkillinfoUpdate::type_desc(), 0x029e, "0x9e02", 11},
      {&PacketCzMerCommand::type_desc(), 0x029f, "0x9f02", 3},
      {&UnusedPacketCzMerUseSkill::type_desc(), 0x02a0, "0xa002", 10},
      {&UnusedPacketCzMerUpgradeSkilllevel::type_desc(), 0x02a1, "0xa102", 4},
      {&PacketZcPropertyMerce::type_desc(), 0x027d, "0x7d02", 62},
      {&PacketZcMerProperty::type_desc(), 0x029c, "0x9c02", 66},
      {&PacketZcMerParChange::type_desc(), 0x02a2, "0xa202", 8},
      {&PacketZcElInit::type_desc(), 0x081d, "0x1d08", 22},
      {&PacketZcElParChange::type_desc(), 0x081e, "0x1e08", 8},
  };
  testing::expect_framing(identities, versions);
  const testing::IdentityCase init[] = {
      {&PacketZcMerInit::type_desc(), 20071105u, "0x9b02", 72},
      {&PacketZcMerInit::type_desc(), 20071106u, "0x9b02", 80},
  };
  testing::expect_identity(init);
}

TEST(Companion, ElementalParameterChangeInEveryForm) {
  const Bytes wire = bytes_of({0x1e, 0x08, 0x05, 0x00, 0x64, 0x00, 0x00, 0x00});
  const auto change = PacketZcElParChange::from(wire);
  ASSERT_TRUE(change);
  EXPECT_EQ(display_text(*change),
            "PacketZcElParChange\n"
            " packet_id(short as i16)[0, 2]: 0X1E08,\n"
            " var(unsigned short as u16)[2, 4]: 5,\n"
            " value(int as i32)[4, 8]: 100");
  EXPECT_EQ(debug_text(*change),
            "PacketZcElParChange { packet_id[0, 2]: \"[1E, 08]\", var[2, 4]: \"[05, 00]\", "
            "value[4, 8]: \"[64, 00, 00, 00]\" }");
  EXPECT_EQ(pretty_debug_text(*change),
            "PacketZcElParChange {\n"
            "    packet_id[0, 2]: \"[1E, 08]\",\n"
            "    var[2, 4]: \"[05, 00]\",\n"
            "    value[4, 8]: \"[64, 00, 00, 00]\",\n"
            "}");
  EXPECT_EQ(change->to_json(0), "{\n\"packet_id\": \"0x1e08\",\n\"var\": 5,\n\"value\": 100\n}");

  Bytes longer = wire;
  longer.insert(longer.end(), {0xAA, 0xBB, 0xCC});
  const auto same = PacketZcElParChange::from(longer);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->raw(), wire);
  EXPECT_EQ(same->to_json(0), change->to_json(0));
  EXPECT_EQ(PacketZcElParChange::from(std::span(wire).first(7)).error(),
            (DecodeError{7, std::nullopt, 7}));

  const auto init = PacketZcElInit::from(
      FixtureWriter().u16(0x081d).i32(1).u32(0xFFFFFFFFu).i32(3).i32(4).i32(5).take());
  ASSERT_TRUE(init);
  EXPECT_NE(display_text(*init).find(" hp(int as i32)[6, 10]: -1,\n"), std::string::npos);
  EXPECT_NE(init->to_json(0).find("\"hp\": -1,"), std::string::npos);
}

TEST(Companion, MercenaryFirstReportInBothLayouts) {
  FixtureWriter head;
  head.u16(0x029b).i32(-9);
  for (std::int16_t v = 1; v <= 8; ++v) head.i16(static_cast<std::int16_t>(v * 10));
  head.fixed_text("Mira", 24).i16(40).i32(900).i32(1000).i32(50).i32(60).i32(1700000000).i16(-2);
  const Bytes old_form = FixtureWriter(head).i16(5).take();
  const Bytes new_form = FixtureWriter(head).i32(7).i32(123).i16(5).take();
  ASSERT_EQ(old_form.size(), 72u);
  ASSERT_EQ(new_form.size(), 80u);

  const auto old_read = PacketZcMerInit::from(old_form, 20071105u);
  ASSERT_TRUE(old_read);
  EXPECT_EQ(old_read->atkrange, 5);
  EXPECT_EQ(old_read->toal_call_num, 0);
  EXPECT_EQ(old_read->approval_monster_kill_counter, 0);
  EXPECT_EQ(old_read->raw(), old_form);
  EXPECT_EQ(PacketZcMerInit::from(old_form, 20071106u).error(),
            (DecodeError{72, std::nullopt, 72}));
  // The newer layout read at an older version keeps 72 bytes: bytes 70-71
  // are taken as the attack range.
  const auto cut = PacketZcMerInit::from(new_form, 20071105u);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->raw(), Bytes(new_form.begin(), new_form.begin() + 72));
  EXPECT_EQ(cut->atkrange, 7);

  auto mercenary = *PacketZcMerInit::from(new_form, 20071106u);
  EXPECT_EQ(mercenary.approval_monster_kill_counter, 123);
  mercenary.fill_raw();
  EXPECT_EQ(mercenary.raw(), new_form);
  mercenary.fill_raw_with_packetver(20071105u);
  EXPECT_EQ(mercenary.raw(), old_form);
  EXPECT_TRUE(
      display_text(*old_read).ends_with(" toal_call_num(int as i32)[70, 74]: 0,\n"
                                        " approval_monster_kill_counter(int as i32)[74, 78]: 0,\n"
                                        " atkrange(short as i16)[78, 80]: 5"));
  EXPECT_NE(debug_text(*old_read).find("atkrange[78, 80]: \"[05, 00]\""), std::string::npos);
  // Written from the older layout with no version: eight zero bytes between
  // the loyalty and the attack range.
  auto widened = *old_read;
  widened.fill_raw();
  Bytes expected(old_form.begin(), old_form.begin() + 70);
  expected.insert(expected.end(), 8, 0);
  expected.insert(expected.end(), {5, 0});
  EXPECT_EQ(widened.raw(), expected);

  // The mercenary parameter change, printed.
  const auto par = PacketZcMerParChange::from(FixtureWriter().u16(0x02a2).u16(190).i32(-1).take());
  ASSERT_TRUE(par);
  EXPECT_EQ(display_text(*par),
            "PacketZcMerParChange\n packet_id(short as i16)[0, 2]: 0XA202,\n"
            " var(unsigned short as u16)[2, 4]: 190,\n value(int as i32)[4, 8]: -1");
  EXPECT_EQ(debug_text(*par),
            "PacketZcMerParChange { packet_id[0, 2]: \"[A2, 02]\", var[2, 4]: \"[BE, 00]\", "
            "value[4, 8]: \"[FF, FF, FF, FF]\" }");
}

TEST(Companion, DestinationIsAPackedCell) {
  const struct {
    std::string_view json;
    Bytes dest;
  } cases[] = {
      {R"({"gid": "5", "dest": {"x": 100, "y": 200, "dir": 3}})", bytes_of({0x19, 0x0C, 0x83})},
      {R"({"dest": {"x": 1023, "y": 1023, "dir": 15}})", bytes_of({0xFF, 0xFF, 0xFF})},
      // Only the low 4 bits of the direction are packed.
      {R"({"dest": {"x": 0, "y": 0, "dir": 16}})", bytes_of({0x00, 0x00, 0x00})},
      {R"({"dest": {"x": 1024, "y": 1, "dir": 1}})", bytes_of({0x00, 0x00, 0x11})},
  };
  for (const auto& c : cases) {
    auto move = read_json<PacketCzRequestMovenpc>(c.json);
    ASSERT_TRUE(move) << c.json;
    EXPECT_EQ(Bytes(move->dest.begin(), move->dest.end()), c.dest) << c.json;
    move->fill_raw();
    EXPECT_EQ(Bytes(move->raw().begin() + 6, move->raw().end()), c.dest) << c.json;
  }
  auto move = *read_json<PacketCzRequestMovenpc>(cases[0].json);
  EXPECT_EQ(move.gid, 5u);
  EXPECT_EQ(display_text(move),
            "PacketCzRequestMovenpc\n packet_id(short as i16)[0, 2]: 0X3202,\n"
            " gid(unsigned long as u32)[2, 6]: 5,\n"
            " dest(unsigned char[] as u8[])[6, 9]: [2512131]");
  move.fill_raw();
  EXPECT_EQ(
      debug_text(move),
      "PacketCzRequestMovenpc { packet_id[0, 2]: \"[32, 02]\", gid[2, 6]: \"[05, 00, 00, 00]\", "
      "dest[6, 9]: \"[19, 0C, 83]\" }");
  EXPECT_EQ(move.to_json(0),
            "{\n\"packet_id\": \"0x3202\",\n\"gid\": 5,\n"
            "\"dest\": {\"x\": 100, \"y\": 200, \"dir\": 3}\n}");

  // A bad or missing member of the cell fails the reader.
  for (std::string_view text :
       {R"({"dest": {"x": 70000, "y": 1, "dir": 1}})", R"({})", R"({"gid": "5"})"}) {
    testing::expect_json_error<PacketCzRequestMovenpc>(text, "Invalid value x for dest");
  }
  testing::expect_json_error<PacketCzRequestMovenpc>(R"({"dest": {"x": 1, "y": -1, "dir": 1}})",
                                                     "Invalid value y for dest");
  testing::expect_json_error<PacketCzRequestMovenpc>(R"({"dest": {"x": 1, "y": 1}})",
                                                     "Invalid value dir for dest");
}

TEST(Companion, SkillListsHoldWholeRecords) {
  for (const TypeDesc* type :
       {&PacketZcHoskillinfoList::type_desc(), &PacketZcMerSkillinfoList::type_desc()}) {
    const testing::ListCountCase cases[] = {
        {type, 4, 0},
        {type, 40, 0},
        {type, 4 + 2 * 37 + 10, 2},
    };
    testing::expect_list_counts(cases);
    EXPECT_FALSE(type->decode(bytes_of({0, 0, 88}), 0)) << type->name;
  }

  FixtureWriter w;
  w.u16(0x0235).i16(88);
  for (std::int16_t skid : {8001, 8002}) {
    w.i16(skid).i32(16).i16(5).i16(-1).i16(1).fixed_text("HLIF_HEAL", 24).i8(1);
  }
  w.zeros(10);
  const auto list = PacketZcHoskillinfoList::from(w.take());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->packet_length, 88);
  ASSERT_EQ(list->skill_list.size(), 2u);
  EXPECT_EQ(list->skill_list[1].skid, 8002);
  EXPECT_EQ(list->raw().size(), 78u);
  EXPECT_NE(display_text(*list).find("skill_list([] as Vec)[4, 41]: \n  >SKILLINFO\n"),
            std::string::npos);

  const auto from_json = read_json<PacketZcMerSkillinfoList>(
      R"({"packet_length": "41", "skill_list": [{"skid": 1}], "/skill_list": 1})");
  ASSERT_TRUE(from_json);
  EXPECT_TRUE(from_json->skill_list.empty());
  EXPECT_EQ(from_json->packet_length, 41);
  EXPECT_EQ(from_json->to_json(0), "{\n\"packet_id\": \"0x9d02\",\n\"packet_length\": 41\n}");
}

TEST(Companion, HomunculusValuesFlagsAndJson) {
  // The experience values are signed, from bytes 59-63 and 63-67.
  FixtureWriter w;
  w.u16(0x022e).fixed_text("Lif", 24).u8(3).zeros(32).u32(0xFFFFFFFEu).i32(-3).i16(2).i16(1);
  const Bytes wire = w.take();
  ASSERT_EQ(wire.size(), 71u);
  const auto homun = PacketZcPropertyHomun::from(wire);
  ASSERT_TRUE(homun);
  EXPECT_EQ(homun->exp, -2);
  EXPECT_EQ(homun->max_exp, -3);
  EXPECT_EQ(homun->b_modified, 3);
  EXPECT_EQ(PacketZcPropertyHomun::from(std::span(wire).first(70)).error(),
            (DecodeError{70, std::nullopt, 70}));
  EXPECT_NE(display_text(*homun).find(",\n exp(int as i32)[59, 63]: -2,\n"
                                      " max_exp(int as i32)[63, 67]: -3,\n"),
            std::string::npos);

  // A flag is true for the byte 1 alone; any other byte reads false, stays
  // in the raw copy and is written as 0.
  auto update = *PacketZcHoskillinfoUpdate::from(
      FixtureWriter().u16(0x0239).u16(8002).i16(3).i16(12).i16(1).u8(2).take());
  EXPECT_FALSE(update.upgradable);
  EXPECT_EQ(update.upgradable_raw[0], 2);
  update.fill_raw();
  EXPECT_EQ(update.raw()[10], 0);
  const auto make = PacketCzReqmakinghomun::from(bytes_of({0xCA, 0x01, 0x01}));
  ASSERT_TRUE(make);
  EXPECT_TRUE(make->result);

  const auto command = read_json<PacketCzMerCommand>(R"({"command": "-1"})");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->command, -1);
  testing::expect_json_error<PacketCzReqmakinghomun>(R"({"result": "1"})",
                                                     "Invalid value 1 for result");
  testing::expect_json_error<PacketCzMerCommand>(R"({"command": "128"})",
                                                 "Invalid value 128 for command");
  testing::expect_json_error<PacketCzCommandMer>(R"({"atype": "x", "command": "1"})",
                                                 "Invalid value x for atype");
  testing::expect_json_error<PacketZcHoParChange>(R"({"var": "-1"})", "Invalid value -1 for var");
  testing::expect_json_error<PacketZcElParChange>(R"({"var": "65536"})",
                                                  "Invalid value 65536 for var");
  testing::expect_json_error<PacketZcElInit>(R"({"max_hp": "abc"})",
                                             "Invalid value abc for max_hp");
  const auto widest = read_json<PacketZcElParChange>(R"({"var": "65535"})");
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->var, 65535);

  // The homunculus feeding answer, printed.
  const auto feed = PacketZcFeedMer::from(bytes_of({0x2F, 0x02, 0xFF, 0x11, 0x02}));
  ASSERT_TRUE(feed);
  EXPECT_EQ(display_text(*feed),
            "PacketZcFeedMer\n packet_id(short as i16)[0, 2]: 0X2F02,\n"
            " c_ret(char as i8)[2, 3]: -1,\n itid(unsigned short as u16)[3, 5]: 529");
  EXPECT_EQ(debug_text(*feed),
            "PacketZcFeedMer { packet_id[0, 2]: \"[2F, 02]\", c_ret[2, 3]: \"[FF]\", "
            "itid[3, 5]: \"[11, 02]\" }");
}

}  // namespace
}  // namespace kelvanor::packets::companion_test
