#include <kelvanor/network/sender/movement_requests.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/name.hpp>

#include "expected_request_ids.hpp"
#include "log_capture.hpp"
#include "request_bands.hpp"

namespace kelvanor::network::sender::movement_requests_test {
namespace {

namespace p = packets;
using p::PacketVer;
using Bytes = std::vector<std::uint8_t>;

TEST(MoveRequest, PacksTheCellIntoThreeBytes) {
  struct Case {
    std::uint16_t x;
    std::uint16_t y;
    Bytes bytes;
  };
  const Case cases[] = {
      {100, 200, {0x37, 0x04, 0x19, 0x0c, 0x80}},
      {0, 0, {0x37, 0x04, 0x00, 0x00, 0x00}},
      {1023, 1023, {0x37, 0x04, 0xff, 0xff, 0xf0}},
      // Out of range: each coordinate keeps its low 10 bits, so y never
      // spills into x.
      {0, 1024, {0x37, 0x04, 0x00, 0x00, 0x00}},
      {1024 + 100, 1024 + 200, {0x37, 0x04, 0x19, 0x0c, 0x80}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(build_request_move_packet(c.x, c.y, 20120307), c.bytes) << c.x << "," << c.y;
  }
}

TEST(VersionPaddedRequests, TakeTheIdOfTheirVersionBand) {
  struct Case {
    std::function<Bytes(PacketVer)> build;
    PacketVer packetver;
    std::uint16_t id;
  };
  const auto act = [](PacketVer pv) { return build_action_request_packet(1, 7, pv); };
  const auto by_gid = [](PacketVer pv) { return build_solve_char_name_packet(1, pv); };
  const Case cases[] = {
      {act, 20120306, 0x08aa},    {act, 20111101, 0x0437},    {act, 20080909, 0x0190},
      {by_gid, 20040905, 0x00a7}, {by_gid, 20040906, 0x00a2}, {by_gid, 20041128, 0x00a2},
      {by_gid, 20041129, 0x00f7}, {by_gid, 20050109, 0x00f7}, {by_gid, 20050110, 0x00a2},
      {by_gid, 20101123, 0x00a2}, {by_gid, 20101124, 0x0369},
  };
  for (const auto& c : cases) {
    const Bytes bytes = c.build(c.packetver);
    ASSERT_GE(bytes.size(), 2u) << c.packetver;
    EXPECT_EQ(bytes[0] | bytes[1] << 8, c.id) << c.packetver;
  }
}

TEST(ChangeDirectionRequest, WidensTheHeadDirectionWithoutSign) {
  EXPECT_EQ(build_change_direction_packet(255, 6, 20120307), (Bytes{0x90, 0x08, 0xff, 0x00, 0x06}));
}

TEST(FixedRequests, HaveOneIdAndLayout) {
  EXPECT_EQ(build_emotion_packet(200), (Bytes{0xbf, 0x00, 200}));
  EXPECT_EQ(build_doridori_packet(), (Bytes{0xe7, 0x01}));
  EXPECT_EQ(build_stat_change_packet(0x0102, 3), (Bytes{0xbb, 0x00, 0x02, 0x01, 3}));
  EXPECT_EQ(build_lesseffect_packet(true), (Bytes{0x1d, 0x02, 1, 0, 0, 0}));
  EXPECT_EQ(build_lesseffect_packet(false), (Bytes{0x1d, 0x02, 0, 0, 0, 0}));
  EXPECT_EQ(build_standing_resurrection_packet(), (Bytes{0x92, 0x02}));
}

TEST(SolveCharNameRequest, IsRefusedWhereItsIdClosesAStore) {
  testing::LogCapture capture(profiling::debug::PacketTrace::None, "kelvanor_network::sender");
  EXPECT_TRUE(build_solve_char_name_packet(150001, 20040704).empty());
  EXPECT_EQ(capture.lines(), std::vector<std::string>{
                                 "error build_solve_char_name_packet: not built for packet "
                                 "version 20040704: its id 0x9301 means PacketCzCloseStore there"});
  EXPECT_EQ(build_solve_char_name_packet(150001, 20040705).size(), 6u);
}

using testing::expect_lengths;

TEST(VersionPaddedRequests, HaveTheTypesLengthAtEveryBandEdge) {
  expect_lengths<p::PacketCzRequestMove>(testing::expected_ids::request_move, [](PacketVer pv) {
    return build_request_move_packet(100, 200, pv);
  });
  expect_lengths<p::PacketCzChangeDirection>(
      testing::expected_ids::change_direction,
      [](PacketVer pv) { return build_change_direction_packet(1, 2, pv); });
  expect_lengths<p::PacketCzRequestAct>(testing::expected_ids::action_request, [](PacketVer pv) {
    return build_action_request_packet(1, 7, pv);
  });
  expect_lengths<p::PacketCzReqname>(testing::expected_ids::reqname,
                                     [](PacketVer pv) { return build_reqname_packet(1, pv); });
  expect_lengths<p::PacketCzReqnameBygid>(testing::expected_ids::solve_char_name, [](PacketVer pv) {
    return build_solve_char_name_packet(1, pv);
  });

  // The id and the fillers come from different bands.
  const Bytes early = build_request_move_packet(100, 200, 20040705);
  EXPECT_EQ(early, (Bytes{0x85, 0x00, 0, 0, 0, 0x19, 0x0c, 0x80}));
  const Bytes late = build_request_move_packet(100, 200, 20101123);
  EXPECT_EQ(late, (Bytes{0xa7, 0x00, 0, 0, 0, 0, 0x19, 0x0c, 0x80}));
}

}  // namespace
}  // namespace kelvanor::network::sender::movement_requests_test
