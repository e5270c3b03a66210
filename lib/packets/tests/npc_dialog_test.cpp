// The NPC dialog, menu and input, presentation, book and progress messages:
// every layout against its table, the printed entries, identities and
// framing, the requests byte for byte, text tails and character arrays.

#include <kelvanor/packets/messages/npc_dialog.hpp>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::npc_dialog_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_at;
using testing::escaped_nuls;
using testing::expect_json_error;
using testing::i32_at;
using testing::LayoutField;
using testing::read_json;
using testing::single_band_layout;
using testing::u32_at;
using testing::u8_at;
using Bytes = std::vector<std::uint8_t>;

TEST(NpcDialog, EveryLayoutReadsItsSlices) {
  const testing::LayoutCase layouts[] = {
      single_band_layout(PacketZcNpcackEnable::type_desc(), 2, {}),
      single_band_layout(PacketCzContactnpc::type_desc(), 7,
                         {u32_at("naid", 2), u8_at("atype", 6)}),
      single_band_layout(PacketZcWaitDialog::type_desc(), 6, {u32_at("naid", 2)}),
      single_band_layout(PacketZcCloseDialog::type_desc(), 6, {u32_at("naid", 2)}),
      single_band_layout(PacketCzReqNextScript::type_desc(), 6, {u32_at("naid", 2)}),
      single_band_layout(PacketCzCloseDialog::type_desc(), 6, {u32_at("naid", 2)}),
      single_band_layout(PacketCzChooseMenu::type_desc(), 7, {u32_at("naid", 2), u8_at("num", 6)}),
      single_band_layout(PacketZcOpenEditdlg::type_desc(), 6, {u32_at("naid", 2)}),
      single_band_layout(PacketCzInputEditdlg::type_desc(), 10,
                         {u32_at("naid", 2), i32_at("value", 6)}),
      single_band_layout(PacketZcOpenEditdlgstr::type_desc(), 6, {u32_at("naid", 2)}),
      single_band_layout(PacketZcCompass::type_desc(), 23,
                         {u32_at("naid", 2), i32_at("atype", 6), i32_at("x_pos", 10),
                          i32_at("y_pos", 14), u8_at("id", 18), u32_at("color", 19)}),
      single_band_layout(PacketZcShowImage::type_desc(), 19,
                         {chars_at("image_name", 2, 16), u8_at("atype", 18)}),
      single_band_layout(PacketZcShowImage2::type_desc(), 67,
                         {chars_at("image_name", 2, 64), u8_at("atype", 66)}),
      single_band_layout(PacketZcNpcspriteChange::type_desc(), 11,
                         {u32_at("gid", 2), u8_at("atype", 6), u32_at("value", 7)}),
      single_band_layout(PacketZcShowdigit::type_desc(), 7,
                         {u8_at("atype", 2), i32_at("value", 3)}),
      single_band_layout(
          PacketZcSound::type_desc(), 35,
          {chars_at("file_name", 2, 24), u8_at("act", 26), u32_at("term", 27), u32_at("naid", 31)}),
      single_band_layout(PacketZcNpcShowefstUpdate::type_desc(), 18,
                         {u32_at("aid", 2), i32_at("effect_state", 6), i32_at("clevel", 10),
                          i32_at("show_efst", 14)}),
      single_band_layout(PacketZcPlayNpcBgm::type_desc(), 26, {chars_at("bgm", 2, 24)}),
      single_band_layout(PacketZcReadBook::type_desc(), 10,
                         {u32_at("book_id", 2), u32_at("page", 6)}),
      single_band_layout(PacketZcProgress::type_desc(), 10,
                         {u32_at("color", 2), u32_at("time", 6)}),
      single_band_layout(PacketCzProgress::type_desc(), 2, {}),
      single_band_layout(PacketZcProgressCancel::type_desc(), 2, {}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);

  const testing::DeclaredField id = {"packet_id", "short as i16", "0, 2"};
  const testing::DeclaredField length = {"packet_length", "short as i16", "2, 4"};
  const testing::DeclaredField naid = {"naid", "unsigned long as u32", "4, 8"};
  const testing::DeclaredField text = {"msg", "char[] as String", "8, ?"};
  const testing::DeclaredType texts[] = {
      {&PacketZcSayDialog::type_desc(), 8, {id, length, naid, text}},
      {&PacketZcMenuList::type_desc(), 8, {id, length, naid, text}},
      {&PacketCzInputEditdlgstr::type_desc(), 8, {id, length, naid, text}},
      {&PacketZcNpcChat::type_desc(),
       12,
       {id,
        length,
        {"account_id", "unsigned long as u32", "4, 8"},
        {"color", "unsigned long as u32", "8, 12"},
        {"msg", "char[] as String", "12, ?"}}},
  };
  testing::expect_declared(texts);
}

// The printed entries after the `packet_id` entry, as a second table gives
// them for the later NPC messages.
TEST(NpcDialog, PrintedEntries) {
  struct Entries {
    const TypeDesc* type;
    std::vector<std::string_view> heads;
  };
  const Entries entries[] = {
      {&PacketZcShowImage2::type_desc(),
       {"image_name(char[] as char[])[2, 66]: ", "atype(unsigned char as u8)[66, 67]: "}},
      {&PacketZcSound::type_desc(),
       {"file_name(char[] as char[])[2, 26]: ", "act(unsigned char as u8)[26, 27]: ",
        "term(unsigned long as u32)[27, 31]: ", "naid(unsigned long as u32)[31, 35]: "}},
      {&PacketZcOpenEditdlgstr::type_desc(), {"naid(unsigned long as u32)[2, 6]: "}},
      {&PacketCzInputEditdlgstr::type_desc(),
       {"packet_length(short as i16)[2, 4]: ", "naid(unsigned long as u32)[4, 8]: ",
        "msg(char[] as String)[8, ?]: "}},
      {&PacketZcNpcShowefstUpdate::type_desc(),
       {"aid(unsigned long as u32)[2, 6]: ", "effect_state(int as i32)[6, 10]: ",
        "clevel(int as i32)[10, 14]: ", "show_efst(int as i32)[14, 18]: "}},
      {&PacketZcReadBook::type_desc(),
       {"book_id(unsigned long as u32)[2, 6]: ", "page(unsigned long as u32)[6, 10]: "}},
      {&PacketZcNpcChat::type_desc(),
       {"packet_length(short as i16)[2, 4]: ", "account_id(unsigned long as u32)[4, 8]: ",
        "color(unsigned long as u32)[8, 12]: ", "msg(char[] as String)[12, ?]: "}},
      {&PacketZcProgress::type_desc(),
       {"color(unsigned long as u32)[2, 6]: ", "time(unsigned long as u32)[6, 10]: "}},
      {&PacketZcPlayNpcBgm::type_desc(), {"bgm(char[] as char[])[2, 26]: "}},
      {&PacketCzProgress::type_desc(), {}},
      {&PacketZcProgressCancel::type_desc(), {}},
  };
  for (const Entries& e : entries) {
    SCOPED_TRACE(std::string(e.type->name));
    const std::unique_ptr<Packet> made(e.type->make().packet);
    const std::string text = display_text(*made);
    std::size_t at = text.find("packet_id(short as i16)[0, 2]: ");
    ASSERT_NE(at, std::string::npos);
    for (std::string_view head : e.heads) {
      const auto next = text.find(std::string(",\n ") + std::string(head), at);
      EXPECT_NE(next, std::string::npos) << head << " in " << text;
      if (next != std::string::npos) at = next;
    }
    EXPECT_EQ(testing::line_count(text), e.heads.size() + 2);
  }
}

TEST(NpcDialog, IdentitiesAndFraming) {
  const testing::FramedIdentity identities[] = {
      {&PacketCzContactnpc::type_desc(), 0x0090, "0x9000", 7},
      {&PacketZcNpcackEnable::type_desc(), 0x0093, "0x9300", 2},
      {&PacketZcSayDialog::type_desc(), 0x00B4, "0xb400", 8, true},
      {&PacketZcWaitDialog::type_desc(), 0x00B5, "0xb500", 6},
      {&PacketZcCloseDialog::type_desc(), 0x00B6, "0xb600", 6},
      {&PacketZcMenuList::type_desc(), 0x00B7, "0xb700", 8, true},
      {&PacketCzChooseMenu::type_desc(), 0x00B8, "0xb800", 7},
      {&PacketCzReqNextScript::type_desc(), 0x00B9, "0xb900", 6},
      {&PacketZcOpenEditdlg::type_desc(), 0x0142, "0x4201", 6},
      {&PacketCzInputEditdlg::type_desc(), 0x0143, "0x4301", 10},
      {&PacketZcCompass::type_desc(), 0x0144, "0x4401", 23},
      {&PacketZcShowImage::type_desc(), 0x0145, "0x4501", 19},
      {&PacketCzCloseDialog::type_desc(), 0x0146, "0x4601", 6},
      {&PacketZcNpcspriteChange::type_desc(), 0x01B0, "0xb001", 11},
      {&PacketZcShowdigit::type_desc(), 0x01B1, "0xb101", 7},
      {&PacketZcShowImage2::type_desc(), 0x01B3, "0xb301", 67},
      {&PacketZcSound::type_desc(), 0x01D3, "0xd301", 35},
      {&PacketZcOpenEditdlgstr::type_desc(), 0x01D4, "0xd401", 6},
      {&PacketCzInputEditdlgstr::type_desc(), 0x01D5, "0xd501", 8, true},
      {&PacketZcNpcShowefstUpdate::type_desc(), 0x028A, "0x8a02", 18},
      {&PacketZcReadBook::type_desc(), 0x0294, "0x9402", 10},
      {&PacketZcNpcChat::type_desc(), 0x02C1, "0xc102", 12, true},
      {&PacketZcProgress::type_desc(), 0x02F0, "0xf002", 10},
      {&PacketCzProgress::type_desc(), 0x02F1, "0xf102", 2},
      {&PacketZcProgressCancel::type_desc(), 0x02F2, "0xf202", 2},
      {&PacketZcPlayNpcBgm::type_desc(), 0x07FE, "0xfe07", 26},
  };
  const PacketVer versions[] = {0u, 20120307u, 4294967295u};
  testing::expect_framing(identities, versions);
}

// The identity table of the older dialog and shop types, the shop rows
// included, at the lowest and the highest packet version.
TEST(NpcDialog, IdentityTableOfTheOlderTypes) {
  struct Row {
    std::uint16_t id;
    std::string_view text;
    std::string_view name;
    std::size_t base_len;
  };
  const Row rows[] = {
      {0x0090, "0x9000", "PacketCzContactnpc", 7},
      {0x0093, "0x9300", "PacketZcNpcackEnable", 2},
      {0x00B4, "0xb400", "PacketZcSayDialog", 8},
      {0x00B5, "0xb500", "PacketZcWaitDialog", 6},
      {0x00B6, "0xb600", "PacketZcCloseDialog", 6},
      {0x00B7, "0xb700", "PacketZcMenuList", 8},
      {0x00B8, "0xb800", "PacketCzChooseMenu", 7},
      {0x00B9, "0xb900", "PacketCzReqNextScript", 6},
      {0x00C4, "0xc400", "PacketZcSelectDealtype", 6},
      {0x00C5, "0xc500", "PacketCzAckSelectDealtype", 7},
      {0x00C6, "0xc600", "PacketZcPcPurchaseItemlist", 4},
      {0x00C7, "0xc700", "PacketZcPcSellItemlist", 4},
      {0x00C8, "0xc800", "PacketCzPcPurchaseItemlist", 4},
      {0x00C9, "0xc900", "PacketCzPcSellItemlist", 4},
      {0x00CA, "0xca00", "PacketZcPcPurchaseResult", 3},
      {0x00CB, "0xcb00", "PacketZcPcSellResult", 3},
      {0x0142, "0x4201", "PacketZcOpenEditdlg", 6},
      {0x0143, "0x4301", "PacketCzInputEditdlg", 10},
      {0x0144, "0x4401", "PacketZcCompass", 23},
      {0x0145, "0x4501", "PacketZcShowImage", 19},
      {0x0146, "0x4601", "PacketCzCloseDialog", 6},
      {0x01B0, "0xb001", "PacketZcNpcspriteChange", 11},
      {0x01B1, "0xb101", "PacketZcShowdigit", 7},
  };
  for (const Row& row : rows) {
    for (PacketVer pv : {0u, 4294967295u}) {
      SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(pv));
      const TypeDesc* type = packets_parser::decoded_type(row.id, pv);
      ASSERT_NE(type, nullptr);
      const std::unique_ptr<Packet> made(type->make().packet);
      EXPECT_EQ(made->name(), row.name);
      EXPECT_EQ(made->id(pv), row.text);
      EXPECT_EQ(made->base_len(pv), row.base_len);
    }
  }
  // The close request is not the close notice, though both carry one unit id.
  std::unique_ptr<Packet> close = std::make_unique<PacketCzCloseDialog>();
  EXPECT_NE(close->as_any().get<PacketCzCloseDialog>(), nullptr);
  EXPECT_EQ(close->as_any().get<PacketZcCloseDialog>(), nullptr);
}

