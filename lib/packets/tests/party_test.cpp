// The party messages of creation, the member list, chat, invitations,
// membership, options and member status: every layout against its table,
// identities and framing by packet version, the message forms on the answer
// to party creation, and the cases of each group.

#include <kelvanor/packets/messages/party.hpp>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packet_unknown.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::party_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;
using testing::LayoutCase;
using testing::LayoutField;
using testing::name_at;
using testing::read_json;
using testing::single_band_layout;
using Bytes = std::vector<std::uint8_t>;

const LayoutField kAid{"aid", "unsigned long as u32", 4, {2}};
const LayoutField kGrid{"grid", "unsigned long as u32", 4, {2}};

std::vector<LayoutField> member_fields() {
  return {kAid,
          {"role", "unsigned long as u32", 4, {6}},
          {"x_pos", "short as i16", 2, {10}},
          {"y_pos", "short as i16", 2, {12}},
          {"state", "unsigned char as u8", 1, {14}},
          name_at("group_name", 15),
          name_at("character_name", 39),
          {"map_name", "char[] as char[]", 16, {63}}};
}

std::vector<LayoutField> option_fields() {
  return {{"exp_option", "unsigned long as u32", 4, {2}},
          {"item_pickup_rule", "unsigned char as u8", 1, {6}},
          {"item_division_rule", "unsigned char as u8", 1, {7}}};
}

