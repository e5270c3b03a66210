// Other units in the real program, as a player meets them: kelvanor-client
// started in a folder of its own, driven only by key and button events
// through the X server, against scripted servers on 127.0.0.1 whose zone
// shows a monster, an NPC or another player beside the player. Each unit
// is drawn as a box of its own colour, and the mouse cursor draws each of
// its shapes in a colour of its own, so that the screen tells where a unit
// stands and what the cursor says over it. A unit is seen, hovered (its
// name asked for once and drawn once the zone answers), clicked (fought,
// talked to, traded with, its boards opened and its shop browsed under
// its sign's title, a skill aimed at it), a
// cast of its own cancelled by the zone takes its ring away, and it
// goes; the chat rooms of a map left behind make room for the next map's
// boards; each step is checked on the screen and in what the zone receives.
// A monster whose class the archive names after a skinned model is drawn
// as that model and pointed at where the model shows.
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/game/keyed_list.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/name.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/skill_use.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>

#include <kelvanor/test_support/lua_chunk_writer.hpp>

#include "support/cursor_sprite.hpp"
#include "support/enter_map.hpp"
#include "support/looks_on_screen.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"
#include "support/skinned_model_file.hpp"
#include "support/unit_messages.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {
namespace {

using namespace std::chrono_literals;
using test_support::Capture;
using test_support::Rgba;
using testing::CursorShape;
using testing::PixelBox;
using testing::ReceivedRequest;
using testing::RunningClient;
using testing::SessionServers;

constexpr std::uint32_t kMonster = 170001;
constexpr std::uint32_t kNpc = 110001;
constexpr std::uint32_t kOther = 150777;          // another player's character
constexpr std::uint32_t kOtherAccount = 2000777;  // and account
constexpr std::uint16_t kMonsterClass = 1002;
constexpr std::uint16_t kNpcClass = 47;
constexpr std::uint16_t kSwordsman = 1;
// The local player stands on (2, 2), in ground cell (1, 1).
constexpr packets::Cell kEntry{2, 2, 0};
constexpr packets::Cell kMonsterFrom{6, 5, 0};  // in ground cell (3, 2)
constexpr packets::Cell kMonsterTo{4, 5, 0};    // in ground cell (2, 2)
constexpr packets::Cell kNpcAt{0, 3, 0};
constexpr packets::Cell kOtherAt{5, 2, 0};
// A second map of the archive, which the zone moves the player to.
constexpr const char* kOtherMap = "outra";
// Two more players, Alda and Beto, each asked to trade.
constexpr std::uint32_t kAlda = 150801;
constexpr std::uint32_t kAldaAccount = 2000801;
constexpr std::uint32_t kBeto = 150802;
constexpr std::uint32_t kBetoAccount = 2000802;
constexpr std::uint16_t kMage = 2;
constexpr packets::Cell kBetoAt{2, 5, 0};
// A monster drawn as a skinned model: a square 20 units across (two
// cells) standing up round the monster's foot.
constexpr std::uint32_t kModelMonster = 170002;
constexpr std::uint16_t kModelClass = 1900;
constexpr packets::Cell kModelAt{5, 3, 0};
constexpr std::array<std::uint8_t, 4> kModelColour{255, 0, 255, 255};
constexpr float kModelHalfSize = 10.0F;
// The looks: boxes of colours that nothing else on the screen shows.
constexpr std::array<std::uint8_t, 3> kMonsterColour{20, 200, 60};
constexpr std::array<std::uint8_t, 3> kNpcColour{150, 75, 0};
constexpr std::array<std::uint8_t, 3> kOtherColour{0, 90, 255};
constexpr std::array<std::uint8_t, 3> kMageColour{230, 120, 0};
// The name plates' colours by kind of unit.
const Rgba kMonsterName{255, 195, 195, 255};
const Rgba kNpcName{149, 184, 247, 255};
const Rgba kPlayerName{255, 255, 255, 255};
// A spot of bare ground, away from every unit and window.
constexpr int kGroundX = 230;
constexpr int kGroundY = 235;

Rgba rgba(std::array<std::uint8_t, 3> c) { return {c[0], c[1], c[2], 255}; }

// The channel bubble at the right end of the chat's input row, which opens
// the channel menu above it, "Party" in the party's blue.
constexpr int kBubbleX = 533;
constexpr int kBubbleY = RunningClient::kHeight - 26 + 11;
int party_ink(const Capture& capture) {
  const PixelBox channel_menu{kBubbleX - 70, kBubbleY - 56, kBubbleX + 6, kBubbleY - 6};
  return testing::pixels_where(
      capture,
      [](Rgba p) {
        return test_support::colors_close(p, Rgba{44, 147, 219, 255}, 40);
      },
      channel_menu);
}

// Where a unit's look shows: the box of its colour's pixels.
std::optional<PixelBox> look_of(const Capture& c, std::array<std::uint8_t, 3> colour) {
  return testing::box_of(c,
                         [&](Rgba p) { return test_support::colors_close(p, rgba(colour), 12); });
}

// Pixels of a name plate's colour in the band under a unit's box.
int name_ink_under(const Capture& c, const PixelBox& unit, Rgba colour) {
  const PixelBox band{unit.left - 40, unit.bottom + 1, unit.right + 40, unit.bottom + 40};
  return testing::pixels_where(
      c, [&](Rgba p) { return test_support::colors_close(p, colour, 30); }, band);
}

// The cursor shows `shape` somewhere on the box: a cursor that snaps to a
// unit stands on the middle of its pick box, not at the pointer.
std::function<bool(const Capture&)> cursor_on(CursorShape shape, const PixelBox& box) {
  return [=](const Capture& c) {
    const auto& colour = testing::kCursorColours[static_cast<std::size_t>(shape)];
    return testing::pixels_where(
               c, [&](Rgba p) { return test_support::colors_close(p, rgba(colour), 12); }, box) >=
           16;
  };
}

// The cursor shows `shape` at (x, y).
std::function<bool(const Capture&)> cursor_is(CursorShape shape, int x, int y) {
  return [=](const Capture& c) { return testing::cursor_shape_at(c, x, y) == shape; };
}

// The names the zone gives this file's units when asked.
std::u32string name_of(std::uint32_t id) {
  switch (id) {
    case kMonster:
      return U"Lunatico";
    case kNpc:
      return U"Guarda";
    case kOther:
      return U"Bia";
    case kAlda:
      return U"Alda";
    case kBeto:
      return U"Beto";
    default:
      return U"";
  }
}

// The NPC's page of text, then the button it offers under it (the wait
// for "Next", or "Close").
template <class Offer>
SessionServers::Answers npc_page(std::string text, packets::PacketVer v) {
  packets::PacketZcSayDialog say;
  say.naid = kNpc;
  say.msg = std::move(text);
  Offer offer;
  offer.naid = kNpc;
  return {test_support::wire(say, v), test_support::wire(offer, v)};
}

class UnitsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    script_.characters = {{U"Ana", 150001, 0}};
    script_.entry = kEntry;
    auto files = testing::base_files();
    testing::add_patchwork_map(files, script_.map);
    testing::add_patchwork_map(files, kOtherMap);
    testing::add_cursor_files(files);
    testing::add_class_look(files, kMonsterClass, kMonsterColour, 30, 30);
    testing::add_class_look(files, kNpcClass, kNpcColour, 20, 40);
    testing::add_player_look(files, kSwordsman, true, kOtherColour, 20, 40);
    testing::add_player_look(files, kMage, true, kMageColour, 20, 40);
    testing::add_damage_digits(files);
    files["data/texture/effect/ring_yellow.tga"] = testing::solid_bmp(8, 8, {0, 0, 255});
    add_model_class(files);
    client_.emplace(script_, files);

