#include <gtest/gtest.h>

#include <tuple>

#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/status.hpp>

#include "translate.hpp"

namespace kelvanor::network::handler::unit_states_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using testing::one;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;

TEST(UnitStateTranslation, OnlyTheThirdEffectFormCarriesANumber) {
  pk::PacketZcNotifyEffect2 second;
  second.aid = 7;
  second.effect_id = 300;
  pk::PacketZcNotifyEffect3 third;
  third.aid = 7;
  third.effect_id = 300;
  third.numdata = 0;
  const auto without = one<ev::EffectShown>(second, kPacketVer);
  const auto with = one<ev::EffectShown>(third, kPacketVer);
  EXPECT_EQ((std::tuple{without.aid, without.effect_id, without.numdata}),
            (std::tuple{7u, 300, std::optional<std::int32_t>{}}));
  EXPECT_EQ((std::tuple{with.aid, with.effect_id, with.numdata}),
            (std::tuple{7u, 300, std::optional<std::int32_t>{0}}));

  pk::PacketZcNotifyEffect old;
  old.aid = 7;
  old.effect_id = 300;
  EXPECT_EQ(one<ev::OldEffectShown>(old, kPacketVer).effect, 44);
}

TEST(UnitStateTranslation, SpiritCountsClampAtZeroThenKeepTheLowByte) {
  const std::pair<std::int16_t, std::uint8_t> cases[] = {{-3, 0}, {0, 0}, {5, 5}, {300, 44}};
  for (const auto& [num, count] : cases) {
    pk::PacketZcSpirits first;
    first.aid = 9;
    first.num = num;
    pk::PacketZcSpirits2 second;
    second.aid = 9;
    second.num = num;
    EXPECT_EQ(one<ev::SpiritsChanged>(first, kPacketVer).count, count) << num;
    EXPECT_EQ(one<ev::SpiritsChanged>(second, kPacketVer).count, count) << num;
  }
}

TEST(UnitStateTranslation, BladeStopIsActiveForAnyNonZeroFlag) {
  for (const auto& [flag, active] : {std::pair{2, true}, {0, false}, {-1, true}}) {
    pk::PacketZcBladestop m;
    m.src_aid = 1;
    m.dest_aid = 2;
    m.flag = flag;
    const auto got = one<ev::BladeStopped>(m, kPacketVer);
    EXPECT_EQ((std::tuple{got.src_aid, got.dest_aid, got.active}), (std::tuple{1u, 2u, active}))
        << flag;
  }
}

TEST(UnitStateTranslation, LookChangesOfTheThreeForms) {
  pk::PacketZcSpriteChange old;
  old.gid = 5;
  old.atype = 2;
  old.value = 200;
  const auto a = one<ev::UnitLookChanged>(old, kPacketVer);
  EXPECT_EQ((std::tuple{a.gid, a.value, a.value2, a.atype}), (std::tuple{5u, 200, 0, 2}));

  pk::PacketZcSpriteChange2 second;
  second.gid = 5;
  second.atype = 3;
  second.value = 40000;
  second.value2 = 12;
  const auto b = one<ev::UnitLookChanged>(second, kPacketVer);
  EXPECT_EQ((std::tuple{b.value, b.value2, b.atype}), (std::tuple{40000, 12, 3}));

  pk::PacketZcNpcspriteChange npc;
  npc.gid = 5;
  npc.atype = 3;
  npc.value = 74565;
  const auto c = one<ev::UnitLookChanged>(npc, kPacketVer);
  EXPECT_EQ((std::tuple{c.value, c.value2, c.atype}), (std::tuple{9029, 0, 0}));
}

TEST(UnitStateTranslation, OptionStatesKeepTheirSignOrTheirBits) {
  pk::PacketZcStateChange old;
  old.aid = 4;
  old.effect_state = -1;
  old.body_state = -1;
  old.health_state = 0x1234;
  old.is_pkmode_on = true;
  const auto a = one<ev::UnitStateChanged>(old, kPacketVer);
  EXPECT_EQ((std::tuple{a.aid, a.effect_state, a.body_state, a.health_state}),
            (std::tuple{4u, -1, 65535, 0x1234}));

  pk::PacketZcStateChange3 wide;
  wide.aid = 4;
  wide.effect_state = 0x12345678;
  wide.health_state = -2;
  const auto b = one<ev::UnitStateChanged>(wide, kPacketVer);
  EXPECT_EQ((std::tuple{b.effect_state, b.health_state}), (std::tuple{0x12345678, 65534}));

  pk::PacketZcNpcShowefstUpdate npc;
  npc.aid = 8;
  npc.effect_state = -3;
  npc.clevel = 99;
  npc.show_efst = 0x40;
  const auto c = one<ev::UnitEffectStateChanged>(npc, kPacketVer);
  EXPECT_EQ((std::tuple{c.id, c.effect_state, c.clevel, c.show_efst}),
            (std::tuple{8u, -3, 99, 0x40}));
}

TEST(UnitStateTranslation, OnlyThePostDelayIconSwitchedOnStartsTheSharedDelay) {
  struct Case {
    std::int16_t index;
    bool state;
  };
  for (const Case c : {Case{46, true}, Case{46, false}, Case{45, true}}) {
    pk::PacketZcMsgStateChange2 m;
    m.index = c.index;
    m.aid = 3;
    m.state = c.state;
    m.remain_ms = 1500;
    m.val = {700, 8, 9};
    const Events events = translate(m, kPacketVer);
    ASSERT_EQ(events.size(), 1u);
    if (c.index == 46 && c.state) {
      ASSERT_TRUE(events[0].get_if<ev::GlobalDelayStarted>());
      EXPECT_EQ(events[0].get_if<ev::GlobalDelayStarted>()->remain_ms, 1500u);
      continue;
    }
    const auto* icon = events[0].get_if<ev::StatusIconChanged>();
    ASSERT_TRUE(icon) << c.index << c.state;
    EXPECT_EQ((std::tuple{icon->aid, icon->remain_ms, icon->val0, icon->index, icon->state}),
              (std::tuple{3u, 1500u, 700, c.index, c.state}));
  }

  pk::PacketZcMsgStateChange old;
  old.index = -1;
  old.aid = 3;
  old.state = true;
  const auto icon = one<ev::StatusIconChanged>(old, kPacketVer);
  EXPECT_EQ((std::tuple{icon.remain_ms, icon.val0, icon.index, icon.state}),
            (std::tuple{0u, 0, 65535, true}));
}

