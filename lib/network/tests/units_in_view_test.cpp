#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/moving_unit.hpp>
#include <kelvanor/packets/messages/standing_unit.hpp>
#include <kelvanor/packets/messages/unit_spawn.hpp>
#include <kelvanor/packets/packets_parser.hpp>

#include <kelvanor/test_support/message_wire.hpp>
#include "translate.hpp"

namespace kelvanor::network::handler::units_in_view_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using ev::EntryKind;
using ev::GameEventKind;
using pk::PacketVer;
using test_support::move_data;
using test_support::pos_dir;

constexpr PacketVer kPacketVer = 20120307;
// From here on the entry types carry a second id and a 32-bit shield.
constexpr PacketVer kRecent = 20200101;

template <class M>
Events translate(M message, PacketVer packetver = kPacketVer) {
  return testing::translate(std::move(message), packetver);
}

std::vector<GameEventKind> kinds(const Events& events) {
  std::vector<GameEventKind> out;
  for (const auto& event : events) out.push_back(event.kind());
  return out;
}

constexpr GameEventKind kAppeared{38};
constexpr GameEventKind kMoved{39};
constexpr GameEventKind kEffectState{50};

// One entry message with every field of meaning set to a value whose
// translation shows which rule was applied.
template <class M>
M entry_message(unsigned x0 = 100, unsigned y0 = 100, unsigned x1 = 105, unsigned y1 = 98) {
  M m;
  m.gid = 110;
  if constexpr (requires { m.aid; }) m.aid = 2000001;
  m.effect_state = -2;
  if constexpr (sizeof(m.weapon) == 4) {
    m.weapon = 0x20001;
  } else {
    m.weapon = 7;
  }
  if constexpr (requires { m.shield; }) {
    if constexpr (sizeof(m.shield) == 4) {
      m.shield = 0x30005;
    } else {
      m.shield = 9;
    }
  }
  m.job = 1002;
  m.head_dir = 6;
  m.honor = -4;
  m.x_size = 2;
  m.virtue = -1;
  m.clevel = -3;
  if constexpr (requires { m.state; }) m.state = 3;
  if constexpr (requires { m.is_boss; }) m.is_boss = true;
  if constexpr (requires { m.pos_dir; }) m.pos_dir = pos_dir(150, 180, 4);
  if constexpr (requires { m.move_data; }) {
    m.move_data = move_data(x0, y0, x1, y1);
    m.move_start_time = 777;
  }
  return m;
}

struct EntryCase {
  std::string name;
  std::function<Events()> translate;
  std::uint32_t aid;
  std::uint16_t weapon;
  std::uint16_t shield;
  std::uint8_t state;
  bool is_boss;
  EntryKind kind;
  bool walks;
};

template <class M>
std::function<Events()> entry(PacketVer packetver = kPacketVer) {
  return [packetver] { return translate(entry_message<M>(), packetver); };
}