    auto& servers = client_->servers;
    const auto ver = script_.packetver;
    servers.answer_zone("PacketCzReqname", [ver](const ReceivedRequest& r) {
      SessionServers::Answers out;
      if (const auto asked = packets::PacketCzReqname::from(r.bytes, ver)) {
        if (const auto name = name_of(asked->aid); !name.empty()) {
          out.push_back(testing::unit_name(asked->aid, name, ver));
        }
      }
      return out;
    });
    ASSERT_TRUE(client_->start());
    ASSERT_TRUE(testing::enter_map(*client_));
    // The pointer rests on bare ground.
    ASSERT_TRUE(client_->point_at(kGroundX, kGroundY,
                                  cursor_is(CursorShape::Normal, kGroundX, kGroundY),
                                  "the normal cursor over the ground"));
  }

  // The archive's identity table names the model class after a model
  // file, which the archive holds.
  static void add_model_class(testing::ArchiveFiles& files) {
    using test_support::LuaChunkWriter;
    using test_support::LuaConstant;
    using test_support::LuaVersion;
    files["data/luafiles514/lua files/datainfo/npcidentity.lub"] = LuaChunkWriter::chunk(
        LuaVersion::V51, LuaChunkWriter::global_table(LuaVersion::V51, "NpcIds",
                                                      {{LuaConstant::string("JT_GUARD.gr2"),
                                                        LuaConstant::number(kModelClass)}}));
    testing::SkinnedModelLayout layout;
    layout.colour = kModelColour;
    layout.half_size = kModelHalfSize;
    files[game::gr2_model::gr2_model_path("GUARD.gr2")] = testing::skinned_model_file(layout);
  }

  [[nodiscard]] packets::PacketVer ver() const { return script_.packetver; }
  RunningClient& client() { return *client_; }

  // Chooses "Deal", the first row of the player's menu over `unit`: the
  // zone receives its `nth` trade request, for `account`.
  ::testing::AssertionResult asks_to_trade(const PixelBox& unit, std::uint32_t account,
                                           std::size_t nth = 1) {
    if (auto chosen = testing::choose_in_player_menu(*client_, unit, testing::PlayerMenuRow::kDeal);
        !chosen) {
      return chosen;
    }
    if (!zone().wait_for("PacketCzReqExchangeItem", RunningClient::kDeadline, nth)) {
      return ::testing::AssertionFailure() << "no trade request";
    }
    const auto asked =
        packets::PacketCzReqExchangeItem::from(zone().last("PacketCzReqExchangeItem")->bytes);
    if (!asked || asked->aid != account) {
      return ::testing::AssertionFailure() << "the trade request is not for " << account;
    }
    return ::testing::AssertionSuccess();
  }
  testing::SessionServer& zone() { return client_->servers.zone; }

  // Shows the unit and waits for its look; the box it shows in.
  std::optional<PixelBox> show(const testing::ShownUnit& unit, std::array<std::uint8_t, 3> colour) {
    return testing::show_unit(*client_, unit, colour);
  }

  // Points at the middle of a unit's box until the cursor shows `shape`
  // there, and waits for the one name request it sends and the name the
  // zone's answer draws under the unit.
  ::testing::AssertionResult hover_and_name(std::uint32_t id, const PixelBox& unit,
                                            CursorShape shape, Rgba name_colour) {
    const int x = unit.centre_x();
    const int y = unit.centre_y();
    if (auto pointed = client_->point_at(x, y, cursor_is(shape, x, y), "the unit's cursor");
        !pointed) {
      return pointed;
    }
    if (!zone().wait_for("PacketCzReqname", RunningClient::kDeadline)) {
      return ::testing::AssertionFailure() << "no name request for unit " << id;
    }
    const auto asked = packets::PacketCzReqname::from(zone().last("PacketCzReqname")->bytes, ver());
    if (!asked || asked->aid != id) {
      return ::testing::AssertionFailure() << "the name request is not for unit " << id;
    }
    return client_->wait_for_screen(
        [&](const Capture& c) { return name_ink_under(c, unit, name_colour) > 5; },
        "the unit's name under it");
  }

  testing::SessionScript script_;
  std::optional<RunningClient> client_;
};

