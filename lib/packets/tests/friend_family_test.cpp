// The friend, marriage and adoption messages: every layout against its table,
// identities and framing, the writer vectors of the requests, the friend
// list, names as one character per byte, and the number reading rule.

#include <kelvanor/packets/messages/friend_family.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::friend_family_test {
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
using testing::u32_at;
using Bytes = std::vector<std::uint8_t>;

// Two ids and a name, or two ids and an answer, as several messages have them.
std::vector<LayoutField> ids_and_name() {
  return {u32_at("aid", 2), u32_at("gid", 6), name_at("name", 10)};
}
std::vector<LayoutField> ids_and_answer(std::string_view a, std::string_view g,
                                        std::string_view answer) {
  return {u32_at(a, 2), u32_at(g, 6), {answer, "int as i32", 4, {10}}};
}

TEST(FriendFamily, EveryLayoutReadsItsSlices) {
  const LayoutCase layouts[] = {
      single_band_layout(PacketZcFriendsState::type_desc(), 11,
                         {u32_at("aid", 2), u32_at("gid", 6), {"state", "bool as bool", 1, {10}}}),
      single_band_layout(PacketZcAddFriendsList::type_desc(), 36,
                         {{"result", "short as i16", 2, {2}},
                          u32_at("aid", 4),
                          u32_at("gid", 8),
                          name_at("name", 12)}),
      single_band_layout(PacketZcDeleteFriends::type_desc(), 10,
                         {u32_at("aid", 2), u32_at("gid", 6)}),
      single_band_layout(PacketCzDeleteFriends::type_desc(), 10,
                         {u32_at("aid", 2), u32_at("gid", 6)}),
      single_band_layout(PacketCzAddFriends::type_desc(), 26, {name_at("name", 2)}),
      single_band_layout(PacketZcReqAddFriends::type_desc(), 34,
                         {u32_at("req_aid", 2), u32_at("req_gid", 6), name_at("name", 10)}),
      single_band_layout(PacketCzAckReqAddFriends::type_desc(), 14,
                         ids_and_answer("req_aid", "req_gid", "result")),
      single_band_layout(PacketZcStartCouple::type_desc(), 2, {}),
      single_band_layout(PacketCzReqJoinCouple::type_desc(), 6, {u32_at("aid", 2)}),
      single_band_layout(PacketZcReqCouple::type_desc(), 34, ids_and_name()),
      single_band_layout(PacketCzJoinCouple::type_desc(), 14,
                         ids_and_answer("aid", "gid", "answer")),
      single_band_layout(PacketZcCouplename::type_desc(), 26, {name_at("couple_name", 2)}),
      single_band_layout(PacketZcDivorce::type_desc(), 26, {name_at("name", 2)}),
      single_band_layout(PacketCzReqJoinBaby::type_desc(), 6, {u32_at("aid", 2)}),
      single_band_layout(PacketZcReqBaby::type_desc(), 34, ids_and_name()),
      single_band_layout(PacketCzJoinBaby::type_desc(), 14, ids_and_answer("aid", "gid", "answer")),
      single_band_layout(PacketZcStartBaby::type_desc(), 2, {}),
      single_band_layout(PacketZcBabymsg::type_desc(), 6, {{"msg_no", "int as i32", 4, {2}}}),
  };
  for (const LayoutCase& layout : layouts) testing::expect_layout(layout);

  const TypeDesc& list = PacketZcFriendsList::type_desc();
  ASSERT_EQ(list.fields.size(), 3u);
  EXPECT_EQ(list.fields[1].name, "packet_length");
  EXPECT_EQ(list.fields[2].descriptor, "[] as Vec");
  EXPECT_EQ(list.fields[2].label, "4, 36");
  EXPECT_EQ(codec::base_len(list, 0), 4u);
  const TypeDesc& record = FRIEND::type_desc();
  ASSERT_EQ(record.fields.size(), 3u);
  EXPECT_EQ(record.fields[2].label, "8, 32");
  EXPECT_EQ(record.fields[2].descriptor, "char[] as char[]");
}

