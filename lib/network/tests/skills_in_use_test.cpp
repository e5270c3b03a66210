#include <gtest/gtest.h>

#include <tuple>

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/skill_use.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::skills_in_use_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using models::enums::SkillEnum;
using testing::kinds;
using testing::one;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;
constexpr int kIgnored = 448;
constexpr std::uint16_t kBashId = 5;
// No skill has this id.
constexpr std::uint16_t kUnknownSkillId = 60000;

std::optional<SkillEnum> bash() { return SkillEnum::SmBash; }

TEST(SkillUseTranslation, TouseSkillReportsOnlyFailures) {
  pk::PacketZcAckTouseskill m;
  m.skid = kBashId;
  m.num = 3;
  m.cause = 7;
  m.result = true;
  EXPECT_EQ(kinds(translate(m, kPacketVer)), (std::vector<int>{kIgnored}));

  struct Case {
    std::uint16_t skid;
    std::optional<SkillEnum> skill;
  };
  for (const Case c :
       {Case{0, std::nullopt}, Case{kBashId, bash()}, Case{kUnknownSkillId, std::nullopt}}) {
    m.result = false;
    m.skid = c.skid;
    const auto failed = one<ev::SkillUseFailed>(m, kPacketVer);
    EXPECT_EQ((std::tuple{failed.num, failed.skill, failed.cause}), (std::tuple{3u, c.skill, 7}))
        << c.skid;
  }
}

TEST(SkillUseTranslation, UseSkillReportsOnlySuccesses) {
  pk::PacketZcUseSkill m;
  m.skid = kBashId;
  m.level = -1;
  m.target_aid = 8;
  m.src_aid = 9;
  m.result = false;
  EXPECT_EQ(kinds(translate(m, kPacketVer)), (std::vector<int>{kIgnored}));
  m.result = true;
  const auto used = one<ev::SkillUsedOnUnit>(m, kPacketVer);
  EXPECT_EQ((std::tuple{used.src_aid, used.target_aid, used.level, used.skill_id, used.skill}),
            (std::tuple{9u, 8u, 65535, kBashId, bash()}));
  // An id the skill table does not know is kept, without a skill.
  m.skid = kUnknownSkillId;
  const auto unknown = one<ev::SkillUsedOnUnit>(m, kPacketVer);
  EXPECT_EQ((std::tuple{unknown.skill_id, unknown.skill}),
            (std::tuple{kUnknownSkillId, std::optional<SkillEnum>{}}));
}

TEST(SkillUseTranslation, CastsOfBothFormsKeepTheCellBits) {
  pk::PacketZcUseskillAck first;
  first.aid = 1;
  first.target_id = 2;
  first.x_pos = -1;
  first.y_pos = 40;
  first.skid = kBashId;
  first.property = 3;
  first.delay_time = 1200;
  pk::PacketZcUseskillAck2 second;
  second.aid = 1;
  second.target_id = 2;
  second.x_pos = -1;
  second.y_pos = 40;
  second.skid = kUnknownSkillId;
  second.property = 3;
  second.delay_time = 1200;
  second.is_disposable = true;
  const auto a = one<ev::SkillCastStarted>(first, kPacketVer);
  const auto b = one<ev::SkillCastStarted>(second, kPacketVer);
  EXPECT_EQ((std::tuple{a.aid, a.target_id, a.property, a.delay_time, a.x, a.y, a.skill}),
            (std::tuple{1u, 2u, 3u, 1200u, 65535, 40, bash()}));
  EXPECT_EQ((std::tuple{b.x, b.y, b.skill}), (std::tuple{65535, 40, std::optional<SkillEnum>{}}));
}

template <class M>
M damage_message(std::uint8_t action) {
  M m;
  m.skid = kBashId;
  m.aid = 1;
  m.target_id = 2;
  m.start_time = 3;
  m.attack_mt = 4;
  m.attacked_mt = 5;
  m.level = 10;
  m.count = -1;
  m.action = action;
  return m;
}

TEST(SkillUseTranslation, SkillDamageWidthsAndActions) {
  auto narrow = damage_message<pk::PacketZcNotifySkill>(8);
  narrow.damage = -1;
  auto wide = damage_message<pk::PacketZcNotifySkill2>(8);
  wide.damage = 70000;
  const auto a = one<ev::SkillDamaged>(narrow, kPacketVer);
  const auto b = one<ev::SkillDamaged>(wide, kPacketVer);
  EXPECT_EQ((std::tuple{a.aid, a.target_id, a.damage, a.attack_mt, a.attacked_mt, a.start_time,
                        a.count, a.level, a.skill_id, a.skill, a.action.value()}),
            (std::tuple{1u, 2u, -1, 4, 5, 3u, 65535, 10, kBashId, bash(), 8u}));
  EXPECT_EQ(b.damage, 70000);

  // An action the client has no value for drops the message.
  EXPECT_EQ(kinds(translate(damage_message<pk::PacketZcNotifySkill>(15), kPacketVer)),
            (std::vector<int>{kIgnored}));
  EXPECT_EQ(kinds(translate(damage_message<pk::PacketZcNotifySkill2>(15), kPacketVer)),
            (std::vector<int>{kIgnored}));
}