TEST_F(UnitsEndToEnd, AMonsterWalksIsNamedFoughtAimedAtAndGoes) {
  auto& c = client();
  auto& x = *c.x;
  const auto player = c.servers.script().account_id;
  // The zone's word on the character's attack range, a bow's: the monster
  // is in reach from where the player stands.
  packets::PacketZcAttackRange range;
  range.current_att_range = 9;
  zone().push(test_support::wire(range, ver()));

  // The monster appears, then walks two cells toward the player: its look
  // moves left into ground cell (2, 2) and stops there.
  const auto seen =
      show({.id = kMonster, .job = kMonsterClass, .at = kMonsterFrom}, kMonsterColour);
  ASSERT_TRUE(seen);
  const auto destination = testing::box_of(c.last, testing::patch(2, 2));
  ASSERT_TRUE(destination) << "ground cell (2, 2) is not in view";
  zone().push(
      testing::unit_walking(kMonster, kMonsterFrom, kMonsterTo, c.servers.zone_tick(), ver()));
  std::optional<PixelBox> walked;
  std::optional<std::chrono::steady_clock::time_point> still_since;
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        const auto now = look_of(capture, kMonsterColour);
        if (!now || now->centre_x() > seen->centre_x() - 40) return false;
        if (!walked || walked->left != now->left || walked->top != now->top) {
          walked = now;
          still_since = std::chrono::steady_clock::now();
          return false;
        }
        return std::chrono::steady_clock::now() - *still_since > 250ms;
      },
      "the monster walked two cells and stopped"));
  EXPECT_GT(walked->centre_x(), destination->left);
  EXPECT_LT(walked->centre_x(), destination->centre_x());
  EXPECT_EQ(walked->width(), seen->width());
  const auto monster = *walked;

  // Hovered: the attack cursor, one name request, the name in the
  // monster's pink under it.
  EXPECT_EQ(name_ink_under(c.last, monster, kMonsterName), 0);
  ASSERT_TRUE(hover_and_name(kMonster, monster, CursorShape::Attack, kMonsterName));

  // The monster starts a fire bolt of 30 s at the player, of the element
  // whose circle is the ring drawn with "ring_yellow.tga" (blue in this
  // archive): the ring rises round the monster's feet. The zone's word
  // that the cast is cancelled takes it away long before its time is up.
  const PixelBox round_the_monster{monster.left - 60, monster.top - 60, monster.right + 60,
                                   monster.bottom + 40};
  const auto ring_pixels = [&](const Capture& capture) {
    return testing::pixels_where(
        capture, [](Rgba p) { return p.b > 235 && p.r < 235; }, round_the_monster);
  };
  const int blue_before = ring_pixels(c.last);
  packets::PacketZcUseskillAck2 monster_cast;
  monster_cast.aid = kMonster;
  monster_cast.target_id = player;
  monster_cast.skid = static_cast<std::uint16_t>(
      models::enums::SkillEnum(models::enums::SkillEnum::MgFirebolt).id());
  monster_cast.property = 3;
  monster_cast.delay_time = 30000;
  zone().push(test_support::wire(monster_cast, ver()));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return ring_pixels(capture) > blue_before + 40; },
      "the casting ring round the monster"));
  packets::PacketZcDispel cancelled;
  cancelled.aid = kMonster;
  zone().push(test_support::wire(cancelled, ver()));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return ring_pixels(capture) <= blue_before + 5; },
      "the ring gone with the cancelled cast", 5s));

  // A fire bolt on the hotkey bar's first place: F1 aims it (the cursor
  // waits for a target, snapped onto the monster), and a click on the
  // monster casts it there; the cursor then offers the attack again.
  const auto bolt = models::enums::SkillEnum(models::enums::SkillEnum::MgFirebolt);
  packets::PacketZcSkillinfoList skills;
  packets::SKILLINFO bolt_info;
  bolt_info.skid = static_cast<std::int16_t>(bolt.id());
  bolt_info.atype = 1;  // aimed at a unit
  bolt_info.level = 5;
  bolt_info.spcost = 20;
  bolt_info.attack_range = 9;
  skills.skill_list.push_back(bolt_info);
  zone().push(test_support::wire(skills, ver()));
  packets::PacketZcShortcutKeyListV2 hotkeys;
  hotkeys.short_cut_key.resize(38);
  hotkeys.short_cut_key[0].is_skill = 1;
  hotkeys.short_cut_key[0].id = static_cast<std::uint32_t>(bolt.id());
  hotkeys.short_cut_key[0].count = 5;
  zone().push(test_support::wire(hotkeys, ver()));
  const int mx = monster.centre_x();
  const int my = monster.centre_y();
  // The key is tapped until the cursor waits for a target: the two lists
  // reach the client some frames after they are sent.
  bool aiming = false;
  for (int taps = 0; taps < 40 && !aiming; ++taps) {
    x.tap("F1");
    aiming = c.wait_for_screen(cursor_on(CursorShape::TargetPending, monster),
                               "the cursor waiting for the skill's target", 500ms);
  }
  ASSERT_TRUE(aiming) << "F1 never aimed the skill";
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzUseSkill", RunningClient::kDeadline));
  const auto cast = packets::PacketCzUseSkill::from(zone().first("PacketCzUseSkill")->bytes, ver());
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->skid, bolt.id());
  EXPECT_EQ(cast->selected_level, 5);
  EXPECT_EQ(cast->target_id, kMonster);
  ASSERT_TRUE(c.wait_for_screen(cursor_is(CursorShape::Attack, mx, my),
                                "the attack cursor back over the monster"));

  // Clicked: one attack request for the monster, without a step toward it;
  // the blow the zone answers rises as a white number over the monster.
  const auto white_over_monster = [&](const Capture& capture) {
    const PixelBox above{monster.left - 40, monster.top - 80, monster.right + 40, monster.bottom};
    return testing::pixels_where(
        capture, [](Rgba p) { return p.r > 235 && p.g > 235 && p.b > 235; }, above);
  };
  const int white_before = white_over_monster(c.last);
  c.servers.answer_zone("PacketCzRequestAct",
                        [&servers = c.servers, player, v = ver()](const ReceivedRequest&) {
                          return SessionServers::Answers{
                              testing::unit_struck(player, kMonster, 35, servers.zone_tick(), v)};
                        });
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzRequestAct", RunningClient::kDeadline));
  const auto attack =
      packets::PacketCzRequestAct::from(zone().first("PacketCzRequestAct")->bytes, ver());
  ASSERT_TRUE(attack);
  EXPECT_EQ(attack->target_gid, kMonster);
  EXPECT_EQ(attack->action, 7);
  EXPECT_EQ(zone().count("PacketCzRequestMove"), 0U);
  // The number lives about a second; on a loaded machine the sanitized
  // program may present no frame within it, so the blow is told again
  // until a capture shows one.
  bool number_seen = false;
  for (int blows = 0; blows < 4 && !number_seen; ++blows) {
    if (blows > 0) {
      zone().push(testing::unit_struck(player, kMonster, 35, c.servers.zone_tick(), ver()));
    }
    number_seen = c.wait_for_screen(
        [&](const Capture& capture) { return white_over_monster(capture) > white_before + 20; },
        "the blow's number over the monster", 3000ms);
  }
  EXPECT_TRUE(number_seen) << "the blow's number never rose over the monster";

  // From the chat's channel menu straight onto the monster, pressed before
  // a frame has drawn the pointer there: the press attacks the monster it
  // lands on, and closes the menu.
  ASSERT_TRUE(testing::click_at(c, kBubbleX, kBubbleY));
  ASSERT_TRUE(c.wait_for_screen([&](const Capture& capture) { return party_ink(capture) > 5; },
                                "the chat's channel menu"));
  ASSERT_TRUE(testing::pointer_seen(c, kBubbleX - 30, kBubbleY - 30));
  const auto attacks_before_menu = zone().count("PacketCzRequestAct");
  x.move_to(mx, my);
  x.click();
  ASSERT_TRUE(
      zone().wait_for("PacketCzRequestAct", RunningClient::kDeadline, attacks_before_menu + 1))
      << "the press from the menu onto the monster attacked nothing";
  const auto from_menu =
      packets::PacketCzRequestAct::from(zone().last("PacketCzRequestAct")->bytes, ver());
  ASSERT_TRUE(from_menu);
  EXPECT_EQ(from_menu->target_gid, kMonster);
  EXPECT_EQ(zone().count("PacketCzRequestMove"), 0U);
  ASSERT_TRUE(c.wait_for_screen([&](const Capture& capture) { return party_ink(capture) == 0; },
                                "the channel menu closed by the attack"));

  // Clicked with Ctrl held, the monster is attacked on and on; with the
  // pointer back on the ground, the target cursor marks it.
  const auto attacks = zone().count("PacketCzRequestAct");
  x.click_with("Control_L");
  ASSERT_TRUE(zone().wait_for("PacketCzRequestAct", RunningClient::kDeadline, attacks + 1));
  ASSERT_TRUE(c.point_at(kGroundX, kGroundY, cursor_is(CursorShape::Normal, kGroundX, kGroundY),
                         "the normal cursor over the ground"));
  ASSERT_TRUE(c.wait_for_screen(
      cursor_is(CursorShape::AttackTarget, monster.centre_x(), monster.centre_y()),
      "the target cursor over the monster"));

  // The monster goes out of sight: its look fades from the screen.
  zone().push(testing::unit_leaving(kMonster, testing::Leaving::OutOfSight, ver()));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return !look_of(capture, kMonsterColour).has_value(); },
      "the ground without the monster"));

  // The monster's name was asked for once, however long it was pointed at.
  EXPECT_EQ(zone().count("PacketCzReqname"), 1U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// Where the world shows something new since `before`: the box of the
// pixels right of the windows and above the chat that changed by more than
// a little, the minimap (which marks the unit too) left out; none when too
// few did to be a drawn unit.
std::optional<PixelBox> new_in_world(const Capture& before, const Capture& now) {
  const PixelBox world{200, 40, now.width - 1, 440};
  const PixelBox minimap{505, 0, now.width - 1, 135};
  std::optional<PixelBox> out;
  int changed = 0;
  for (int y = world.top; y <= world.bottom; ++y) {
    for (int x = world.left; x <= world.right; ++x) {
      if (x >= minimap.left && y <= minimap.bottom) continue;
      if (test_support::colors_close(before.at(x, y), now.at(x, y), 40)) continue;
      ++changed;
      if (!out) out = PixelBox{x, y, x, y};
      out = PixelBox{std::min(out->left, x), std::min(out->top, y), std::max(out->right, x),
                     std::max(out->bottom, y)};
    }
  }
  if (changed < 400) return std::nullopt;
  return out;
}

TEST_F(UnitsEndToEnd, AMonsterShownAsASkinnedModelIsPointedAtWhereTheModelIs) {
  auto& c = client();
  const Capture before = c.last;
  zone().push(
      testing::unit_standing({.id = kModelMonster, .job = kModelClass, .at = kModelAt}, ver()));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return new_in_world(before, capture).has_value(); },
      "the monster drawn as its model"));
  const auto model = *new_in_world(before, c.last);
  // The square stands round the monster's foot, its middle: wider than the
  // 100-pixel box a unit without sprite or model is picked by, which
  // reaches 50 pixels either side of the foot.
  ASSERT_GT(model.width(), 120) << "the model is drawn too small to tell the boxes apart";

  // Pointed at above the foot, further out than that box reaches but on
  // the model: the monster is under the pointer, and the cursor offers the
  // attack.
  const int reach = std::min(model.width() / 2, 100);
  const int x = model.centre_x() + (50 + reach) / 2;
  const int y = model.centre_y() - model.height() / 4;
  ASSERT_TRUE(c.point_at(x, y, cursor_on(CursorShape::Attack, model),
                         "the attack cursor over the model beside the monster's foot"));
  ASSERT_TRUE(zone().wait_for("PacketCzReqname", RunningClient::kDeadline));
  const auto asked = packets::PacketCzReqname::from(zone().last("PacketCzReqname")->bytes, ver());
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->aid, kModelMonster);
}