TEST(FriendFamily, IdentitiesAndFraming) {
  const testing::FramedIdentity identities[] = {
      {&PacketZcReqCouple::type_desc(), 0x01E2, "0xe201", 34},
      {&PacketCzJoinCouple::type_desc(), 0x01E3, "0xe301", 14},
      {&PacketZcStartCouple::type_desc(), 0x01E4, "0xe401", 2},
      {&PacketCzReqJoinCouple::type_desc(), 0x01E5, "0xe501", 6},
      {&PacketZcCouplename::type_desc(), 0x01E6, "0xe601", 26},
      {&PacketZcReqBaby::type_desc(), 0x01F6, "0xf601", 34},
      {&PacketCzJoinBaby::type_desc(), 0x01F7, "0xf701", 14},
      {&PacketZcStartBaby::type_desc(), 0x01F8, "0xf801", 2},
      {&PacketCzReqJoinBaby::type_desc(), 0x01F9, "0xf901", 6},
      {&PacketZcFriendsList::type_desc(), 0x0201, "0x0102", 4, true},
      {&PacketCzDeleteFriends::type_desc(), 0x0203, "0x0302", 10},
      {&PacketZcDivorce::type_desc(), 0x0205, "0x0502", 26},
      {&PacketZcFriendsState::type_desc(), 0x0206, "0x0602", 11},
      {&PacketZcReqAddFriends::type_desc(), 0x0207, "0x0702", 34},
      {&PacketCzAckReqAddFriends::type_desc(), 0x0208, "0x0802", 14},
      {&PacketZcAddFriendsList::type_desc(), 0x0209, "0x0902", 36},
      {&PacketZcDeleteFriends::type_desc(), 0x020A, "0x0a02", 10},
      {&PacketZcBabymsg::type_desc(), 0x0216, "0x1602", 6},
  };
  const PacketVer versions[] = {0u, 20120307u, 4294967295u};
  testing::expect_framing(identities, versions);
  // The friend request by name: its own id below 20120307 at every version,
  // while the decoder knows 0x0436 as this type only from 20111102.
  testing::expect_id_bands(
      PacketCzAddFriends::type_desc(), 26,
      {{0, "0x3604"}, {20120306, "0x3604"}, {20120307, "0x6903"}, {4294967295u, "0x6903"}});
  EXPECT_EQ(packets_parser::decoded_type(0x0436, 20111102), &PacketCzAddFriends::type_desc());
  EXPECT_EQ(packets_parser::decoded_type(0x0369, 20120307), &PacketCzAddFriends::type_desc());
  EXPECT_EQ(PacketZcFriendsList().to_json(0),
            "{\n\"packet_id\": \"0x0102\",\n\"packet_length\": 0\n}");
  EXPECT_TRUE(display_text(PacketZcDeleteFriends())
                  .starts_with("PacketZcDeleteFriends\n packet_id(short as i16)[0, 2]: 0X0A02,"));
}