TEST(Party, EveryLayoutReadsItsSlices) {
  std::vector<LayoutField> member2 = member_fields();
  member2.push_back({"item_pickup_rule", "unsigned char as u8", 1, {79}});
  member2.push_back({"item_division_rule", "unsigned char as u8", 1, {80}});
  const LayoutCase layouts[] = {
      single_band_layout(PacketCzMakeGroup::type_desc(), 26, {name_at("group_name", 2)}),
      single_band_layout(PacketCzMakeGroup2::type_desc(), 28,
                         {name_at("group_name", 2),
                          {"item_pickup_rule", "unsigned char as u8", 1, {26}},
                          {"item_division_rule", "unsigned char as u8", 1, {27}}}),
      single_band_layout(PacketZcAckMakeGroup::type_desc(), 3,
                         {{"result", "unsigned char as u8", 1, {2}}}),
      single_band_layout(PacketCzReqJoinGroup::type_desc(), 6, {kAid}),
      single_band_layout(
          PacketZcAckReqJoinGroup::type_desc(), 27,
          {name_at("character_name", 2), {"answer", "unsigned char as u8", 1, {26}}}),
      single_band_layout(PacketZcReqJoinGroup::type_desc(), 30, {kGrid, name_at("group_name", 6)}),
      single_band_layout(PacketCzJoinGroup::type_desc(), 10,
                         {kGrid, {"answer", "int as i32", 4, {6}}}),
      single_band_layout(PacketCzPartyJoinReq::type_desc(), 26, {name_at("character_name", 2)}),
      single_band_layout(PacketZcPartyJoinReqAck::type_desc(), 30,
                         {name_at("character_name", 2), {"answer", "long as i32", 4, {26}}}),
      single_band_layout(PacketZcPartyJoinReq::type_desc(), 30, {kGrid, name_at("group_name", 6)}),
      single_band_layout(PacketCzPartyJoinReqAck::type_desc(), 7,
                         {kGrid, {"b_accept", "bool as bool", 1, {6}}}),
      single_band_layout(PacketCzPartyConfig::type_desc(), 3,
                         {{"b_refuse_join_msg", "bool as bool", 1, {2}}}),
      single_band_layout(PacketZcPartyConfig::type_desc(), 3,
                         {{"b_refuse_join_msg", "bool as bool", 1, {2}}}),
      single_band_layout(PacketCzReqLeaveGroup::type_desc(), 2, {}),
      single_band_layout(PacketCzReqExpelGroupMember::type_desc(), 30,
                         {kAid, name_at("character_name", 6)}),
      single_band_layout(PacketZcAddMemberToGroup::type_desc(), 79, member_fields()),
      single_band_layout(PacketZcAddMemberToGroup2::type_desc(), 81, member2),
      single_band_layout(
          PacketZcDeleteMemberFromGroup::type_desc(), 31,
          {kAid, name_at("character_name", 6), {"result", "unsigned char as u8", 1, {30}}}),
      single_band_layout(PacketZcGroupinfoChange::type_desc(), 6,
                         {{"exp_option", "unsigned long as u32", 4, {2}}}),
      single_band_layout(PacketCzChangeGroupexpoption::type_desc(), 6,
                         {{"exp_option", "unsigned long as u32", 4, {2}}}),
      single_band_layout(PacketCzGroupinfoChangeV2::type_desc(), 8, option_fields()),
      single_band_layout(PacketZcReqGroupinfoChangeV2::type_desc(), 8, option_fields()),
      single_band_layout(PacketCzChangeGroupMaster::type_desc(), 6, {kAid}),
      single_band_layout(PacketZcChangeGroupMaster::type_desc(), 10,
                         {{"old_master_aid", "unsigned long as u32", 4, {2}},
                          {"new_master_aid", "unsigned long as u32", 4, {6}}}),
      single_band_layout(PacketZcNotifyHpToGroupm::type_desc(), 10,
                         {kAid, {"hp", "short as i16", 2, {6}}, {"maxhp", "short as i16", 2, {8}}}),
      single_band_layout(PacketZcNotifyHpToGroupmR2::type_desc(), 14,
                         {kAid, {"hp", "int as i32", 4, {6}}, {"maxhp", "int as i32", 4, {10}}}),
      single_band_layout(
          PacketZcNotifyPositionToGroupm::type_desc(), 10,
          {kAid, {"x_pos", "short as i16", 2, {6}}, {"y_pos", "short as i16", 2, {8}}}),
  };
  for (const LayoutCase& layout : layouts) testing::expect_layout(layout);

  // The variable messages and the member record: fixed parts and ranges.
  const testing::DeclaredType variables[] = {
      {&PacketZcGroupList::type_desc(),
       28,
       {{"packet_id", "short as i16", "0, 2"},
        {"packet_length", "short as i16", "2, 4"},
        {"group_name", "char[] as char[]", "4, 28"},
        {"group_info", "[] as Vec", "28, 74"}}},
      {&GroupmemberInfo::type_desc(),
       46,
       {{"aid", "unsigned long as u32", "0, 4"},
        {"character_name", "char[] as char[]", "4, 28"},
        {"map_name", "char[] as char[]", "28, 44"},
        {"role", "unsigned char as u8", "44, 45"},
        {"state", "unsigned char as u8", "45, 46"}}},
      {&PacketCzRequestChatParty::type_desc(),
       4,
       {{"packet_id", "short as i16", "0, 2"},
        {"packet_length", "short as i16", "2, 4"},
        {"msg", "char[] as String", "4, ?"}}},
      {&PacketZcNotifyChatParty::type_desc(),
       8,
       {{"packet_id", "short as i16", "0, 2"},
        {"packet_length", "short as i16", "2, 4"},
        {"aid", "unsigned long as u32", "4, 8"},
        {"msg", "char[] as String", "8, ?"}}},
  };
  testing::expect_declared(variables);
}