TEST(UnitTranslation, EveryEntryMessageGivesItsAppearance) {
  constexpr auto S = EntryKind::Standing;
  constexpr auto N = EntryKind::New;
  constexpr auto W = EntryKind::Moving;
  const EntryCase cases[] = {
      {"Standentry", entry<pk::PacketZcNotifyStandentry>(), 110, 7, 9, 3, false, S, false},
      {"Standentry2", entry<pk::PacketZcNotifyStandentry2>(), 110, 1, 0, 3, false, S, false},
      {"Standentry3", entry<pk::PacketZcNotifyStandentry3>(), 110, 1, 0, 3, false, S, false},
      {"Standentry4", entry<pk::PacketZcNotifyStandentry4>(), 110, 1, 0, 3, false, S, false},
      {"Standentry5", entry<pk::PacketZcNotifyStandentry5>(), 110, 1, 0, 3, false, S, false},
      {"Standentry6", entry<pk::PacketZcNotifyStandentry6>(kRecent), 2000001, 1, 5, 3, true, S,
       false},
      {"Standentry7", entry<pk::PacketZcNotifyStandentry7>(kRecent), 2000001, 1, 5, 3, true, S,
       false},
      {"Newentry", entry<pk::PacketZcNotifyNewentry>(), 110, 7, 9, 0, false, N, false},
      {"Newentry2", entry<pk::PacketZcNotifyNewentry2>(), 110, 1, 0, 0, false, N, false},
      {"Newentry3", entry<pk::PacketZcNotifyNewentry3>(), 110, 1, 0, 0, false, N, false},
      {"Newentry4", entry<pk::PacketZcNotifyNewentry4>(), 110, 1, 0, 0, false, N, false},
      {"Newentry5", entry<pk::PacketZcNotifyNewentry5>(), 110, 1, 0, 0, false, N, false},
      {"Newentry7", entry<pk::PacketZcNotifyNewentry7>(kRecent), 2000001, 1, 5, 0, true, N, false},
      // The oldest walking entry's shield is not used.
      {"Moveentry", entry<pk::PacketZcNotifyMoveentry>(), 110, 7, 0, 0, false, W, true},
      {"Moveentry2", entry<pk::PacketZcNotifyMoveentry2>(), 110, 1, 0, 0, false, W, true},
      {"Moveentry3", entry<pk::PacketZcNotifyMoveentry3>(), 110, 1, 0, 0, false, W, true},
      {"Moveentry4", entry<pk::PacketZcNotifyMoveentry4>(), 110, 1, 0, 0, false, W, true},
      {"Moveentry7", entry<pk::PacketZcNotifyMoveentry7>(), 110, 1, 0, 0, false, W, true},
      {"Moveentry8", entry<pk::PacketZcNotifyMoveentry8>(kRecent), 2000001, 1, 5, 0, true, W,
       false},
      {"Moveentry9", entry<pk::PacketZcNotifyMoveentry9>(kRecent), 110, 1, 0, 0, true, W, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Events events = c.translate();
    const auto expected = c.walks ? std::vector{kAppeared, kMoved, kEffectState}
                                  : std::vector{kAppeared, kEffectState};
    ASSERT_EQ(kinds(events), expected);
    const auto& a = events[0].get_if<ev::UnitAppeared>()->appearance;
    EXPECT_EQ(a.gid, 110u);
    EXPECT_EQ(a.aid, c.aid);
    EXPECT_EQ(a.effect_state, -2);
    EXPECT_EQ(a.job, 1002);
    EXPECT_EQ(a.weapon, c.weapon);
    EXPECT_EQ(a.shield, c.shield);
    EXPECT_EQ(a.state, c.state);
    EXPECT_EQ(a.is_boss, c.is_boss);
    EXPECT_EQ(a.is_new, c.kind == EntryKind::New);
    EXPECT_EQ(a.entry_kind, c.kind);
    EXPECT_EQ(a.clevel, -3);
    EXPECT_EQ(a.virtue, -1);
    EXPECT_EQ(a.head_dir, 6);
    EXPECT_EQ(a.honor, -4);
    EXPECT_EQ(a.x_size, 2);
    if (c.walks) {
      EXPECT_EQ((std::array{a.x, a.y, a.dest_x, a.dest_y}),
                (std::array<std::uint16_t, 4>{100, 100, 105, 98}));
      EXPECT_EQ(a.dir, 5);
      EXPECT_EQ(a.move_start_time, 777u);
      const auto* walk = events[1].get_if<ev::UnitMoved>();
      EXPECT_EQ((std::array<std::uint32_t, 6>{walk->gid, walk->move_start_time, walk->x0, walk->y0,
                                              walk->x1, walk->y1}),
                (std::array<std::uint32_t, 6>{110, 777, 100, 100, 105, 98}));
    } else {
      EXPECT_EQ((std::array{a.x, a.y}), (std::array<std::uint16_t, 2>{150, 180}));
      EXPECT_EQ(a.dir, 4);
    }
    const auto* shown = events.back().get_if<ev::UnitEffectStateChanged>();
    EXPECT_EQ(shown->id, 110u);
    EXPECT_EQ(shown->effect_state, -2);
    EXPECT_EQ(shown->clevel, -3);
    EXPECT_EQ(shown->show_efst, -1);
  }
}

TEST(UnitTranslation, WalkingEntriesFaceTheWayTheyWalk) {
  struct Case {
    unsigned x1;
    unsigned y1;
    std::uint8_t dir;
  };
  for (const Case c : {Case{105, 98, 5}, Case{97, 103, 1}, Case{100, 90, 4}, Case{100, 100, 0}}) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1));
    const Events events =
        translate(entry_message<pk::PacketZcNotifyMoveentry>(100, 100, c.x1, c.y1));
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].get_if<ev::UnitAppeared>()->appearance.dir, c.dir);
    const auto* walk = events[1].get_if<ev::UnitMoved>();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ((std::array{walk->x0, walk->y0, walk->x1, walk->y1}),
              (std::array<std::uint16_t, 4>{100, 100, static_cast<std::uint16_t>(c.x1),
                                            static_cast<std::uint16_t>(c.y1)}));
  }
}