TEST(NpcDialog, WaitDialogTextForms) {
  const auto wait = PacketZcWaitDialog::from(bytes_of({0xB5, 0x00, 0x6E, 0x00, 0x00, 0x00}));
  ASSERT_TRUE(wait);
  EXPECT_EQ(display_text(*wait),
            "PacketZcWaitDialog\n packet_id(short as i16)[0, 2]: 0XB500,\n"
            " naid(unsigned long as u32)[2, 6]: 110");
  EXPECT_EQ(wait->to_json(0), "{\n\"packet_id\": \"0xb500\",\n\"naid\": 110\n}");
  EXPECT_EQ(
      debug_text(*wait),
      "PacketZcWaitDialog { packet_id[0, 2]: \"[B5, 00]\", naid[2, 6]: \"[6E, 00, 00, 00]\" }");
  EXPECT_TRUE(display_text(PacketZcNpcackEnable()).ends_with("0X9300"));
  EXPECT_EQ(display_text(PacketCzProgress()),
            "PacketCzProgress\n packet_id(short as i16)[0, 2]: 0XF102");
}

// The requests the client sends, byte for byte, the same at two versions.
TEST(NpcDialog, RequestsWriteTheirBytes) {
  constexpr std::uint32_t npc = 1234567;
  for (PacketVer pv : {0u, 20120307u}) {
    SCOPED_TRACE(pv);
    const auto written = [pv](auto message) {
      message.fill_raw_with_packetver(pv);
      return message.raw();
    };
    PacketCzContactnpc contact;
    contact.naid = npc;
    contact.atype = 1;
    EXPECT_EQ(written(contact), bytes_of({0x90, 0x00, 0x87, 0xD6, 0x12, 0x00, 0x01}));
    PacketCzReqNextScript next;
    next.naid = npc;
    EXPECT_EQ(written(next), bytes_of({0xB9, 0x00, 0x87, 0xD6, 0x12, 0x00}));
    PacketCzCloseDialog close;
    close.naid = npc;
    EXPECT_EQ(written(close), bytes_of({0x46, 0x01, 0x87, 0xD6, 0x12, 0x00}));
    PacketCzChooseMenu menu;
    menu.naid = npc;
    menu.num = 2;
    EXPECT_EQ(written(menu), bytes_of({0xB8, 0x00, 0x87, 0xD6, 0x12, 0x00, 0x02}));
    menu.num = 255;
    EXPECT_EQ(written(menu), bytes_of({0xB8, 0x00, 0x87, 0xD6, 0x12, 0x00, 0xFF}));
    PacketCzInputEditdlg number;
    number.naid = npc;
    number.value = 42;
    EXPECT_EQ(written(number),
              bytes_of({0x43, 0x01, 0x87, 0xD6, 0x12, 0x00, 0x2A, 0x00, 0x00, 0x00}));
    number.value = -5;
    EXPECT_EQ(written(number),
              bytes_of({0x43, 0x01, 0x87, 0xD6, 0x12, 0x00, 0xFB, 0xFF, 0xFF, 0xFF}));
    PacketCzInputEditdlgstr text;
    text.naid = npc;
    text.packet_length = 12;
    text.msg = std::string("abc\0", 4);
    EXPECT_EQ(written(text),
              bytes_of({0xD5, 0x01, 0x0C, 0x00, 0x87, 0xD6, 0x12, 0x00, 0x61, 0x62, 0x63, 0x00}));
    text.packet_length = 11;
    text.msg = std::string("\xC3\xA9\0", 3);
    EXPECT_EQ(written(text),
              bytes_of({0xD5, 0x01, 0x0B, 0x00, 0x87, 0xD6, 0x12, 0x00, 0xC3, 0xA9, 0x00}));
    EXPECT_EQ(written(PacketCzProgress()), bytes_of({0xF1, 0x02}));
  }
  PacketCzInputEditdlgstr text;
  text.msg = std::string("abc\0", 4);
  EXPECT_NE(display_text(text).find("msg(char[] as String)[8, ?]: abc" + std::string(1, '\0')),
            std::string::npos);
}