TEST(Party, IdentitiesAndFraming) {
  const testing::FramedIdentity identities[] = {
      {&PacketCzMakeGroup::type_desc(), 0x00F9, "0xf900", 26, false},
      {&PacketZcAckMakeGroup::type_desc(), 0x00FA, "0xfa00", 3, false},
      {&PacketZcGroupList::type_desc(), 0x00FB, "0xfb00", 28, true},
      {&PacketCzReqJoinGroup::type_desc(), 0x00FC, "0xfc00", 6, false},
      {&PacketZcAckReqJoinGroup::type_desc(), 0x00FD, "0xfd00", 27, false},
      {&PacketZcReqJoinGroup::type_desc(), 0x00FE, "0xfe00", 30, false},
      {&PacketCzJoinGroup::type_desc(), 0x00FF, "0xff00", 10, false},
      {&PacketCzReqLeaveGroup::type_desc(), 0x0100, "0x0001", 2, false},
      {&PacketZcGroupinfoChange::type_desc(), 0x0101, "0x0101", 6, false},
      {&PacketCzChangeGroupexpoption::type_desc(), 0x0102, "0x0201", 6, false},
      {&PacketCzReqExpelGroupMember::type_desc(), 0x0103, "0x0301", 30, false},
      {&PacketZcAddMemberToGroup::type_desc(), 0x0104, "0x0401", 79, false},
      {&PacketZcDeleteMemberFromGroup::type_desc(), 0x0105, "0x0501", 31, false},
      {&PacketZcNotifyHpToGroupm::type_desc(), 0x0106, "0x0601", 10, false},
      {&PacketZcNotifyPositionToGroupm::type_desc(), 0x0107, "0x0701", 10, false},
      {&PacketCzRequestChatParty::type_desc(), 0x0108, "0x0801", 4, true},
      {&PacketZcNotifyChatParty::type_desc(), 0x0109, "0x0901", 8, true},
      {&PacketCzMakeGroup2::type_desc(), 0x01E8, "0xe801", 28, false},
      {&PacketZcAddMemberToGroup2::type_desc(), 0x01E9, "0xe901", 81, false},
      {&PacketZcPartyJoinReqAck::type_desc(), 0x02C5, "0xc502", 30, false},
      {&PacketZcPartyJoinReq::type_desc(), 0x02C6, "0xc602", 30, false},
      {&PacketCzPartyJoinReqAck::type_desc(), 0x02C7, "0xc702", 7, false},
      {&PacketCzPartyConfig::type_desc(), 0x02C8, "0xc802", 3, false},
      {&PacketZcPartyConfig::type_desc(), 0x02C9, "0xc902", 3, false},
      {&PacketCzGroupinfoChangeV2::type_desc(), 0x07D7, "0xd707", 8, false},
      {&PacketZcReqGroupinfoChangeV2::type_desc(), 0x07D8, "0xd807", 8, false},
      {&PacketCzChangeGroupMaster::type_desc(), 0x07DA, "0xda07", 6, false},
      {&PacketZcChangeGroupMaster::type_desc(), 0x07FC, "0xfc07", 10, false},
      {&PacketZcNotifyHpToGroupmR2::type_desc(), 0x080E, "0x0e08", 14, false},
  };
  const PacketVer versions[] = {0u, 20111102u, 20130320u, 4294967295u};
  testing::expect_framing(identities, versions);

  // The invitation by name: its id by band, and from which version each of
  // the band ids decodes to it (nothing before, the unknown message).
  std::vector<testing::IdentityCase> cases;
  struct Band {
    PacketVer pv;
    std::string_view id_text;
  };
  for (const Band b : {Band{0, "0x8d08"}, Band{20120306, "0x8d08"}, Band{20120307, "0x2909"},
                       Band{20120409, "0x2909"}, Band{20120410, "0x1c09"}, Band{20120417, "0x1c09"},
                       Band{20120418, "0x0208"}, Band{20130319, "0x0208"}, Band{20130320, "0x6d08"},
                       Band{4294967295u, "0x6d08"}}) {
    EXPECT_EQ(PacketCzPartyJoinReq::id_for(b.pv), b.id_text) << b.pv;
    cases.push_back({&PacketCzPartyJoinReq::type_desc(), b.pv, b.id_text, 26});
  }
  testing::expect_identity(cases);
  struct Decoded {
    std::uint16_t id;
    PacketVer first;
  };
  for (const Decoded d :
       {Decoded{0x088D, 20111102}, Decoded{0x0929, 20120307}, Decoded{0x091C, 20120410},
        Decoded{0x0802, 20120418}, Decoded{0x086D, 20130320}}) {
    EXPECT_EQ(packets_parser::decoded_type(d.id, d.first), &PacketCzPartyJoinReq::type_desc())
        << d.id;
    EXPECT_EQ(packets_parser::decoded_type(d.id, 4294967295u), &PacketCzPartyJoinReq::type_desc())
        << d.id;
    EXPECT_EQ(packets_parser::packet_len(d.id, d.first), 26u) << d.id;
    EXPECT_EQ(packets_parser::packet_len(d.id, d.first - 1), std::nullopt) << d.id;
    Bytes wire(26, 0);
    wire[0] = static_cast<std::uint8_t>(d.id);
    wire[1] = static_cast<std::uint8_t>(d.id >> 8);
    const auto before = packets_parser::parse(wire, d.first - 1);
    ASSERT_TRUE(before);
    EXPECT_NE((*before)->as_any().get<PacketUnknown>(), nullptr) << d.id;
    const auto from = packets_parser::parse(wire, d.first);
    ASSERT_TRUE(from);
    EXPECT_NE((*from)->as_any().get<PacketCzPartyJoinReq>(), nullptr) << d.id;
  }
}

