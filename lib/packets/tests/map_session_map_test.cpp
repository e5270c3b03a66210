// Map changes (map names, the nested zone-server address) and map properties
// (the values list that keeps its left-over bytes).

#include <kelvanor/packets/messages/map_session.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::map_session_map_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using Bytes = std::vector<std::uint8_t>;

Bytes mapmove_bytes(std::initializer_list<std::uint8_t> name) {
  Bytes padded(name);
  padded.resize(16, 0);
  return FixtureWriter().u16(0x0091).bytes(padded).i16(150).i16(180).take();
}

TEST(PacketZcNpcackMapmove, ReadsPrintsAndWritesBackTheMapName) {
  const Bytes wire = FixtureWriter()
                         .u16(0x0091)
                         .fixed_text("vudirivi.gat", 16)
                         .bytes({0x96, 0x00, 0xB4, 0x00})
                         .take();
  auto move = PacketZcNpcackMapmove::from(wire);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->x_pos, 150);
  EXPECT_EQ(move->y_pos, 180);
  EXPECT_EQ(move->map_name[11], U't');
  EXPECT_EQ(move->map_name[12], U'\0');
  EXPECT_EQ(display_text(*move),
            "PacketZcNpcackMapmove\n"
            " packet_id(short as i16)[0, 2]: 0X9100,\n"
            " map_name(char[] as char[])[2, 18]: vudirivi.gat,\n"
            " x_pos(short as i16)[18, 20]: 150,\n"
            " y_pos(short as i16)[20, 22]: 180");
  EXPECT_EQ(
      debug_text(*move),
      "PacketZcNpcackMapmove { packet_id[0, 2]: \"[91, 00]\", map_name[2, 18]: \"[76, 75, 64, "
      "69, 72, 69, 76, 69, 2E, 67, 61, 74, 00, 00, 00, 00]\", x_pos[18, 20]: \"[96, 00]\", "
      "y_pos[20, 22]: \"[B4, 00]\" }");
  // All sixteen characters go into the JSON text, the padding escaped.
  EXPECT_EQ(move->to_json(0),
            "{\n\"packet_id\": \"0x9100\",\n"
            "\"map_name\": \"vudirivi.gat\\u0000\\u0000\\u0000\\u0000\",\n"
            "\"x_pos\": 150,\n\"y_pos\": 180\n}");
  move->fill_raw();
  EXPECT_EQ(move->raw(), wire);
  EXPECT_FALSE(PacketZcNpcackMapmove::from(std::span(wire).first(21)));
}

