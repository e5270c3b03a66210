// The field kinds and rules that no message family uses yet, through the
// test-only declarations in declarations/field_kinds.toml.
#include <kelvanor/packets/messages/field_kinds.hpp>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;

// Fixed part: 33 bytes; then `values`.
FixtureWriter scalars(std::uint8_t flag, std::uint8_t inner_flag) {
  FixtureWriter w;
  w.u16(0x7001).i16(0).i8(-5).u64(0x0102030405060708u).u8(flag).i32(-70000);
  w.u16(513).u8(inner_flag).text("1234");
  w.i16(-1).i16(2).u32(4000000000u);
  return w;
}

TEST(FieldKinds, NumbersOfEveryWidthAndBooleans) {
  auto bytes = scalars(2, 1).i32(-3).i32(4).take();
  auto m = PacketTestScalars::from(bytes);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->small, -5);
  EXPECT_EQ(m->big, 0x0102030405060708u);
  EXPECT_FALSE(m->flag) << "only the byte 1 is true";
  EXPECT_EQ(m->flag_raw[0], 2);
  EXPECT_TRUE(m->inner.flag);
  EXPECT_EQ(m->count, -70000);
  EXPECT_EQ(m->pair, (std::array<std::int16_t, 2>{-1, 2}));
  EXPECT_EQ(m->class_, 4000000000u);
  EXPECT_EQ(m->values, (std::vector<std::int32_t>{-3, 4}));
  EXPECT_EQ(m->raw(), bytes);

  m->fill_raw();
  bytes[13] = 0;  // a boolean byte 2 is written back as 0
  EXPECT_EQ(m->raw(), bytes);
}

TEST(FieldKinds, ArrayToTheEndKeepsTrailingBytesButWritesWholeElements) {
  const auto bytes = scalars(1, 0).i32(7).u8(0xAA).u8(0xBB).take();
  auto m = PacketTestScalars::from(bytes);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->values, std::vector<std::int32_t>{7});
  EXPECT_EQ(m->values_raw.size(), 6u);
  EXPECT_EQ(m->raw(), bytes);
  m->fill_raw();
  EXPECT_EQ(m->raw().size(), bytes.size() - 2);

  auto empty = PacketTestScalars::from(scalars(1, 0).take());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->values.empty());
}

TEST(FieldKinds, NestedRecordReadsWritesAndPrintsInPlace) {
  auto m = PacketTestScalars::from(scalars(1, 1).i32(-3).take());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->inner.a, 513);
  EXPECT_EQ(m->inner.raw(), bytes_of({0x01, 0x02, 0x01, '1', '2', '3', '4'}));
  EXPECT_EQ(m->inner_raw, m->inner.raw());
  EXPECT_EQ(display_text(*m),
            "PacketTestScalars\n"
            " packet_id(short as i16)[0, 2]: 0X0170,\n"
            " packet_length(short as i16)[2, 4]: 0,\n"
            " small(char as i8)[4, 5]: -5,\n"
            " big(unsigned int64 as u64)[5, 13]: 72623859790382856,\n"
            " flag(bool as bool)[13, 14]: true,\n"
            " count(long as i32)[14, 18]: -70000,\n"
            " inner(struct as Struct)[18, ?]: TestInner\n"
            " a(unsigned short as u16)[0, 2]: 513,\n"
            " flag(bool as bool)[2, 3]: true,\n"
            " pin(char[] as char[])[3, 7]: ***,\n"
            " pair(short[] as i16[])[25, 29]: [-12],\n"
            " class(unsigned int as u32)[29, 33]: 4000000000,\n"
            " values(int[] as i32[])[33, ?]: [-3]");
  EXPECT_NE(debug_text(*m).find("inner[18, ?]: \"[01, 02, 01, 31, 32, 33, 34]\""),
            std::string::npos);
  const std::string json = m->to_json(0);
  EXPECT_EQ(json,
            "{\n\"packet_id\": \"0x0170\",\n\"packet_length\": 0,\n\"small\": -5,\n"
            "\"big\": 72623859790382856,\n\"flag\": true,\n\"count\": -70000,\n"
            "\"pair\": [-1,2],\n\"class\": 4000000000,\n\"values\": [-3]\n}");

  m->inner.a = 1;
  m->fill_raw();
  EXPECT_EQ(m->inner.raw()[0], 1);
  EXPECT_EQ(m->inner_raw[0], 1);
  EXPECT_EQ(m->raw()[18], 1);

  // A short input ending inside the nested record names the record's field.
  auto short_bytes = scalars(1, 1).take();
  short_bytes.resize(22);
  EXPECT_EQ(PacketTestScalars::from(short_bytes).error(), (DecodeError{21, 25, 22}));
}