// The answer to party creation, FA 00 00: every form of a message.
TEST(Party, AnswerToCreationShowsEveryForm) {
  const auto ack = PacketZcAckMakeGroup::from(bytes_of({0xFA, 0x00, 0x00, 0x09}));
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->raw(), bytes_of({0xFA, 0x00, 0x00}));
  EXPECT_EQ(display_text(*ack),
            "PacketZcAckMakeGroup\n packet_id(short as i16)[0, 2]: 0XFA00,\n result(unsigned char "
            "as u8)[2, 3]: 0");
  EXPECT_EQ(debug_text(*ack),
            "PacketZcAckMakeGroup { packet_id[0, 2]: \"[FA, 00]\", result[2, 3]: \"[00]\" }");
  EXPECT_EQ(pretty_debug_text(*ack),
            "PacketZcAckMakeGroup {\n    packet_id[0, 2]: \"[FA, 00]\",\n    result[2, 3]: "
            "\"[00]\",\n}");
  EXPECT_EQ(ack->to_json(0), "{\n\"packet_id\": \"0xfa00\",\n\"result\": 0\n}");
  EXPECT_FALSE(PacketZcAckMakeGroup::from(bytes_of({0xFA, 0x00})));

  PacketCzMakeGroup make;
  make.group_name = chars_of<24>(U"abc");
  make.fill_raw();
  Bytes expected = bytes_of({0xF9, 0x00, 0x61, 0x62, 0x63});
  expected.resize(26, 0);
  EXPECT_EQ(make.raw(), expected);
  EXPECT_TRUE(display_text(make).ends_with("group_name(char[] as char[])[2, 26]: abc"));
  EXPECT_NE(debug_text(make).find("group_name[2, 26]: \"[61, 62, 63, 00, 00, 00, 00, 00, 00, 00, "
                                  "00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00]\""),
            std::string::npos);
  EXPECT_TRUE(make.to_json(0).ends_with("\"group_name\": \"abc" + escaped_nuls(21) + "\"\n}"));

  // A byte above 0x7F is one character; a character above U+00FF its low byte.
  auto accented = read_json<PacketCzMakeGroup2>(
      "{\"group_name\": \"\u00e9\u0141\", \"item_pickup_rule\": \"+7\"}");
  ASSERT_TRUE(accented);
  EXPECT_EQ(accented->item_pickup_rule, 7);
  accented->fill_raw();
  EXPECT_EQ(accented->raw()[2], 0xE9);
  EXPECT_EQ(accented->raw()[3], 0x41);
  const auto reread = PacketCzMakeGroup2::from(accented->raw());
  ASSERT_TRUE(reread);
  EXPECT_NE(display_text(*reread).find(": \xC3\xA9"
                                       "A,\n"),
            std::string::npos);
}