// The requests the client sends, byte for byte.
TEST(FriendFamily, RequestsWriteTheirBytes) {
  PacketCzDeleteFriends remove;
  remove.aid = 1;
  remove.gid = 2;
  remove.fill_raw();
  EXPECT_EQ(remove.raw(), bytes_of({0x03, 0x02, 0x01, 0, 0, 0, 0x02, 0, 0, 0}));

  PacketCzAckReqAddFriends ack;
  ack.req_aid = 2000001;
  ack.req_gid = 150000;
  ack.result = 1;
  ack.fill_raw();
  EXPECT_EQ(ack.raw(), bytes_of({0x08, 0x02, 0x81, 0x84, 0x1E, 0x00, 0xF0, 0x49, 0x02, 0x00, 0x01,
                                 0x00, 0x00, 0x00}));

  PacketCzReqJoinCouple propose;
  propose.aid = 2000001;
  propose.fill_raw();
  EXPECT_EQ(propose.raw(), bytes_of({0xE5, 0x01, 0x81, 0x84, 0x1E, 0x00}));

  PacketCzJoinCouple join;
  join.aid = 2000001;
  join.gid = 150000;
  join.fill_raw();
  EXPECT_EQ(join.raw(), bytes_of({0xE3, 0x01, 0x81, 0x84, 0x1E, 0x00, 0xF0, 0x49, 0x02, 0x00, 0x00,
                                  0x00, 0x00, 0x00}));
  join.answer = 1;
  join.fill_raw();
  EXPECT_EQ(Bytes(join.raw().begin() + 10, join.raw().end()), bytes_of({1, 0, 0, 0}));

  // The friend request by name: the id it was read with stays.
  Bytes by_name = bytes_of({0x36, 0x04, 'B', 'o'});
  by_name.resize(26, 0);
  auto request = *PacketCzAddFriends::from(by_name);
  request.fill_raw_with_packetver(20120307);
  EXPECT_EQ(request.raw(), by_name);
  EXPECT_FALSE(PacketCzAddFriends::from(std::span(by_name).first(25)));
  const auto read = read_json<PacketCzAddFriends>(R"({"name": "5"})", 20120306);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->packet_id_raw, (std::array<std::uint8_t, 2>{0x36, 0x04}));
  EXPECT_EQ(read->name_, chars_of<24>(U"5"));
}

FixtureWriter friends(std::int16_t length, int records) {
  FixtureWriter w;
  w.u16(0x0201).i16(length);
  for (int k = 0; k < records; ++k) w.u32(2000000 + k).u32(150000 + k).fixed_text("Friend", 24);
  return w;
}

TEST(FriendFamily, FriendListHoldsWholeRecords) {
  for (std::size_t extra : {0u, 31u}) {
    const Bytes wire = friends(4, 0).fill(0xAB, extra).take();
    const auto list = PacketZcFriendsList::from(wire);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->friend_list.empty());
    EXPECT_EQ(list->raw().size(), 4u);
    EXPECT_TRUE(display_text(*list).ends_with("friend_list([] as Vec)[4, 36]: "));
  }
  EXPECT_FALSE(PacketZcFriendsList::from(bytes_of({0x01, 0x02, 0x04})));

  const Bytes whole = friends(999, 3).take();
  Bytes wire = whole;
  wire.resize(wire.size() + 17, 0xAB);
  const auto list = PacketZcFriendsList::from(wire);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->friend_list.size(), 3u);
  EXPECT_EQ(list->packet_length, 999);
  EXPECT_EQ(list->raw(), whole);
  EXPECT_EQ(list->friend_list[2].gid, 150002u);
  EXPECT_EQ(list->friend_list[0].name, chars_of<24>(U"Friend"));
  EXPECT_NE(display_text(*list).find("\n  >FRIEND\n aid(unsigned long as u32)[0, 4]: 2000000,\n"
                                     " gid(unsigned long as u32)[4, 8]: 150000,\n"
                                     " name(char[] as char[])[8, 32]: Friend\n  >FRIEND\n"),
            std::string::npos);

  auto written = *list;
  written.fill_raw();
  EXPECT_EQ(written.raw(), whole);
  // One record fewer: the length field stays as it was.
  written.friend_list.pop_back();
  written.fill_raw();
  ASSERT_EQ(written.raw().size(), 68u);
  EXPECT_EQ(written.raw()[2], 0xE7);
  EXPECT_EQ(written.raw()[3], 0x03);

  EXPECT_EQ(read_json<PacketZcFriendsList>(R"({"packet_length": "40000"})").error(),
            "Invalid value 40000 for packet_length");
  const auto read =
      read_json<PacketZcFriendsList>(R"({"packet_length": 36, "friend_list": [{"aid": 1}]})");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->friend_list.empty());
}