TEST(UnitTranslation, NoEffectStateEventWithoutVirtue) {
  auto stand = entry_message<pk::PacketZcNotifyStandentry>();
  stand.virtue = 0;
  EXPECT_EQ(kinds(translate(stand)), std::vector{kAppeared});
  auto walk = entry_message<pk::PacketZcNotifyMoveentry3>();
  walk.virtue = 0;
  EXPECT_EQ(kinds(translate(walk)), (std::vector{kAppeared, kMoved}));
}

TEST(UnitTranslation, SecondIdAndVersionFields) {
  // Before the second id joined the type, the one id fills both.
  auto old = entry_message<pk::PacketZcNotifyStandentry7>();
  old.gid = 150001;
  EXPECT_EQ(translate(old, kPacketVer)[0].get_if<ev::UnitAppeared>()->appearance.aid, 150001u);

  auto recent = entry_message<pk::PacketZcNotifyStandentry7>();
  recent.gid = 150001;
  recent.objecttype = 5;
  recent.robe = 12;
  recent.font = 3;
  recent.hp = 900;
  recent.max_hp = 1000;
  const Events events = translate(recent, kRecent);
  const auto& a = events[0].get_if<ev::UnitAppeared>()->appearance;
  EXPECT_EQ(a.gid, 150001u);
  EXPECT_EQ(a.aid, 2000001u);
  EXPECT_EQ((std::array<std::uint32_t, 5>{a.objecttype, a.robe, static_cast<std::uint32_t>(a.font),
                                          a.hp, a.max_hp}),
            (std::array<std::uint32_t, 5>{5, 12, 3, 900, 1000}));
}

TEST(UnitTranslation, VanishCarriesItsTypeOrIsIgnored) {
  pk::PacketZcNotifyVanish vanish;
  vanish.gid = 110;
  vanish.atype = 1;
  Events events = translate(vanish);
  ASSERT_EQ(events.size(), 1u);
  const auto* gone = events[0].get_if<ev::UnitVanished>();
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->gid, 110u);
  EXPECT_EQ(gone->atype.value(), 1u);
  vanish.atype = 5;
  EXPECT_EQ(kinds(translate(vanish)), std::vector{GameEventKind::Ignored});
}