// From no entries: the id and zeros; the reading rule of each number kind.
TEST(Party, JsonReadingRule) {
  for (const TypeDesc* type :
       {&PacketCzMakeGroup2::type_desc(), &PacketZcAddMemberToGroup::type_desc(),
        &PacketZcGroupList::type_desc()}) {
    SCOPED_TRACE(std::string(type->name));
    const NewMessage made = type->make();
    const std::unique_ptr<Packet> packet(made.packet);
    ASSERT_TRUE(codec::from_json(*type, made.object, JsonEntries{}));
    EXPECT_TRUE(packet->raw().empty());
    packet->fill_raw();
    Bytes expected(codec::base_len(*type, 0), 0);
    expected[0] = static_cast<std::uint8_t>(type->ids[0].id);
    expected[1] = static_cast<std::uint8_t>(type->ids[0].id >> 8);
    EXPECT_EQ(packet->raw(), expected);
  }

  struct Case {
    std::string doc;
    std::string error;
  };
  const auto error_of = [](const auto& read) { return read ? std::string() : read.error(); };
  const Case member[] = {
      {R"({"state": "256"})", "Invalid value 256 for state"},
      {R"({"role": "-1"})", "Invalid value -1 for role"},
      {R"({"aid": "-1"})", "Invalid value -1 for aid"},
      {R"({"x_pos": "-5", "y_pos": "-32768"})", ""},
      {R"({"y_pos": "32768"})", "Invalid value 32768 for y_pos"},
      {R"({"state": "+7", "state": "x"})", ""},
      {R"({"role": "1", "aid": "a"})", "Invalid value a for aid"},
  };
  for (const Case& c : member) {
    EXPECT_EQ(error_of(read_json<PacketZcAddMemberToGroup>(c.doc)), c.error) << c.doc;
  }
  const auto added = read_json<PacketZcAddMemberToGroup>(
      R"({"state": "+7", "state": "x", "x_pos": "-5", "character_name": ")" + std::string(30, 'c') +
      R"("})");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->state, 7);
  EXPECT_EQ(added->x_pos, -5);
  EXPECT_EQ(added->character_name, chars_of<24>(std::u32string(24, U'c')));
  EXPECT_EQ(error_of(read_json<PacketCzMakeGroup2>(R"({"item_division_rule": 256})")),
            "Invalid value 256 for item_division_rule");
  EXPECT_EQ(error_of(read_json<PacketCzPartyJoinReqAck>(R"({"b_accept": "yes"})")),
            "Invalid value yes for b_accept");
  EXPECT_TRUE(read_json<PacketZcPartyConfig>(R"({"b_refuse_join_msg": true})")->b_refuse_join_msg);
}

// A member list of `members` records, `extra` bytes after them.
Bytes group_list(int members, std::size_t extra, std::int16_t length) {
  FixtureWriter w;
  w.u16(0x00FB).i16(length).fixed_text("Party", 24);
  for (int k = 0; k < members; ++k) {
    w.u32(2000000 + k).fixed_text(k == 0 ? "Ana" : "Bruno", 24).fixed_text("vudirivi", 16);
    w.u8(static_cast<std::uint8_t>(k)).u8(0);
  }
  w.fill(0xAB, extra);
  return w.take();
}

TEST(Party, MemberListHoldsWholeRecords) {
  struct Case {
    int members;
    std::size_t extra;
    std::size_t read;
  };
  for (const Case c :
       {Case{0, 0, 0}, Case{0, 45, 0}, Case{1, 10, 1}, Case{1, 45, 1}, Case{2, 0, 2}}) {
    const Bytes wire = group_list(c.members, c.extra, 74);
    SCOPED_TRACE(wire.size());
    const auto list = PacketZcGroupList::from(wire);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->group_info.size(), c.read);
    EXPECT_EQ(list->packet_length, 74);
    EXPECT_EQ(list->raw(), Bytes(wire.begin(), wire.begin() + 28 + 46 * c.read));
  }
  EXPECT_FALSE(PacketZcGroupList::from(Bytes(27, 0)));

  const Bytes wire = group_list(2, 0, 74);
  const auto list = PacketZcGroupList::from(wire);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->group_info[1].aid, 2000001u);
  EXPECT_EQ(list->group_info[1].role, 1);
  EXPECT_EQ(list->group_info_raw[0], Bytes(wire.begin() + 28, wire.begin() + 74));
  const std::string text = display_text(*list);
  EXPECT_NE(text.find(" group_name(char[] as char[])[4, 28]: Party,\n"
                      " group_info([] as Vec)[28, 74]: \n  >GroupmemberInfo\n"
                      " aid(unsigned long as u32)[0, 4]: 2000000,\n"
                      " character_name(char[] as char[])[4, 28]: Ana,\n"
                      " map_name(char[] as char[])[28, 44]: vudirivi,\n"
                      " role(unsigned char as u8)[44, 45]: 0,\n"
                      " state(unsigned char as u8)[45, 46]: 0\n  >GroupmemberInfo\n"),
            std::string::npos);
  EXPECT_EQ(list->to_json(0),
            "{\n\"packet_id\": \"0xfb00\",\n\"packet_length\": 74,\n"
            "\"group_name\": \"Party" +
                escaped_nuls(19) + "\"\n}");
  auto written = *list;
  written.fill_raw();
  EXPECT_EQ(written.raw(), wire);
  EXPECT_EQ(written.group_info_raw.size(), 2u);

  const auto read = read_json<PacketZcGroupList>(
      R"({"packet_length": 120, "group_info": [{"aid": 1}], "group_name": "P"})");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->group_info.empty());
  EXPECT_EQ(read->packet_length, 120);
  EXPECT_TRUE(read->raw().empty());
  EXPECT_TRUE(display_text(*read).ends_with(" group_info([] as Vec)[28, 74]: "));
}

