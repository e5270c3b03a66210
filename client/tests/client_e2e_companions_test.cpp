// Companions and aimed targets in the real program, as a player meets them:
// kelvanor-client started in a folder of its own, driven only by key and
// button events through the X server, against scripted servers on
// 127.0.0.1 whose zone shows a monster beside the player, and the player's
// homunculus and mercenary, or another player. Each unit is drawn as a box
// of its own colour, and the mouse cursor draws each of its shapes in a
// colour of its own. The homunculus fights the monster on its own (the
// zone hears its walk and its blows, and the screen shows it walk there
// and the blows land); Alt with a click orders the mercenary (left button)
// and the homunculus (right button) about, the ordered cell marked on the
// ground until the companion stands on it; a capture item used from the
// hotkey bar and aimed at the monster asks to capture it, the slot machine
// spinning in the middle of the screen until the zone's answer (without
// the machine's pictures the answer ends the capture all the same); and a
// marriage proposal the zone starts is aimed at the other player with a
// click. Each step is checked on the screen and in what the zone receives.
#include <kelvanor/packets/cell.hpp>
#include <kelvanor/packets/messages/companion.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>
#include <kelvanor/packets/messages/inventory.hpp>

#include "support/cursor_sprite.hpp"
#include "support/enter_map.hpp"
#include "support/looks_on_screen.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"
#include "support/unit_messages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::companions_end_to_end_test {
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
constexpr std::uint32_t kHomunculus = 190001;
constexpr std::uint32_t kMercenary = 200001;
constexpr std::uint32_t kOther = 150777;          // another player's character
constexpr std::uint32_t kOtherAccount = 2000777;  // and account
constexpr std::uint16_t kMonsterClass = 1002;
constexpr std::uint16_t kHomunculusClass = 6001;
constexpr std::uint16_t kMercenaryClass = 6017;
constexpr std::uint16_t kSwordsman = 1;
// A capture item and its place in the inventory.
constexpr std::uint16_t kLure = 619;
constexpr std::uint16_t kLureIndex = 4;
// The local player stands on (2, 2), in ground cell (1, 1).
constexpr packets::Cell kEntry{2, 2, 0};
constexpr packets::Cell kMonsterAt{6, 5, 0};     // in ground cell (3, 2)
constexpr packets::Cell kHomunculusAt{1, 3, 0};  // in ground cell (0, 1)
constexpr packets::Cell kMercenaryAt{3, 1, 0};   // in ground cell (1, 0)
constexpr packets::Cell kOtherAt{5, 2, 0};
// The looks: boxes of colours that nothing else on the screen shows.
constexpr std::array<std::uint8_t, 3> kMonsterColour{20, 200, 60};
constexpr std::array<std::uint8_t, 3> kHomunculusColour{255, 140, 200};
constexpr std::array<std::uint8_t, 3> kMercenaryColour{180, 0, 90};
constexpr std::array<std::uint8_t, 3> kOtherColour{0, 90, 255};
// The slot machine of the capture, a picture per stage of its spin:
// spinning, stopping, caught, escaped.
constexpr std::array<std::array<std::uint8_t, 3>, 4> kSlotMachineColours{{
    {240, 240, 90},
    {90, 240, 240},
    {60, 120, 30},
    {120, 30, 60},
}};
// A spot of bare ground, away from every unit and window.
constexpr int kGroundX = 230;
constexpr int kGroundY = 235;

// Pixels of the colour a cursor shape is drawn in, within `box`.
int cursor_ink(const Capture& c, CursorShape shape, const PixelBox& box) {
  const auto& colour = testing::kCursorColours[static_cast<std::size_t>(shape)];
  const auto ink = testing::rgb(colour[0], colour[1], colour[2]);
  return testing::pixels_where(
      c, [&](Rgba p) { return test_support::colors_close(p, ink, 12); }, box);
}

// The red of a companion's cell marker, drawn over the ground, within 45
// pixels of where the cell was clicked.
int marker_ink(const Capture& c, int x, int y) {
  return testing::pixels_where(
      c, [](Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; },
      PixelBox{x - 45, y - 45, x + 45, y + 45});
}

