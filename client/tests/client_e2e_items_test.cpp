// The player's items in the real program: kelvanor-client started in a
// folder of its own, driven only by key and button events through the X
// server, against scripted servers on 127.0.0.1. The player puts a weapon
// on from the inventory and takes it off again from the equipment window,
// sees it drawn in its hand, drops part of a stack on the ground, and has
// an item identified, a weapon refined and repaired and an item made, each
// from the list the zone offers; and goes back to character select with
// its windows and prompts open, to find none of them on entering again.
// Every item icon, the player's body and each weapon are pictures of
// colours of their own, so that the screen tells where each stands; each
// step is checked on the screen and in what the zone receives.
#include <kelvanor/packets/messages/companion.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/str_writer.hpp>

#include "support/cursor_sprite.hpp"
#include "support/enter_map.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"
#include "support/unit_messages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core::items_end_to_end {
namespace {

using test_support::Capture;
using test_support::Rgba;
using testing::PixelBox;
using testing::ReceivedRequest;
using testing::RunningClient;
using testing::SessionServers;
using Colour = std::array<std::uint8_t, 3>;

// The items of this file, with the colours of their icons.
struct ItemLook {
  std::uint16_t id;
  const char* resource;
  const char* name;
  Colour icon;
};
constexpr ItemLook kKnife{1201, "faca", "Faca", {200, 60, 120}};
constexpr ItemLook kSword{1101, "espada", "Espada", {60, 90, 30}};
constexpr ItemLook kPotion{501, "pocao", "Pocao", {60, 200, 90}};
constexpr ItemLook kArmour{2301, "armadura", "Armadura", {220, 180, 60}};
constexpr ItemLook kCrumb{1000, "estrela", "Estrela", {90, 120, 230}};
constexpr ItemLook kCard{4001, "carta", "Carta", {230, 120, 30}};
constexpr std::array<ItemLook, 6> kItems{kKnife, kSword, kPotion, kArmour, kCrumb, kCard};

// Their places in the inventory, as the zone numbers them.
constexpr std::int16_t kKnifeIndex = 3;
constexpr std::int16_t kPotionIndex = 7;
constexpr std::int16_t kArmourIndex = 11;
constexpr std::int16_t kCrumbIndex = 12;
constexpr std::int16_t kCardIndex = 14;
constexpr std::uint16_t kRightHand = 0x0002;
constexpr std::uint16_t kBodyArmour = 0x0010;

// The player's body, and the weapon it shows in its hand: a dagger's, then
// a sword's, each wider than the body so that it shows beside it whichever
// is drawn in front.
constexpr Colour kBodyColour{110, 70, 20};
constexpr Colour kDaggerColour{170, 90, 230};
constexpr Colour kSwordColour{240, 200, 110};
constexpr std::uint8_t kDaggerLook = 1;  // the weapon types, as views
constexpr std::uint8_t kSwordLook = 2;
// The square of the refining success effect.
constexpr Colour kEffectColour{255, 0, 255};
// An NPC's cut-in picture.
constexpr Colour kCutinColour{250, 250, 0};

// The message table's lines the item services' answers show.
constexpr std::uint16_t kIdentifiedLine = 491;
constexpr std::uint16_t kRepairedLine = 813;
constexpr std::uint16_t kRefinedLine = 911;

// The inventory window, without the archive's pictures, stands at (0, 120),
// under the basic information window: its tab column 20 wide holds three
// tabs 24 high from y 137, its cells of 32 start at (32, 141), an item's
// 24-pixel icon 4 pixels inside its cell.
constexpr int kTabX = 10;
constexpr int kTabY = 137 + 12;  // the first tab's middle; the others 24 lower
constexpr int kCellX = 32;
constexpr int kCellY = 141;
// The equipment window stands under it at (0, 228): the weapon's slot is
// the third row's, 26 high from the body's top at y 245, its icon at x 4.
constexpr PixelBox kWeaponSlot{4, 245 + 2 * 26 + 1, 4 + 23, 245 + 2 * 26 + 24};
// Where the player stands: the middle of the window, a little up.
constexpr PixelBox kAroundPlayer{240, 110, 400, 260};
// Bare ground, away from the player and every window.
constexpr int kGroundX = 460;
constexpr int kGroundY = 210;
// The amount prompt, 182 x 46 in the middle of the window.
constexpr int kPromptX = (RunningClient::kWidth - 182) / 2;
constexpr int kPromptY = (RunningClient::kHeight - 46) / 2;
constexpr PixelBox kAmountPrompt{kPromptX, kPromptY, kPromptX + 181, kPromptY + 45};
// The chat log, in the bottom-left corner.
constexpr PixelBox kChatLog{4, RunningClient::kHeight - 4 - 22 - 168, 540,
                            RunningClient::kHeight - 4 - 22};

Rgba rgba(Colour c) { return {c[0], c[1], c[2], 255}; }

int pixels_of(const Capture& c, Colour colour, const PixelBox& box, int tolerance = 12) {
  return testing::pixels_where(
      c, [&](Rgba p) { return test_support::colors_close(p, rgba(colour), tolerance); }, box);
}

// The box of an inventory cell (column, row) and its icon.
PixelBox cell(int column, int row) {
  const int x = kCellX + 32 * column;
  const int y = kCellY + 32 * row;
  return {x, y, x + 31, y + 31};
}
PixelBox icon_of(const PixelBox& cell) {
  return {cell.left + 4, cell.top + 4, cell.left + 27, cell.top + 27};
}

// An item's icon fills most of its box (the cursor may stand over it).
bool shows_icon(const Capture& c, const ItemLook& item, const PixelBox& box) {
  return pixels_of(c, item.icon, box) > 24 * 24 / 2;
}

// The cyan pixels of the chat log: the lines the item services' answers
// add there.
int cyan_in_log(const Capture& c) {
  return testing::pixels_where(
      c,
      [](Rgba p) {
        return test_support::colors_close(p, {0, 255, 255, 255}, 60);
      },
      kChatLog);
}

// The player's body: two bars of `colour` either side of a gap, so that
// the ground the camera looks at shows between them (index 0 is clear).
std::vector<std::uint8_t> body_file(Colour colour) {
  constexpr std::uint16_t kWidth = 20;
  constexpr std::uint16_t kHeight = 40;
  test_support::FixtureWriter w;
  w.text("SP").u8(0).u8(2).u16(1).u16(0);
  w.u16(kWidth).u16(kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) w.u8(x < 6 || x >= kWidth - 6 ? 1 : 0);
  }
  w.bytes(test_support::flat_palette(colour[0], colour[1], colour[2]));
  return w.take();
}