TEST(SkillUseTranslation, GraffitiOnlyWhenTheUnitCarriesText) {
  pk::PacketZcSkillEntry2 m;
  m.aid = 50;
  m.creator_aid = 51;
  m.x_pos = 100;
  m.y_pos = -2;
  m.job = 0xB0;
  m.is_visible = true;
  m.msg = test_support::chars<80>(U"Oi");
  m.is_contens = true;
  const auto graffiti = one<ev::GraffitiAppeared>(m, kPacketVer);
  EXPECT_EQ((std::tuple{graffiti.msg, graffiti.aid, graffiti.creator_aid, graffiti.x, graffiti.y}),
            (std::tuple{std::string("Oi"), 50u, 51u, 100, 65534}));

  m.is_contens = false;
  const auto unit = one<ev::SkillUnitAppeared>(m, kPacketVer);
  EXPECT_EQ((std::tuple{unit.aid, unit.creator_aid, unit.x, unit.y, unit.job, unit.is_visible}),
            (std::tuple{50u, 51u, 100, 65534, 0xB0, true}));
}

TEST(SkillUseTranslation, MonsterInfoKeepsTheElementOrderAndNoName) {
  pk::PacketZcMonsterInfo m;
  m.job = 1002;
  m.level = 3;
  m.size = 1;
  m.hp = 50;
  m.def = -1;
  m.race_type = 2;
  m.mdef_power = 5;
  m.property = 21;
  auto& e = m.property_table;
  std::tie(e.water, e.earth, e.fire, e.wind, e.poison, e.saint, e.dark, e.mental, e.undead) =
      std::tuple{10, 20, 30, 40, 50, 60, 70, 80, 90};
  const auto info = one<ev::MonsterInfoReceived>(m, kPacketVer);
  EXPECT_EQ((std::tuple{info.name, info.hp, info.job, info.level, info.size, info.def,
                        info.race_type, info.mdef_power, info.property}),
            (std::tuple{std::string(), 50, 1002, 3, 1, 65535, 2, 5, 21}));
  EXPECT_EQ(info.elements, (std::array<std::uint8_t, 9>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

TEST(SkillUseTranslation, CellsGroundSkillsAndUnits) {
  pk::PacketZcUpdateMapinfo cell;
  cell.x_pos = 12;
  cell.y_pos = -1;
  cell.atype = -1;
  const auto changed = one<ev::CellTypeChanged>(cell, kPacketVer);
  EXPECT_EQ((std::tuple{changed.atype, changed.x, changed.y}), (std::tuple{-1, 12, 65535}));

  pk::PacketZcNotifyGroundskill ground;
  ground.skid = kBashId;
  ground.aid = 4;
  ground.level = 2;
  ground.x_pos = 30;
  ground.y_pos = 31;
  const auto used = one<ev::GroundSkillUsed>(ground, kPacketVer);
  EXPECT_EQ((std::tuple{used.aid, used.level, used.x, used.y, used.skill_id, used.skill}),
            (std::tuple{4u, 2, 30, 31, kBashId, bash()}));

  pk::PacketZcSkillPostdelay delay;
  delay.skid = kUnknownSkillId;
  delay.delay_tm = 900;
  const auto delayed = one<ev::SkillDelayStarted>(delay, kPacketVer);
  EXPECT_EQ((std::tuple{delayed.delay, delayed.skill}),
            (std::tuple{900u, std::optional<SkillEnum>{}}));

  pk::PacketZcSkillEntry entry;
  entry.aid = 60;
  entry.x_pos = -3;
  entry.job = 0x7E;
  const auto unit = one<ev::SkillUnitAppeared>(entry, kPacketVer);
  EXPECT_EQ((std::tuple{unit.aid, unit.x, unit.job, unit.is_visible}),
            (std::tuple{60u, 65533, 0x7E, false}));

  pk::PacketZcAckRememberWarppoint memo;
  memo.error_code = 2;
  EXPECT_EQ(one<ev::MemoResult>(memo, kPacketVer).error_code, 2);
  pk::PacketZcSkillmsg message;
  message.msg_no = -9;
  EXPECT_EQ(one<ev::SkillMessage>(message, kPacketVer).msg_no, -9);
}

}  // namespace
}  // namespace kelvanor::network::handler::skills_in_use_test