// White pixels over a unit's box, where the numbers of its blows rise.
int white_over(const Capture& c, const PixelBox& unit) {
  const PixelBox above{unit.left - 40, unit.top - 80, unit.right + 40, unit.bottom};
  return testing::pixels_where(
      c, [](Rgba p) { return p.r > 235 && p.g > 235 && p.b > 235; }, above);
}

// The cells a companion was asked to walk to, and the units it was asked
// to attack, in the order the zone received them.
std::vector<packets::Cell> moves_of(const testing::SessionServer& zone, std::uint32_t companion) {
  std::vector<packets::Cell> out;
  for (const auto& request : zone.received()) {
    if (request.name != "PacketCzRequestMovenpc") continue;
    const auto move = packets::PacketCzRequestMovenpc::from(request.bytes);
    if (move && move->gid == companion) {
      out.push_back(packets::unpack_cell(move->dest[0], move->dest[1], move->dest[2]));
    }
  }
  return out;
}

std::vector<std::uint32_t> attacks_of(const testing::SessionServer& zone, std::uint32_t companion) {
  std::vector<std::uint32_t> out;
  for (const auto& request : zone.received()) {
    if (request.name != "PacketCzRequestActnpc") continue;
    const auto attack = packets::PacketCzRequestActnpc::from(request.bytes);
    if (attack && attack->gid == companion) out.push_back(attack->target_gid);
  }
  return out;
}

// The ground cell of the patchwork map a walk cell lies in (two walk cells
// a ground cell each way).
bool in_ground_cell(const packets::Cell& cell, int gx, int gy) {
  return cell.x / 2 == gx && cell.y / 2 == gy;
}

class CompanionsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    script_.characters = {{U"Ana", 150001, 0}};
    script_.entry = kEntry;
    auto files = testing::base_files();
    testing::add_patchwork_map(files, script_.map);
    testing::add_cursor_files(files);
    testing::add_class_look(files, kMonsterClass, kMonsterColour, 30, 30);
    testing::add_class_look(files, kHomunculusClass, kHomunculusColour, 20, 20);
    testing::add_class_look(files, kMercenaryClass, kMercenaryColour, 20, 40);
    testing::add_player_look(files, kSwordsman, true, kOtherColour, 20, 40);
    testing::add_damage_digits(files);
    // The capture item's resource name, which gives it an icon path (the
    // hotkey bar draws an item's amount only with its icon).
    const std::string item_text = std::to_string(kLure) + "#isca#\n";
    files["data/idnum2itemresnametable.txt"] = {item_text.begin(), item_text.end()};
    // The slot machine: a white 60 × 60 picture, one tinted action per
    // stage of the spin.
    if (slot_machine_pictures()) {
      files["data/sprite/slotmachine.spr"] = test_support::spr_file(255, 255, 255, 60, 60);
      files["data/sprite/slotmachine.act"] = test_support::tinted_act_file(kSlotMachineColours);
    }
    // The input trace on: an Alt click that orders the mercenary is
    // logged as every left click on the world is.
    client_.emplace(script_, files,
                    [](client::config::Config& config) { config.debug.trace_input = true; });
    ASSERT_TRUE(client_->start());
    ASSERT_TRUE(testing::enter_map(*client_));
    // The pointer rests on bare ground.
    ASSERT_TRUE(client_->point_at(kGroundX, kGroundY,
                                  testing::cursor_shows(CursorShape::Normal, kGroundX, kGroundY),
                                  "the normal cursor over the ground"));
  }

  // Whether the archive holds the capture's slot-machine pictures.
  [[nodiscard]] virtual bool slot_machine_pictures() const { return true; }

  // The monster beside the player, and the other player, where each shows.
  std::optional<PixelBox> show_monster() {
    return testing::show_unit(*client_, {.id = kMonster, .job = kMonsterClass, .at = kMonsterAt},
                              kMonsterColour);
  }
  std::optional<PixelBox> show_other() {
    return testing::show_unit(
        *client_, {.id = kOther, .account = kOtherAccount, .job = kSwordsman, .at = kOtherAt},
        kOtherColour);
  }

  // The zone was asked, once, to catch the monster.
  ::testing::AssertionResult capture_asked() {
    if (!zone().wait_for("PacketCzTrycaptureMonster", RunningClient::kDeadline)) {
      return ::testing::AssertionFailure() << "no capture was asked for";
    }
    const auto capture =
        packets::PacketCzTrycaptureMonster::from(zone().first("PacketCzTrycaptureMonster")->bytes);
    if (!capture || capture->target_aid != kMonster) {
      return ::testing::AssertionFailure() << "the capture named another unit";
    }
    return ::testing::AssertionSuccess();
  }

  [[nodiscard]] packets::PacketVer ver() const { return script_.packetver; }
  RunningClient& client() { return *client_; }
  testing::SessionServer& zone() { return client_->servers.zone; }

  // Waits until the look of `colour` stands still for a quarter of a
  // second where `arrived` accepts it; the box it stands in.
  std::optional<PixelBox> settled(std::array<std::uint8_t, 3> colour,
                                  const std::function<bool(const PixelBox&)>& arrived,
                                  const std::string& what) {
    std::optional<PixelBox> seen;
    std::optional<std::chrono::steady_clock::time_point> still_since;
    const bool ok = client_->wait_for_screen(
        [&](const Capture& capture) {
          const auto now = testing::look_box(capture, colour);
          if (!now || !arrived(*now)) return false;
          if (!seen || seen->left != now->left || seen->top != now->top) {
            seen = now;
            still_since = std::chrono::steady_clock::now();
            return false;
          }
          return std::chrono::steady_clock::now() - *still_since > 250ms;
        },
        what);
    if (!ok) return std::nullopt;
    return seen;
  }

  // The screen box of ground cell (gx, gy), by its colour.
  std::optional<PixelBox> ground_cell(int gx, int gy) {
    return testing::box_of(client_->last, testing::patch(gx, gy));
  }

  // The zone walks a companion from one cell to another, starting now.
  void walk(std::uint32_t id, packets::Cell from, packets::Cell to) {
    zone().push(testing::unit_walking(id, from, to, client_->servers.zone_tick(), ver()));
  }

  testing::SessionScript script_;
  std::optional<RunningClient> client_;
};