TEST(FieldKinds, RecordLengthInAListFollowsThePacketVersion) {
  const auto bytes = FixtureWriter().u16(0x7002).i16(13).bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}).take();
  auto old = PacketTestVersionedList::from(bytes, 20091231);
  ASSERT_TRUE(old);
  ASSERT_EQ(old->items.size(), 9u);
  EXPECT_EQ(old->items[8].v, 9);
  auto recent = PacketTestVersionedList::from(bytes, 20100101);
  ASSERT_TRUE(recent);
  ASSERT_EQ(recent->items.size(), 3u);
  EXPECT_EQ(recent->items[1].extra, 0x0605);
  EXPECT_EQ(recent->raw().size(), 13u);
  EXPECT_EQ(recent->items_raw[2], bytes_of({7, 8, 9}));

  recent->fill_raw_with_packetver(20091231);
  EXPECT_EQ(recent->raw(), bytes_of({0x02, 0x70, 13, 0, 1, 4, 7}));
  EXPECT_EQ(PacketTestVersionedList::id_for(20091231), "0x0270");
  EXPECT_EQ(PacketTestVersionedList::id_for(20100101), "0x0370");
  EXPECT_EQ(display_text(*recent).find(" items([] as Vec)[4, 7]: \n  >TestVersioned\n"),
            display_text(*recent).find(" items"));
}

TEST(FieldKinds, FillersOnOneDayAndBeforeADate) {
  struct Case {
    PacketVer pv;
    std::vector<std::uint8_t> written;
  };
  PacketTestPadded padded;
  padded.aid = 0x11223344;
  for (const Case& c : {Case{20050717, bytes_of({4, 0x70, 0x44, 0x33, 0x22, 0x11})},
                        Case{20050718, bytes_of({4, 0x70, 0, 0, 0x44, 0x33, 0x22, 0x11})},
                        Case{20051231, bytes_of({4, 0x70, 0x44, 0x33, 0x22, 0x11, 0, 0, 0})},
                        Case{20060101, bytes_of({4, 0x70, 0x44, 0x33, 0x22, 0x11})}}) {
    padded.fill_raw_with_packetver(c.pv);
    EXPECT_EQ(padded.raw(), c.written) << c.pv;
    auto back = PacketTestPadded::from(c.written, c.pv);
    ASSERT_TRUE(back) << c.pv;
    EXPECT_EQ(back->aid, 0x11223344u);
  }
  padded.fill_raw();
  EXPECT_EQ(padded.raw().size(), 11u);
}

}  // namespace
}  // namespace kelvanor::packets

namespace kelvanor::packets {
namespace {

TEST(FieldKinds, EmbeddedMessageIsReadWithTheOuterVersion) {
  const auto bytes = testing::bytes_of({0x05, 0x70, 0x04, 0x70, 9, 9, 1, 0, 0, 0, 0x34, 0x12});
  auto outer = PacketTestEmbedding::from(bytes, 20050718);
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->inner.packet_id, 0x7004);
  EXPECT_EQ(outer->inner.pad0, (std::array<std::uint8_t, 2>{9, 9}));
  EXPECT_EQ(outer->inner.aid, 1u);
  EXPECT_EQ(outer->tail, 0x1234);
  EXPECT_EQ(outer->inner.raw(), std::vector<std::uint8_t>(bytes.begin() + 2, bytes.end() - 2));
  EXPECT_NE(display_text(*outer).find(" inner(struct as Struct)[2, 13]: PacketTestPadded\n"
                                      " packet_id(short as i16)[0, 2]: 0X0470,"),
            std::string::npos)
      << display_text(*outer);
  EXPECT_TRUE(display_text(*outer).ends_with(" tail(unsigned short as u16)[13, 15]: 4660"));
  outer->fill_raw_with_packetver(20050718);
  EXPECT_EQ(outer->raw(), bytes);
}

}  // namespace
}  // namespace kelvanor::packets

namespace kelvanor::packets {
namespace {

TEST(FieldKinds, VariableMessageReadingOnlyItsFixedPart) {
  std::vector<std::uint8_t> bytes = testing::bytes_of({0x06, 0x70, 20, 0, 1, 0, 0, 0});
  bytes.resize(20, 0xEE);
  auto m = PacketTestFixedPartOnly::from(bytes);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->value, 1u);
  EXPECT_EQ(m->raw().size(), 8u);
  EXPECT_TRUE(PacketTestFixedPartOnly::type_desc().variable);
  bytes.resize(7);
  EXPECT_EQ(PacketTestFixedPartOnly::from(bytes).error(), (DecodeError{7, std::nullopt, 7}));
}

}  // namespace
}  // namespace kelvanor::packets
