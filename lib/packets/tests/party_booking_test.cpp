// The party booking and party seek messages: every layout against its table,
// identities and framing by packet version, the nested advertisement records,
// the search reply's list, the job arrays and the seek messages.

#include <kelvanor/packets/messages/party.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packet_unknown.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::party_booking_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;
using testing::i16_at;
using testing::LayoutCase;
using testing::LayoutField;
using testing::read_json;
using testing::single_band_layout;
using testing::u32_at;
using Bytes = std::vector<std::uint8_t>;

std::vector<LayoutField> seek_fields() {
  return {{"name", "char[] as char[]", 24, {2}},
          u32_at("job", 26),
          u32_at("level", 30),
          {"map_name", "char[] as char[]", 16, {34}},
          u32_at("option", 50)};
}

TEST(PartyBooking, EveryLayoutReadsItsSlices) {
  const LayoutCase layouts[] = {
      single_band_layout(PacketCzPartyBookingReqRegister::type_desc(), 18,
                         {{"register_info", "struct as Struct", 16, {2}, "2, ?"}}),
      single_band_layout(PacketZcPartyBookingAckRegister::type_desc(), 4, {i16_at("result", 2)}),
      single_band_layout(PacketCzPartyBookingReqSearch::type_desc(), 14,
                         {i16_at("level", 2), i16_at("map_id", 4), i16_at("job", 6),
                          u32_at("last_index", 8), i16_at("result_count", 12)}),
      single_band_layout(PacketCzPartyBookingReqDelete::type_desc(), 2, {}),
      single_band_layout(PacketZcPartyBookingAckDelete::type_desc(), 4, {i16_at("result", 2)}),
      single_band_layout(PacketCzPartyBookingReqUpdate::type_desc(), 14,
                         {{"job", "short[] as i16[]", 12, {2}}}),
      single_band_layout(PacketZcPartyBookingNotifyInsert::type_desc(), 50,
                         {{"info", "struct as Struct", 48, {2}, "2, ?"}}),
      single_band_layout(
          PacketZcPartyBookingNotifyUpdate::type_desc(), 18,
          {u32_at("index", 2), i16_at("job1", 6), i16_at("job2", 8), i16_at("job3", 10),
           i16_at("job4", 12), i16_at("job5", 14), i16_at("job6", 16)}),
      single_band_layout(PacketZcPartyBookingNotifyDelete::type_desc(), 6, {u32_at("index", 2)}),
      single_band_layout(PacketCzSeekParty::type_desc(), 6, {u32_at("option", 2)}),
      single_band_layout(PacketZcSeekParty::type_desc(), 54, seek_fields()),
      single_band_layout(PacketCzSeekPartyMember::type_desc(), 30,
                         {u32_at("job", 2),
                          u32_at("level", 6),
                          {"map_name", "char[] as char[]", 16, {10}},
                          u32_at("option", 26)}),
      single_band_layout(PacketZcSeekPartyMember::type_desc(), 54, seek_fields()),
  };
  for (const LayoutCase& layout : layouts) testing::expect_layout(layout);

  const testing::DeclaredType variables[] = {
      {&PacketZcPartyBookingAckSearch::type_desc(),
       5,
       {{"packet_id", "short as i16", "0, 2"},
        {"packet_length", "short as i16", "2, 4"},
        {"is_exist_more_result", "bool as bool", "4, 5"},
        {"info", "[] as Vec", "5, 53"}}},
      {&PartyBookingDetail::type_desc(),
       16,
       {{"level", "short as i16", "0, 2"},
        {"map_id", "short as i16", "2, 4"},
        {"job", "short[] as i16[]", "4, 16"}}},
      {&PartyBookingAdInfo::type_desc(),
       48,
       {{"index", "unsigned long as u32", "0, 4"},
        {"char_name", "char[] as char[]", "4, 28"},
        {"expire_time", "long as i32", "28, 32"},
        {"detail", "struct as Struct", "32, ?"}}},
  };
  testing::expect_declared(variables);
}