TEST(WalkTranslation, WalksStopsJumpsAndTurns) {
  pk::PacketZcNotifyMove move;
  move.gid = 110;
  move.move_start_time = 55;
  move.move_data = move_data(10, 20, 30, 40);
  Events events = translate(move);
  ASSERT_EQ(kinds(events), std::vector{kMoved});
  const auto* walk = events[0].get_if<ev::UnitMoved>();
  EXPECT_EQ((std::array<std::uint32_t, 6>{walk->gid, walk->move_start_time, walk->x0, walk->y0,
                                          walk->x1, walk->y1}),
            (std::array<std::uint32_t, 6>{110, 55, 10, 20, 30, 40}));

  pk::PacketZcNotifyPlayermove own;
  own.move_start_time = 66;
  own.move_data = move_data(1023, 0, 0, 1023);
  events = translate(own);
  ASSERT_EQ(kinds(events), std::vector{GameEventKind::OwnMoveAccepted});
  const auto* accepted = events[0].get_if<ev::OwnMoveAccepted>();
  EXPECT_EQ((std::array<std::uint32_t, 5>{accepted->move_start_time, accepted->x0, accepted->y0,
                                          accepted->x1, accepted->y1}),
            (std::array<std::uint32_t, 5>{66, 1023, 0, 0, 1023}));

  pk::PacketZcStopmove stop;
  stop.aid = 7;
  stop.x_pos = 12;
  stop.y_pos = 34;
  pk::PacketZcFastmove fast;
  fast.aid = 7;
  fast.x_pos = 12;
  fast.y_pos = 34;
  const Events stopped = translate(stop);
  const Events slid = translate(fast);
  ASSERT_EQ(kinds(stopped), std::vector{GameEventKind::UnitStopped});
  ASSERT_EQ(kinds(slid), std::vector{GameEventKind::UnitStopped});
  const auto* a = stopped[0].get_if<ev::UnitStopped>();
  const auto* b = slid[0].get_if<ev::UnitStopped>();
  EXPECT_EQ((std::array<std::uint32_t, 3>{a->aid, a->x, a->y}),
            (std::array<std::uint32_t, 3>{b->aid, b->x, b->y}));
  EXPECT_EQ((std::array<std::uint32_t, 3>{a->aid, a->x, a->y}),
            (std::array<std::uint32_t, 3>{7, 12, 34}));

  pk::PacketZcHighjump jump;
  jump.aid = 8;
  jump.x_pos = 50;
  jump.y_pos = 60;
  events = translate(jump);
  ASSERT_EQ(kinds(events), std::vector{GameEventKind::UnitJumped});
  const auto* jumped = events[0].get_if<ev::UnitJumped>();
  EXPECT_EQ((std::array<std::uint32_t, 3>{jumped->aid, jumped->x, jumped->y}),
            (std::array<std::uint32_t, 3>{8, 50, 60}));

  pk::PacketZcChangeDirection turn;
  turn.aid = 9;
  turn.head_dir = 0x0102;
  turn.dir = 3;
  events = translate(turn);
  ASSERT_EQ(kinds(events), std::vector{GameEventKind::UnitTurned});
  const auto* turned = events[0].get_if<ev::UnitTurned>();
  EXPECT_EQ((std::array<std::uint32_t, 3>{turned->aid, turned->head_dir, turned->dir}),
            (std::array<std::uint32_t, 3>{9, 2, 3}));
}

template <class M>
M act_message(std::uint8_t action) {
  M m;
  m.gid = 1;
  m.target_gid = 2;
  m.start_time = 3;
  m.attack_mt = 4;
  m.attacked_mt = 5;
  m.count = 6;
  m.action = action;
  if constexpr (sizeof(m.damage) == 2) {
    m.damage = -1;  // FF FF on the wire
    m.left_damage = -2;
  } else {
    m.damage = -100000;
    m.left_damage = 70000;
  }
  return m;
}

TEST(WalkTranslation, ActionsCarrySignedDamagesOrAreIgnored) {
  struct Case {
    std::string name;
    std::function<Events(std::uint8_t)> translate;
    std::int32_t damage;
    std::int32_t left_damage;
  };
  const Case cases[] = {
      {"Act", [](std::uint8_t a) { return translate(act_message<pk::PacketZcNotifyAct>(a)); }, -1,
       -2},
      {"Act2", [](std::uint8_t a) { return translate(act_message<pk::PacketZcNotifyAct2>(a)); },
       -100000, 70000},
      {"Act3", [](std::uint8_t a) { return translate(act_message<pk::PacketZcNotifyAct3>(a)); },
       -100000, 70000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Events events = c.translate(14);
    ASSERT_EQ(kinds(events), std::vector{GameEventKind::UnitActed});
    const auto* acted = events[0].get_if<ev::UnitActed>();
    EXPECT_EQ((std::array<std::int64_t, 8>{acted->gid, acted->target_gid, acted->damage,
                                           acted->left_damage, acted->attack_mt, acted->attacked_mt,
                                           acted->start_time, acted->count}),
              (std::array<std::int64_t, 8>{1, 2, c.damage, c.left_damage, 4, 5, 3, 6}));
    EXPECT_EQ(acted->action.value(), 14u);
    EXPECT_EQ(kinds(c.translate(15)), std::vector{GameEventKind::Ignored});
  }
}

}  // namespace
}  // namespace kelvanor::network::handler::units_in_view_test
