#include <kelvanor/network/sender/skill_requests.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <kelvanor/packets/messages/skill_use.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "byte_cases.hpp"
#include "expected_request_ids.hpp"
#include "log_capture.hpp"
#include "request_bands.hpp"

namespace kelvanor::network::sender::skill_requests_test {
namespace {

namespace p = packets;
using models::enums::SkillEnum;
using p::PacketVer;
using test_support::FixtureWriter;
using Bytes = std::vector<std::uint8_t>;

SkillEnum skill(std::uint32_t id) {
  const auto found = SkillEnum::from_id(id);
  EXPECT_TRUE(found.has_value()) << id;
  return *found;
}

using testing::ByteCase;

// U+00C0 (one byte on the wire) and U+AC00 (none).
constexpr std::string_view kAGrave = "\xC3\x80";
constexpr std::string_view kHangulA = "\xEA\xB0\x80";

// Each builder against its bytes laid out by hand from the message layouts.
TEST(SkillRequests, EncodeTheirLayouts) {
  const SkillEnum heal = skill(28);
  const ByteCase cases[] = {
      {"on a unit", build_use_skill_packet(heal, 10, 110000123, 20120307),
       FixtureWriter().u16(0x889).i16(10).u16(28).u32(110000123).take()},
      {"on a unit, an older id", build_use_skill_packet(heal, 0xFFFF, 7, 20111102),
       FixtureWriter().u16(0x2C4).i16(-1).u16(28).u32(7).take()},
      {"on the ground", build_use_skill_to_ground_packet(heal, 3, 100, 0xFFFF, 20120307),
       FixtureWriter().u16(0x438).i16(3).u16(28).i16(100).i16(-1).take()},
      {"talk box, a 100-byte text keeps 79 bytes and a NUL",
       build_use_skill_to_ground_with_talkbox_packet(heal, 3, 4, 5, std::string(100, 't'),
                                                     20120307),
       FixtureWriter().u16(0x366).i16(3).u16(28).i16(4).i16(5).fill('t', 79).u8(0).take()},
      {"talk box, bytes as they are",
       build_use_skill_to_ground_with_talkbox_packet(heal, 1, 0, 0, kHangulA, 20120307),
       FixtureWriter().u16(0x366).i16(1).u16(28).zeros(4).fixed_text(kHangulA, 80).take()},
      {"upgrade", build_upgrade_skill_packet(heal), {0x12, 0x01, 28, 0}},
      {"warp point, 20 characters keep 15 and a NUL",
       build_select_warppoint_packet(heal, "abcdefghijklmnopqrst"),
       FixtureWriter().u16(0x11B).u16(28).text("abcdefghijklmno").u8(0).take()},
      {"warp point, characters as the bytes read",
       build_select_warppoint_packet(heal, std::string(kAGrave) + std::string(kHangulA) + "x.gat"),
       FixtureWriter().u16(0x11B).u16(28).bytes({0xC0, '?'}).fixed_text("x.gat", 14).take()},
      {"remember warp point", build_remember_warppoint_packet(), {0x1D, 0x01}},
      {"auto-cast", build_select_autospell_packet(heal), {0xCE, 0x01, 28, 0, 0, 0}},
      {"auto-cast without a skill",
       build_select_autospell_packet(std::nullopt),
       {0xCE, 0x01, 0, 0, 0, 0}},
      {"star place", build_agree_star_place_packet(-1), {0x54, 0x02, 0xFF}},
      {"lock-on cancel", build_cancel_lockon_packet(20120307), {0x18, 0x01}},
      {"homunculus menu, type 0", build_homun_menu_packet(2), {0x2D, 0x02, 0, 0, 2}},
      {"homunculus rename", build_rename_homun_packet(kHangulA),
       FixtureWriter().u16(0x231).u8('?').zeros(23).take()},
      {"mercenary command", build_mercenary_command_packet(1), {0x9F, 0x02, 1}},
      {"companion move", build_companion_move_packet(9, 100, 200),
       FixtureWriter().u16(0x232).u32(9).bytes({0x19, 0x0C, 0x80}).take()},
      {"companion move keeps 10 bits of each coordinate", build_companion_move_packet(9, 0, 1024),
       FixtureWriter().u16(0x232).u32(9).zeros(3).take()},
      {"companion attack, action 0", build_companion_attack_packet(9, 77, 20120307),
       FixtureWriter().u16(0x233).u32(9).u32(77).u8(0).take()},
      {"companion back to its owner", build_companion_move_to_owner_packet(9, 20120307),
       FixtureWriter().u16(0x234).u32(9).take()},
      {"pet performance", build_pet_act_packet(-2), FixtureWriter().u16(0x1A9).i32(-2).take()},
      {"pet command", build_command_pet_packet(3), {0xA1, 0x01, 3}},
      {"pet rename, at most 23", build_rename_pet_packet(std::string(30, 'p')),
       FixtureWriter().u16(0x1A5).fill('p', 23).u8(0).take()},
      {"pet egg", build_select_petegg_packet(4), {0xA7, 0x01, 4, 0}},
      {"capture",
       build_trycapture_packet(0x01020304, 20120307),
       {0x9F, 0x01, 0x04, 0x03, 0x02, 0x01}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

TEST(SkillRequests, TakeTheIdOfTheirVersionBand) {
  struct Case {
    const char* name;
    std::function<Bytes(PacketVer)> build;
    PacketVer packetver;
    std::uint16_t id;
  };
  const SkillEnum heal = skill(28);
  const auto unit = [heal](PacketVer pv) { return build_use_skill_packet(heal, 1, 1, pv); };
  const auto ground = [heal](PacketVer pv) {
    return build_use_skill_to_ground_packet(heal, 1, 1, 1, pv);
  };
  const auto talk = [heal](PacketVer pv) {
    return build_use_skill_to_ground_with_talkbox_packet(heal, 1, 1, 1, "oi", pv);
  };
  const Case cases[] = {
      {"unit", unit, 20120306, 0x02C4},     {"unit", unit, 20111101, 0x0438},
      {"ground", ground, 20111004, 0x0366}, {"ground", ground, 20111005, 0x0369},
      {"talk box", talk, 20040726, 0x00A2}, {"talk box", talk, 20040905, 0x00A2},
      {"talk box", talk, 20040906, 0x008C}, {"talk box", talk, 20040704, 0x00A2},
  };
  for (const auto& c : cases) {
    const Bytes bytes = c.build(c.packetver);
    ASSERT_GE(bytes.size(), 2u) << c.name << " at " << c.packetver;
    EXPECT_EQ(bytes[0] | bytes[1] << 8, c.id) << c.name << " at " << c.packetver;
  }
  // The talk box's layout is the same in every version.
  for (const PacketVer pv : {20030101u, 20040906u, 20101124u, 20130320u}) {
    EXPECT_EQ(talk(pv).size(), 90u) << pv;
  }
}

// From 20040705 to 20040725 the talk box's 0x00A2 is the drop request: the
// server would drop an item.
TEST(SkillRequests, TalkBoxIsRefusedWhereItsIdDropsAnItem) {
  const SkillEnum heal = skill(28);
  for (const PacketVer pv : {20040705u, 20040725u}) {
    testing::LogCapture capture(profiling::debug::PacketTrace::None, "kelvanor_network::sender");
    EXPECT_TRUE(build_use_skill_to_ground_with_talkbox_packet(heal, 1, 1, 1, "oi", pv).empty());
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{
                  "error build_use_skill_to_ground_with_talkbox_packet: not built for packet "
                  "version " +
                  std::to_string(pv) + ": its id 0xa200 means PacketCzItemThrow there"});
  }
}

using testing::expect_lengths;

TEST(SkillRequests, VersionPaddedOnesHaveTheTypesLengthAtEveryBandEdge) {
  const SkillEnum heal = skill(28);
  expect_lengths<p::PacketCzUseSkill>(testing::expected_ids::use_skill, [heal](PacketVer pv) {
    return build_use_skill_packet(heal, 1, 1, pv);
  });
  expect_lengths<p::PacketCzUseSkillToground>(
      testing::expected_ids::use_skill_to_ground,
      [heal](PacketVer pv) { return build_use_skill_to_ground_packet(heal, 1, 2, 3, pv); });
}

}  // namespace
}  // namespace kelvanor::network::sender::skill_requests_test
