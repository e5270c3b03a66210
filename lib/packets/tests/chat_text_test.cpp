// Public chat, the talk box, monster talk, broadcasts and numbered server
// notices: every field against a table written apart from the declarations,
// the catalogue, the chat line's ids by version, and the cases of each type.

#include <kelvanor/packets/messages/chat.hpp>

#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::chat_text_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::escaped_nuls;
using testing::kNewest;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

const testing::ReadField kFields[] = {
    {"PacketCzPlayerChat", "packet_length", "i16", 2, 4},
    {"PacketCzPlayerChat", "msg", "String", 4, std::nullopt},
    {"PacketZcBroadcast2", "packet_length", "i16", 2, 4},
    {"PacketZcBroadcast2", "font_color", "u32", 4, 8},
    {"PacketZcBroadcast2", "font_type", "i16", 8, 10},
    {"PacketZcBroadcast2", "font_size", "i16", 10, 12},
    {"PacketZcBroadcast2", "font_align", "i16", 12, 14},
    {"PacketZcBroadcast2", "font_y", "i16", 14, 16},
    {"PacketZcBroadcast2", "msg", "String", 16, std::nullopt},
    {"PacketZcBroadcast4", "pakcet_type", "i16", 0, 2},
    {"PacketZcBroadcast4", "packet_length", "i16", 2, 4},
    {"PacketZcBroadcast4", "msgtype", "u8", 4, 5},
    {"PacketZcBroadcast4", "color_rgb", "u32", 5, 9},
    {"PacketZcBroadcast4", "msg", "String", 9, std::nullopt},
    {"PacketZcMsg", "msg", "u16", 2, 4},
    {"PacketZcMsgValue", "msg", "u16", 2, 4},
    {"PacketZcMsgValue", "value", "i32", 4, 8},
    {"PacketZcMsgColor", "msg_id", "u16", 2, 4},
    {"PacketZcMsgColor", "msg_color", "u32", 4, 8},
    {"PacketZcFormatstringMsg", "packet_length", "i16", 2, 4},
    {"PacketZcFormatstringMsg", "msg", "u16", 4, 6},
    {"PacketZcFormatstringMsg", "value", "String", 6, std::nullopt},
    {"PacketZcTalkboxChatcontents", "aid", "u32", 2, 6},
    {"PacketZcTalkboxChatcontents", "contents", "char[]", 6, 86},
    {"PacketCzMonsterTalk", "gid", "u32", 2, 6},
    {"PacketZcMonsterTalk", "gid", "u32", 2, 6},
    {"PacketCzMonsterTalk", "state_id", "u8", 6, 7},
    {"PacketZcMonsterTalk", "state_id", "u8", 6, 7},
    {"PacketCzMonsterTalk", "skill_id", "u8", 7, 8},
    {"PacketZcMonsterTalk", "skill_id", "u8", 7, 8},
    {"PacketCzMonsterTalk", "arg1", "u8", 8, 9},
    {"PacketZcMonsterTalk", "arg1", "u8", 8, 9},
    {"PacketCzBroadcast", "packet_length", "i16", 2, 4},
    {"PacketCzBroadcast", "msg", "String", 4, std::nullopt},
    {"PacketZcBroadcast", "packet_length", "i16", 2, 4},
    {"PacketZcBroadcast", "msg", "String", 4, std::nullopt},
    {"PacketCzRequestChat", "packet_length", "i16", 2, 4},
    {"PacketCzRequestChat", "msg", "String", 4, std::nullopt},
    {"PacketZcNotifyChat", "packet_length", "i16", 2, 4},
    {"PacketZcNotifyChat", "gid", "u32", 4, 8},
    {"PacketZcNotifyChat", "msg", "String", 8, std::nullopt},
    {"PacketZcNotifyPlayerchat", "packet_length", "i16", 2, 4},
    {"PacketZcNotifyPlayerchat", "msg", "String", 4, std::nullopt},
};

// Ids with one type at every version; nullopt: carries its own length.
const testing::CatalogueLine kCatalogue[] = {
    {"PacketZcNotifyChat", 0x008d, std::nullopt, 9},
    {"PacketZcNotifyPlayerchat", 0x008e, std::nullopt, 5},
    {"PacketCzBroadcast", 0x0099, std::nullopt, 5},
    {"PacketZcBroadcast", 0x009a, std::nullopt, 5},
    {"PacketZcTalkboxChatcontents", 0x0191, 86, 86},
    {"PacketZcBroadcast2", 0x01c3, std::nullopt, 17},
    {"PacketCzMonsterTalk", 0x01cb, 9, 9},
    {"PacketZcMonsterTalk", 0x01cc, 9, 9},
    {"PacketZcMsg", 0x0291, 4, 4},
    {"PacketZcFormatstringMsg", 0x02c2, std::nullopt, 7},
    {"PacketZcMsgValue", 0x07e2, 8, 8},
    {"PacketZcBroadcast4", 0x081f, std::nullopt, 10},
    {"PacketZcMsgColor", 0x09cd, 8, 8},
};

