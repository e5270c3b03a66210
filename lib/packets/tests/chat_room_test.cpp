// The chat-room messages: layouts against tables written apart, the member
// list, titles at the end of a message, the requests as the client builds
// them, and room passwords kept out of the text forms.

#include <kelvanor/packets/messages/chat.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::chat_room_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;
using testing::kChars;
using testing::kI16;
using testing::kU32;
using testing::kU8;

TEST(ChatRooms, LayoutsAndCatalogue) {
  using testing::fixed_layout;
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketZcAckCreateChatroom::type_desc(), 3, {{"result", kU8, 1}}),
      fixed_layout(PacketZcDestroyRoom::type_desc(), 6, {{"room_id", kU32, 4}}),
      fixed_layout(PacketCzReqEnterRoom::type_desc(), 14,
                   {{"room_id", kU32, 4}, {"passwd", kChars, 8}}),
      fixed_layout(PacketZcRefuseEnterRoom::type_desc(), 3, {{"result", kU8, 1}}),
      fixed_layout(PacketZcMemberNewentry::type_desc(), 28,
                   {{"curcount", kI16, 2}, {"name", kChars, 24}}),
      fixed_layout(PacketZcMemberExit::type_desc(), 29,
                   {{"curcount", kI16, 2}, {"name", kChars, 24}, {"atype", kU8, 1}}),
      fixed_layout(PacketCzReqRoleChange::type_desc(), 30,
                   {{"role", kU32, 4}, {"name", kChars, 24}}),
      fixed_layout(PacketZcRoleChange::type_desc(), 30, {{"role", kU32, 4}, {"name", kChars, 24}}),
      fixed_layout(PacketCzReqExpelMember::type_desc(), 26, {{"name", kChars, 24}}),
      fixed_layout(PacketCzExitRoom::type_desc(), 2, {}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  const testing::ReadField fields[] = {
      {"PacketCzChangeChatroom", "packet_length", "i16", 2, 4},
      {"PacketCzChangeChatroom", "size", "i16", 4, 6},
      {"PacketCzChangeChatroom", "atype", "u8", 6, 7},
      {"PacketCzChangeChatroom", "passwd", "char[]", 7, 15},
      {"PacketCzChangeChatroom", "title", "String", 15, std::nullopt},
      {"PacketCzCreateChatroom", "packet_length", "i16", 2, 4},
      {"PacketCzCreateChatroom", "size", "i16", 4, 6},
      {"PacketCzCreateChatroom", "atype", "u8", 6, 7},
      {"PacketCzCreateChatroom", "passwd", "char[]", 7, 15},
      {"PacketCzCreateChatroom", "title", "String", 15, std::nullopt},
      {"PacketZcChangeChatroom", "packet_length", "i16", 2, 4},
      {"PacketZcChangeChatroom", "aid", "u32", 4, 8},
      {"PacketZcChangeChatroom", "room_id", "u32", 8, 12},
      {"PacketZcChangeChatroom", "maxcount", "i16", 12, 14},
      {"PacketZcChangeChatroom", "curcount", "i16", 14, 16},
      {"PacketZcChangeChatroom", "atype", "u8", 16, 17},
      {"PacketZcChangeChatroom", "title", "String", 17, std::nullopt},
      {"PacketZcRoomNewentry", "packet_length", "i16", 2, 4},
      {"PacketZcRoomNewentry", "aid", "u32", 4, 8},
      {"PacketZcRoomNewentry", "room_id", "u32", 8, 12},
      {"PacketZcRoomNewentry", "maxcount", "i16", 12, 14},
      {"PacketZcRoomNewentry", "curcount", "i16", 14, 16},
      {"PacketZcRoomNewentry", "atype", "u8", 16, 17},
      {"PacketZcRoomNewentry", "title", "String", 17, std::nullopt},
      {"PacketZcEnterRoom", "packet_length", "i16", 2, 4},
      {"PacketZcEnterRoom", "room_id", "u32", 4, 8},
  };
  testing::expect_read_fields(fields);
  const testing::CatalogueLine catalogue[] = {
      {"PacketCzCreateChatroom", 0x00d5, std::nullopt, 16},
      {"PacketZcAckCreateChatroom", 0x00d6, 3, 3},
      {"PacketZcRoomNewentry", 0x00d7, std::nullopt, 18},
      {"PacketZcDestroyRoom", 0x00d8, 6, 6},
      {"PacketCzReqEnterRoom", 0x00d9, 14, 14},
      {"PacketZcRefuseEnterRoom", 0x00da, 3, 3},
      {"PacketZcEnterRoom", 0x00db, std::nullopt, 8},
      {"PacketZcMemberNewentry", 0x00dc, 28, 28},
      {"PacketZcMemberExit", 0x00dd, 29, 29},
      {"PacketCzChangeChatroom", 0x00de, std::nullopt, 16},
      {"PacketZcChangeChatroom", 0x00df, std::nullopt, 18},
      {"PacketCzReqRoleChange", 0x00e0, 30, 30},
      {"PacketZcRoleChange", 0x00e1, 30, 30},
      {"PacketCzReqExpelMember", 0x00e2, 26, 26},
      {"PacketCzExitRoom", 0x00e3, 2, 2},
  };
  const PacketVer versions[] = {0u, 20120410u, 4294967295u};
  testing::expect_catalogue(catalogue, versions);

  const TypeDesc& member = RoomMember::type_desc();
  ASSERT_EQ(member.fields.size(), 2u);
  EXPECT_EQ(member.fields[0].descriptor, kU32);
  EXPECT_EQ(member.fields[0].label, "0, 4");
  EXPECT_EQ(member.fields[1].descriptor, kChars);
  EXPECT_EQ(member.fields[1].label, "4, 28");
  const FieldDesc& list = PacketZcEnterRoom::type_desc().fields[3];
  EXPECT_EQ(std::string(list.name) + "(" + std::string(list.descriptor) + ")[" +
                std::string(list.label) + "]",
            "member_list([] as Vec)[8, 36]");
  const FieldDesc& passwd = PacketCzCreateChatroom::type_desc().fields[4];
  EXPECT_EQ(std::string(passwd.name) + "(" + std::string(passwd.descriptor) + ")[" +
                std::string(passwd.label) + "]",
            "passwd(char[] as char[])[7, 15]");
  const FieldDesc& title = PacketCzCreateChatroom::type_desc().fields[5];
  EXPECT_EQ(std::string(title.descriptor) + "[" + std::string(title.label) + "]",
            "char[] as String[15, ?]");
}