TEST(NpcDialog, TextTails) {
  struct Tail {
    const TypeDesc* type;
    std::size_t head;
  };
  const Tail tails[] = {
      {&PacketZcSayDialog::type_desc(), 8},
      {&PacketZcMenuList::type_desc(), 8},
      {&PacketZcNpcChat::type_desc(), 12},
      {&PacketCzInputEditdlgstr::type_desc(), 8},
  };
  struct Case {
    std::string tail;
    bool reads;
    std::string text;
  };
  const Case cases[] = {
      {std::string("Hello\0", 6), true, "Hello"},
      {"Hello", true, "Hell"},
      {std::string(1, '\0'), true, ""},
      {"", false, ""},
      {std::string("Hi\0X\0", 5), true, std::string("Hi\0X", 4)},
      {std::string("a\xFF\0", 3), true, "a\xEF\xBF\xBD"},
  };
  for (const Tail& t : tails) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(t.type->name) + " with " + std::to_string(c.tail.size()));
      Bytes wire = FixtureWriter()
                       .u16(t.type->ids[0].id)
                       .i16(static_cast<std::int16_t>(t.head + c.tail.size()))
                       .fill(0x11, t.head - 4)
                       .text(c.tail)
                       .take();
      auto message = t.type->decode(wire, 0);
      ASSERT_EQ(message.has_value(), c.reads);
      if (!c.reads) continue;
      EXPECT_EQ((*message)->raw(), wire);
      EXPECT_TRUE(display_text(**message).ends_with("]: " + c.text)) << display_text(**message);
    }
  }

  // The text tail keeps its last byte raw; writing puts back only the text.
  const Bytes typed =
      bytes_of({0xD5, 0x01, 0x0C, 0x00, 0x50, 0xC3, 0x00, 0x00, 0x61, 0x62, 0x63, 0x00});
  auto input = PacketCzInputEditdlgstr::from(typed);
  ASSERT_TRUE(input);
  EXPECT_EQ(input->msg, "abc");
  EXPECT_EQ(input->msg_raw, bytes_of({0x61, 0x62, 0x63, 0x00}));
  EXPECT_EQ(input->naid, 50000u);
  input->fill_raw();
  EXPECT_EQ(input->raw(), Bytes(typed.begin(), typed.begin() + 11));

  const auto say = PacketZcSayDialog::from(
      FixtureWriter().u16(0x00B4).i16(14).u32(5).text(std::string_view("Hello", 5)).take());
  ASSERT_TRUE(say);
  EXPECT_EQ(say->msg, "Hell");
  EXPECT_EQ(say->msg_raw.size(), 5u);
  EXPECT_EQ(
      say->to_json(0),
      "{\n\"packet_id\": \"0xb400\",\n\"packet_length\": 14,\n\"naid\": 5,\n\"msg\": \"Hell\"\n}");
  const auto read = read_json<PacketZcMenuList>(R"({"naid": 3, "msg": "Sim:N\u00e3o"})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->msg, "Sim:N\xC3\xA3o");
}