TEST(PartyBooking, IdentitiesAndFraming) {
  const testing::FramedIdentity identities[] = {
      {&PacketCzSeekParty::type_desc(), 0x07DC, "0xdc07", 6},
      {&PacketZcSeekParty::type_desc(), 0x07DD, "0xdd07", 54},
      {&PacketCzSeekPartyMember::type_desc(), 0x07DE, "0xde07", 30},
      {&PacketZcSeekPartyMember::type_desc(), 0x07DF, "0xdf07", 54},
      {&PacketZcPartyBookingAckRegister::type_desc(), 0x0803, "0x0308", 4},
      {&PacketCzPartyBookingReqSearch::type_desc(), 0x0804, "0x0408", 14},
      {&PacketZcPartyBookingAckSearch::type_desc(), 0x0805, "0x0508", 5, true},
      {&PacketCzPartyBookingReqDelete::type_desc(), 0x0806, "0x0608", 2},
      {&PacketZcPartyBookingAckDelete::type_desc(), 0x0807, "0x0708", 4},
      {&PacketCzPartyBookingReqUpdate::type_desc(), 0x0808, "0x0808", 14},
      {&PacketZcPartyBookingNotifyInsert::type_desc(), 0x0809, "0x0908", 50},
      {&PacketZcPartyBookingNotifyUpdate::type_desc(), 0x080A, "0x0a08", 18},
      {&PacketZcPartyBookingNotifyDelete::type_desc(), 0x080B, "0x0b08", 6},
  };
  const PacketVer versions[] = {0u, 20120307u, 4294967295u};
  testing::expect_framing(identities, versions);
  // The register request's id by band.
  testing::expect_id_bands(
      PacketCzPartyBookingReqRegister::type_desc(), 18,
      {{0, "0xa508"}, {20120306, "0xa508"}, {20120307, "0x6503"}, {4294967295u, "0x6503"}});

  // The register request's decode bands: 0x08a5 from 20111102; 0x0365 up to
  // 20101123 and again from 20120307, a storage request in between.
  const TypeDesc* reg = &PacketCzPartyBookingReqRegister::type_desc();
  EXPECT_EQ(packets_parser::decoded_type(0x08A5, 20111101), nullptr);
  EXPECT_EQ(packets_parser::decoded_type(0x08A5, 20111102), reg);
  EXPECT_EQ(packets_parser::decoded_type(0x08A5, 4294967295u), reg);
  EXPECT_EQ(packets_parser::packet_len(0x08A5, 20111102), 18u);
  EXPECT_EQ(packets_parser::decoded_type(0x0365, 20101123), reg);
  EXPECT_NE(packets_parser::decoded_type(0x0365, 20101124), reg);
  EXPECT_NE(packets_parser::decoded_type(0x0365, 20120306), reg);
  EXPECT_EQ(packets_parser::decoded_type(0x0365, 20120307), reg);
  EXPECT_EQ(packets_parser::packet_len(0x0365, 20120307), 18u);
  EXPECT_EQ(packets_parser::packet_len(0x0365, 20101123), 18u);
}

const Bytes kRegister = bytes_of({0x65, 0x03, 0x32, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});

TEST(PartyBooking, RegisterRequestNestsTheDetail) {
  const auto request = PacketCzPartyBookingReqRegister::from(kRegister);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->packet_id, 0x0365);
  EXPECT_EQ(request->register_info.level, 50);
  EXPECT_EQ(request->register_info.map_id, 3);
  EXPECT_EQ(request->register_info.job, (std::array<std::int16_t, 6>{1, 2, 0, 0, 0, 0}));
  EXPECT_EQ(request->register_info_raw, Bytes(kRegister.begin() + 2, kRegister.end()));
  EXPECT_EQ(display_text(*request),
            "PacketCzPartyBookingReqRegister\n packet_id(short as i16)[0, 2]: 0X6503,\n "
            "register_info(struct as Struct)[2, ?]: PartyBookingDetail\n level(short as i16)[0, "
            "2]: 50,\n map_id(short as i16)[2, 4]: 3,\n job(short[] as i16[])[4, 16]: [120000]");
  auto written = *request;
  written.fill_raw();
  EXPECT_EQ(written.raw(), kRegister);
  const auto short_input = PacketCzPartyBookingReqRegister::from(std::span(kRegister).first(17));
  ASSERT_FALSE(short_input);
  EXPECT_EQ(short_input.error().length, 17u);
  EXPECT_EQ(request->to_json(20120306), "{\n\"packet_id\": \"0xa508\"\n}");

  for (const auto& [pv, id] :
       {std::pair<PacketVer, std::uint16_t>{20120306, 0x08A5}, {20120307, 0x0365}}) {
    const auto read = read_json<PacketCzPartyBookingReqRegister>(
        R"({"register_info": {"level": 5}, "level": 6})", pv);
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<std::uint16_t>(read->packet_id), id);
    EXPECT_EQ(read->register_info.level, 0);
    EXPECT_TRUE(read->register_info_raw.empty());
  }
  // The detail alone reads its numbers, never the jobs.
  const auto detail = read_json<PartyBookingDetail>(R"({"level": 3, "job": [1, 2]})");
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->level, 3);
  EXPECT_EQ(detail->job, (std::array<std::int16_t, 6>{}));
  EXPECT_EQ(read_json<PartyBookingDetail>(R"({"map_id": 32768})").error(),
            "Invalid value 32768 for map_id");
}