Bytes enter_room(std::int16_t length, std::size_t members, std::size_t extra = 0) {
  FixtureWriter w;
  w.u16(0x00db).i16(length).u32(7);
  for (std::size_t i = 0; i < members; ++i)
    w.u32(static_cast<std::uint32_t>(i)).fixed_text("Ann", 24);
  w.zeros(extra);
  return w.take();
}

TEST(PacketZcEnterRoom, MembersFollowTheBytesGiven) {
  EXPECT_FALSE(PacketZcEnterRoom::from(Bytes(7, 0)));
  const auto empty = PacketZcEnterRoom::from(enter_room(8, 0));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->member_list.empty());
  EXPECT_TRUE(empty->member_list_raw.empty());
  EXPECT_EQ(empty->raw().size(), 8u);

  const auto two = PacketZcEnterRoom::from(enter_room(70, 2, 6));
  ASSERT_TRUE(two);
  ASSERT_EQ(two->member_list.size(), 2u);
  EXPECT_EQ(two->member_list[1].role, 1u);
  EXPECT_EQ(two->member_list[1].name, (chars_of<24>(U"Ann")));
  EXPECT_EQ(two->raw().size(), 64u);

  auto one = PacketZcEnterRoom::from(enter_room(64, 1));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->member_list.size(), 1u);
  one->fill_raw();
  EXPECT_EQ(one->raw(), enter_room(64, 1));
  EXPECT_EQ(one->member_list_raw.at(0), Bytes(one->raw().begin() + 8, one->raw().end()));
  one->fill_raw();
  EXPECT_EQ(one->raw(), enter_room(64, 1));
  EXPECT_TRUE(display_text(*one).ends_with(
      "member_list([] as Vec)[8, 36]: \n  >RoomMember\n role(unsigned long as "
      "u32)[0, 4]: 0,\n "
      "name(char[] as char[])[4, 28]: Ann"))
      << display_text(*one);
  EXPECT_EQ(one->to_json(0),
            "{\n\"packet_id\": \"0xdb00\",\n\"packet_length\": "
            "64,\n\"room_id\": 7\n}");

  EXPECT_EQ(read_json<RoomMember>(R"({"role": "12a"})").error(), "Invalid value 12a for role");
  EXPECT_EQ(read_json<RoomMember>(R"({"name": "Bo"})")->role, 0u);
}