TEST_F(UnitsEndToEnd, AnNpcIsTalkedToAndItsDialogAnswered) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  c.servers.answer_zone("PacketCzContactnpc", [v](const ReceivedRequest&) {
    return npc_page<packets::PacketZcWaitDialog>("Bom dia, viajante", v);
  });
  c.servers.answer_zone("PacketCzReqNextScript", [v](const ReceivedRequest&) {
    return npc_page<packets::PacketZcCloseDialog>("Boa viagem", v);
  });

  // The NPC stands there; hovered, the talk cursor and its name in blue.
  const auto npc = show({.id = kNpc, .job = kNpcClass, .at = kNpcAt}, kNpcColour);
  ASSERT_TRUE(npc);
  ASSERT_TRUE(hover_and_name(kNpc, *npc, CursorShape::Talk, kNpcName));

  // Clicked: the talk request, and the text the zone answers stands in the
  // NPC's text window.
  const auto dialog_shown = testing::npc_text_shown;
  EXPECT_FALSE(dialog_shown(c.last));
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzContactnpc", RunningClient::kDeadline));
  const auto talk = packets::PacketCzContactnpc::from(zone().first("PacketCzContactnpc")->bytes);
  ASSERT_TRUE(talk);
  EXPECT_EQ(talk->naid, kNpc);
  ASSERT_TRUE(c.wait_for_screen(dialog_shown, "the NPC's dialog"));

  // Its one button stands in the bottom-right corner of the 280 x 180
  // dialog: "Next" first, lit under the pointer, then, after the zone's
  // next page, "Close" in the same place.
  constexpr int kButtonX = 200 + 280 - 5 - 42;
  constexpr int kButtonY = 100 + 180 - 4 - 20;
  constexpr int kFaceX = kButtonX + 6;
  constexpr int kFaceY = kButtonY + 4;
  // The page and its Next may reach the client in different frames: the
  // idle face is read once the button stands out from the dialog's body.
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return !test_support::colors_close(capture.at(kFaceX, kFaceY),
                                           capture.at(kFaceX, kFaceY - 40), 8);
      },
      "the Next button"));
  const Rgba idle = c.last.at(kFaceX, kFaceY);
  const auto lit = [&](const Capture& capture) {
    return !test_support::colors_close(capture.at(kFaceX, kFaceY), idle, 8);
  };
  ASSERT_TRUE(c.point_at(kButtonX + 21, kButtonY + 10, lit, "the lit Next button"));
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzReqNextScript", RunningClient::kDeadline));
  const auto next =
      packets::PacketCzReqNextScript::from(zone().first("PacketCzReqNextScript")->bytes);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->naid, kNpc);
  // With the pointer on the dialog's text, the idle Close button shows
  // where Next stood.
  x.move_to(420, 150);
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return dialog_shown(capture) &&
               test_support::colors_close(capture.at(kFaceX, kFaceY), idle, 8);
      },
      "the Close button"));
  ASSERT_TRUE(c.point_at(kButtonX + 21, kButtonY + 10, lit, "the lit Close button"));
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzCloseDialog", RunningClient::kDeadline));
  const auto closed =
      packets::PacketCzCloseDialog::from(zone().first("PacketCzCloseDialog")->bytes);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->naid, kNpc);
  ASSERT_TRUE(c.wait_for_screen([&](const Capture& capture) { return !dialog_shown(capture); },
                                "the dialog closed"));

  EXPECT_EQ(zone().count("PacketCzContactnpc"), 1U);
  EXPECT_EQ(zone().count("PacketCzReqname"), 1U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

TEST_F(UnitsEndToEnd, AnotherPlayerIsTradedWithAndItsShopAndChatRoomEntered) {
  auto& c = client();
  auto& x = *c.x;
  const auto other = show(
      {.id = kOther, .account = kOtherAccount, .job = kSwordsman, .at = kOtherAt}, kOtherColour);
  ASSERT_TRUE(other);
  ASSERT_TRUE(hover_and_name(kOther, *other, CursorShape::Normal, kPlayerName));

  // "Deal", the first row of the player's menu, asks to trade with the
  // player's account.
  ASSERT_TRUE(asks_to_trade(*other, kOtherAccount));

  // The player opens a shop: its sign, a dark slate board 140 x 32 without
  // the archive's board pictures, floats over the player. Pointed at, the
  // cursor presses; clicked, it asks the zone for the shop of the player's
  // account.
  const PixelBox over_player{other->left - 90, other->top - 80, other->right + 90, other->top - 1};
  const auto board_of = [&](const Capture& capture) {
    return testing::board_in(capture, over_player);
  };
  ASSERT_FALSE(board_of(c.last));
  zone().push(testing::shop_sign(kOtherAccount, U"Pocoes", ver()));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        const auto board = board_of(capture);
        return board && board->width() >= 130;
      },
      "the shop's board over the player"));
  const auto board = *board_of(c.last);
  const int bx = board.centre_x();
  const int by = board.centre_y();
  ASSERT_TRUE(c.point_at(bx, by, cursor_is(CursorShape::Press, bx, by), "the cursor on the board"));
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzReqBuyFrommc", RunningClient::kDeadline));
  const auto shop =
      packets::PacketCzReqBuyFrommc::from(zone().first("PacketCzReqBuyFrommc")->bytes);
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->aid, kOtherAccount);

  // The zone answers with the shop's list, which names the vendor by its
  // account, not by its character: the shop's window (at (260, 120), its
  // right part under the buying list) takes the sign as its title. Dragged
  // by its title bar to the left edge, the whole title shows; its ink runs
  // further than the title of the same shop opened once the sign is gone,
  // and Escape closes the window.
  const auto shop_list = [&] { return testing::vendor_shop_items(kOtherAccount, 91, ver()); };
  // The first and last columns of black ink in the glyph band of a title
  // bar at y = 120, from `left` to `right`, counted only where the bar's
  // blue shows above the glyphs (the ground around may be black); none
  // when there is none.
  const auto title_ink = [](const Capture& capture, int left, int right) {
    std::optional<std::pair<int, int>> ink;
    for (int px = left; px < right; ++px) {
      if (!test_support::colors_close(capture.at(px, 121), Rgba{137, 156, 205, 255}, 30)) continue;
      for (int py = 123; py <= 134; ++py) {
        if (!test_support::colors_close(capture.at(px, py), Rgba{0, 0, 0, 255}, 60)) continue;
        ink = ink ? std::pair{ink->first, px} : std::pair{px, px};
        break;
      }
    }
    return ink;
  };
  zone().push(shop_list());
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return title_ink(capture, 270, 355).has_value(); },
      "the vendor's shop window"));
  ASSERT_TRUE(testing::drag_through(c, {264, 127}, {150, 127}, {14, 127}));
  const auto moved_title = [&](const Capture& capture) {
    return title_ink(capture, 14, 300).has_value() && !title_ink(capture, 300, 355);
  };
  ASSERT_TRUE(c.wait_for_screen(moved_title, "the shop window at the left edge"));
  const auto [signed_left, signed_right] = *title_ink(c.last, 14, 300);
  const auto close_shop = [&] {
    x.tap("Escape");
    return c.wait_for_screen([&](const Capture& capture) { return !title_ink(capture, 14, 300); },
                             "the shop window closed");
  };
  ASSERT_TRUE(close_shop());
  ASSERT_TRUE(c.point_at(bx, by, cursor_is(CursorShape::Press, bx, by), "the cursor on the board"));
  // Asked for again, the list answers after the shop's sign is gone.
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzReqBuyFrommc", RunningClient::kDeadline, 2));

  // The shop closes and the player opens a chat room in its place: its
  // board is drawn there, takes the pointer again, and a click asks to
  // enter it. The zone lets the player in: the room window stands at
  // (260, 120), its log and member list parted by a grey line at x 439,
  // the owner's line in teal.
  packets::PacketZcDisappearEntry shop_closed;
  shop_closed.maker_aid = kOtherAccount;
  zone().push(test_support::wire(shop_closed, ver()));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return !board_of(capture) && cursor_is(CursorShape::Normal, bx, by)(capture);
      },
      "the closed shop's place without its board"));
  zone().push(shop_list());
  ASSERT_TRUE(c.wait_for_screen(moved_title, "the shop window without a sign"));
  const auto [plain_left, plain_right] = *title_ink(c.last, 14, 300);
  EXPECT_EQ(plain_left, signed_left);
  // "Pocoes" after the title's "Merchant Shop - ".
  EXPECT_GT(signed_right - plain_right, 20) << signed_right << " against " << plain_right;
  ASSERT_TRUE(close_shop());
  const Capture without_board = c.last;
  const auto board_drawn = [&](const Capture& capture) {
    return testing::pixels_changed(without_board, capture, board) >
           board.width() * board.height() / 2;
  };
  constexpr std::uint32_t kRoom = 5001;
  zone().push(testing::chat_room_sign(kOtherAccount, kRoom, "Sala", ver()));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return board_drawn(capture) && cursor_is(CursorShape::Press, bx, by)(capture);
      },
      "the chat room's board under the pressing cursor"));
  // The sign's white text ends after the member count; the same room sent
  // again as type 3 shows its title alone.
  const auto sign_right = [&](const Capture& capture) -> std::optional<int> {
    const auto on = board_of(capture);
    if (!on) return std::nullopt;
    const auto ink = testing::box_of(
        capture, [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }, *on);
    if (!ink) return std::nullopt;
    return ink->right;
  };
  const auto counted = sign_right(c.last);
  ASSERT_TRUE(counted);
  zone().push(testing::chat_room_sign(kOtherAccount, kRoom, "Sala", ver(), 3));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        const auto right = sign_right(capture);
        return right && *right < *counted - 20;
      },
      "the type 3 room's sign without its count"));
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzReqEnterRoom", RunningClient::kDeadline));
  const auto room =
      packets::PacketCzReqEnterRoom::from(zone().first("PacketCzReqEnterRoom")->bytes);
  ASSERT_TRUE(room);
  EXPECT_EQ(room->room_id, kRoom);
  const auto room_window_shown = [](const Capture& capture) {
    return test_support::colors_close(capture.at(439, 200), Rgba{204, 204, 204, 255}, 12) &&
           capture.any_in(444, 143, 90, 14, Rgba{54, 113, 109, 255}, 40);
  };
  EXPECT_FALSE(room_window_shown(c.last));
  packets::PacketZcEnterRoom entered;
  entered.room_id = kRoom;
  packets::RoomMember owner;
  owner.role = 0;  // the owner
  owner.name = test_support::chars<24>(U"Caio");
  packets::RoomMember newcomer;
  newcomer.role = 1;
  newcomer.name = test_support::chars<24>(U"Ana");
  entered.member_list = {owner, newcomer};
  zone().push(test_support::wire(entered, ver()));
  ASSERT_TRUE(c.wait_for_screen(room_window_shown, "the chat room's window"));

  EXPECT_EQ(zone().count("PacketCzReqExchangeItem"), 1U);
  EXPECT_EQ(zone().count("PacketCzReqBuyFrommc"), 2U);
  EXPECT_EQ(zone().count("PacketCzReqEnterRoom"), 1U);
  EXPECT_EQ(zone().count("PacketCzReqname"), 1U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
  const auto log = c.program->log();
  EXPECT_EQ(log.find("Ignoring ChatRoomEntered"), std::string::npos) << log;
}