Bytes advertisement(std::uint32_t index) {
  return FixtureWriter()
      .u32(index)
      .fixed_text("Seller", 24)
      .i32(-1)
      .i16(50)
      .i16(3)
      .i16(1)
      .i16(2)
      .zeros(8)
      .take();
}

Bytes search_reply(int count, std::size_t extra, std::int16_t length, std::uint8_t more = 1) {
  FixtureWriter w;
  w.u16(0x0805).i16(length).u8(more);
  for (int k = 0; k < count; ++k) w.bytes(advertisement(100 + k));
  w.fill(0xAB, extra);
  return w.take();
}

TEST(PartyBooking, SearchReplyHoldsWholeAdvertisements) {
  struct Case {
    int count;
    std::size_t extra;
    std::size_t read;
  };
  for (const Case c : {Case{0, 47, 0}, Case{1, 0, 1}, Case{3, 1, 3}}) {
    const Bytes wire = search_reply(c.count, c.extra, 999);
    SCOPED_TRACE(wire.size());
    const auto reply = PacketZcPartyBookingAckSearch::from(wire);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->info.size(), c.read);
    EXPECT_EQ(reply->raw(), Bytes(wire.begin(), wire.begin() + 5 + 48 * c.read));
    EXPECT_EQ(reply->packet_length, 999);
  }
  EXPECT_TRUE(display_text(*PacketZcPartyBookingAckSearch::from(search_reply(0, 47, 52)))
                  .ends_with("info([] as Vec)[5, 53]: "));
  EXPECT_FALSE(PacketZcPartyBookingAckSearch::from(bytes_of({0x05, 0x08, 0x05, 0x00})));

  const Bytes one = search_reply(1, 0, 999, 2);
  const auto reply = PacketZcPartyBookingAckSearch::from(one);
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->is_exist_more_result);
  EXPECT_EQ(reply->is_exist_more_result_raw[0], 2);
  const PartyBookingAdInfo& ad = reply->info[0];
  EXPECT_EQ(ad.index, 100u);
  EXPECT_EQ(ad.expire_time, -1);
  EXPECT_EQ(ad.detail.job[1], 2);
  EXPECT_EQ(ad.detail_raw, Bytes(one.begin() + 5 + 32, one.end()));
  EXPECT_NE(display_text(*reply).find(
                " info([] as Vec)[5, 53]: \n  >PartyBookingAdInfo\n index(unsigned long as "
                "u32)[0, 4]: 100,\n char_name(char[] as char[])[4, 28]: Seller,\n expire_time(long "
                "as i32)[28, 32]: -1,\n detail(struct as Struct)[32, ?]: PartyBookingDetail\n "
                "level(short as i16)[0, 2]: 50,\n"),
            std::string::npos);
  EXPECT_EQ(reply->to_json(0),
            "{\n\"packet_id\": \"0x0508\",\n\"packet_length\": 999,\n"
            "\"is_exist_more_result\": false\n}");
  auto written = *reply;
  written.fill_raw();
  Bytes expected = one;
  expected[4] = 0;
  EXPECT_EQ(written.raw(), expected);
}

TEST(PartyBooking, JobsAsArrayAndAsNumbers) {
  PacketCzPartyBookingReqUpdate update;
  update.job = {1, 2, 3, -4, 0, 0};
  update.fill_raw();
  EXPECT_EQ(update.raw(), bytes_of({0x08, 0x08, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0xFC, 0xFF,
                                    0x00, 0x00, 0x00, 0x00}));
  EXPECT_TRUE(display_text(update).ends_with("job(short[] as i16[])[2, 14]: [123-400]"));
  EXPECT_EQ(update.to_json(0), "{\n\"packet_id\": \"0x0808\",\n\"job\": [1,2,3,-4,0,0]\n}");
  const auto read = read_json<PacketCzPartyBookingReqUpdate>(R"({"job": [1, 2, 3]})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->job, (std::array<std::int16_t, 6>{}));

  const Bytes notice =
      FixtureWriter().u16(0x080A).u32(7).i16(1).i16(2).i16(3).i16(4).i16(5).i16(-6).take();
  const auto changed = PacketZcPartyBookingNotifyUpdate::from(notice);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->job6, -6);
  EXPECT_EQ(PacketZcPartyBookingNotifyUpdate::type_desc().fields.size(), 8u);
  EXPECT_EQ(PacketZcPartyBookingNotifyUpdate::from(std::span(notice).first(17)).error(),
            (DecodeError{17, std::nullopt, 17}));
  EXPECT_EQ(read_json<PacketZcPartyBookingNotifyUpdate>(R"({"job2": "x", "job1": "y"})").error(),
            "Invalid value y for job1");
  EXPECT_EQ(read_json<PacketZcPartyBookingNotifyUpdate>(R"({"job1": 1, "job6": 32768})").error(),
            "Invalid value 32768 for job6");
  EXPECT_EQ(read_json<PacketCzPartyBookingReqSearch>(R"({"last_index": -1})").error(),
            "Invalid value -1 for last_index");
}