TEST(PacketZcNpcackMapmove, MapNameEdgeCases) {
  struct Case {
    const char* what;
    Bytes wire;
    std::string shown;
  };
  const Case cases[] = {
      {"sixteen letters, no padding",
       mapmove_bytes(
           {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'}),
       "abcdefghijklmnop"},
      {"characters after a NUL still print", mapmove_bytes({'a', 'b', 0, 'c', 'd'}), "abcd"},
      {"a leading NUL", mapmove_bytes({0, 'x'}), "x"},
      {"a high byte is one character", mapmove_bytes({'a', 0xB0}), "a\xC2\xB0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto move = PacketZcNpcackMapmove::from(c.wire);
    ASSERT_TRUE(move);
    const std::string display = display_text(*move);
    EXPECT_NE(display.find("map_name(char[] as char[])[2, 18]: " + c.shown + ",\n"),
              std::string::npos)
        << display;
    move->fill_raw();
    EXPECT_EQ(move->raw(), c.wire);
  }
  auto high = PacketZcNpcackMapmove::from(mapmove_bytes({'a', 0xB0}));
  ASSERT_TRUE(high);
  EXPECT_EQ(high->map_name[1], U'\u00B0');
  EXPECT_NE(high->to_json(0).find("\"map_name\": \"a\xC2\xB0\\u0000"), std::string::npos);
}

Bytes servermove_bytes(std::initializer_list<std::uint8_t> addr) {
  return FixtureWriter()
      .u16(0x0092)
      .fixed_text("prt_fild08.gat", 16)
      .i16(10)
      .i16(20)
      .bytes(addr)
      .take();
}

TEST(PacketZcNpcackServermove, NestedAddressIsReadPrintedAndWritten) {
  const Bytes wire = servermove_bytes({1, 1, 0, 0, 0x01, 0x14});
  auto move = PacketZcNpcackServermove::from(wire);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->addr.ip, 257u);
  EXPECT_EQ(move->addr.port, 5121);
  EXPECT_EQ(move->addr.raw(), bytes_of({1, 1, 0, 0, 0x01, 0x14}));
  EXPECT_EQ(move->addr_raw, bytes_of({1, 1, 0, 0, 0x01, 0x14}));
  EXPECT_EQ(move->raw(), wire);

  EXPECT_EQ(display_text(*move),
            "PacketZcNpcackServermove\n"
            " packet_id(short as i16)[0, 2]: 0X9200,\n"
            " map_name(char[] as char[])[2, 18]: prt_fild08.gat,\n"
            " x_pos(short as i16)[18, 20]: 10,\n"
            " y_pos(short as i16)[20, 22]: 20,\n"
            " addr(struct as Struct)[22, ?]: ZserverAddr\n"
            " ip(unsigned long as u32)[0, 4]: 257,\n"
            " port(short as i16)[4, 6]: 5121");
  EXPECT_TRUE(debug_text(*move).ends_with(", addr[22, ?]: \"[01, 01, 00, 00, 01, 14]\" }"));
  EXPECT_EQ(move->to_json(0),
            "{\n\"packet_id\": \"0x9200\",\n"
            "\"map_name\": \"prt_fild08.gat\\u0000\\u0000\",\n"
            "\"x_pos\": 10,\n\"y_pos\": 20\n}");
  move->fill_raw();
  EXPECT_EQ(move->raw(), wire);
  EXPECT_FALSE(PacketZcNpcackServermove::from(std::span(wire).first(27)));

  // The port is signed: 40000 on the wire prints as -25536 and is written back.
  auto high_port = PacketZcNpcackServermove::from(servermove_bytes({1, 2, 3, 4, 0x40, 0x9C}));
  ASSERT_TRUE(high_port);
  EXPECT_TRUE(display_text(*high_port).ends_with(" port(short as i16)[4, 6]: -25536"));
  high_port->fill_raw();
  EXPECT_EQ(high_port->raw(), servermove_bytes({1, 2, 3, 4, 0x40, 0x9C}));
}

TEST(PacketZcNpcackServermove, AddressBytesComeFromTheRecordWhenWritten) {
  // A new record holds the empty address: no bytes until it is written.
  PacketZcNpcackServermove move;
  EXPECT_TRUE(move.addr_raw.empty());
  EXPECT_TRUE(debug_text(move).ends_with(", addr[22, ?]: \"[]\" }"));
  move.fill_raw();
  ASSERT_EQ(move.raw().size(), 28u);
  EXPECT_EQ(Bytes(move.raw().end() - 6, move.raw().end()), Bytes(6, 0));

  // Bytes set straight into addr_raw do not survive the writer; the setters
  // change nothing else.
  ZserverAddr addr;
  addr.ip = 0x0100007F;
  addr.port = 6900;
  move.set_addr(addr);
  move.set_addr_raw(bytes_of({9, 9, 9}));
  EXPECT_EQ(move.raw().size(), 28u);
  EXPECT_EQ(move.addr_raw, bytes_of({9, 9, 9}));
  move.fill_raw();
  EXPECT_EQ(move.addr_raw, bytes_of({0x7F, 0, 0, 1, 0xF4, 0x1A}));
  EXPECT_EQ(move.addr.raw(), move.addr_raw);
  EXPECT_EQ(Bytes(move.raw().end() - 6, move.raw().end()), move.addr_raw);
}

TEST(MapInfo, NoticesKeepTheirCodesSigned) {
  auto update = PacketZcUpdateMapinfo::from(FixtureWriter()
                                                .u16(0x0192)
                                                .i16(-3)
                                                .i16(4)
                                                .bytes({0xFF, 0xFF})
                                                .fixed_text("izlude.gat", 16)
                                                .take());
  ASSERT_TRUE(update);
  EXPECT_EQ(update->atype, -1);
  EXPECT_EQ(display_text(*update),
            "PacketZcUpdateMapinfo\n"
            " packet_id(short as i16)[0, 2]: 0X9201,\n"
            " x_pos(short as i16)[2, 4]: -3,\n"
            " y_pos(short as i16)[4, 6]: 4,\n"
            " atype(short as i16)[6, 8]: -1,\n"
            " map_name(char[] as char[])[8, 24]: izlude.gat");
  EXPECT_TRUE(debug_text(*update).starts_with(
      "PacketZcUpdateMapinfo { packet_id[0, 2]: \"[92, 01]\", x_pos[2, 4]: \"[FD, FF]\", "
      "y_pos[4, 6]: \"[04, 00]\", atype[6, 8]: \"[FF, FF]\", map_name[8, 24]: \"[69, 7A, "));

  EXPECT_FALSE(PacketZcNotifyMapinfo::from(bytes_of({0x89, 0x01, 0x05})));
  auto info = PacketZcNotifyMapinfo::from(bytes_of({0x89, 0x01, 0x05, 0x00, 0x77}));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->atype, 5);
  EXPECT_EQ(info->raw(), bytes_of({0x89, 0x01, 0x05, 0x00}));
  EXPECT_EQ(info->to_json(0), "{\n\"packet_id\": \"0x8901\",\n\"atype\": 5\n}");
}

TEST(PacketZcMapproperty, ListRunsToTheEndAndKeepsLeftOverBytes) {
  struct Case {
    const char* what;
    Bytes wire;
    std::vector<std::int32_t> values;
    std::size_t list_raw;
    const char* display_list;
    const char* json_list;
  };
  const Case cases[] = {
      {"no values", bytes_of({0xE7, 0x02, 0x06, 0x00, 0x01, 0x00}), {}, 0, "[]", "[]"},
      {"two values",
       bytes_of({0xE7, 0x02, 0x0E, 0x00, 0x01, 0x00, 0x0A, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
       {10, -1},
       8,
       "[10-1]",
       "[10,-1]"},
      {"three bytes left over",
       bytes_of({0xE7, 0x02, 0x0D, 0x00, 0x01, 0x00, 0, 0, 0, 0x80, 7, 7, 7}),
       {-2147483647 - 1},
       7,
       "[-2147483648]",
       "[-2147483648]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto property = PacketZcMapproperty::from(c.wire);
    ASSERT_TRUE(property);
    EXPECT_EQ(property->packet_length, static_cast<std::int16_t>(c.wire.size()));
    EXPECT_EQ(property->atype, 1);
    EXPECT_EQ(property->map_info_table, c.values);
    EXPECT_EQ(property->map_info_table_raw.size(), c.list_raw);
    EXPECT_EQ(property->raw(), c.wire);
    EXPECT_TRUE(display_text(*property).ends_with(
        std::string(",\n map_info_table(int[] as i32[])[6, ?]: ") + c.display_list));
    EXPECT_TRUE(
        property->to_json(0).ends_with(std::string("\"map_info_table\": ") + c.json_list + "\n}"));
  }

  auto two = PacketZcMapproperty::from(cases[1].wire);
  EXPECT_EQ(debug_text(*two),
            "PacketZcMapproperty { packet_id[0, 2]: \"[E7, 02]\", packet_length[2, 4]: \"[0E, "
            "00]\", atype[4, 6]: \"[01, 00]\", map_info_table[6, ?]: \"[0A, 00, 00, 00, FF, FF, "
            "FF, FF]\" }");
  EXPECT_EQ(two->to_json(0),
            "{\n\"packet_id\": \"0xe702\",\n\"packet_length\": 14,\n\"atype\": 1,\n"
            "\"map_info_table\": [10,-1]\n}");

  // The debug text shows the left-over bytes; the writer drops them and
  // writes the length field as held.
  auto odd = PacketZcMapproperty::from(cases[2].wire);
  EXPECT_TRUE(debug_text(*odd).ends_with("\"[00, 00, 00, 80, 07, 07, 07]\" }"));
  odd->fill_raw();
  EXPECT_EQ(odd->raw(), bytes_of({0xE7, 0x02, 0x0D, 0x00, 0x01, 0x00, 0, 0, 0, 0x80}));
  EXPECT_EQ(odd->map_info_table_raw.size(), 4u);
}

TEST(PacketZcMapproperty, LengthFieldIsNeitherCheckedNorComputed) {
  Bytes wire = bytes_of({0xE7, 0x02, 100, 0x00, 0x01, 0x00, 1, 0, 0, 0, 2, 0, 0, 0});
  auto property = PacketZcMapproperty::from(wire);
  ASSERT_TRUE(property);
  EXPECT_EQ(property->packet_length, 100);
  EXPECT_EQ(property->map_info_table, (std::vector<std::int32_t>{1, 2}));
  property->fill_raw();
  EXPECT_EQ(property->raw(), wire);

  PacketZcMapproperty made;
  made.set_map_info_table({1, 2, 3});
  EXPECT_TRUE(made.map_info_table_raw.empty());
  made.fill_raw();
  EXPECT_EQ(made.raw(), FixtureWriter().u16(0x02E7).u16(0).u16(0).u32(1).u32(2).u32(3).take());
  EXPECT_EQ(made.base_len(20120307), 6u);

  EXPECT_FALSE(PacketZcMapproperty::from(bytes_of({0xE7, 0x02, 0x05, 0x00, 0x01})));
}

TEST(MapProperties, FixedNoticesAndTheirLengths) {
  EXPECT_FALSE(PacketCzChangeMaptype::from(bytes_of({0x98, 0x01, 1, 0, 2, 0, 3})));
  auto change = PacketCzChangeMaptype::from(bytes_of({0x98, 0x01, 1, 0, 2, 0, 3, 0, 9}));
  ASSERT_TRUE(change);
  EXPECT_EQ(change->raw().size(), 8u);
  EXPECT_EQ(display_text(*change),
            "PacketCzChangeMaptype\n"
            " packet_id(short as i16)[0, 2]: 0X9801,\n"
            " x_pos(short as i16)[2, 4]: 1,\n"
            " y_pos(short as i16)[4, 6]: 2,\n"
            " atype(short as i16)[6, 8]: 3");

  EXPECT_FALSE(PacketZcNotifyMapproperty::from(bytes_of({0x99, 0x01, 6})));
  auto property = PacketZcNotifyMapproperty::from(bytes_of({0x99, 0x01, 0xFF, 0xFF}));
  ASSERT_TRUE(property);
  EXPECT_EQ(property->atype, -1);
  EXPECT_EQ(PacketZcNotifyMaptypeproperty2().id(0), "0xd601");

  // The flags are unsigned in every form.
  auto flags =
      PacketZcNotifyMapproperty2::from(bytes_of({0x9B, 0x09, 0x06, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(flags);
  EXPECT_EQ(flags->flags, 4294967295u);
  EXPECT_EQ(display_text(*flags),
            "PacketZcNotifyMapproperty2\n"
            " packet_id(short as i16)[0, 2]: 0X9B09,\n"
            " atype(short as i16)[2, 4]: 6,\n"
            " flags(unsigned int as u32)[4, 8]: 4294967295");
  EXPECT_EQ(flags->to_json(0),
            "{\n\"packet_id\": \"0x9b09\",\n\"atype\": 6,\n\"flags\": 4294967295\n}");
}

}  // namespace
}  // namespace kelvanor::packets::map_session_map_test