TEST(Party, ChatTextRunsToTheEnd) {
  PacketCzRequestChatParty request;
  request.set_msg(std::string("hi\0", 3));
  request.packet_length = 7;
  request.fill_raw();
  EXPECT_EQ(request.raw(), bytes_of({0x08, 0x01, 0x07, 0x00, 0x68, 0x69, 0x00}));

  const Bytes notice =
      bytes_of({0x09, 0x01, 0x0F, 0x00, 0x01, 0, 0, 0, 0x61, 0x62, 0x63, 0x3A, 0x20, 0x68, 0x00});
  const auto chat = PacketZcNotifyChatParty::from(notice);
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->aid, 1u);
  EXPECT_EQ(chat->msg, "abc: h");
  EXPECT_EQ(chat->raw(), notice);
  EXPECT_EQ(chat->to_json(0),
            "{\n\"packet_id\": \"0x0901\",\n\"packet_length\": 15,\n\"aid\": 1,\n"
            "\"msg\": \"abc: h\"\n}");
  EXPECT_TRUE(debug_text(*chat).ends_with("msg[8, ?]: \"[61, 62, 63, 3A, 20, 68, 00]\" }"));

  const auto inner = PacketZcNotifyChatParty::from(
      bytes_of({0x09, 0x01, 0x0D, 0x00, 0x01, 0, 0, 0, 0x61, 0x00, 0x62, 0x00}));
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->msg, std::string("a\0b", 3));
  EXPECT_TRUE(
      display_text(*inner).ends_with(" msg(char[] as String)[8, ?]: " + std::string("a\0b", 3)));

  const auto empty = PacketZcNotifyChatParty::from(Bytes{0x09, 0x01, 9, 0, 1, 0, 0, 0, 0});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->msg, "");
  EXPECT_EQ(empty->msg_raw, Bytes{0});
  EXPECT_FALSE(PacketZcNotifyChatParty::from(Bytes{0x09, 0x01, 8, 0, 1, 0, 0, 0}));
  EXPECT_FALSE(PacketCzRequestChatParty::from(Bytes{0x08, 0x01, 4, 0}));

  const auto invalid =
      PacketZcNotifyChatParty::from(Bytes{0x09, 0x01, 10, 0, 1, 0, 0, 0, 0xE9, 0x00});
  ASSERT_TRUE(invalid);
  EXPECT_EQ(invalid->msg, "\xEF\xBF\xBD");
  EXPECT_EQ(invalid->msg_raw, bytes_of({0xE9, 0x00}));

  const auto read =
      read_json<PacketCzRequestChatParty>(R"({"msg": "x\u0000", "packet_length": 6})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->msg, std::string("x\0", 2));
  EXPECT_EQ(read_json<PacketZcNotifyChatParty>(R"({"aid": "-1"})").error(),
            "Invalid value -1 for aid");
}