// A text file of `#`-ended entries, one a line.
std::vector<std::uint8_t> table_file(const std::vector<std::string>& entries) {
  std::string text;
  for (const auto& entry : entries) text += entry + "#\n";
  return {text.begin(), text.end()};
}

testing::ArchiveFiles item_files() {
  auto files = testing::base_files();
  testing::add_patchwork_map(files, "field");
  testing::add_cursor_files(files);
  std::vector<std::string> names;
  std::vector<std::string> resources;
  for (const auto& item : kItems) {
    names.push_back(std::to_string(item.id) + "#" + item.name);
    resources.push_back(std::to_string(item.id) + "#" + item.resource);
    files[resources::ui::item::icon(item.resource)] = testing::solid_bmp(24, 24, item.icon);
  }
  files["data/idnum2itemdisplaynametable.txt"] = table_file(names);
  files["data/idnum2itemresnametable.txt"] = table_file(resources);
  std::vector<std::string> messages(kRefinedLine + 1);
  messages[kIdentifiedLine] = "O item foi identificado.";
  messages[kRepairedLine] = "O item foi consertado.";
  messages[kRefinedLine] = "%s foi refinada.";
  files["data/msgstringtable.txt"] = table_file(messages);
  // The player of either sex, and the two weapons in its hand.
  for (const bool male : {true, false}) {
    const auto body = game::sprite_path::body_sprite_path(0, male);
    files[body + ".spr"] = body_file(kBodyColour);
    files[body + ".act"] = test_support::one_layer_act_file();
    for (const auto& [type, colour] :
         {std::pair{kDaggerLook, kDaggerColour}, std::pair{kSwordLook, kSwordColour}}) {
      testing::add_look_files(files, game::sprite_path::weapon_sprite_path(0, male, type), colour,
                              44, 8);
    }
  }
  // The refining success effect: a square over a white texture.
  test_support::StrLayerLayout square;
  square.textures = {"refine.bmp"};
  test_support::StrKeyLayout key;
  key.corner_x = {-40, 40, 40, -40};
  key.corner_y = {-40, -40, 40, 40};
  key.color = {kEffectColour[0], kEffectColour[1], kEffectColour[2], 255};
  square.keys = {key, key};
  square.keys[1].frame = 1000;
  files["data/texture/effect/bs_RefineSuccess.str"] = test_support::write_str({square}, 30, 0);
  files["data/texture/effect/refine.bmp"] = testing::solid_bmp(4, 4, {255, 255, 255});
  files[resources::ui::illust::named("noiva")] = testing::solid_bmp(64, 96, kCutinColour);
  return files;
}

class ItemsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    script_.characters = {{U"Ana", 150001, 0}};
    script_.entry = {2, 2, 0};
    client_.emplace(script_, item_files(),
                    [this](client::config::Config& config) { configure(config); });
    ASSERT_TRUE(client_->start());
    ASSERT_TRUE(testing::enter_map(*client_));
    ASSERT_TRUE(moved_to(kGroundX, kGroundY, "the cursor over the ground"));
  }

  // The settings the program starts with.
  virtual void configure(client::config::Config& /*config*/) {}

  [[nodiscard]] packets::PacketVer ver() const { return script_.packetver; }
  RunningClient& client() { return *client_; }
  testing::SessionServer& zone() { return client_->servers.zone; }
  Capture& last() { return client_->last; }

  // Moves the pointer and waits until a frame draws the cursor there: the
  // presses and moves sent before have then reached the interface.
  ::testing::AssertionResult moved_to(int x, int y, const std::string& what) {
    return client_->point_at(
        x, y, [=](const Capture& c) { return testing::cursor_shape_at(c, x, y).has_value(); },
        what);
  }

  // The way back to character select from the map: the zone accepts the
  // return; the summary panel's "Opç." button opens the system menu, and a
  // click on "Selecionar personagem", its sixth row, asks before the return
  // is sent.
  ::testing::AssertionResult choose_character_select_in_menu() {
    auto& c = client();
    const auto v = ver();
    c.servers.answer_zone("PacketCzRestart", [v](const ReceivedRequest&) {
      packets::PacketZcRestartAck accepted;
      accepted.atype = 1;
      return SessionServers::Answers{test_support::wire(accepted, v)};
    });
    if (auto clicked = testing::click_at(c, 223, 28); !clicked) return clicked;
    constexpr int kMenuX = (RunningClient::kWidth - 210) / 2;
    constexpr int kMenuY = (RunningClient::kHeight - 216) / 2;
    if (auto shown = c.wait_for_screen(
            [&](const Capture& capture) {
              return test_support::colors_close(capture.at(kMenuX, kMenuY + 20),
                                                testing::rgb(128, 128, 153), 6);
            },
            "the system menu");
        !shown) {
      return shown;
    }
    return testing::click_at(c, kMenuX + 105, kMenuY + 12 + 28 * 5 + 12);
  }

  // The inventory with the items given, opened by Alt+E on tab `tab`.
  ::testing::AssertionResult open_inventory(
      const std::vector<packets::NormalitemExtrainfo3>& stacks,
      const std::vector<packets::EquipmentitemExtrainfo301>& gear, int tab, const ItemLook& first) {
    packets::PacketZcNormalItemlist3 normal;
    normal.item_info = stacks;
    zone().push(test_support::wire(normal, ver()));
    packets::PacketZcEquipmentItemlist3 equipment;
    equipment.item_info = gear;
    zone().push(test_support::wire(equipment, ver()));
    const Rgba without = last().at(150, 160);
    client_->x->tap_with("Alt_L", "e");
    if (auto shown = client_->wait_for_screen(
            [&](const Capture& c) {
              return !test_support::colors_close(c.at(150, 160), without, 8);
            },
            "the inventory window");
        !shown) {
      return shown;
    }
    return show_tab(tab, first);
  }

  // A click on inventory tab `tab`, until its first cell shows `first`.
  ::testing::AssertionResult show_tab(int tab, const ItemLook& first) {
    const int y = kTabY + 24 * tab;
    if (auto moved = moved_to(kTabX, y, "the cursor on the tab"); !moved) return moved;
    client_->x->click();
    return client_->wait_for_screen(
        [&](const Capture& c) { return shows_icon(c, first, icon_of(cell(0, 0))); },
        std::string("the tab's first item, ") + first.name);
  }

  // Drags what stands at `from` to `to` with button 1, each move seen by a
  // frame; `carried` holds once the dragged icon shows at `to`.
  ::testing::AssertionResult drag(std::pair<int, int> from, std::pair<int, int> to,
                                  const ItemLook& carried) {
    auto& x = *client_->x;
    if (auto moved = moved_to(from.first, from.second, "the cursor on the dragged item"); !moved) {
      return moved;
    }
    x.button(true);
    // A step out of the cursor's square, still on the item: the frame that
    // draws the cursor there has seen the press on the item.
    if (auto moved = moved_to(from.first + 8, from.second + 8, "the cursor pressing"); !moved) {
      x.button(false);
      return moved;
    }
    const PixelBox at_target{to.first - 11, to.second - 11, to.first + 11, to.second + 11};
    auto carried_there = client_->point_at(
        to.first, to.second,
        [&](const Capture& c) {
          // Drawn at four fifths over what lies under it.
          return pixels_of(c, carried.icon, at_target, 60) > 200;
        },
        std::string("the dragged icon of ") + carried.name);
    x.button(false);
    return carried_there;
  }

  // Pushes a list the zone offers and waits for its window: the region
  // given changes from what it showed before.
  ::testing::AssertionResult offer(std::vector<std::uint8_t> list, const PixelBox& window,
                                   Capture& before) {
    before = last();
    zone().push(std::move(list));
    return client_->wait_for_screen(
        [&](const Capture& c) {
          return testing::pixels_changed(before, c, window) > window.width() * window.height() / 2;
        },
        "the offered list's window");
  }

  // Waits until the region shows again what it showed before the list.
  ::testing::AssertionResult closed(const PixelBox& window, const Capture& before) {
    return client_->wait_for_screen(
        [&](const Capture& c) {
          return testing::pixels_changed(before, c, window) < window.width() * window.height() / 20;
        },
        "the list's window closed");
  }

  // Five potions dragged onto the ground, then, with storage open, onto
  // its list: with `whole`, each move takes the stack at once and no
  // prompt opens; without, each drag asks how many and nothing moves
  // before the answer.
  void move_potion_stack(bool whole);

  testing::SessionScript script_;
  std::optional<RunningClient> client_;
};

// The player who skips the question of how many items to move.
class ItemsEndToEndWholeStacks : public ItemsEndToEnd {
 protected:
  void configure(client::config::Config& config) override { config.no_item_amount_question = true; }
};

packets::EquipmentitemExtrainfo301 gear_of(std::int16_t index, const ItemLook& item,
                                           std::uint8_t type, std::uint16_t location,
                                           bool identified = true) {
  packets::EquipmentitemExtrainfo301 g;
  g.index = index;
  g.itid = item.id;
  g.atype = type;
  g.is_identified = identified;
  g.location = location;
  return g;
}

packets::NormalitemExtrainfo3 stack_of(std::int16_t index, const ItemLook& item, std::uint8_t type,
                                       std::int16_t count) {
  packets::NormalitemExtrainfo3 s;
  s.index = index;
  s.itid = item.id;
  s.atype = type;
  s.is_identified = true;
  s.count = count;
  return s;
}

constexpr std::uint8_t kHealing = 0;
constexpr std::uint8_t kEtc = 3;
constexpr std::uint8_t kArmorType = 4;
constexpr std::uint8_t kWeaponType = 5;
constexpr std::uint8_t kCardType = 6;