TEST(NpcDialog, CharacterArrays) {
  Bytes image = FixtureWriter().u16(0x01B3).fixed_text("abc", 64).u8(255).take();
  EXPECT_FALSE(PacketZcShowImage2::from(std::span(image).first(66)));
  image.resize(70, 0xEE);
  auto cut_in = PacketZcShowImage2::from(image);
  ASSERT_TRUE(cut_in);
  EXPECT_EQ(cut_in->raw().size(), 67u);
  EXPECT_EQ(cut_in->atype, 255);
  EXPECT_TRUE(display_text(*cut_in).find("image_name(char[] as char[])[2, 66]: abc,\n") !=
              std::string::npos);
  EXPECT_NE(cut_in->to_json(0).find("\"image_name\": \"abc" + escaped_nuls(61) + "\""),
            std::string::npos);

  const Bytes full = FixtureWriter().u16(0x01B3).fill('z', 64).u8(1).take();
  const auto whole = PacketZcShowImage2::from(full);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->image_name[63], U'z');
  EXPECT_NE(display_text(*whole).find(": " + std::string(64, 'z') + ",\n"), std::string::npos);

  // The mark number is the member `id_`; its texts keep "id".
  PacketZcCompass mark;
  mark.id_ = 3;
  mark.atype = -1;
  mark.fill_raw();
  EXPECT_EQ(mark.raw()[18], 3);
  EXPECT_NE(display_text(mark).find(" id(unsigned char as u8)[18, 19]: 3,"), std::string::npos);
  EXPECT_NE(mark.to_json(0).find("\"id\": 3,"), std::string::npos);
  const auto read = read_json<PacketZcCompass>(R"({"id": 9, "atype": "-2"})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->id_, 9);
  EXPECT_EQ(read->atype, -2);
}