TEST(FriendFamily, FriendStateFlag) {
  const auto state = PacketZcFriendsState::from(bytes_of({0x06, 0x02, 1, 0, 0, 0, 2, 0, 0, 0, 2}));
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->state);
  EXPECT_EQ(state->state_raw[0], 2);
  auto written = *state;
  written.fill_raw();
  EXPECT_EQ(written.raw()[10], 0);
  EXPECT_TRUE(PacketZcFriendsState::from(bytes_of({0x06, 0x02, 1, 0, 0, 0, 2, 0, 0, 0, 1}))->state);

  EXPECT_EQ(read_json<PacketZcFriendsState>(R"({"state": "1"})").error(),
            "Invalid value 1 for state");
  EXPECT_EQ(read_json<PacketZcFriendsState>(R"({"aid": "-5"})").error(),
            "Invalid value -5 for aid");
  const auto none = read_json<PacketZcFriendsState>(R"({"aid": 3})");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->state);
}

// Every 24-character name field, by the messages that carry one.
TEST(FriendFamily, NamesAreOneCharacterPerByte) {
  struct NameField {
    const TypeDesc* type;
    std::string_view name;
    std::size_t offset;
  };
  const NameField fields[] = {
      {&PacketZcAddFriendsList::type_desc(), "name", 12},
      {&PacketCzAddFriends::type_desc(), "name", 2},
      {&PacketZcReqAddFriends::type_desc(), "name", 10},
      {&PacketZcReqCouple::type_desc(), "name", 10},
      {&PacketZcCouplename::type_desc(), "couple_name", 2},
      {&PacketZcDivorce::type_desc(), "name", 2},
      {&PacketZcReqBaby::type_desc(), "name", 10},
  };
  for (const NameField& f : fields) {
    SCOPED_TRACE(std::string(f.type->name));
    const std::size_t length = codec::base_len(*f.type, 0);
    const std::string label = std::string(f.name) + "(char[] as char[])[" +
                              std::to_string(f.offset) + ", " + std::to_string(f.offset + 24) +
                              "]: ";
    // a, b, NUL, c, d and NULs; then 24 bytes without a NUL; then 0xE9.
    for (const auto& [bytes, shown] : std::initializer_list<std::pair<Bytes, std::string>>{
             {bytes_of({'a', 'b', 0, 'c', 'd'}), "abcd"},
             {Bytes(24, 'z'), std::string(24, 'z')},
             {bytes_of({0xE9}), "\xC3\xA9"},
         }) {
      Bytes wire(length, 0);
      std::copy(bytes.begin(), bytes.end(), wire.begin() + static_cast<std::ptrdiff_t>(f.offset));
      auto decoded = f.type->decode(wire, 0);
      ASSERT_TRUE(decoded);
      const std::string text = display_text(**decoded);
      EXPECT_NE(text.find(label + shown), std::string::npos) << text;
      (*decoded)->fill_raw();
      EXPECT_EQ((*decoded)->raw(), wire);
    }
    Bytes wire(length, 0);
    wire[f.offset] = 'a';
    wire[f.offset + 1] = 'b';
    wire[f.offset + 3] = 'c';
    auto decoded = f.type->decode(wire, 0);
    ASSERT_TRUE(decoded);
    EXPECT_NE((*decoded)->to_json(0).find("\"" + std::string(f.name) + "\": \"ab\\u0000c" +
                                          escaped_nuls(20) + "\""),
              std::string::npos);
  }

  // From JSON: at most 24 characters; one above U+00FF is written as its low byte.
  auto long_name = read_json<PacketZcReqBaby>("{\"name\": \"\u4e2d" + std::string(29, 'n') + "\"}");
  ASSERT_TRUE(long_name);
  EXPECT_EQ(long_name->name_[0], U'\u4E2D');
  EXPECT_EQ(long_name->name_[23], U'n');
  long_name->fill_raw();
  EXPECT_EQ(long_name->raw()[10], 0x2D);

  // A name with a NUL inside keeps every byte when written back.
  const Bytes annie = FixtureWriter()
                          .u16(0x01F6)
                          .u32(1)
                          .u32(2)
                          .bytes({'A', 'n', 'n', 0, 'i', 'e'})
                          .zeros(18)
                          .take();
  const auto baby = PacketZcReqBaby::from(annie);
  ASSERT_TRUE(baby);
  EXPECT_TRUE(display_text(*baby).ends_with(" name(char[] as char[])[10, 34]: Annie"));
  auto baby_written = *baby;
  baby_written.fill_raw();
  EXPECT_EQ(baby_written.raw(), annie);
}