TEST(PartyBooking, InsertNoticeNestsTheAdvertisement) {
  const Bytes wire = FixtureWriter().u16(0x0809).bytes(advertisement(5)).take();
  ASSERT_EQ(wire.size(), 50u);
  const auto insert = PacketZcPartyBookingNotifyInsert::from(wire);
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->info.index, 5u);
  EXPECT_EQ(insert->info_raw, Bytes(wire.begin() + 2, wire.end()));
  EXPECT_EQ(insert->to_json(0), "{\n\"packet_id\": \"0x0908\"\n}");
  EXPECT_NE(debug_text(*insert).find("info[2, ?]: \"[05, 00, 00, 00, 53, 65,"), std::string::npos);
  auto copy = *insert;
  copy.fill_raw();
  EXPECT_EQ(copy.raw(), wire);
  EXPECT_FALSE(PacketZcPartyBookingNotifyInsert::from(std::span(wire).first(49)));

  // A new advertisement shows at once; the bytes follow once written.
  PartyBookingAdInfo other;
  other.index = 9;
  other.char_name = chars_of<24>(U"Other");
  copy.set_info(other);
  EXPECT_NE(display_text(copy).find(" index(unsigned long as u32)[0, 4]: 9,\n char_name(char[] as "
                                    "char[])[4, 28]: Other,\n"),
            std::string::npos);
  EXPECT_EQ(copy.raw(), wire);
  copy.fill_raw();
  EXPECT_EQ(copy.raw()[2], 9);
  EXPECT_EQ(copy.raw().size(), 50u);

  const auto ad = read_json<PartyBookingAdInfo>(R"({"char_name": ")" + std::string(30, 'c') +
                                                R"(", "expire_time": "-2147483648"})");
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->char_name, chars_of<24>(std::u32string(24, U'c')));
  EXPECT_EQ(ad->expire_time, -2147483647 - 1);
  EXPECT_EQ(read_json<PartyBookingAdInfo>(R"({"index": "-1"})").error(),
            "Invalid value -1 for index");
}

TEST(PartyBooking, SeekMessages) {
  const Bytes wire = FixtureWriter()
                         .u16(0x07DD)
                         .fixed_text("Alice", 24)
                         .u32(4001)
                         .u32(99)
                         .fixed_text("prontera", 16)
                         .u32(1)
                         .take();
  const auto seek = PacketZcSeekParty::from(wire);
  ASSERT_TRUE(seek);
  EXPECT_NE(display_text(*seek).find(" name(char[] as char[])[2, 26]: Alice,\n"),
            std::string::npos);
  EXPECT_NE(seek->to_json(0).find("\"name\": \"Alice" + escaped_nuls(19) + "\",\n"),
            std::string::npos);
  auto copy = *seek;
  copy.fill_raw();
  EXPECT_EQ(copy.raw(), wire);
  EXPECT_EQ(PacketZcSeekParty::id_for(0), "0xdd07");
  EXPECT_FALSE(PacketZcSeekPartyMember::from(std::span(wire).first(53)));

  Bytes member(31, 0);
  member[0] = 0xDE;
  member[1] = 0x07;
  EXPECT_EQ(PacketCzSeekPartyMember::from(member)->raw().size(), 30u);
  for (PacketVer pv : {0u, 20120307u, 4294967295u}) {
    EXPECT_EQ(PacketCzSeekPartyMember::base_len_for(pv), 30u);
  }
  EXPECT_EQ(read_json<PacketCzSeekParty>(R"({"option": "4294967296"})").error(),
            "Invalid value 4294967296 for option");
  EXPECT_EQ(read_json<PacketCzSeekPartyMember>(R"({"level": "+7"})")->level, 7u);
}

}  // namespace
}  // namespace kelvanor::packets::party_booking_test