TEST(Party, Invitations) {
  Bytes by_name = bytes_of({0x8D, 0x08, 0x41, 0x6E, 0x6E});
  by_name.resize(26, 0);
  const auto invite = PacketCzPartyJoinReq::from(by_name);
  ASSERT_TRUE(invite);
  EXPECT_EQ(invite->packet_id, 0x088D);
  EXPECT_TRUE(invite->to_json(20130320).starts_with("{\n\"packet_id\": \"0x6d08\",\n"));
  EXPECT_TRUE(display_text(*invite).starts_with(
      "PacketCzPartyJoinReq\n packet_id(short as i16)[0, 2]: 0X8D08,\n"));
  EXPECT_EQ(invite->id(20120410), "0x1c09");

  Bytes band = bytes_of({0x1C, 0x09, 0x41, 0x6E, 0x6E});
  band.resize(26, 0);
  auto round = *PacketCzPartyJoinReq::from(band);
  round.fill_raw_with_packetver(20120410);
  EXPECT_EQ(round.raw(), band);
  // From JSON the id is the version's band.
  const auto read = read_json<PacketCzPartyJoinReq>(R"({"character_name": "Ann"})", 20120418);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->packet_id_raw, (std::array<std::uint8_t, 2>{0x02, 0x08}));

  PacketCzJoinGroup answer;
  answer.grid = 7;
  answer.answer = 1;
  answer.fill_raw();
  EXPECT_EQ(answer.raw(), bytes_of({0xFF, 0x00, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));

  FixtureWriter passed;
  passed.u16(0x00FE).u32(9).fixed_text("Party", 24).u8(0xEE);
  const Bytes passed_wire = passed.take();
  EXPECT_FALSE(PacketZcReqJoinGroup::from(std::span(passed_wire).first(29)));
  const auto group = PacketZcReqJoinGroup::from(passed_wire);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->raw(), Bytes(passed_wire.begin(), passed_wire.begin() + 30));
  EXPECT_EQ(group->grid, 9u);

  const auto report = PacketZcPartyJoinReqAck::from(
      FixtureWriter().u16(0x02C5).fixed_text("Bo", 24).i32(-1).take());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->answer, -1);
  EXPECT_TRUE(display_text(*report).ends_with(" answer(long as i32)[26, 30]: -1"));

  const auto accept = PacketCzPartyJoinReqAck::from(bytes_of({0xC7, 0x02, 1, 0, 0, 0, 2}));
  ASSERT_TRUE(accept);
  EXPECT_FALSE(accept->b_accept);
  auto accept_written = *accept;
  accept_written.fill_raw();
  EXPECT_EQ(accept_written.raw()[6], 0);
}

Bytes member_notice() {
  return FixtureWriter()
      .u16(0x0104)
      .u32(2000000)
      .u32(0)
      .i16(150)
      .i16(98)
      .u8(0)
      .fixed_text("Party", 24)
      .fixed_text("Ana", 24)
      .fixed_text("vudirivi", 16)
      .take();
}

TEST(Party, Membership) {
  PacketCzReqLeaveGroup leave;
  leave.fill_raw();
  EXPECT_EQ(leave.raw(), bytes_of({0x00, 0x01}));
  EXPECT_TRUE(display_text(leave).ends_with("0X0001"));

  PacketCzReqExpelGroupMember expel;
  expel.aid = 2000000;
  expel.character_name = chars_of<24>(U"Ana");
  expel.fill_raw();
  Bytes expected = bytes_of({0x03, 0x01, 0x80, 0x84, 0x1E, 0x00, 0x41, 0x6E, 0x61});
  expected.resize(30, 0);
  EXPECT_EQ(expel.raw(), expected);

  const Bytes wire = member_notice();
  ASSERT_EQ(wire.size(), 79u);
  Bytes longer = wire;
  longer.push_back(0x55);
  const auto added = PacketZcAddMemberToGroup::from(longer);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->raw(), wire);
  EXPECT_EQ(added->aid, 2000000u);
  EXPECT_EQ(added->role, 0u);
  EXPECT_EQ(added->x_pos, 150);
  EXPECT_EQ(added->y_pos, 98);
  EXPECT_EQ(added->state, 0);
  EXPECT_EQ(added->map_name, chars_of<16>(U"vudirivi"));

  Bytes second = wire;
  second[0] = 0xE9;
  second[1] = 0x01;
  second.insert(second.end(), {0x01, 0x02});
  const auto added2 = PacketZcAddMemberToGroup2::from(second);
  ASSERT_TRUE(added2);
  EXPECT_EQ(added2->character_name, added->character_name);
  EXPECT_EQ(added2->item_pickup_rule, 1);
  EXPECT_EQ(added2->item_division_rule, 2);

  EXPECT_EQ(PacketZcAddMemberToGroup::from(std::span(wire).first(78)).error(),
            (DecodeError{63, 79, 78}));
  EXPECT_EQ(PacketZcAddMemberToGroup::from(std::span(wire).first(30)).error(),
            (DecodeError{15, 39, 30}));
  EXPECT_EQ(PacketZcAddMemberToGroup::from(std::span(wire).first(14)).error(),
            (DecodeError{14, std::nullopt, 14}));

  // A name with a NUL inside: the text form skips it.
  Bytes gone = FixtureWriter()
                   .u16(0x0105)
                   .u32(2000000)
                   .bytes({0x41, 0x6E, 0x61, 0x00, 0x78, 0x79})
                   .zeros(18)
                   .u8(7)
                   .take();
  const auto deleted = PacketZcDeleteMemberFromGroup::from(gone);
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->result, 7);
  EXPECT_NE(display_text(*deleted).find(" character_name(char[] as char[])[6, 30]: Anaxy,\n"),
            std::string::npos);
}