using Parameters = std::vector<std::pair<std::int32_t, std::uint16_t>>;

Parameters parameters(const Events& events) {
  Parameters out;
  for (const auto& event : events) {
    const auto* changed = event.get_if<ev::ParameterChanged>();
    if (!changed) {
      ADD_FAILURE() << "event " << static_cast<int>(event.kind());
      continue;
    }
    out.emplace_back(changed->value, changed->var_id);
  }
  return out;
}

TEST(UnitStateTranslation, ParameterMessages) {
  pk::PacketZcStatusChangeAck refused;
  refused.status_id = 13;
  refused.result = false;
  refused.value = 9;
  EXPECT_TRUE(translate(refused, kPacketVer).empty());
  pk::PacketZcStatusChangeAck granted = refused;
  granted.result = true;
  EXPECT_EQ(parameters(translate(granted, kPacketVer)), (Parameters{{9, 13}}));

  pk::PacketZcStatus status;
  status.point = -1;
  status.str = 90;
  status.standard_str = 2;
  status.standard_agi = 3;
  status.standard_vit = 4;
  status.standard_int = 5;
  status.standard_dex = 6;
  status.standard_luk = 7;
  EXPECT_EQ(parameters(translate(status, kPacketVer)),
            (Parameters{{-1, 9}, {2, 32}, {3, 33}, {4, 34}, {5, 35}, {6, 36}, {7, 37}}));

  pk::PacketZcParChange par;
  par.var_id = 5;
  par.count = -20;
  pk::PacketZcLongparChange longpar;
  longpar.var_id = 20;
  longpar.amount = 2000000000;
  pk::PacketZcStatusChange change;
  change.status_id = 14;
  change.value = 255;
  EXPECT_EQ(parameters(translate(par, kPacketVer)), (Parameters{{-20, 5}}));
  EXPECT_EQ(parameters(translate(longpar, kPacketVer)), (Parameters{{2000000000, 20}}));
  EXPECT_EQ(parameters(translate(change, kPacketVer)), (Parameters{{255, 14}}));

  pk::PacketZcRecovery recovery;
  recovery.var_id = -1;
  recovery.amount = -5;
  const auto recovered = one<ev::HpSpRecovered>(recovery, kPacketVer);
  EXPECT_EQ((std::tuple{recovered.amount, recovered.var_id}), (std::tuple{-5, 65535}));
}

TEST(UnitStateTranslation, ExperienceNamesBaseAndQuestCause) {
  struct Case {
    std::uint16_t var_id;
    std::int16_t exp_type;
    bool is_base;
    bool exp_type_is_one;
  };
  for (const Case c : {Case{1, 1, true, true}, Case{2, 0, false, false}, Case{1, 2, true, false}}) {
    pk::PacketZcNotifyExp m;
    m.aid = 77;
    m.amount = -40;
    m.var_id = c.var_id;
    m.exp_type = c.exp_type;
    const auto got = one<ev::ExpGained>(m, kPacketVer);
    EXPECT_EQ((std::tuple{got.aid, got.amount, got.is_base, got.exp_type_is_one}),
              (std::tuple{77u, -40, c.is_base, c.exp_type_is_one}))
        << c.var_id << " " << c.exp_type;
  }
}

TEST(UnitStateTranslation, OutOfRangeCellsAreNeverNegative) {
  pk::PacketZcAttackFailureForDistance m;
  m.target_aid = 12;
  m.target_xpos = -4;
  m.target_ypos = 300;
  m.x_pos = -32768;
  m.y_pos = 7;
  m.current_att_range = -1;
  const auto got = one<ev::TargetOutOfRange>(m, kPacketVer);
  EXPECT_EQ((std::tuple{got.target_aid, got.target_x, got.target_y, got.x, got.y, got.range}),
            (std::tuple{12u, 0, 300, 0, 7, 65535}));

  pk::PacketZcAttackRange range;
  range.current_att_range = 14;
  EXPECT_EQ(one<ev::AttackRangeChanged>(range, kPacketVer).range, 14);
}

TEST(UnitStateTranslation, SingleEventMessages) {
  pk::PacketZcResurrection resurrection;
  resurrection.aid = 31;
  resurrection.atype = 1;
  EXPECT_EQ(one<ev::UnitResurrected>(resurrection, kPacketVer).aid, 31u);

  pk::PacketZcEmotion emotion;
  emotion.gid = 32;
  emotion.atype = 250;
  const auto emoted = one<ev::UnitEmoted>(emotion, kPacketVer);
  EXPECT_EQ((std::tuple{emoted.gid, emoted.atype}), (std::tuple{32u, 250}));

  pk::PacketZcStatusValues values;
  values.status_type = 13;
  values.default_status = 50;
  values.plus_status = -7;
  const auto stat = one<ev::StatValueChanged>(values, kPacketVer);
  EXPECT_EQ((std::tuple{stat.status_type, stat.default_status, stat.plus_status}),
            (std::tuple{13u, 50, -7}));
}

}  // namespace
}  // namespace kelvanor::network::handler::unit_states_test