TEST(NpcDialog, NumbersFromJson) {
  EXPECT_EQ(read_json<PacketCzInputEditdlg>(R"({"value": "-5"})")->value, -5);
  EXPECT_EQ(read_json<PacketCzContactnpc>(R"({"naid": "+7"})")->naid, 7u);
  expect_json_error<PacketCzContactnpc>(R"({"naid": "-7"})", "Invalid value -7 for naid");
  expect_json_error<PacketCzChooseMenu>(R"({"num": "256"})", "Invalid value 256 for num");
  expect_json_error<PacketZcSound>(R"({"term": "4294967296"})",
                                   "Invalid value 4294967296 for term");
  for (std::string_view bad : {" 5", "5.0", "", "-", "1e3"}) {
    SCOPED_TRACE(std::string(bad));
    expect_json_error<PacketZcShowdigit>("{\"value\": \"" + std::string(bad) + "\"}",
                                         "Invalid value " + std::string(bad) + " for value");
  }
  // Nothing to read: no key makes reading fail.
  EXPECT_TRUE(read_json<PacketZcNpcackEnable>(R"({"naid": "x"})"));
  EXPECT_TRUE(read_json<PacketCzProgress>(R"({"naid": "x"})"));
  EXPECT_TRUE(read_json<PacketZcProgressCancel>(R"({"naid": "x"})"));
  EXPECT_TRUE(read_json<PacketZcPlayNpcBgm>(R"({"bgm": ""})"));
}

}  // namespace
}  // namespace kelvanor::packets::npc_dialog_test