// The zone shows more chat rooms than the client keeps (their owners pass
// by out of view), then moves the player to another map: the rooms of the
// map left go with their owners, and on the new map another player's room
// has its board, which takes the pointer and, clicked, asks to enter it.
TEST_F(UnitsEndToEnd, ChatRoomsOfAMapLeftBehindLeaveRoomForTheNextMapsBoards) {
  auto& c = client();
  const auto rooms = static_cast<std::uint32_t>(game::kMaxInView) + 1;
  testing::MessageBytes flood;
  for (std::uint32_t i = 0; i < rooms; ++i) {
    const auto sign = testing::chat_room_sign(3'000'000 + i, 10'000 + i, "Sala", ver());
    flood.insert(flood.end(), sign.begin(), sign.end());
  }
  zone().push(flood);
  ASSERT_TRUE(testing::wait_until(
      [&] { return c.program->log().find("chat rooms in view") != std::string::npos; },
      RunningClient::kDeadline))
      << "the rooms past the bound are refused";

  packets::PacketZcNpcackMapmove move;
  const std::string map = std::string(kOtherMap) + ".gat";
  move.map_name = test_support::chars<16>(std::u32string(map.begin(), map.end()));
  move.x_pos = static_cast<std::int16_t>(kEntry.x);
  move.y_pos = static_cast<std::int16_t>(kEntry.y);
  zone().push(test_support::wire(move, ver()));
  ASSERT_TRUE(zone().wait_for("PacketCzNotifyActorinit", RunningClient::kDeadline, 2));

  const auto other = show(
      {.id = kOther, .account = kOtherAccount, .job = kSwordsman, .at = kOtherAt}, kOtherColour);
  ASSERT_TRUE(other);
  const PixelBox over_player{other->left - 90, other->top - 80, other->right + 90, other->top - 1};
  constexpr std::uint32_t kRoom = 5002;
  zone().push(testing::chat_room_sign(kOtherAccount, kRoom, "Nova", ver()));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return testing::board_in(capture, over_player).has_value(); },
      "the new map's room board over the player"));
  const auto board = *testing::board_in(c.last, over_player);
  const int bx = board.centre_x();
  const int by = board.centre_y();
  ASSERT_TRUE(c.point_at(bx, by, cursor_is(CursorShape::Press, bx, by), "the cursor on the board"));
  c.x->click();
  ASSERT_TRUE(zone().wait_for("PacketCzReqEnterRoom", RunningClient::kDeadline));
  const auto entered =
      packets::PacketCzReqEnterRoom::from(zone().first("PacketCzReqEnterRoom")->bytes);
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered->room_id, kRoom);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// Where a unit's look stands once it has stopped moving on the screen (the
// camera follows the player's walks): the same box for a quarter second.
::testing::AssertionResult look_settles(RunningClient& c, std::array<std::uint8_t, 3> colour,
                                        std::optional<PixelBox>& settled) {
  settled.reset();
  std::optional<std::chrono::steady_clock::time_point> still_since;
  return c.wait_for_screen(
      [&](const Capture& capture) {
        const auto now = look_of(capture, colour);
        if (!now) return false;
        if (!settled || settled->left != now->left || settled->top != now->top) {
          settled = now;
          still_since = std::chrono::steady_clock::now();
          return false;
        }
        return std::chrono::steady_clock::now() - *still_since > 250ms;
      },
      "the look still on the screen");
}