TEST_F(ItemsEndToEnd, AWeaponIsPutOnDrawnAndTakenOffAndAStackIsDropped) {
  auto& c = client();
  auto& x = *c.x;
  const auto player = c.servers.script().account_id;
  const auto weapon_near_player = [](Colour colour) {
    return
        [colour](const Capture& capture) { return pixels_of(capture, colour, kAroundPlayer) > 40; };
  };
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& capture) { return pixels_of(capture, kBodyColour, kAroundPlayer) > 150; },
      "the player's body"));
  EXPECT_FALSE(weapon_near_player(kDaggerColour)(last()));

  // The knife in the inventory's "Equip." tab, and the equipment window,
  // Alt+Q, with its weapon slot empty.
  ASSERT_TRUE(open_inventory({stack_of(kPotionIndex, kPotion, kHealing, 5)},
                             {gear_of(kKnifeIndex, kKnife, kWeaponType, kRightHand)}, 1, kKnife));
  const Rgba without_equipment = last().at(200, 300);
  x.tap_with("Alt_L", "q");
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return !test_support::colors_close(capture.at(200, 300), without_equipment, 8);
      },
      "the equipment window"));
  EXPECT_FALSE(shows_icon(last(), kKnife, kWeaponSlot));

  // A double click on the knife asks to wear it where it goes; the zone's
  // answer moves it into the weapon slot and puts the dagger's look in the
  // player's hand.
  c.servers.answer_zone("PacketCzReqWearEquip", [v = ver()](const ReceivedRequest&) {
    packets::PacketZcReqWearEquipAck2 worn;
    worn.index = kKnifeIndex;
    worn.wear_location = kRightHand;
    worn.view_id = kDaggerLook;
    worn.result = 0;
    return SessionServers::Answers{test_support::wire(worn, v)};
  });
  const auto knife_cell = cell(0, 0);
  ASSERT_TRUE(moved_to(knife_cell.centre_x(), knife_cell.centre_y(), "the cursor on the knife"));
  x.click(2);
  ASSERT_TRUE(zone().wait_for("PacketCzReqWearEquip", RunningClient::kDeadline));
  const auto wear =
      packets::PacketCzReqWearEquip::from(zone().first("PacketCzReqWearEquip")->bytes);
  ASSERT_TRUE(wear);
  EXPECT_EQ(wear->index, kKnifeIndex);
  EXPECT_EQ(wear->wear_location, kRightHand);
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return shows_icon(capture, kKnife, kWeaponSlot) &&
               !shows_icon(capture, kKnife, icon_of(knife_cell));
      },
      "the knife moved into the weapon slot"));
  ASSERT_TRUE(c.wait_for_screen(weapon_near_player(kDaggerColour), "the dagger in the hand"));

  // The zone changes the look of the player's weapon: the sword's look
  // takes the dagger's place.
  packets::PacketZcSpriteChange2 look;
  look.gid = player;
  look.atype = 2;  // the weapon
  look.value = kSwordLook;
  zone().push(test_support::wire(look, ver()));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return weapon_near_player(kSwordColour)(capture) &&
               !weapon_near_player(kDaggerColour)(capture);
      },
      "the sword in the hand instead of the dagger"));

  // A double click on the weapon slot asks to take the knife off; the
  // zone's answer empties the slot and the hand, and the knife is back in
  // the inventory.
  c.servers.answer_zone("PacketCzReqTakeoffEquip", [v = ver()](const ReceivedRequest&) {
    packets::PacketZcReqTakeoffEquipAck2 off;
    off.index = kKnifeIndex;
    off.wear_location = kRightHand;
    off.result = 0;
    return SessionServers::Answers{test_support::wire(off, v)};
  });
  ASSERT_TRUE(moved_to(kWeaponSlot.centre_x(), kWeaponSlot.centre_y(), "the cursor on the slot"));
  x.click(2);
  ASSERT_TRUE(zone().wait_for("PacketCzReqTakeoffEquip", RunningClient::kDeadline));
  const auto takeoff =
      packets::PacketCzReqTakeoffEquip::from(zone().first("PacketCzReqTakeoffEquip")->bytes);
  ASSERT_TRUE(takeoff);
  EXPECT_EQ(takeoff->index, kKnifeIndex);
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return !shows_icon(capture, kKnife, kWeaponSlot) &&
               shows_icon(capture, kKnife, icon_of(knife_cell)) &&
               !weapon_near_player(kSwordColour)(capture) &&
               !weapon_near_player(kDaggerColour)(capture);
      },
      "the knife back in the inventory and the hand empty"));

  // With the equipment window closed again, five potions of the "Usar" tab
  // dragged onto the ground ask how many to drop, five offered; "2" and
  // Enter drop two, and the zone's answer leaves three.
  x.tap_with("Alt_L", "q");
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return test_support::colors_close(capture.at(200, 300), without_equipment, 8);
      },
      "the equipment window closed"));
  ASSERT_TRUE(show_tab(0, kPotion));
  const auto potion_cell = cell(0, 0);
  const PixelBox amount{potion_cell.left + 10, potion_cell.top + 18, potion_cell.right - 4,
                        potion_cell.bottom};
  const Capture five = last();
  const PixelBox& prompt = kAmountPrompt;
  const PixelBox field{kPromptX + 15, kPromptY + 22, kPromptX + 94, kPromptY + 37};
  c.servers.answer_zone("PacketCzItemThrow", [v = ver()](const ReceivedRequest&) {
    packets::PacketZcItemThrowAck dropped;
    dropped.index = kPotionIndex;
    dropped.count = 2;
    return SessionServers::Answers{test_support::wire(dropped, v)};
  });
  ASSERT_TRUE(
      drag({potion_cell.centre_x(), potion_cell.centre_y()}, {kGroundX, kGroundY}, kPotion));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return testing::pixels_changed(five, capture, prompt) > 182 * 46 / 2;
      },
      "the amount prompt"));
  const Capture asked = last();
  x.type("2");
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return testing::pixels_changed(asked, capture, field) > 20; },
      "the typed amount"));
  x.tap("Return");
  ASSERT_TRUE(zone().wait_for("PacketCzItemThrow", RunningClient::kDeadline));
  const auto thrown =
      packets::PacketCzItemThrow::from(zone().first("PacketCzItemThrow")->bytes, ver());
  ASSERT_TRUE(thrown);
  EXPECT_EQ(thrown->index, kPotionIndex);
  EXPECT_EQ(thrown->count, 2);
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return testing::pixels_changed(five, capture, prompt) < 182 * 46 / 20 &&
               testing::pixels_changed(five, capture, amount) > 4 &&
               shows_icon(capture, kPotion, icon_of(potion_cell));
      },
      "the prompt closed and three potions left"));

  EXPECT_EQ(zone().count("PacketCzReqWearEquip"), 1U);
  EXPECT_EQ(zone().count("PacketCzReqTakeoffEquip"), 1U);
  EXPECT_EQ(zone().count("PacketCzItemThrow"), 1U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

packets::RepairitemInfo weapon_row(std::int16_t index, const ItemLook& item, std::uint8_t refine,
                                   std::uint16_t card) {
  packets::RepairitemInfo row;
  row.index = index;
  row.itid = item.id;
  row.refining_level = refine;
  row.slot.card1 = card;
  return row;
}

TEST_F(ItemsEndToEnd, ItemServicesOfferTheirListsAndShowTheirAnswers) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  // The inventory's "Equip." tab: the knife, then the armour, not yet
  // identified (its icon greyed).
  packets::NormalitemExtrainfo3 crumbs = stack_of(kCrumbIndex, kCrumb, kEtc, 2);
  ASSERT_TRUE(open_inventory({crumbs},
                             {gear_of(kKnifeIndex, kKnife, kWeaponType, kRightHand),
                              gear_of(kArmourIndex, kArmour, kArmorType, kBodyArmour, false)},
                             1, kKnife));
  const auto armour_icon = icon_of(cell(1, 0));
  EXPECT_FALSE(shows_icon(last(), kArmour, armour_icon)) << "the unidentified armour in colour";
  EXPECT_GT(pixels_of(last(), {147, 121, 40}, armour_icon), 24 * 24 / 2)
      << "the unidentified armour greyed";

  // The choice window, one row high, stands in the middle of the screen,
  // 200 wide; its first row, 20 high, lists the item with its icon, and
  // OK stands in the bottom-right corner beside Cancel.
  constexpr PixelBox kList{220, 171, 419, 307};
  constexpr PixelBox kFirstRow{226, 194, 413, 213};
  constexpr PixelBox kRowIcon{228, 195, 245, 212};
  constexpr int kOkX = 328 + 21;
  constexpr int kOkY = 283 + 10;
  Capture before;
  const auto answered = [&](int cyan_before) {
    return c.wait_for_screen(
        [&](const Capture& capture) { return cyan_in_log(capture) > cyan_before + 20; },
        "the answer's line in the chat log");
  };

  // Identification: the zone lists the armour; a double click on its row
  // asks to identify it, and the answer colours its icon and says so in
  // the chat.
  packets::PacketZcItemidentifyList to_identify;
  to_identify.itidlist = {static_cast<std::uint16_t>(kArmourIndex)};
  ASSERT_TRUE(offer(test_support::wire(to_identify, v), kList, before));
  EXPECT_GT(pixels_of(last(), kArmour.icon, kRowIcon), 18 * 18 / 2) << "the armour's row";
  c.servers.answer_zone("PacketCzReqItemidentify", [v](const ReceivedRequest&) {
    packets::PacketZcAckItemidentify done;
    done.index = kArmourIndex;
    done.result = 0;
    return SessionServers::Answers{test_support::wire(done, v)};
  });
  int cyan = cyan_in_log(last());
  ASSERT_TRUE(moved_to(kFirstRow.centre_x(), kFirstRow.centre_y(), "the cursor on the row"));
  x.click(2);
  ASSERT_TRUE(zone().wait_for("PacketCzReqItemidentify", RunningClient::kDeadline));
  const auto identify =
      packets::PacketCzReqItemidentify::from(zone().first("PacketCzReqItemidentify")->bytes);
  ASSERT_TRUE(identify);
  EXPECT_EQ(identify->index, kArmourIndex);
  ASSERT_TRUE(closed(kList, before));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return shows_icon(capture, kArmour, armour_icon); },
      "the identified armour in colour"));
  ASSERT_TRUE(answered(cyan));

  // Refining: the zone lists the knife, its row chosen at first; OK asks
  // to refine it, and the answer names it in the chat.
  packets::PacketZcNotifyWeaponitemlist to_refine;
  to_refine.item_list = {weapon_row(kKnifeIndex, kKnife, 0, 0)};
  ASSERT_TRUE(moved_to(kGroundX, kGroundY, "the cursor off the list"));
  ASSERT_TRUE(offer(test_support::wire(to_refine, v), kList, before));
  EXPECT_GT(pixels_of(last(), kKnife.icon, kRowIcon), 18 * 18 / 2) << "the knife's row";
  c.servers.answer_zone("PacketCzReqWeaponrefine", [v](const ReceivedRequest&) {
    packets::PacketZcAckWeaponrefine done;
    done.msg = 0;
    done.itid = kKnife.id;
    return SessionServers::Answers{test_support::wire(done, v)};
  });
  cyan = cyan_in_log(last());
  ASSERT_TRUE(moved_to(kOkX, kOkY, "the cursor on OK"));
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzReqWeaponrefine", RunningClient::kDeadline));
  const auto refine =
      packets::PacketCzReqWeaponrefine::from(zone().first("PacketCzReqWeaponrefine")->bytes);
  ASSERT_TRUE(refine);
  EXPECT_EQ(refine->index, kKnifeIndex);
  ASSERT_TRUE(closed(kList, before));
  ASSERT_TRUE(answered(cyan));

  // Repair: the zone lists the knife, refined to +4 and holding a card; a
  // double click on its row asks to repair that very weapon, and the
  // answer says so in the chat.
  constexpr std::uint16_t kCard = 4001;
  packets::PacketZcRepairitemlist to_repair;
  to_repair.item_list = {weapon_row(kKnifeIndex, kKnife, 4, kCard)};
  ASSERT_TRUE(moved_to(kGroundX, kGroundY, "the cursor off the list"));
  ASSERT_TRUE(offer(test_support::wire(to_repair, v), kList, before));
  EXPECT_GT(pixels_of(last(), kKnife.icon, kRowIcon), 18 * 18 / 2) << "the knife's row";
  c.servers.answer_zone("PacketCzReqItemrepair", [v](const ReceivedRequest&) {
    packets::PacketZcAckItemrepair done;
    done.index = kKnifeIndex;
    done.result = 0;
    return SessionServers::Answers{test_support::wire(done, v)};
  });
  cyan = cyan_in_log(last());
  ASSERT_TRUE(moved_to(kFirstRow.centre_x(), kFirstRow.centre_y(), "the cursor on the row"));
  x.click(2);
  ASSERT_TRUE(zone().wait_for("PacketCzReqItemrepair", RunningClient::kDeadline));
  const auto repair =
      packets::PacketCzReqItemrepair::from(zone().first("PacketCzReqItemrepair")->bytes);
  ASSERT_TRUE(repair);
  EXPECT_EQ(repair->target_item_info.index, kKnifeIndex);
  EXPECT_EQ(repair->target_item_info.itid, kKnife.id);
  EXPECT_EQ(repair->target_item_info.refining_level, 4);
  EXPECT_EQ(repair->target_item_info.slot.card1, kCard);
  ASSERT_TRUE(closed(kList, before));
  ASSERT_TRUE(answered(cyan));

  // Item making: the zone offers a sword and a knife in the crafting
  // window at (260, 140), 240 wide, rows of 20 from (266, 163). A click on
  // the knife's row and OK lead to its materials; a star crumb dragged from
  // the inventory's "Etc" tab into the first material slot leaves one
  // crumb in the inventory, and Make asks for the knife with the crumb.
  // The answer plays the success effect on the player.
  ASSERT_TRUE(show_tab(2, kCrumb));
  const auto crumb_cell = cell(0, 0);
  const PixelBox crumb_amount{crumb_cell.left + 10, crumb_cell.top + 18, crumb_cell.right - 4,
                              crumb_cell.bottom};
  // The window's right part, clear of the inventory and of the effect.
  constexpr PixelBox kMaking{380, 140, 499, 254};
  constexpr PixelBox kSwordRowIcon{268, 164, 285, 181};
  constexpr PixelBox kKnifeRowIcon{268, 184, 285, 201};
  constexpr int kMakeX = 408 + 21;
  constexpr int kMakeY = 230 + 10;
  // The first material slot's icon, the part right of the inventory,
  // which the drag out of it raises over the window's left edge.
  constexpr PixelBox kFirstMaterial{282, 193 + 5, 266 + 22, 193 + 22};
  packets::PacketZcMakableitemlist makable;
  packets::MakableitemInfo sword_row;
  sword_row.itid = kSword.id;
  packets::MakableitemInfo knife_row;
  knife_row.itid = kKnife.id;
  makable.info = {sword_row, knife_row};
  ASSERT_TRUE(moved_to(kGroundX, kGroundY, "the cursor off the windows"));
  ASSERT_TRUE(offer(test_support::wire(makable, v), kMaking, before));
  EXPECT_GT(pixels_of(last(), kSword.icon, kSwordRowIcon), 18 * 18 / 2) << "the sword's row";
  EXPECT_GT(pixels_of(last(), kKnife.icon, kKnifeRowIcon), 18 * 18 / 2) << "the knife's row";
  const Capture two_crumbs = last();
  // The press must reach a frame before the pointer leaves the row: the
  // selection's mark moves onto it.
  constexpr PixelBox kKnifeRow{300, 184, 490, 201};
  ASSERT_TRUE(moved_to(380, 193, "the cursor on the knife's row"));
  const Capture unselected = last();
  x.click();
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return testing::pixels_changed(unselected, capture, kKnifeRow) >
               kKnifeRow.width() * kKnifeRow.height() / 2;
      },
      "the knife's row selected"));
  ASSERT_TRUE(moved_to(kMakeX, kMakeY, "the cursor on OK"));
  x.click();
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return !shows_icon(capture, kKnife, kKnifeRowIcon); },
      "the knife's materials"));
  ASSERT_TRUE(drag({crumb_cell.centre_x(), crumb_cell.centre_y()}, {320, 207}, kCrumb));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return pixels_of(capture, kCrumb.icon, kFirstMaterial) >
                   kFirstMaterial.width() * kFirstMaterial.height() / 2 &&
               testing::pixels_changed(two_crumbs, capture, crumb_amount) > 4;
      },
      "the crumb in the first material slot, one left in the inventory"));
  const int effect_before = pixels_of(last(), kEffectColour, kAroundPlayer, 60);
  c.servers.answer_zone("PacketCzReqmakingitem", [v](const ReceivedRequest&) {
    packets::PacketZcAckReqmakingitem done;
    done.result = 0;
    done.itid = kKnife.id;
    return SessionServers::Answers{test_support::wire(done, v)};
  });
  ASSERT_TRUE(moved_to(kMakeX, kMakeY, "the cursor on Make"));
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzReqmakingitem", RunningClient::kDeadline));
  const auto make =
      packets::PacketCzReqmakingitem::from(zone().first("PacketCzReqmakingitem")->bytes);
  ASSERT_TRUE(make);
  EXPECT_EQ(make->info.itid, kKnife.id);
  EXPECT_EQ(make->info.material_id, (std::array<std::uint16_t, 3>{kCrumb.id, 0, 0}));
  ASSERT_TRUE(moved_to(kGroundX, kGroundY, "the cursor off the windows"));
  ASSERT_TRUE(closed(kMaking, before));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return pixels_of(capture, kEffectColour, kAroundPlayer, 60) > effect_before + 1000;
      },
      "the success effect on the player"));

  for (const auto* name : {"PacketCzReqItemidentify", "PacketCzReqWeaponrefine",
                           "PacketCzReqItemrepair", "PacketCzReqmakingitem"}) {
    EXPECT_EQ(zone().count(name), 1U) << name;
  }
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// A return to character select with the inventory, the pet's window, the
// guild window, a card's insert dialog and an NPC's picture open: the
// character entered next sees none of them (the screen there is the one
// the first entry showed), and its hotkey bar keeps nothing of the last
// session's: F1 uses no potion until the zone sends the new bar.
TEST_F(ItemsEndToEnd, AReturnToCharacterSelectLeavesNothingOfTheLastSessionOpen) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  // The guild window's right end lies under the minimap.
  ASSERT_TRUE(testing::hide_minimap(c));
  ASSERT_TRUE(moved_to(kGroundX, kGroundY, "the cursor over the ground"));
  // Where the windows and dialogs stand, right of the inventory (which the
  // saved layout opens again) and above the chat log.
  const PixelBox kWindowsArea{285, 130, 620, 280};
  const Capture bare = last();

  // The inventory, and a potion on the hotkey bar that F1 uses.
  ASSERT_TRUE(open_inventory(
      {stack_of(kPotionIndex, kPotion, kHealing, 5), stack_of(kCardIndex, kCard, kCardType, 1)},
      {gear_of(kKnifeIndex, kKnife, kWeaponType, kRightHand)}, 0, kPotion));
  packets::PacketZcShortcutKeyListV2 hotkeys;
  hotkeys.short_cut_key.resize(38);
  hotkeys.short_cut_key[0].is_skill = 0;
  hotkeys.short_cut_key[0].id = kPotion.id;
  hotkeys.short_cut_key[0].count = 5;
  zone().push(test_support::wire(hotkeys, v));
  bool use_sent = false;
  for (int tries = 0; tries < 40 && !use_sent; ++tries) {
    x.tap("F1");
    use_sent = zone().wait_for("PacketCzUseItem", std::chrono::milliseconds(500));
  }
  ASSERT_TRUE(use_sent);

  // The pet's window (Alt+J, at (250, 140)) and the guild window (Alt+G,
  // its grey tab strip under its title bar).
  packets::PacketZcChangestatePet pet_out;
  pet_out.atype = 0;
  pet_out.gid = 180001;
  zone().push(test_support::wire(pet_out, v));
  packets::PacketZcPropertyPet pet;
  std::copy_n(U"Poring", 6, pet.sz_name.begin());
  pet.n_level = 5;
  pet.n_fullness = 20;
  zone().push(test_support::wire(pet, v));
  const auto pet_shown = [](const Capture& capture) {
    return testing::is_panel(capture, 300, 200);
  };
  ASSERT_FALSE(pet_shown(bare));
  ASSERT_TRUE(testing::tap_until_shown(c, "Alt_L", "j", pet_shown, "the pet window"));
  zone().push(testing::players_guild(v));
  const auto guild_shown = [](const Capture& capture) {
    return test_support::colors_close(capture.at(570, 67), testing::rgb(181, 182, 181), 2);
  };
  ASSERT_FALSE(guild_shown(bare));
  ASSERT_TRUE(testing::tap_until_shown(c, "Alt_L", "g", guild_shown, "the guild window"));

  // A double click on the card ("Etc" tab) asks which items take it; the
  // zone names the knife, and the insert dialog opens in the middle.
  c.servers.answer_zone("PacketCzReqItemcompositionList", [v](const ReceivedRequest&) {
    packets::PacketZcItemcompositionList fitting;
    fitting.itidlist = {static_cast<std::uint16_t>(kKnifeIndex)};
    return SessionServers::Answers{test_support::wire(fitting, v)};
  });
  ASSERT_TRUE(show_tab(2, kCard));
  const PixelBox middle{RunningClient::kWidth / 2 - 100, RunningClient::kHeight / 2 - 30,
                        RunningClient::kWidth / 2 + 100, RunningClient::kHeight / 2 + 30};
  const Capture without_card_dialog = last();
  const auto card_cell = cell(0, 0);
  ASSERT_TRUE(moved_to(card_cell.centre_x(), card_cell.centre_y(), "the cursor on the card"));
  x.click(2);
  ASSERT_TRUE(zone().wait_for("PacketCzReqItemcompositionList", RunningClient::kDeadline));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return testing::pixels_changed(without_card_dialog, capture, middle) >
               middle.width() * middle.height() / 3;
      },
      "the card insert dialog"));

  // An NPC's picture stands in the bottom-right corner.
  const PixelBox whole{0, 0, RunningClient::kWidth - 1, RunningClient::kHeight - 1};
  packets::PacketZcShowImage2 cutin;
  std::copy_n(U"noiva", 5, cutin.image_name.begin());
  cutin.atype = 2;
  zone().push(test_support::wire(cutin, v));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return pixels_of(capture, kCutinColour, whole) > 2000; },
      "the NPC's picture"));

  // The question before the return stands under the card dialog, which
  // takes no Enter while none of its rows is chosen: Enter sends the return.
  ASSERT_TRUE(choose_character_select_in_menu());
  ASSERT_TRUE(testing::frame_passed(c));
  x.tap("Return");
  ASSERT_TRUE(zone().wait_for("PacketCzRestart", RunningClient::kDeadline));
  const auto restart = packets::PacketCzRestart::from(zone().first("PacketCzRestart")->bytes);
  ASSERT_TRUE(restart);
  EXPECT_EQ(restart->atype, 1);
  EXPECT_EQ(zone().count("PacketCzReqItemcomposition"), 0U);

  // The character server lists the characters again; the same slot enters
  // the same map on the same cell.
  ASSERT_TRUE(c.servers.character.wait_for("PacketChEnter", RunningClient::kDeadline, 2));
  ASSERT_TRUE(testing::choose_character(c, 0, 2));
  ASSERT_TRUE(moved_to(kGroundX, kGroundY, "the cursor over the ground again"));
  if (testing::minimap_shown(last())) {
    ASSERT_TRUE(testing::hide_minimap(c));
  }
  ASSERT_TRUE(moved_to(kGroundX, kGroundY, "the cursor over the ground once more"));
  EXPECT_FALSE(guild_shown(last()));
  EXPECT_FALSE(pet_shown(last()));
  EXPECT_LT(testing::pixels_changed(bare, last(), kWindowsArea),
            kWindowsArea.width() * kWindowsArea.height() / 50);
  EXPECT_EQ(pixels_of(last(), kCutinColour, whole), pixels_of(bare, kCutinColour, whole))
      << "the last session's NPC picture";

  // The bar, shown again with F12, holds no potion: with potions in the
  // inventory once more, F1 uses none.
  packets::PacketZcNormalItemlist3 potions;
  potions.item_info = {stack_of(kPotionIndex, kPotion, kHealing, 5)};
  zone().push(test_support::wire(potions, v));
  x.tap("F12");
  for (int tries = 0; tries < 5; ++tries) {
    x.tap("F1");
    ASSERT_TRUE(testing::frame_passed(c));
  }
  EXPECT_EQ(zone().count("PacketCzUseItem"), 1U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// An amount prompt left open at the return to character select is gone on
// entering again: the amount typed and Enter then drop nothing.
TEST_F(ItemsEndToEnd, AnAmountPromptLeftOpenAtCharacterSelectDropsNothingAfterwards) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  ASSERT_TRUE(open_inventory({stack_of(kPotionIndex, kPotion, kHealing, 5)}, {}, 0, kPotion));
  const PixelBox& prompt = kAmountPrompt;
  const Capture without_prompt = last();
  const auto potion_cell = cell(0, 0);
  ASSERT_TRUE(
      drag({potion_cell.centre_x(), potion_cell.centre_y()}, {kGroundX, kGroundY}, kPotion));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return testing::pixels_changed(without_prompt, capture, prompt) > 182 * 46 / 2;
      },
      "the amount prompt"));

  // OK on the question sends the return.
  ASSERT_TRUE(choose_character_select_in_menu());
  ASSERT_TRUE(c.wait_for_screen(testing::question_shown, "the question before the return"));
  ASSERT_TRUE(testing::click_at(c, testing::kQuestionX + 149, testing::kQuestionY + 26));
  ASSERT_TRUE(zone().wait_for("PacketCzRestart", RunningClient::kDeadline));
  ASSERT_TRUE(c.servers.character.wait_for("PacketChEnter", RunningClient::kDeadline, 2));
  ASSERT_TRUE(testing::choose_character(c, 0, 2));

  // The potions are back in the inventory; no prompt stands in the middle,
  // and "2" with Enter sends no drop.
  packets::PacketZcNormalItemlist3 potions;
  potions.item_info = {stack_of(kPotionIndex, kPotion, kHealing, 5)};
  zone().push(test_support::wire(potions, v));
  ASSERT_TRUE(moved_to(kGroundX, kGroundY, "the cursor over the ground again"));
  EXPECT_LT(testing::pixels_changed(without_prompt, last(), prompt), 182 * 46 / 20);
  x.type("2");
  x.tap("Return");
  ASSERT_TRUE(testing::frame_passed(c));
  ASSERT_TRUE(testing::frame_passed(c));
  EXPECT_EQ(zone().count("PacketCzItemThrow"), 0U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

void ItemsEndToEnd::move_potion_stack(bool whole) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  ASSERT_TRUE(open_inventory({stack_of(kPotionIndex, kPotion, kHealing, 5)}, {}, 0, kPotion));
  const auto prompt_shown = [](const Capture& before) {
    return [before](const Capture& capture) {
      return testing::pixels_changed(before, capture, kAmountPrompt) > 182 * 46 / 2;
    };
  };
  const auto potion_cell = cell(0, 0);

  // Onto the ground.
  const Capture before_drop = last();
  ASSERT_TRUE(
      drag({potion_cell.centre_x(), potion_cell.centre_y()}, {kGroundX, kGroundY}, kPotion));
  if (whole) {
    ASSERT_TRUE(zone().wait_for("PacketCzItemThrow", RunningClient::kDeadline));
    const auto thrown =
        packets::PacketCzItemThrow::from(zone().first("PacketCzItemThrow")->bytes, v);
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->index, kPotionIndex);
    EXPECT_EQ(thrown->count, 5);
    ASSERT_TRUE(testing::frame_passed(c));
    EXPECT_FALSE(prompt_shown(before_drop)(last())) << "the amount prompt of the ground";
  } else {
    ASSERT_TRUE(c.wait_for_screen(prompt_shown(before_drop), "the ground's amount prompt"));
    x.tap("Escape");
    ASSERT_TRUE(c.wait_for_screen([&](const Capture& s) { return !prompt_shown(before_drop)(s); },
                                  "the ground's amount prompt closed"));
  }

  // Onto the storage's list: its window stands at (320, 136), under the
  // hotkey bar at its tallest, its rows right of the tabs from x 356.
  packets::PacketZcStoreNormalItemlist3 stored;
  zone().push(test_support::wire(stored, v));
  packets::PacketZcNotifyStoreitemCountinfo counts;
  counts.cur_count = 0;
  counts.max_count = 600;
  zone().push(test_support::wire(counts, v));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& s) {
        return testing::is_panel(s, 560, 340) && testing::is_panel(s, 560, 200);
      },
      "the storage window"));
  const Capture before_store = last();
  ASSERT_TRUE(drag({potion_cell.centre_x(), potion_cell.centre_y()}, {460, 201}, kPotion));
  if (whole) {
    ASSERT_TRUE(zone().wait_for("PacketCzMoveItemFromBodyToStore", RunningClient::kDeadline));
    const auto put = packets::PacketCzMoveItemFromBodyToStore::from(
        zone().first("PacketCzMoveItemFromBodyToStore")->bytes, v);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->index, kPotionIndex);
    EXPECT_EQ(put->count, 5);
    ASSERT_TRUE(testing::frame_passed(c));
    EXPECT_FALSE(prompt_shown(before_store)(last())) << "the amount prompt of the storage";
  } else {
    ASSERT_TRUE(c.wait_for_screen(prompt_shown(before_store), "the storage's amount prompt"));
    // While the prompt asks, a double click on the storage's list takes
    // nothing out and is no click on the ground under the window: no walk.
    const auto walks = zone().count("PacketCzRequestMove");
    ASSERT_TRUE(testing::click_at(c, 460, 201, 2));
    ASSERT_TRUE(testing::frame_passed(c));
    ASSERT_TRUE(testing::frame_passed(c));
    EXPECT_EQ(zone().count("PacketCzRequestMove"), walks);
    EXPECT_EQ(zone().count("PacketCzMoveItemFromStoreToBody"), 0U);
    EXPECT_TRUE(prompt_shown(before_store)(last())) << "the prompt still asks";
    EXPECT_EQ(zone().count("PacketCzItemThrow"), 0U);
    EXPECT_EQ(zone().count("PacketCzMoveItemFromBodyToStore"), 0U);
  }
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

TEST_F(ItemsEndToEnd, AStackDraggedToTheGroundOrToStorageAsksHowMany) { move_potion_stack(false); }

TEST_F(ItemsEndToEndWholeStacks, AStackDraggedToTheGroundOrToStorageMovesWholeWithoutAsking) {
  move_potion_stack(true);
}

}  // namespace
}  // namespace kelvanor::client_core::items_end_to_end