TEST(FriendFamily, ShortInputsAndNumbers) {
  EXPECT_FALSE(PacketZcStartCouple::from(bytes_of({0xE4})));
  EXPECT_EQ(PacketZcStartCouple::from(bytes_of({0xE4, 0x01, 0x00}))->raw(), bytes_of({0xE4, 0x01}));
  const Bytes couple =
      FixtureWriter().u16(0x01E2).u32(1).u32(2).fixed_text("Ann", 24).zeros(6).take();
  EXPECT_FALSE(PacketZcReqCouple::from(std::span(couple).first(33)));
  EXPECT_EQ(PacketZcReqCouple::from(couple)->raw().size(), 34u);
  EXPECT_EQ(PacketZcReqBaby::from(std::span(couple).first(36))->raw().size(), 34u);
  EXPECT_EQ(PacketZcReqAddFriends::from(couple)->raw().size(), 34u);

  const auto error_of = [](const auto& read) { return read ? std::string() : read.error(); };
  EXPECT_EQ(read_json<PacketCzAckReqAddFriends>(R"({"req_aid": "+7"})")->req_aid, 7u);
  EXPECT_EQ(error_of(read_json<PacketCzAckReqAddFriends>(R"({"req_aid": "4294967296"})")),
            "Invalid value 4294967296 for req_aid");
  EXPECT_EQ(read_json<PacketCzAckReqAddFriends>(R"({"result": "-1"})")->result, -1);
  EXPECT_EQ(error_of(read_json<PacketCzAckReqAddFriends>(R"({"req_aid": "-1"})")),
            "Invalid value -1 for req_aid");
  EXPECT_EQ(read_json<PacketCzJoinCouple>(R"({"answer": "-1"})")->answer, -1);
  EXPECT_EQ(error_of(read_json<PacketCzJoinCouple>(R"({"aid": "-1"})")),
            "Invalid value -1 for aid");
  EXPECT_EQ(error_of(read_json<PacketCzReqJoinBaby>(R"({"aid": "-1"})")),
            "Invalid value -1 for aid");
  EXPECT_EQ(read_json<PacketCzJoinBaby>(R"({"aid": "+7", "answer": "-1"})")->aid, 7u);
  EXPECT_EQ(error_of(read_json<PacketZcAddFriendsList>(R"({"result": "32768"})")),
            "Invalid value 32768 for result");

  const auto empty = read_json<PacketZcReqAddFriends>("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->req_aid, 0u);
  EXPECT_EQ(empty->name_, (std::array<char32_t, 24>{}));

  for (std::int32_t msg_no : {3, -1}) {
    const auto notice = PacketZcBabymsg::from(FixtureWriter().u16(0x0216).i32(msg_no).take());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->msg_no, msg_no);
    EXPECT_TRUE(
        display_text(*notice).ends_with(" msg_no(int as i32)[2, 6]: " + std::to_string(msg_no)));
  }
  // Messages with nothing to read from JSON never fail.
  EXPECT_EQ(read_json<PacketZcStartBaby>(R"({"aid": "x"})")->to_json(0),
            "{\n\"packet_id\": \"0xf801\"\n}");
  EXPECT_TRUE(read_json<PacketZcStartCouple>(R"({"aid": "x"})"));
  EXPECT_TRUE(read_json<PacketZcCouplename>(R"({"couple_name": "x"})"));
  EXPECT_TRUE(read_json<PacketZcDivorce>(R"({"name": ""})"));
}

}  // namespace
}  // namespace kelvanor::packets::friend_family_test