TEST(ChatTextMessages, FieldsAndCatalogue) {
  testing::expect_read_fields(kFields);
  const PacketVer versions[] = {0u, 20050110u, 20120410u, kNewest};
  testing::expect_catalogue(kCatalogue, versions);
  for (const auto* type : {&PacketCzPlayerChat::type_desc(), &PacketCzRequestChat::type_desc()}) {
    const Bytes shortest = bytes_of({0, 0, 5, 0, 0});
    EXPECT_TRUE(type->decode(shortest, 0)) << type->name;
    EXPECT_FALSE(type->decode(std::span(shortest).first(4), 0)) << type->name;
  }
  // The labels as the text form prints them.
  struct Label {
    const TypeDesc* type;
    std::size_t field;
    std::string_view text;
  };
  for (const Label& l : {
           Label{&PacketZcNotifyChat::type_desc(), 3, "msg(char[] as String)[8, ?]"},
           Label{&PacketZcTalkboxChatcontents::type_desc(), 2, "contents(char[] as char[])[6, 86]"},
           Label{&PacketZcFormatstringMsg::type_desc(), 3, "value(char[] as String)[6, ?]"},
           Label{&PacketZcMsgColor::type_desc(), 2, "msg_color(unsigned int as u32)[4, 8]"},
           Label{&PacketZcMsgValue::type_desc(), 2, "value(int as i32)[4, 8]"},
       }) {
    const FieldDesc& f = l.type->fields[l.field];
    EXPECT_EQ(
        std::string(f.name) + "(" + std::string(f.descriptor) + ")[" + std::string(f.label) + "]",
        l.text);
  }
}

// A field named like the setter's argument must still be set, not
// assigned to itself.
TEST(ChatTextMessages, SettersOfAFieldNamedValueSetIt) {
  PacketZcFormatstringMsg message;
  message.set_value("ok");
  message.set_value_raw({0x6f, 0x6b});
  message.set_msg(7);
  EXPECT_EQ(message.value, "ok");
  EXPECT_EQ(message.value_raw, (std::vector<std::uint8_t>{0x6f, 0x6b}));
  EXPECT_EQ(message.msg, 7);
}

TEST(PacketCzPlayerChat, IdsByVersion) {
  struct Case {
    PacketVer pv;
    std::string_view id;
  };
  for (const Case c : {Case{0, "0x8c00"}, Case{20040725, "0x8c00"}, Case{20040726, "0xf300"},
                       Case{20040905, "0xf300"}, Case{20040906, "0x9f00"}, Case{20041128, "0x9f00"},
                       Case{20041129, "0x8500"}, Case{20050109, "0x8500"}, Case{20050110, "0xf300"},
                       Case{kNewest, "0xf300"}}) {
    EXPECT_EQ(PacketCzPlayerChat::id_for(c.pv), c.id) << c.pv;
    const auto read = read_json<PacketCzPlayerChat>("{}", c.pv);
    ASSERT_TRUE(read);
    EXPECT_EQ(fmt::format("0x{:02x}{:02x}", read->packet_id_raw[0], read->packet_id_raw[1]), c.id);
  }
  PacketCzPlayerChat held(20050110);
  EXPECT_TRUE(held.to_json(20041129).starts_with("{\n\"packet_id\": \"0x8500\",\n"));
  EXPECT_TRUE(display_text(PacketCzPlayerChat(20041129)).find("0X8500") != std::string::npos);
}

// The chat line as the client sends it: a value made for the version, the
// text and its NUL, `packet_length` counted by the sender.
Bytes chat_line(std::string_view line, PacketVer pv) {
  PacketCzPlayerChat chat(pv);
  std::string text(line);
  text.push_back('\0');
  chat.set_msg(text);
  chat.packet_length = static_cast<std::int16_t>(4 + text.size());
  chat.fill_raw_with_packetver(pv);
  return chat.raw();
}