// A right click on another player opens its menu; a first click on the
// ground just beside it walks and closes it, and the chat's recent names
// and its channel menu the same way, also when the press comes before a
// frame has seen the pointer leave the pop-up; so that a later click where
// "Deal" stood walks, and asks no trade of the player left behind. Once
// the walks end, the player's menu opens where the player now stands, and
// "Deal" asks the trade of that player.
TEST_F(UnitsEndToEnd, AClickOnTheGroundWalksAndClosesTheMenusOverTheWorld) {
  auto& c = client();
  const auto other = show(
      {.id = kOther, .account = kOtherAccount, .job = kSwordsman, .at = kOtherAt}, kOtherColour);
  ASSERT_TRUE(other);
  ASSERT_TRUE(hover_and_name(kOther, *other, CursorShape::Normal, kPlayerName));
  const auto menu = testing::player_menu_place(*other);
  const auto menu_closed = [&](const Capture& capture) { return !menu.shown(capture); };
  ASSERT_TRUE(testing::open_player_menu(c, *other));

  // From the menu's lit first row the pointer goes to the ground just left
  // of the player and presses at once, before a frame has drawn it there.
  const auto walks_asked = [&] { return zone().count("PacketCzRequestMove"); };
  ASSERT_TRUE(c.point_at(
      menu.x + 60, menu.row_y(testing::PlayerMenuRow::kDeal),
      [&](const Capture& capture) { return menu.row_lit(capture, testing::PlayerMenuRow::kDeal); },
      "the lit first row of the player's menu"));
  const auto before_beside = walks_asked();
  c.x->move_to(other->left - 6, menu.row_y(testing::PlayerMenuRow::kDeal));
  c.x->click();
  ASSERT_TRUE(zone().wait_for("PacketCzRequestMove", RunningClient::kDeadline, before_beside + 1))
      << "the first click beside the menu asked no walk";
  ASSERT_TRUE(c.wait_for_screen(menu_closed, "the player's menu closed by the walk"));

  // The player's ground cell (1, 1), once the camera has come to rest: its
  // near right quarter is walkable cell (3, 2), its near left one (2, 2),
  // where the player stood at first. `at_once`: the pointer comes from a
  // pop-up and presses before a frame has seen it on the ground.
  std::optional<PixelBox> settled;
  const auto walk_in_own_cell = [&](bool right, bool at_once) -> ::testing::AssertionResult {
    if (auto still = look_settles(c, kOtherColour, settled); !still) return still;
    const auto cell = testing::box_of(c.last, testing::patch(1, 1));
    if (!cell) return ::testing::AssertionFailure() << "ground cell (1, 1) is not in view";
    const int gx = right ? cell->right - cell->width() / 4 : cell->left + cell->width() / 4;
    const int gy = cell->bottom - cell->height() / 4;
    const auto walks = walks_asked();
    if (at_once) {
      c.x->move_to(gx, gy);
      c.x->click();
      if (auto seen = testing::pointer_seen(c, gx + 1, gy); !seen) return seen;
    } else if (auto clicked = testing::click_at(c, gx, gy); !clicked) {
      return clicked;
    }
    if (!zone().wait_for("PacketCzRequestMove", RunningClient::kDeadline, walks + 1)) {
      return ::testing::AssertionFailure() << "no walk asked";
    }
    const auto move =
        packets::PacketCzRequestMove::from(zone().last("PacketCzRequestMove")->bytes, ver());
    if (!move) return ::testing::AssertionFailure() << "an undecodable walk";
    const auto to = packets::unpack_cell(move->dest[0], move->dest[1], move->dest[2]);
    if (to.x != (right ? 3 : 2) || to.y != 2) {
      return ::testing::AssertionFailure() << "a walk to (" << to.x << ", " << to.y << ")";
    }
    return ::testing::AssertionSuccess();
  };

  // A whisper from Ana puts her among the chat's recent names. With the
  // input row open (Enter), the "▼" button beside the name field lists
  // them above the row, 16 pixels a row, the row under the pointer lit;
  // a press on the ground straight from the list walks and closes it.
  packets::PacketZcWhisper whisper;
  whisper.sender = test_support::chars<24>(U"Ana");
  whisper.msg = std::string("oi") + '\0';
  zone().push(test_support::wire(whisper, ver()));
  c.x->tap("Return");
  ASSERT_TRUE(testing::frame_passed(c));
  constexpr int kRowTop = RunningClient::kHeight - 26;
  ASSERT_TRUE(testing::click_at(c, 96, kRowTop + 11));
  const auto names_lit = [&](const Capture& capture) {
    return test_support::colors_close(capture.at(90, kRowTop - 8), Rgba{71, 71, 92, 255}, 10);
  };
  ASSERT_TRUE(c.point_at(
      50, kRowTop - 8,
      [&](const Capture& capture) {
        return testing::cursor_drawn_at(50, kRowTop - 8)(capture) && names_lit(capture);
      },
      "the recent names under the pointer"));
  ASSERT_TRUE(walk_in_own_cell(true, true));
  ASSERT_TRUE(c.point_at(
      50, kRowTop - 8,
      [&](const Capture& capture) {
        return testing::cursor_drawn_at(50, kRowTop - 8)(capture) && !names_lit(capture);
      },
      "no recent names where they stood"));

  // The chat's channel menu: a walk closes it.
  ASSERT_EQ(party_ink(c.last), 0);
  ASSERT_TRUE(testing::click_at(c, kBubbleX, kBubbleY));
  ASSERT_TRUE(c.wait_for_screen([&](const Capture& capture) { return party_ink(capture) > 5; },
                                "the chat's channel menu"));
  ASSERT_TRUE(walk_in_own_cell(false, false));
  ASSERT_TRUE(c.wait_for_screen([&](const Capture& capture) { return party_ink(capture) == 0; },
                                "the channel menu closed by the walk"));

  // Back where it stood, the player's menu would show "Deal" under the
  // pointer here: the click goes to the ground.
  ASSERT_TRUE(look_settles(c, kOtherColour, settled));
  EXPECT_EQ(settled->left, other->left);
  EXPECT_TRUE(menu_closed(c.last));
  ASSERT_TRUE(testing::click_at(c, menu.x + 60, menu.row_y(testing::PlayerMenuRow::kDeal)));
  ASSERT_TRUE(testing::frame_passed(c));

  ASSERT_TRUE(look_settles(c, kOtherColour, settled));
  ASSERT_TRUE(asks_to_trade(*settled, kOtherAccount));
  EXPECT_EQ(zone().count("PacketCzReqExchangeItem"), 1U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// The player asks Alda, then Beto, to trade, and Beto accepts: the trade
// window's title names Beto, as when Beto alone was asked, with the answer
// naming his character or with the plain one, which names nobody.
TEST_F(UnitsEndToEnd, OfTwoTradeRequestsTheOneAcceptedNamesThePartner) {
  auto& c = client();
  const auto alda =
      show({.id = kAlda, .account = kAldaAccount, .job = kSwordsman, .at = kOtherAt}, kOtherColour);
  ASSERT_TRUE(alda);
  const auto beto =
      show({.id = kBeto, .account = kBetoAccount, .job = kMage, .at = kBetoAt}, kMageColour);
  ASSERT_TRUE(beto);
  std::size_t names_asked = 0;
  const auto named = [&](const PixelBox& unit) -> ::testing::AssertionResult {
    const int ux = unit.centre_x();
    const int uy = unit.centre_y();
    if (auto pointed =
            c.point_at(ux, uy, cursor_is(CursorShape::Normal, ux, uy), "the player's cursor");
        !pointed) {
      return pointed;
    }
    if (!zone().wait_for("PacketCzReqname", RunningClient::kDeadline, ++names_asked)) {
      return ::testing::AssertionFailure() << "no name request";
    }
    return c.wait_for_screen(
        [&](const Capture& capture) { return name_ink_under(capture, unit, kPlayerName) > 5; },
        "the player's name under it");
  };
  ASSERT_TRUE(named(*alda));
  ASSERT_TRUE(named(*beto));

  // "Deal", the first row of the player's menu, asks to trade.
  std::size_t deals = 0;
  const auto deal = [&](const PixelBox& unit, std::uint32_t account) -> ::testing::AssertionResult {
    if (auto asked = asks_to_trade(unit, account, ++deals); !asked) return asked;
    // The pointer rests on the ground, out of the trade window's title
    // whichever unit was asked last.
    return c.point_at(kGroundX, kGroundY, cursor_is(CursorShape::Normal, kGroundX, kGroundY),
                      "the normal cursor over the ground");
  };

  // The trade window stands at its place with its light body (at the right
  // edge under the basic information window); its title bar names the
  // partner.
  constexpr int kTradeX = RunningClient::kWidth - 500;
  constexpr int kTradeY = 120;
  const PixelBox title{kTradeX, kTradeY, kTradeX + 499, kTradeY + 15};
  const Rgba trade_body{250, 251, 255, 255};
  const auto trade_shown = [&](const Capture& capture) {
    return test_support::colors_close(capture.at(kTradeX + 400, kTradeY + 100), trade_body, 8);
  };
  const auto accepted = [&](std::uint32_t character) {
    if (character == 0) {
      packets::PacketZcAckExchangeItem plain;
      plain.result = 3;
      zone().push(test_support::wire(plain, ver()));
    } else {
      packets::PacketZcAckExchangeItem2 opened;
      opened.result = 3;
      opened.gid = character;
      opened.level = 30;
      zone().push(test_support::wire(opened, ver()));
    }
    return c.wait_for_screen(trade_shown, "the trade window");
  };
  const auto cancelled = [&] {
    zone().push(test_support::wire(packets::PacketZcCancelExchangeItem{}, ver()));
    return c.wait_for_screen([&](const Capture& capture) { return !trade_shown(capture); },
                             "the trade window closed");
  };

  // Beto alone first, for what his title looks like with each answer.
  std::vector<Capture> betos;
  for (const std::uint32_t answer_names : {kBeto, 0U}) {
    ASSERT_TRUE(deal(*beto, kBetoAccount));
    ASSERT_TRUE(accepted(answer_names));
    betos.push_back(c.last);
    ASSERT_TRUE(cancelled());
    EXPECT_GT(testing::pixels_changed(betos.back(), c.last, title), 100) << "no title drawn";
  }
  for (std::size_t i = 0; i < betos.size(); ++i) {
    const bool plain = i == 1;
    SCOPED_TRACE(plain ? "the plain answer" : "the answer naming Beto");
    ASSERT_TRUE(deal(*alda, kAldaAccount));
    ASSERT_TRUE(deal(*beto, kBetoAccount));
    ASSERT_TRUE(accepted(plain ? 0U : kBeto));
    ASSERT_TRUE(c.wait_for_screen(
        [&](const Capture& capture) {
          return testing::pixels_changed(betos[i], capture, title) == 0;
        },
        "the trade window naming Beto"));
    ASSERT_TRUE(cancelled());
  }

  // Alda alone, for her title.
  ASSERT_TRUE(deal(*alda, kAldaAccount));
  ASSERT_TRUE(accepted(kAlda));
  const Capture aldas = c.last;
  ASSERT_TRUE(cancelled());
  ASSERT_GT(testing::pixels_changed(aldas, betos[0], title), 100) << "the two titles look alike";
  // The first one asked accepts, by the answer naming her: the window names
  // her, also after the last one asked was busy.
  for (const bool beto_busy : {false, true}) {
    SCOPED_TRACE(beto_busy ? "Beto busy, then Alda accepts" : "Alda accepts");
    ASSERT_TRUE(deal(*alda, kAldaAccount));
    ASSERT_TRUE(deal(*beto, kBetoAccount));
    if (beto_busy) {
      packets::PacketZcAckExchangeItem2 busy;
      busy.result = 5;
      busy.gid = kBeto;
      zone().push(test_support::wire(busy, ver()));
    }
    ASSERT_TRUE(accepted(kAlda));
    ASSERT_TRUE(c.wait_for_screen(
        [&](const Capture& capture) { return testing::pixels_changed(aldas, capture, title) == 0; },
        "the trade window naming Alda"));
    ASSERT_TRUE(cancelled());
  }
  EXPECT_EQ(zone().count("PacketCzReqExchangeItem"), 11U);
  const auto log = c.program->log();
  EXPECT_EQ(log.find("answers nothing the client awaits"), std::string::npos) << log;
}

}  // namespace
}  // namespace kelvanor::client_core