Bytes room_request(std::uint16_t id, std::int16_t length, std::string_view passwd,
                   std::string_view title) {
  FixtureWriter w;
  w.u16(id).i16(length).i16(20).u8(passwd.empty() ? 1 : 0).fixed_text(passwd, 8).text(title);
  return w.take();
}

TEST(ChatRooms, TitlesAtTheEnd) {
  const auto empty = PacketCzCreateChatroom::from(room_request(0xd5, 16, "", std::string(1, '\0')));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->title, "");
  EXPECT_EQ(empty->title_raw, bytes_of({0}));
  EXPECT_FALSE(PacketCzCreateChatroom::from(room_request(0xd5, 15, "", "")));

  FixtureWriter announce;
  announce.u16(0xd7).i16(18).u32(1).u32(2).i16(20).i16(1).u8(1).u8(0);
  const Bytes announced = announce.take();
  const auto entry = PacketZcRoomNewentry::from(announced);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->title, "");
  EXPECT_FALSE(PacketZcRoomNewentry::from(std::span(announced).first(17)));

  // A request as the client builds it has no closing byte: read back it
  // loses its last title byte, and written again it is one byte shorter.
  const Bytes built = room_request(0xd5, 20, "", "Hello");
  auto read = PacketCzCreateChatroom::from(built);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->title, "Hell");
  read->fill_raw();
  EXPECT_EQ(read->raw().size(), built.size() - 1);
  EXPECT_EQ(read->packet_length, 20);

  const auto ack = PacketZcAckCreateChatroom::from(bytes_of({0xD6, 0x00, 2, 9, 9}));
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->raw().size(), 3u);
  EXPECT_FALSE(PacketZcAckCreateChatroom::from(bytes_of({0xD6, 0x00})));
  const auto destroy = PacketZcDestroyRoom::from(bytes_of({0xD8, 0x00, 7, 0, 0, 0, 1, 1}));
  ASSERT_TRUE(destroy);
  EXPECT_EQ(destroy->raw().size(), 6u);
  EXPECT_FALSE(PacketCzReqExpelMember::from(Bytes(25, 0)));
  EXPECT_EQ(PacketCzReqExpelMember::from(Bytes(27, 0))->raw().size(), 26u);
}

TEST(ChatRooms, BuiltAsTheClientSendsThem) {
  // Create: a five-letter title, limit 20, public; `packet_length` counts
  // the title, which has no closing byte.
  PacketCzCreateChatroom create;
  create.packet_length = 20;
  create.size = 20;
  create.atype = 1;
  create.set_title("Hello");
  create.fill_raw();
  EXPECT_EQ(create.raw(), room_request(0xd5, 20, "", "Hello"));

  PacketCzChangeChatroom change;
  change.packet_length = 18;
  change.size = 20;
  change.atype = 1;
  change.passwd = chars_of<8>(U"xy");
  change.set_title("abc");
  change.fill_raw();
  Bytes want = bytes_of({0xDE, 0x00, 0x12, 0x00, 0x14, 0x00, 0x01, 0x78, 0x79});
  want.resize(15, 0);
  for (int b : {0x61, 0x62, 0x63}) want.push_back(static_cast<std::uint8_t>(b));
  EXPECT_EQ(change.raw(), want);

  PacketCzReqEnterRoom enter;
  enter.room_id = 7;
  enter.fill_raw();
  want = bytes_of({0xD9, 0x00, 0x07, 0x00, 0x00, 0x00});
  want.resize(14, 0);
  EXPECT_EQ(enter.raw(), want);

  PacketCzExitRoom exit;
  exit.fill_raw();
  EXPECT_EQ(exit.raw(), bytes_of({0xE3, 0x00}));
  EXPECT_EQ(exit.to_json(0), "{\n\"packet_id\": \"0xe300\"\n}");

  PacketCzReqRoleChange owner;
  owner.name_ = chars_of<24>(U"Ann");
  owner.fill_raw();
  want = bytes_of({0xE0, 0x00, 0, 0, 0, 0, 0x41, 0x6E, 0x6E});
  want.resize(30, 0);
  EXPECT_EQ(owner.raw(), want);

  PacketCzReqExpelMember expel;
  expel.name_ = chars_of<24>(U"Ann");
  expel.fill_raw();
  want = bytes_of({0xE2, 0x00, 0x41, 0x6E, 0x6E});
  want.resize(26, 0);
  EXPECT_EQ(expel.raw(), want);

  // A character above U+00FF goes out as its low byte; 24 characters fill the
  // name.
  expel.name_ = chars_of<24>(U"\u00E3\u0141");
  expel.fill_raw();
  EXPECT_EQ(expel.raw()[2], 0xE3);
  EXPECT_EQ(expel.raw()[3], 0x41);
  expel.name_ = chars_of<24>(U"abcdefghijklmnopqrstuvwx");
  expel.fill_raw();
  EXPECT_EQ(expel.raw().back(), 'x');
}