TEST(PacketCzPlayerChat, WrittenAsTheClientSendsIt) {
  EXPECT_EQ(chat_line("abc", 20050110), bytes_of({0xF3, 0x00, 0x08, 0x00, 0x61, 0x62, 0x63, 0x00}));
  EXPECT_EQ(Bytes(chat_line("abc", 20041129)).at(0), 0x85);
  EXPECT_EQ(Bytes(chat_line("abc", 20040725)).at(0), 0x8C);
  EXPECT_EQ(chat_line("", 20050110), bytes_of({0xF3, 0x00, 0x05, 0x00, 0x00}));
  Bytes want = bytes_of({0xF3, 0x00, 0x0D, 0x00});
  for (char c : std::string_view("Bob : hi")) want.push_back(static_cast<std::uint8_t>(c));
  want.push_back(0);
  EXPECT_EQ(chat_line("Bob : hi", 20120410), want);

  // Read back, the NUL is the dropped last byte: one byte shorter written.
  auto read = PacketCzPlayerChat::from(bytes_of({0xF3, 0x00, 0x08, 0x00, 0x61, 0x62, 0x63, 0x00}));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->msg, "abc");
  read->fill_raw();
  EXPECT_EQ(read->raw(), bytes_of({0xF3, 0x00, 0x08, 0x00, 0x61, 0x62, 0x63}));
  const auto empty = PacketCzPlayerChat::from(bytes_of({0xF3, 0x00, 0x05, 0x00, 0x00}));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->msg, "");
  EXPECT_EQ(empty->msg_raw, bytes_of({0x00}));
}

TEST(ChatTextMessages, TheDecoderPicksTheChatLineByVersion) {
  struct Case {
    std::uint16_t id;
    PacketVer pv;
    const TypeDesc* type;
  };
  const TypeDesc* chat = &PacketCzPlayerChat::type_desc();
  const TypeDesc* request = &PacketCzRequestChat::type_desc();
  for (const Case c : {
           Case{0x008c, 0, request},
           Case{0x008c, 20040704, request},
           Case{0x008c, 20040705, chat},
           Case{0x008c, 20040725, chat},
           Case{0x00f3, 0, chat},
           Case{0x00f3, 20040704, chat},
           Case{0x00f3, 20040726, chat},
           Case{0x00f3, 20040905, chat},
           Case{0x00f3, 20050110, chat},
           Case{0x00f3, kNewest, chat},
           Case{0x009f, 20040906, chat},
           Case{0x009f, 20041128, chat},
           Case{0x0085, 20041129, chat},
           Case{0x0085, 20050109, chat},
       }) {
    EXPECT_EQ(packets_parser::decoded_type(c.id, c.pv), c.type) << c.id << " at " << c.pv;
  }
  // One day either side gives another type.
  for (const Case c :
       {Case{0x008c, 20040726, chat}, Case{0x00f3, 20040705, chat}, Case{0x00f3, 20040906, chat},
        Case{0x00f3, 20050109, chat}, Case{0x009f, 20040905, chat}, Case{0x009f, 20041129, chat},
        Case{0x0085, 20041128, chat}, Case{0x0085, 20050110, chat}}) {
    EXPECT_NE(packets_parser::decoded_type(c.id, c.pv), c.type) << c.id << " at " << c.pv;
    EXPECT_NE(packets_parser::decoded_type(c.id, c.pv), request) << c.id << " at " << c.pv;
  }
}

TEST(PacketZcTalkboxChatcontents, FormsOfTheContents) {
  FixtureWriter w;
  w.u16(0x0191).u32(7).text("hi").zeros(78);
  Bytes bytes = w.take();
  auto box = PacketZcTalkboxChatcontents::from(bytes);
  ASSERT_TRUE(box);
  EXPECT_TRUE(display_text(*box).ends_with("contents(char[] as char[])[6, 86]: hi"));
  std::string debug = debug_text(*box);
  EXPECT_NE(debug.find("contents[6, 86]: \"[68, 69, 00,"), std::string::npos);
  EXPECT_TRUE(box->to_json(0).ends_with("\"contents\": \"hi" + escaped_nuls(78) + "\"\n}"));

  bytes[6] = 'a';
  bytes[7] = 0;
  bytes[8] = 'b';
  bytes[9] = 0xB0;
  box = PacketZcTalkboxChatcontents::from(bytes);
  ASSERT_TRUE(box);
  EXPECT_TRUE(display_text(*box).ends_with(": ab\xC2\xB0"));
  EXPECT_EQ(box->contents[3], U'\u00B0');
  box->fill_raw();
  EXPECT_EQ(box->raw(), bytes);

  Bytes longer = bytes;
  longer.resize(90, 0x41);
  EXPECT_EQ(PacketZcTalkboxChatcontents::from(longer)->raw().size(), 86u);
  EXPECT_FALSE(PacketZcTalkboxChatcontents::from(std::span(bytes).first(85)));
}