// An archive without the capture's slot-machine pictures.
class CompanionsEndToEndWithoutSlotMachine : public CompanionsEndToEnd {
 protected:
  [[nodiscard]] bool slot_machine_pictures() const override { return false; }
};

TEST_F(CompanionsEndToEnd, AHomunculusFightsOnItsOwnAndAltClicksOrderBothCompanions) {
  auto& c = client();
  auto& x = *c.x;
  auto& servers = c.servers;
  const auto v = ver();
  // Every blow a companion asks for lands on its target.
  servers.answer_zone("PacketCzRequestActnpc", [&servers, v](const ReceivedRequest& r) {
    SessionServers::Answers out;
    if (const auto attack = packets::PacketCzRequestActnpc::from(r.bytes)) {
      out.push_back(
          testing::unit_struck(attack->gid, attack->target_gid, 35, servers.zone_tick(), v));
    }
    return out;
  });

  // The zone hands the player a homunculus in good health, out beside the
  // player.
  packets::PacketZcPropertyHomun homunculus;
  homunculus.sz_name = test_support::chars<24>(U"Lif");
  homunculus.n_level = 12;
  homunculus.n_fullness = 80;
  homunculus.n_relationship = 500;
  homunculus.hp = 300;
  homunculus.max_hp = 400;
  homunculus.sp = 20;
  homunculus.max_sp = 100;
  homunculus.aspd = 700;
  homunculus.atkrange = 1;
  zone().push(test_support::wire(homunculus, v));
  packets::PacketZcChangestateMer out;
  out.state = 0;  // out, and its unit
  out.gid = static_cast<std::int32_t>(kHomunculus);
  zone().push(test_support::wire(out, v));
  ASSERT_TRUE(testing::show_unit(
      c, {.id = kHomunculus, .job = kHomunculusClass, .at = kHomunculusAt}, kHomunculusColour));

  // A monster comes into view: the homunculus asks to walk to it.
  const auto monster = testing::show_unit(
      c, {.id = kMonster, .job = kMonsterClass, .at = kMonsterAt}, kMonsterColour);
  ASSERT_TRUE(monster);
  ASSERT_TRUE(testing::wait_until([&] { return !moves_of(zone(), kHomunculus).empty(); },
                                  RunningClient::kDeadline))
      << "the homunculus never asked to walk to the monster";
  const auto chase = moves_of(zone(), kHomunculus).front();
  EXPECT_EQ(chase.x, kMonsterAt.x);
  EXPECT_EQ(chase.y, kMonsterAt.y);

  // The zone walks it to the monster's side: its look goes there, and the
  // blows it then asks for rise as numbers over the monster.
  const int white_before = white_over(c.last, *monster);
  constexpr packets::Cell kBesideMonster{5, 5, 0};
  walk(kHomunculus, kHomunculusAt, kBesideMonster);
  const auto beside = settled(
      kHomunculusColour,
      [&](const PixelBox& box) {
        return box.centre_x() < monster->centre_x() && box.centre_x() > monster->centre_x() - 50 &&
               std::abs(box.bottom - monster->bottom) < 20;
      },
      "the homunculus beside the monster");
  ASSERT_TRUE(beside);
  ASSERT_TRUE(testing::wait_until([&] { return !attacks_of(zone(), kHomunculus).empty(); },
                                  RunningClient::kDeadline))
      << "the homunculus never attacked the monster";
  EXPECT_EQ(attacks_of(zone(), kHomunculus).front(), kMonster);
  EXPECT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return white_over(capture, *monster) > white_before + 20; },
      "the homunculus's blows over the monster"));
  // It only ever asked to walk to the monster.
  for (const auto& move : moves_of(zone(), kHomunculus)) {
    EXPECT_TRUE(move.x == kMonsterAt.x && move.y == kMonsterAt.y) << move.x << ", " << move.y;
  }

  // A mercenary joins beside the player, without the SP to pick fights of
  // its own: it waits for orders.
  packets::PacketZcMerInit mercenary;
  mercenary.aid = static_cast<std::int32_t>(kMercenary);
  mercenary.name_ = test_support::chars<24>(U"Sol");
  mercenary.level = 30;
  mercenary.hp = 600;
  mercenary.max_hp = 600;
  mercenary.sp = 0;
  mercenary.max_sp = 60;
  mercenary.aspd = 700;
  mercenary.atkrange = 1;
  zone().push(test_support::wire(mercenary, v));
  ASSERT_TRUE(testing::show_unit(c, {.id = kMercenary, .job = kMercenaryClass, .at = kMercenaryAt},
                                 kMercenaryColour));

  // Alt and a left click on ground cell (0, 2) send the mercenary there:
  // the cell it was sent to is marked in red until it stands there.
  const auto far_patch = ground_cell(0, 2);
  ASSERT_TRUE(far_patch) << "ground cell (0, 2) is not in view";
  const int px = far_patch->left + far_patch->width() / 4;
  const int py = far_patch->top + far_patch->height() / 4;
  EXPECT_EQ(marker_ink(c.last, px, py), 0);
  ASSERT_TRUE(c.point_at(px, py, testing::cursor_shows(CursorShape::Normal, px, py),
                         "the normal cursor over ground cell (0, 2)"));
  x.click_with("Alt_L");
  ASSERT_TRUE(testing::wait_until([&] { return !moves_of(zone(), kMercenary).empty(); },
                                  RunningClient::kDeadline))
      << "the Alt-click sent the mercenary nowhere";
  ASSERT_TRUE(testing::wait_until(
      [&] {
        return c.program->log().find(
                   "handle_left_click: pending_companion=Alt order to the "
                   "mercenary hovered_entity=none") != std::string::npos;
      },
      RunningClient::kDeadline))
      << "the Alt-click is not in the input trace";
  const auto sent_to = moves_of(zone(), kMercenary).front();
  EXPECT_TRUE(in_ground_cell(sent_to, 0, 2)) << sent_to.x << ", " << sent_to.y;
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& capture) { return marker_ink(capture, px, py) > 20; },
                        "the mercenary's marker on the ground"));
  walk(kMercenary, kMercenaryAt, sent_to);
  ASSERT_TRUE(settled(
      kMercenaryColour,
      [&](const PixelBox& box) {
        return box.centre_x() > far_patch->left - 10 && box.centre_x() < far_patch->right + 10;
      },
      "the mercenary on the cell it was sent to"));
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& capture) { return marker_ink(capture, px, py) == 0; },
                        "the marker gone with the mercenary there"));
  // The move was all it asked for.
  EXPECT_EQ(moves_of(zone(), kMercenary).size(), 1U);
  EXPECT_TRUE(attacks_of(zone(), kMercenary).empty());

  // Alt and a click on the monster mark it for the mercenary: the cursor
  // takes the companion-target shape and a target cursor stands over the
  // monster. A second Alt-click there orders the attack: the mercenary
  // asks to walk to the monster, and once the zone walks it there, to
  // strike it; the mark goes.
  const int mx = monster->centre_x();
  const int my = monster->centre_y();
  ASSERT_TRUE(c.point_at(mx, my, testing::cursor_shows(CursorShape::Attack, mx, my),
                         "the attack cursor on the monster"));
  const PixelBox over_monster{monster->left - 10, monster->top - 60, monster->right + 10,
                              monster->top + 10};
  const int pending_before = cursor_ink(c.last, CursorShape::TargetPending, over_monster);
  x.click_with("Alt_L");
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return testing::cursor_shows(CursorShape::CompanionTarget, mx, my)(capture) &&
               cursor_ink(capture, CursorShape::TargetPending, over_monster) >= pending_before + 16;
      },
      "the monster marked for the mercenary"));
  EXPECT_EQ(moves_of(zone(), kMercenary).size(), 1U);
  x.click_with("Alt_L");
  ASSERT_TRUE(testing::wait_until([&] { return moves_of(zone(), kMercenary).size() >= 2; },
                                  RunningClient::kDeadline))
      << "the ordered attack never walked the mercenary to the monster";
  const auto to_monster = moves_of(zone(), kMercenary)[1];
  EXPECT_EQ(to_monster.x, kMonsterAt.x);
  EXPECT_EQ(to_monster.y, kMonsterAt.y);
  ASSERT_TRUE(c.wait_for_screen(testing::cursor_shows(CursorShape::Attack, mx, my),
                                "the attack cursor back on the monster"));
  constexpr packets::Cell kUnderMonster{6, 4, 0};
  walk(kMercenary, sent_to, kUnderMonster);
  ASSERT_TRUE(testing::wait_until([&] { return !attacks_of(zone(), kMercenary).empty(); },
                                  RunningClient::kDeadline))
      << "the mercenary never struck the monster";
  EXPECT_EQ(attacks_of(zone(), kMercenary).front(), kMonster);

  // Alt and a right click on ground cell (1, 2) send the homunculus there
  // from its fight, its cell marked until it stands there.
  const auto near_patch = ground_cell(1, 2);
  ASSERT_TRUE(near_patch) << "ground cell (1, 2) is not in view";
  const int hx = near_patch->left + near_patch->width() / 4;
  const int hy = near_patch->top + near_patch->height() / 4;
  ASSERT_TRUE(c.point_at(hx, hy, testing::cursor_shows(CursorShape::Normal, hx, hy),
                         "the normal cursor over ground cell (1, 2)"));
  EXPECT_EQ(marker_ink(c.last, hx, hy), 0);
  const auto fight_moves = moves_of(zone(), kHomunculus).size();
  x.right_click_with("Alt_L");
  ASSERT_TRUE(testing::wait_until(
      [&] { return moves_of(zone(), kHomunculus).size() > fight_moves; }, RunningClient::kDeadline))
      << "the Alt-right-click sent the homunculus nowhere";
  const auto ordered = moves_of(zone(), kHomunculus)[fight_moves];
  EXPECT_TRUE(in_ground_cell(ordered, 1, 2)) << ordered.x << ", " << ordered.y;
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& capture) { return marker_ink(capture, hx, hy) > 20; },
                        "the homunculus's marker on the ground"));
  walk(kHomunculus, kBesideMonster, ordered);
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& capture) { return marker_ink(capture, hx, hy) == 0; },
                        "the marker gone with the homunculus there"));

  for (const auto& request : servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

TEST_F(CompanionsEndToEnd, ACaptureItemAndAMarriageProposalAreAimedWithAClick) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  const auto monster = show_monster();
  ASSERT_TRUE(monster);
  const auto other = show_other();
  ASSERT_TRUE(other);

  // Two capture items in the inventory and on the hotkey bar's first
  // place, their amount drawn in its bottom-right corner (the bar stands on
  // the top edge, right of the basic information window).
  packets::PacketZcNormalItemlist3 items;
  packets::NormalitemExtrainfo3 lure;
  lure.index = static_cast<std::int16_t>(kLureIndex);
  lure.itid = kLure;
  lure.atype = 2;  // usable
  lure.is_identified = true;
  lure.count = 2;
  items.item_info.push_back(lure);
  zone().push(test_support::wire(items, v));
  packets::PacketZcShortcutKeyListV2 hotkeys;
  hotkeys.short_cut_key.resize(38);
  hotkeys.short_cut_key[0].is_skill = 0;
  hotkeys.short_cut_key[0].id = kLure;
  hotkeys.short_cut_key[0].count = 1;
  zone().push(test_support::wire(hotkeys, v));
  constexpr int kSlotX = testing::kHotkeyBarX + 4;
  const PixelBox amount{kSlotX + 16, 20, kSlotX + 30, 33};  // within the bar's one row
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return testing::pixels_where(
                   capture, [](Rgba p) { return p.r < 60 && p.g < 60 && p.b < 60; }, amount) > 4;
      },
      "the capture items' amount on the hotkey bar"));
  const Capture two_lures = c.last;

  // F1 uses one: the zone answers that a monster may now be caught, and
  // takes the item (the bar's amount changes once the client has heard
  // both).
  // The answer names the player as the unit that used it.
  const auto player = c.servers.script().account_id;
  c.servers.answer_zone("PacketCzUseItem", [v, player](const ReceivedRequest&) {
    packets::PacketZcUseItemAck2 taken;
    taken.index = kLureIndex;
    taken.id_ = kLure;
    taken.aid = player;
    taken.count = 1;
    taken.result = true;
    return SessionServers::Answers{test_support::wire(packets::PacketZcStartCapture{}, v),
                                   test_support::wire(taken, v)};
  });
  x.tap("F1");
  ASSERT_TRUE(zone().wait_for("PacketCzUseItem", RunningClient::kDeadline))
      << "F1 never used the capture item";
  const auto use = packets::PacketCzUseItem::from(zone().first("PacketCzUseItem")->bytes, v);
  ASSERT_TRUE(use);
  EXPECT_EQ(use->index, kLureIndex);
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return testing::pixels_changed(two_lures, capture, amount) > 2;
      },
      "one capture item left on the hotkey bar"));

  // A click on the monster starts the slot machine spinning in the middle
  // of the screen; the next click stops it and asks to catch the monster.
  const auto spinning = [](const Capture& capture) {
    const auto box = testing::look_box(capture, kSlotMachineColours[0]);
    return box && box->width() > 40 && std::abs(box->centre_x() - RunningClient::kWidth / 2) < 10 &&
           std::abs(box->centre_y() - RunningClient::kHeight / 2) < 10;
  };
  EXPECT_FALSE(spinning(c.last));
  const int mx = monster->centre_x();
  const int my = monster->centre_y();
  ASSERT_TRUE(c.point_at(mx, my, testing::cursor_shows(CursorShape::Attack, mx, my),
                         "the attack cursor on the monster"));
  c.servers.answer_zone("PacketCzTrycaptureMonster", [v](const ReceivedRequest&) {
    packets::PacketZcTrycaptureMonster caught;
    caught.result = 1;
    return SessionServers::Answers{test_support::wire(caught, v)};
  });
  x.click();
  ASSERT_TRUE(c.wait_for_screen(spinning, "the slot machine spinning"))
      << "the click on the monster never started the capture";
  EXPECT_EQ(zone().count("PacketCzTrycaptureMonster"), 0U);
  EXPECT_EQ(zone().count("PacketCzRequestAct"), 0U);
  x.click();
  ASSERT_TRUE(capture_asked());
  // The zone's word that the monster was caught: the machine plays it, and
  // closes.
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& capture) {
        return testing::look_box(capture, kSlotMachineColours[2]).has_value();
      },
      "the slot machine showing the catch"));
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& capture) {
        return std::none_of(kSlotMachineColours.begin(), kSlotMachineColours.end(),
                            [&](const auto& colour) { return testing::look_box(capture, colour); });
      },
      "the slot machine closed"));
  // Its clicks fought nothing.
  EXPECT_EQ(zone().count("PacketCzTrycaptureMonster"), 1U);
  EXPECT_EQ(zone().count("PacketCzRequestAct"), 0U);

  // The zone starts a marriage: the cursor waits for the partner, and a
  // click on the other player proposes to its account.
  zone().push(test_support::wire(packets::PacketZcStartCouple{}, v));
  const int ox = other->centre_x();
  const int oy = other->centre_y();
  ASSERT_TRUE(c.point_at(ox, oy, testing::cursor_shows(CursorShape::TargetPending, ox, oy),
                         "the cursor waiting for the partner"));
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzReqJoinCouple", RunningClient::kDeadline));
  const auto proposal =
      packets::PacketCzReqJoinCouple::from(zone().first("PacketCzReqJoinCouple")->bytes);
  ASSERT_TRUE(proposal);
  EXPECT_EQ(proposal->aid, kOtherAccount);
  ASSERT_TRUE(c.wait_for_screen(testing::cursor_shows(CursorShape::Normal, ox, oy),
                                "the normal cursor back on the player"));
  EXPECT_EQ(zone().count("PacketCzReqJoinCouple"), 1U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// Without the slot machine's pictures a capture has nothing to show, and
// still ends as it does with them: the click on the monster starts it, the
// next asks to catch it, and once the zone has answered a click on the
// ground walks there; the monster is hovered and attacked again.
TEST_F(CompanionsEndToEndWithoutSlotMachine,
       TheZonesAnswerEndsACaptureAndTheWorldTakesClicksAgain) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  const auto monster = show_monster();
  ASSERT_TRUE(monster);
  // The zone opens the capture; the other player, shown after it in the
  // same stream, tells that the client has heard it.
  zone().push(test_support::wire(packets::PacketZcStartCapture{}, v));
  ASSERT_TRUE(show_other());

  const int mx = monster->centre_x();
  const int my = monster->centre_y();
  ASSERT_TRUE(c.point_at(mx, my, testing::cursor_shows(CursorShape::Attack, mx, my),
                         "the attack cursor on the monster"));
  x.click();
  ASSERT_TRUE(testing::pointer_seen(c, mx + 1, my));
  EXPECT_EQ(zone().count("PacketCzRequestAct"), 0U) << "the capture's click attacked";
  // The second click asks to catch it; the zone answers that it escaped.
  c.servers.answer_zone("PacketCzTrycaptureMonster", [v](const ReceivedRequest&) {
    packets::PacketZcTrycaptureMonster escaped;
    escaped.result = 0;
    return SessionServers::Answers{test_support::wire(escaped, v)};
  });
  x.click();
  ASSERT_TRUE(capture_asked());

  // The answer heard, a click on bare ground walks there.
  const auto walked = [&] { return zone().count("PacketCzRequestMove") > 0; };
  ASSERT_TRUE(testing::wait_until(
      [&] {
        if (!testing::click_at(c, kGroundX, kGroundY)) return false;
        (void)testing::frame_passed(c);
        return walked();
      },
      RunningClient::kDeadline))
      << "no click on the ground walked after the capture's answer";
  EXPECT_EQ(zone().count("PacketCzTrycaptureMonster"), 1U);

  // The monster, where it stands once the camera has followed the walk, is
  // hovered and a click goes for it again: an attack, or the walk to it.
  const auto again = settled(
      kMonsterColour, [](const PixelBox&) { return true; }, "the monster after the walk");
  ASSERT_TRUE(again);
  const int ax = again->centre_x();
  const int ay = again->centre_y();
  ASSERT_TRUE(c.point_at(ax, ay, testing::cursor_shows(CursorShape::Attack, ax, ay),
                         "the attack cursor on the monster again"));
  const auto asked = [&] {
    return zone().count("PacketCzRequestAct") + zone().count("PacketCzRequestMove");
  };
  const auto before = asked();
  x.click();
  ASSERT_TRUE(testing::wait_until([&] { return asked() > before; }, RunningClient::kDeadline))
      << "the click on the monster after the capture asked for nothing";
}

}  // namespace
}  // namespace kelvanor::client_core::companions_end_to_end_test