TEST(ChatRooms, PasswordsStayOutOfTheTextForms) {
  EXPECT_TRUE(codec::carries_secret(PacketCzCreateChatroom::type_desc()));
  EXPECT_TRUE(codec::carries_secret(PacketCzChangeChatroom::type_desc()));
  EXPECT_TRUE(codec::carries_secret(PacketCzReqEnterRoom::type_desc()));
  EXPECT_FALSE(codec::carries_secret(PacketZcChangeChatroom::type_desc()));

  const auto with = PacketCzChangeChatroom::from(room_request(0xde, 20, "secret", "room!"));
  const auto without = PacketCzChangeChatroom::from(room_request(0xde, 20, "other", "room!"));
  ASSERT_TRUE(with && without);
  EXPECT_EQ(with->passwd, (chars_of<8>(U"secret")));
  EXPECT_EQ(display_text(*with), display_text(*without));
  EXPECT_EQ(debug_text(*with), debug_text(*without));
  EXPECT_EQ(pretty_debug_text(*with), pretty_debug_text(*without));
  EXPECT_EQ(display_text(*with).find("secret"), std::string::npos);
  EXPECT_NE(display_text(*with).find("passwd(char[] as char[])[7, 15]: ***"), std::string::npos);

  PacketCzReqEnterRoom enter;
  enter.passwd = chars_of<8>(U"pw");
  enter.fill_raw();
  EXPECT_EQ(enter.raw()[6], 'p');
  EXPECT_EQ(display_text(enter), display_text(PacketCzReqEnterRoom()));
}

TEST(ChatRooms, NamesAndJson) {
  FixtureWriter w;
  w.u16(0xe1).u32(5).text("Ann").zeros(21);
  const auto role = PacketZcRoleChange::from(w.take());
  ASSERT_TRUE(role);
  EXPECT_TRUE(display_text(*role).ends_with("name(char[] as char[])[6, 30]: Ann"));
  EXPECT_TRUE(debug_text(*role).ends_with(
      "name[6, 30]: \"[41, 6E, 6E, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, "
      "00, 00, 00, 00, 00, "
      "00, 00, 00, 00, 00]\" }"));
  EXPECT_TRUE(role->to_json(0).ends_with("\"name\": \"Ann" + testing::escaped_nuls(21) + "\"\n}"));

  const auto json =
      read_json<PacketCzCreateChatroom>(R"({"passwd": "0123456789", "title": "t", "size": "5"})");
  ASSERT_TRUE(json) << json.error();
  EXPECT_EQ(json->passwd, (chars_of<8>(U"01234567")));
  EXPECT_EQ(json->size, 5);
  EXPECT_EQ(json->title, "t");
  EXPECT_EQ(read_json<PacketCzCreateChatroom>("{}")->passwd, (std::array<char32_t, 8>{}));
  EXPECT_EQ(read_json<PacketZcMemberExit>(R"({"curcount": "x"})").error(),
            "Invalid value x for curcount");
  EXPECT_EQ(read_json<PacketZcRoomNewentry>(R"({"room_id": "-1"})").error(),
            "Invalid value -1 for room_id");
  EXPECT_EQ(read_json<PacketCzReqRoleChange>(R"({"role": "-1"})").error(),
            "Invalid value -1 for role");
  EXPECT_TRUE(read_json<PacketCzReqExpelMember>(R"({"name": "x"})"));
}

}  // namespace
}  // namespace kelvanor::packets::chat_room_test