TEST(ServerNotices, Cases) {
  const auto msg = PacketZcMsg::from(bytes_of({0x91, 0x02, 0x2C, 0x01, 9, 9}));
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->msg, 300);
  EXPECT_EQ(msg->raw().size(), 4u);
  EXPECT_FALSE(PacketZcMsg::from(bytes_of({0x91, 0x02, 0x2C})));

  const auto format = PacketZcFormatstringMsg::from(bytes_of({0xC2, 0x02, 7, 0, 1, 0, 0}));
  ASSERT_TRUE(format);
  EXPECT_EQ(format->value, "");
  EXPECT_EQ(format->value_raw, bytes_of({0}));
  EXPECT_FALSE(PacketZcFormatstringMsg::from(bytes_of({0xC2, 0x02, 6, 0, 1, 0})));

  const auto value = PacketZcMsgValue::from(bytes_of({0xE2, 0x07, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->value, -1);
  EXPECT_TRUE(display_text(*value).ends_with("value(int as i32)[4, 8]: -1"));
  EXPECT_TRUE(value->to_json(0).ends_with("\"value\": -1\n}"));
  const auto color = PacketZcMsgColor::from(bytes_of({0xCD, 0x09, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(color);
  EXPECT_EQ(color->msg_color, 4294967295u);
  EXPECT_TRUE(display_text(*color).ends_with("msg_color(unsigned int as u32)[4, 8]: 4294967295"));

  EXPECT_EQ(read_json<PacketZcMsgValue>(R"({"value": "-5"})")->value, -5);
  EXPECT_EQ(read_json<PacketZcMsgColor>(R"({"msg_color": "-5"})").error(),
            "Invalid value -5 for msg_color");
}

TEST(Broadcasts, Cases) {
  FixtureWriter w;
  w.u16(0x081F).i16(13).u8(1).u32(0x00FF00).text("hi").u8(0).u8(0);
  const auto typed = PacketZcBroadcast4::from(w.take());
  ASSERT_TRUE(typed);
  EXPECT_TRUE(display_text(*typed).starts_with(
      "PacketZcBroadcast4\n pakcet_type(short as i16)[0, 2]: 2079,\n"));
  const std::string json = typed->to_json(0);
  EXPECT_TRUE(json.starts_with("{\n\"pakcet_type\": 2079,\n")) << json;
  EXPECT_EQ(json.find("packet_id"), std::string::npos);
  EXPECT_EQ(typed->id(0), "0x1f08");

  const Bytes colored =
      bytes_of({0xC3, 0x01, 17, 0, 0x00, 0x80, 0xFF, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const auto banner = PacketZcBroadcast2::from(colored);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->msg, "");
  EXPECT_EQ(banner->font_color, 0xFF8000u);
  EXPECT_FALSE(PacketZcBroadcast2::from(std::span(colored).first(16)));
}

TEST(ChatTextMessages, JsonErrorsNameTheFirstBadField) {
  struct Case {
    std::string_view json;
    std::string_view error;
  };
  for (const Case c : {
           Case{R"({"packet_length": "x", "gid": "y"})", "Invalid value x for packet_length"},
           Case{R"({"gid": "-1", "packet_length": "3"})", "Invalid value -1 for gid"},
       }) {
    EXPECT_EQ(read_json<PacketZcNotifyChat>(c.json).error(), c.error);
  }
  EXPECT_EQ(
      read_json<PacketZcMonsterTalk>(R"({"arg1": "256", "state_id": "a", "gid": "1"})").error(),
      "Invalid value a for state_id");
  EXPECT_EQ(read_json<PacketCzMonsterTalk>(R"({"skill_id": "x", "arg1": "y"})").error(),
            "Invalid value x for skill_id");
  EXPECT_EQ(read_json<PacketZcTalkboxChatcontents>(R"({"aid": "-1"})").error(),
            "Invalid value -1 for aid");
  EXPECT_EQ(read_json<PacketZcBroadcast2>(R"({"font_y": "x", "font_color": "-1"})").error(),
            "Invalid value -1 for font_color");
  EXPECT_EQ(read_json<PacketZcBroadcast4>(R"({"pakcet_type": "x"})").error(),
            "Invalid value x for pakcet_type");
  EXPECT_EQ(read_json<PacketZcFormatstringMsg>(R"({"msg": "65536"})").error(),
            "Invalid value 65536 for msg");
  const auto notify = read_json<PacketZcNotifyChat>(R"({"gid": "+7", "msg": "Ann : yo"})");
  ASSERT_TRUE(notify);
  EXPECT_EQ(notify->gid, 7u);
  EXPECT_EQ(notify->msg, "Ann : yo");
}

}  // namespace
}  // namespace kelvanor::packets::chat_text_test