TEST(Party, OptionsLeaderAndStatus) {
  const auto options =
      PacketZcReqGroupinfoChangeV2::from(bytes_of({0xD8, 0x07, 0x01, 0, 0, 0, 0x01, 0x00}));
  ASSERT_TRUE(options);
  EXPECT_EQ(options->exp_option, 1u);
  EXPECT_EQ(options->item_pickup_rule, 1);
  EXPECT_EQ(options->item_division_rule, 0);
  EXPECT_FALSE(PacketCzGroupinfoChangeV2::from(bytes_of({0xD7, 0x07, 0x01, 0, 0, 0, 0x01})));
  EXPECT_EQ(read_json<PacketCzGroupinfoChangeV2>(R"({"item_pickup_rule": "256"})").error(),
            "Invalid value 256 for item_pickup_rule");
  EXPECT_EQ(read_json<PacketZcGroupinfoChange>(R"({"exp_option": "4294967295"})")->exp_option,
            4294967295u);

  const auto leader = PacketZcChangeGroupMaster::from(
      bytes_of({0xFC, 0x07, 0x80, 0x84, 0x1E, 0x00, 0x81, 0x84, 0x1E, 0x00}));
  ASSERT_TRUE(leader);
  EXPECT_EQ(leader->old_master_aid, 2000000u);
  EXPECT_EQ(leader->new_master_aid, 2000001u);

  const auto hp = PacketZcNotifyHpToGroupm::from(
      bytes_of({0x06, 0x01, 0x80, 0x84, 0x1E, 0x00, 0xFF, 0xFF, 0xF4, 0x01}));
  ASSERT_TRUE(hp);
  EXPECT_EQ(hp->hp, -1);
  EXPECT_EQ(hp->maxhp, 500);
  EXPECT_NE(display_text(*hp).find(" hp(short as i16)[6, 8]: -1,\n"), std::string::npos);
  EXPECT_EQ(hp->to_json(0),
            "{\n\"packet_id\": \"0x0601\",\n\"aid\": 2000000,\n\"hp\": -1,\n\"maxhp\": 500\n}");

  const Bytes wide = FixtureWriter().u16(0x080E).u32(1).i32(40000).i32(65535).take();
  const auto hp2 = PacketZcNotifyHpToGroupmR2::from(wide);
  ASSERT_TRUE(hp2);
  EXPECT_EQ(hp2->hp, 40000);
  EXPECT_EQ(hp2->maxhp, 65535);
  EXPECT_FALSE(PacketZcNotifyHpToGroupmR2::from(std::span(wide).first(10)));
  EXPECT_FALSE(PacketZcNotifyHpToGroupmR2::from(std::span(wide).first(13)));
  EXPECT_EQ(read_json<PacketZcNotifyHpToGroupm>(R"({"hp": "40000"})").error(),
            "Invalid value 40000 for hp");
  EXPECT_EQ(read_json<PacketZcNotifyHpToGroupmR2>(R"({"hp": "40000"})")->hp, 40000);

  const auto position = PacketZcNotifyPositionToGroupm::from(
      bytes_of({0x07, 0x01, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(position);
  EXPECT_EQ(position->x_pos, -1);
  EXPECT_EQ(position->y_pos, -1);
}

}  // namespace
}  // namespace kelvanor::packets::party_test
