// The real program as a player uses it: kelvanor-client started in a
// folder of its own, driven only by key and button events through the X
// server, against scripted account, character and zone servers on
// 127.0.0.1. The player logs in from typed text, chooses the character
// server with the keyboard and a character with the mouse, enters a map,
// clicks a cell, walks there, sees the echo of its chat in a bubble, opens
// windows by their keys and closes them with Escape, sees its summary
// panel with its name and its stats window (opened by key and by the
// panel's button; a stat bonus the server sends appearing in it), sees its
// hit-point bar follow the party's word on them, accepts a trade request
// with Enter and offers a stack in the trade window, sees an item lie on
// the ground and go, sees the numbers of a monster's blow and of its skill
// rise over it, sees an effect animation the zone shows on it, uses a
// potion from the hotkey bar with F1, sees a shop sign's board rise over
// it, is told of an item it picked up and of a status put on it, opens an
// item's information with a right click, buys from an NPC's shop, sees an
// NPC's cut-in picture come and go, accepts a marriage proposal and a
// party's and a guild's invitations with Enter, uses the storage with its
// password, the cart and the cart change, inserts a card, chats in the
// chat window, opens the guild and party windows (inviting a player by
// name), a chat room and the emoticons, answers NPC pages, menus and a
// destination list, opens and leaves the system menu, the world map, the
// minimap's modes, the mailbox and the quest list, sets up its own shop,
// names and feeds its homunculus, dismisses its mercenary, feeds its pet,
// changes a key binding in the key binding window and uses it to open the
// sound options (turning stereo off), switches fog in the graphics
// options, as its guild's master opens the emblem picker, raises a guild
// skill, saves the notice and expels a member with a reason, raises its
// homunculus's skill from the companion skill list, reads a monster's
// information, closes its own shop, buys from another player's shop,
// edits and saves a companion AI setting, and closes the window.
#include <kelvanor/ai/config.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/packets/cell.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/companion.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/party.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/str_writer.hpp>
#include <kelvanor/test_support/wav_writer.hpp>

#include "support/enter_map.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

namespace kelvanor::client_core {
namespace {

using namespace std::chrono_literals;
using test_support::Rgba;
using testing::Capture;
using testing::patch;
using testing::rgb;
using testing::RunningClient;
using testing::text_of;

constexpr int kW = RunningClient::kWidth;
constexpr int kH = RunningClient::kHeight;
// The hotkey bar's first place: the middle of the top edge.
constexpr int kBarX = (kW - 308) / 2;

constexpr char kStoragePassword[] = "kv7q";

TEST(ClientEndToEnd, LoginChooseACharacterEnterTheMapWalkAndClose) {
  testing::SessionScript script;
  script.characters = {{U"Ana", 150001, 0}, {U"Bruno", 150002, 1}};
  script.map = "field";
  script.entry = {2, 2, 0};  // in ground cell (1, 1)
  auto files = testing::base_files();
  testing::add_patchwork_map(files, "field");
  // The login music and the interface sounds the path plays.
  files["data/wav/bgm/01.mp3"] = test_support::ramp_wav(4800);
  files["data/wav/login.wav"] = test_support::ramp_wav(480);
  files["data/wav/버튼소리.wav"] = test_support::ramp_wav(480);
  // An item the zone lays on the ground: its resource name and its sprite,
  // one yellow 16 x 16 picture (no ground patch, model or window is
  // yellow).
  const std::string item_text = "1201#faca#\n";
  files["data/idnum2itemresnametable.txt"] = {item_text.begin(), item_text.end()};
  const auto item_sprite = resources::sprite::item::of("faca");
  files[item_sprite + ".spr"] = test_support::spr_file(250, 230, 0, 16, 16);
  files[item_sprite + ".act"] = test_support::one_layer_act_file();
  // The digits of damage numbers, white (tinted by the number's colour),
  // and the sound of a blow on the player's clothes.
  files["data/sprite/이팩트/숫자.spr"] = test_support::spr_file(255, 255, 255, 6, 9);
  files["data/sprite/이팩트/숫자.act"] = test_support::one_layer_act_file(1, 10);
  files["data/wav/player_clothes.wav"] = test_support::ramp_wav(480);
  // The sounds of skill hits.
  for (int k = 1; k <= 4; ++k) {
    files["data/wav/_enemy_hit_normal" + std::to_string(k) + ".wav"] = test_support::ramp_wav(480);
  }
  // The sound of the casting circle under the player.
  files["data/wav/effect/EF_BeginSpell.wav"] = test_support::ramp_wav(480);
  // The effect animation of a blessing: one magenta square over a white
  // texture, shown from frame 0 to frame 1000.
  test_support::StrLayerLayout blessing;
  blessing.textures = {"angelus.bmp"};
  test_support::StrKeyLayout shown;
  shown.corner_x = {-40, 40, 40, -40};
  shown.corner_y = {-40, -40, 40, 40};
  shown.color = {255, 0, 255, 255};
  blessing.keys = {shown, shown};
  blessing.keys[1].frame = 1000;
  files["data/texture/effect/Angelus.str"] = test_support::write_str({blessing}, 30, 0);
  files["data/texture/effect/angelus.bmp"] = testing::solid_bmp(4, 4, {255, 255, 255});
  files["data/wav/effect/EF_Angelus.wav"] = test_support::ramp_wav(480);
  // A cut-in picture, cyan (nothing else on the screen is).
  files[resources::ui::illust::named("noiva")] = testing::solid_bmp(64, 96, {0, 230, 230});
  RunningClient client(script, files);
  ASSERT_TRUE(client.start());
  auto& x = *client.x;
  auto& servers = client.servers;
  ASSERT_EQ(x.window_size(), (std::pair{kW, kH}));

  // The path to the map (the login carrying the typed bytes, "Lembrar" on,
  // the second character chosen by a double click); the camera looks at
  // the player's ground cell, and the map's model stands on the ground (lit
  // at half its colour).
  testing::Login login;
  login.remember = true;
  login.character = 1;
  ASSERT_TRUE(testing::enter_map(client, login));
  constexpr int kProbeX = testing::kMapProbeX;
  constexpr int kProbeY = testing::kMapProbeY;
  const auto& model = testing::kModelColor;
  EXPECT_TRUE(client.last.any_in(0, 0, kW, kH, rgb(model[0] / 2, model[1] / 2, model[2] / 2), 2));

  // A click on the near left quarter of ground cell (2, 1), walkable cell
  // (4, 2): one move request for it, the walk, and the camera follows the
  // player there.
  const auto ground = testing::box_of(client.last, patch(2, 1));
  ASSERT_TRUE(ground.has_value()) << "ground cell (2, 1) is not in view";
  const auto [left, top, right, bottom] = *ground;
  x.move_to(left + (right - left) / 4, bottom - (bottom - top) / 4);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzRequestMove", RunningClient::kDeadline));
  const auto move = packets::PacketCzRequestMove::from(
      servers.zone.first("PacketCzRequestMove")->bytes, script.packetver);
  ASSERT_TRUE(move);
  const auto cell = packets::unpack_cell(move->dest[0], move->dest[1], move->dest[2]);
  EXPECT_EQ(cell.x, 4);
  EXPECT_EQ(cell.y, 2);
  ASSERT_TRUE(client.wait_for_pixel(kProbeX, kProbeY, patch(2, 1)));
  EXPECT_EQ(servers.zone.count("PacketCzRequestMove"), 1U);

  // The server echoes the player's public chat: its words stand in a dark
  // bubble over the player's head.
  const auto dark_above_player = [](const Capture& c) {
    int n = 0;
    for (int y = kH / 2 - 200; y < kH / 2 - 15; ++y) {
      for (int x = kW / 2 - 40; x < kW / 2 + 40; ++x) n += c.at(x, y).b < 60 ? 1 : 0;
    }
    return n;
  };
  const int dark_before = dark_above_player(client.last);
  packets::PacketZcNotifyPlayerchat echo;
  echo.msg = std::string("Bruno : ola") + '\0';
  servers.zone.push(test_support::wire(echo, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return dark_above_player(c) > dark_before + 100; },
      "the speech bubble over the player"));

  // The party's word on the player's hit points fills the bar under the
  // player: full and green, then low and red.
  const auto pixels_of = [](const Capture& c, Rgba color) {
    int n = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) n += test_support::colors_close(c.at(x, y), color, 2);
    }
    return n;
  };
  const Rgba hp_green = rgb(0x10, 0xEF, 0x21);
  const Rgba hp_red = rgb(0xFF, 0x00, 0x00);
  const int green_before = pixels_of(client.last, hp_green);
  const int red_before = pixels_of(client.last, hp_red);
  packets::PacketZcNotifyHpToGroupm hp;
  hp.aid = script.account_id;
  hp.hp = 100;
  hp.maxhp = 100;
  servers.zone.push(test_support::wire(hp, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return pixels_of(c, hp_green) >= green_before + 60; },
      "the full hit-point bar"));
  hp.hp = 10;
  servers.zone.push(test_support::wire(hp, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return pixels_of(c, hp_red) >= red_before + 6 && pixels_of(c, hp_green) < green_before + 20;
      },
      "the low hit-point bar"));

  // The game screen's windows: Alt+E opens the inventory at its place on
  // the left edge, and Escape closes the topmost window, that one. The
  // probe lies below the panel, which a click may raise over the
  // inventory's title.
  constexpr int kInventoryX = 40;
  constexpr int kInventoryY = 152;
  const Rgba without_inventory = client.last.at(kInventoryX, kInventoryY);
  x.tap_with("Alt_L", "e");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kInventoryX, kInventoryY), without_inventory, 8);
      },
      "the inventory window"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kInventoryX, kInventoryY), without_inventory, 8);
      },
      "the inventory window closed by Escape"));

  // The basic information panel stands in the top-left corner, the
  // character's name on it; Alt+A opens the status window below it with
  // the stat names down its left side, and Escape closes it.
  const Rgba panel = rgb(250, 251, 255);
  EXPECT_TRUE(test_support::colors_close(client.last.at(60, 60), panel, 8));
  EXPECT_TRUE(client.last.any_in(10, 20, 48, 14, rgb(0, 0, 0), 90)) << "the name";
  constexpr int kStatusX = 60;
  constexpr int kStatusY = 140;
  const Rgba without_status = client.last.at(kStatusX + 150, kStatusY + 108);
  x.tap_with("Alt_L", "a");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kStatusX + 150, kStatusY + 108), panel, 8) &&
               c.any_in(kStatusX + 10, kStatusY + 22, 30, 90, rgb(0, 0, 0), 90);
      },
      "the status window with its stat names"));
  // The server's word on STR shows in it: the bonus beside the value.
  const auto str_bonus_ink = [](const Capture& c) {
    int n = 0;
    for (int y = kStatusY + 28; y < kStatusY + 46; ++y) {
      for (int x = kStatusX + 68; x < kStatusX + 88; ++x) {
        n += test_support::colors_close(c.at(x, y), rgb(0, 0, 0), 90) ? 1 : 0;
      }
    }
    return n;
  };
  const int str_bonus_before = str_bonus_ink(client.last);
  packets::PacketZcStatusValues str;
  str.status_type = 13;
  str.default_status = 40;
  str.plus_status = 5;
  servers.zone.push(test_support::wire(str, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return str_bonus_ink(c) > str_bonus_before + 5; },
      "the STR bonus in the status window"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kStatusX + 150, kStatusY + 108), without_status, 8);
      },
      "the status window closed by Escape"));
  // The panel's "Atr." button opens the status window too, and a second
  // press closes it. A press counts for the interface once a frame has
  // seen the pointer over it: the button lights up first.
  // The hotkey bar stands over the middle of the top edge, above the
  // panel's button: its close box hides it.
  const Rgba bar_over_button = client.last.at(246, 21);
  x.move_to(kBarX + 300, 8);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(246, 21), bar_over_button, 8);
      },
      "the hotkey bar hidden by its close box"));
  const Rgba button_idle = client.last.at(246, 21);
  x.move_to(257, 28);
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return !test_support::colors_close(c.at(246, 21), button_idle, 8); },
      "the status button under the pointer"));
  x.click();
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kStatusX + 150, kStatusY + 108), panel, 8);
      },
      "the status window opened from the panel"));
  x.click();
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kStatusX + 150, kStatusY + 108), without_status, 8);
      },
      "the status window closed from the panel"));

  // Another player asks to trade: the question stands in the middle of the
  // screen, Enter accepts it, and the trade the server then opens brings
  // the inventory back beside it.
  packets::PacketZcReqExchangeItem2 trade_request;
  std::copy_n(U"Bia", 3, trade_request.name_.begin());
  trade_request.gid = 150777;
  trade_request.level = 30;
  servers.zone.push(test_support::wire(trade_request, script.packetver));
  constexpr int kQuestionX = (kW - 220) / 2;
  constexpr int kQuestionY = (kH - 40) / 2;
  ASSERT_TRUE(client.wait_for_pixel(kQuestionX + 3, kQuestionY + 3, rgb(51, 51, 71)));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzAckExchangeItem", RunningClient::kDeadline));
  const auto trade_answer =
      packets::PacketCzAckExchangeItem::from(servers.zone.first("PacketCzAckExchangeItem")->bytes);
  ASSERT_TRUE(trade_answer);
  EXPECT_EQ(trade_answer->result, 3);
  packets::PacketZcAckExchangeItem2 trade_opened;
  trade_opened.result = 3;
  trade_opened.gid = 150777;
  trade_opened.level = 30;
  servers.zone.push(test_support::wire(trade_opened, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kInventoryX, kInventoryY), without_inventory, 8);
      },
      "the inventory window beside the opened trade"));

  // The trade window stands in its place, kept on the screen at (140, 100):
  // "Travar" asks to lock the offer, the zone's word locks the player's
  // column (grey), and "Cancelar" ends the trade and takes the window away.
  constexpr int kTradeX = kW - 500;
  constexpr int kTradeY = 100;
  const Rgba trade_body = rgb(250, 251, 255);
  const Rgba locked_grey = rgb(199, 199, 199);
  ASSERT_TRUE(client.wait_for_pixel(kTradeX + 400, kTradeY + 100, trade_body));
  // A stack of five potions in the inventory's first cell (its grid starts
  // at (32, 121) without the archive's pictures), its amount drawn there.
  packets::PacketZcNormalItemlist3 trade_stock;
  packets::NormalitemExtrainfo3 stack;
  stack.index = 7;
  stack.itid = 501;
  stack.atype = 0;  // healing
  stack.is_identified = true;
  stack.count = 5;
  trade_stock.item_info.push_back(stack);
  servers.zone.push(test_support::wire(trade_stock, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return c.any_in(44, 133, 22, 16, rgb(0, 0, 0), 90); },
      "the stack's amount in the inventory"));
  // Dragged onto the player's column, it asks for the amount, five
  // preselected: "2" and Enter offer two.
  x.move_to(48, 137);
  std::this_thread::sleep_for(300ms);
  x.button(true);
  std::this_thread::sleep_for(300ms);
  x.move_to(120, 200);
  std::this_thread::sleep_for(300ms);
  x.move_to(kTradeX + 120, kTradeY + 150);
  std::this_thread::sleep_for(300ms);
  x.button(false);
  std::this_thread::sleep_for(500ms);
  x.type("2");
  std::this_thread::sleep_for(300ms);
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzAddExchangeItem", RunningClient::kDeadline));
  const auto offered =
      packets::PacketCzAddExchangeItem::from(servers.zone.first("PacketCzAddExchangeItem")->bytes);
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->index, 7);
  EXPECT_EQ(offered->count, 2);
  x.move_to(kTradeX + 27, kTradeY + 342);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzConcludeExchangeItem", RunningClient::kDeadline));
  packets::PacketZcConcludeExchangeItem trade_locked;
  trade_locked.who = 0;
  servers.zone.push(test_support::wire(trade_locked, script.packetver));
  ASSERT_TRUE(client.wait_for_pixel(kTradeX + 60, kTradeY + 230, locked_grey));
  x.move_to(kTradeX + 473, kTradeY + 342);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCancelExchangeItem", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kTradeX + 400, kTradeY + 100), trade_body, 8) &&
               !test_support::colors_close(c.at(kTradeX + 60, kTradeY + 230), locked_grey, 8);
      },
      "the trade window gone after Cancelar"));

  // An item on the ground beside the player shows its yellow sprite, and
  // goes when the zone says it is gone.
  const auto yellow_pixels = [](const Capture& c) {
    int n = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const auto p = c.at(x, y);
        n += p.r > 60 && p.g > 60 && p.b * 3 < std::min(p.r, p.g) ? 1 : 0;
      }
    }
    return n;
  };
  const int yellow_before = yellow_pixels(client.last);
  packets::PacketZcItemEntry dropped;
  dropped.itaid = 9001;
  dropped.itid = 1201;
  dropped.is_identified = true;
  dropped.x_pos = 4;
  dropped.y_pos = 3;
  dropped.count = 1;
  dropped.sub_x = 8;
  dropped.sub_y = 8;
  servers.zone.push(test_support::wire(dropped, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return yellow_pixels(c) > yellow_before + 10; },
      "the item's sprite on the ground"));
  packets::PacketZcItemDisappear gone;
  gone.itaid = 9001;
  servers.zone.push(test_support::wire(gone, script.packetver));
  ASSERT_TRUE(
      client.wait_for_screen([&](const Capture& c) { return yellow_pixels(c) <= yellow_before; },
                             "the ground without the item"));

  // A monster out of sight strikes the player: the blow's red number
  // rises over the player, and its sound is found in the archive (see the
  // log checks below).
  const auto red_pixels = [](const Capture& c) {
    int n = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const auto p = c.at(x, y);
        n += p.r > 150 && p.g < 60 && p.b < 60 ? 1 : 0;
      }
    }
    return n;
  };
  const int red_before_blow = red_pixels(client.last);
  packets::PacketZcNotifyAct3 blow;
  blow.gid = 160001;
  blow.target_gid = script.account_id;
  blow.damage = 25;
  blow.attacked_mt = 288;
  // The number lives about a second; on a loaded machine the sanitized
  // program may present no frame within it, so the monster strikes again
  // until a capture shows one.
  bool blow_seen = false;
  for (int strikes = 0; strikes < 4 && !blow_seen; ++strikes) {
    servers.zone.push(test_support::wire(blow, script.packetver));
    blow_seen = client.wait_for_screen(
        [&](const Capture& c) { return red_pixels(c) > red_before_blow + 20; },
        "the blow's number over the player", std::chrono::milliseconds(3000));
  }
  ASSERT_TRUE(blow_seen) << "the blow's number never showed over the player";

  // Once that number has gone, the monster's two-hit skill strikes the
  // player: the skill's numbers rise over the player in turn.
  ASSERT_TRUE(
      client.wait_for_screen([&](const Capture& c) { return red_pixels(c) <= red_before_blow; },
                             "the blow's number gone"));
  packets::PacketZcNotifySkill2 strike;
  strike.skid = static_cast<std::uint16_t>(
      models::enums::SkillEnum(models::enums::SkillEnum::NpcPiercingatt).id());
  strike.aid = 160001;
  strike.target_id = script.account_id;
  strike.damage = 40;
  strike.attacked_mt = 288;
  strike.level = 1;
  strike.count = 2;
  strike.action = 8;  // several hits
  servers.zone.push(test_support::wire(strike, script.packetver));
  ASSERT_TRUE(
      client.wait_for_screen([&](const Capture& c) { return red_pixels(c) > red_before_blow + 20; },
                             "the skill's numbers over the player"));

  // The player starts a ten-second cast: the green cast bar fills over
  // the player.
  const Rgba cast_green = rgb(0x00, 0xCC, 0x00);
  const auto cast_pixels = [&](const Capture& c) {
    int n = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) n += test_support::colors_close(c.at(x, y), cast_green, 8);
    }
    return n;
  };
  const int cast_before = cast_pixels(client.last);
  packets::PacketZcUseskillAck2 cast;
  cast.aid = script.account_id;
  cast.target_id = script.account_id;
  cast.skid = static_cast<std::uint16_t>(
      models::enums::SkillEnum(models::enums::SkillEnum::MgFirebolt).id());
  cast.property = 3;
  cast.delay_time = 10000;
  servers.zone.push(test_support::wire(cast, script.packetver));
  ASSERT_TRUE(
      client.wait_for_screen([&](const Capture& c) { return cast_pixels(c) > cast_before + 20; },
                             "the cast bar over the player"));

  // The zone shows a blessing on the player: its effect animation, read
  // from the archive with the map, draws its magenta square there.
  const auto magenta_pixels = [](const Capture& c) {
    int n = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const auto p = c.at(x, y);
        n += p.r > 150 && p.g < 60 && p.b > 150 ? 1 : 0;
      }
    }
    return n;
  };
  const int magenta_before = magenta_pixels(client.last);
  packets::PacketZcNotifyEffect2 blessed;
  blessed.aid = script.account_id;
  blessed.effect_id =
      static_cast<std::int32_t>(models::enums::EffectId(models::enums::EffectId::Angelus).value());
  servers.zone.push(test_support::wire(blessed, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return magenta_pixels(c) > magenta_before + 100; },
      "the blessing's effect animation on the player"));

  // A potion on the hotkey bar: F1 uses it, the request naming its place
  // in the inventory.
  packets::PacketZcNormalItemlist3 items;
  packets::NormalitemExtrainfo3 potion;
  potion.index = 7;
  potion.itid = 501;
  potion.atype = 0;  // healing
  potion.is_identified = true;
  potion.count = 5;
  items.item_info.push_back(potion);
  servers.zone.push(test_support::wire(items, script.packetver));
  packets::PacketZcShortcutKeyListV2 hotkeys;
  hotkeys.short_cut_key.resize(38);
  hotkeys.short_cut_key[0].is_skill = 0;
  hotkeys.short_cut_key[0].id = 501;
  hotkeys.short_cut_key[0].count = 5;
  servers.zone.push(test_support::wire(hotkeys, script.packetver));
  // The key is tapped until the request is seen: the two lists reach the
  // client some frames after they are sent.
  x.tap("F12");  // the bar shows one row again
  bool use_sent = false;
  for (int tries = 0; tries < 40 && !use_sent; ++tries) {
    x.tap("F1");
    use_sent = servers.zone.wait_for("PacketCzUseItem", 500ms);
  }
  ASSERT_TRUE(use_sent);
  const auto used = packets::PacketCzUseItem::from(servers.zone.first("PacketCzUseItem")->bytes,
                                                   script.packetver);
  ASSERT_TRUE(used);
  EXPECT_EQ(used->index, 7);

  // The zone puts a shop sign on the player: its board, a dark slate box
  // 140 x 32 without the archive's board pictures, floats over it. The
  // board is told by its shape, rows of unbroken slate at least 100 pixels
  // wide, so that the cast's circle still fading under the player, whose
  // walls come near the slate, does not count.
  const Rgba board_slate = rgb(38, 38, 56);
  const auto board_pixels = [&](const Capture& c) {
    int n = 0;
    for (int y = 0; y < c.height; ++y) {
      int run = 0;
      for (int x = 0; x < c.width; ++x) {
        run = test_support::colors_close(c.at(x, y), board_slate, 16) ? run + 1 : 0;
        if (run == 100) n += 100;
        if (run > 100) ++n;
      }
    }
    return n;
  };
  const int board_before = board_pixels(client.last);
  packets::PacketZcStoreEntry sign;
  sign.maker_aid = script.account_id;
  std::copy_n(U"Potions", 7, sign.store_name.begin());
  servers.zone.push(test_support::wire(sign, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return board_pixels(c) > board_before + 2000; },
      "the shop sign's board over the player"));

  // The zone hands the player a picked-up knife: the notice "... obtained."
  // stands in a dark box at the top middle of the screen (without the
  // archive's frame pictures), and goes after four seconds.
  const auto notice_pixels = [&](const Capture& c) {
    int n = 0;
    for (int y = 52; y < 80; ++y) {
      for (int x = kW / 2 - 60; x < kW / 2 + 60; ++x)
        n += test_support::colors_close(c.at(x, y), board_slate, 16);
    }
    return n;
  };
  const int notice_before = notice_pixels(client.last);
  packets::PacketZcItemPickupAck3 picked;
  picked.index = 8;
  picked.count = 1;
  picked.itid = 1201;
  picked.is_identified = true;
  picked.location = 2;
  picked.atype = 5;  // a weapon
  picked.result = 0;
  servers.zone.push(test_support::wire(picked, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return notice_pixels(c) > notice_before + 1500; },
      "the pick-up notice"));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return notice_pixels(c) < notice_before + 100; },
      "the pick-up notice gone", 8s));

  // A status the zone puts on the player shows as a square at the top of
  // the status column by the right edge (its icon is not in the archive),
  // and goes when the zone ends it.
  constexpr int kStatusIconX = kW - 44;
  constexpr int kStatusIconY = 144;
  const Capture without_icon = client.last;
  const auto icon_changed = [&](const Capture& c) {
    int n = 0;
    for (int y = kStatusIconY + 2; y < kStatusIconY + 22; ++y) {
      for (int x = kStatusIconX + 2; x < kStatusIconX + 22; ++x)
        n += test_support::colors_close(c.at(x, y), without_icon.at(x, y), 8) ? 0 : 1;
    }
    return n;
  };
  packets::PacketZcMsgStateChange provoked;
  provoked.index = 0;
  provoked.aid = script.account_id;
  provoked.state = true;
  servers.zone.push(test_support::wire(provoked, script.packetver));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return icon_changed(c) > 300; },
                                     "the status icon"));
  provoked.state = false;
  servers.zone.push(test_support::wire(provoked, script.packetver));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return icon_changed(c) < 20; },
                                     "the status icon gone"));

  // A right click on the potion, the inventory's first cell, opens the
  // item information window in the middle of the screen (the drawn panel,
  // its grey-blue border), and Escape closes it.
  constexpr int kInfoX = (kW - 280) / 2;
  constexpr int kInfoY = (kH - 120) / 2;
  const Rgba info_border = rgb(128, 128, 153);
  const auto info_border_shown = [&](const Capture& c) {
    for (int y = kInfoY + 20; y < kInfoY + 100; y += 8) {
      if (!test_support::colors_close(c.at(kInfoX, y), info_border, 6)) return false;
    }
    return true;
  };
  EXPECT_FALSE(info_border_shown(client.last));
  x.move_to(48, 140);
  std::this_thread::sleep_for(300ms);
  x.right_click();
  ASSERT_TRUE(client.wait_for_screen(info_border_shown, "the item information window"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !info_border_shown(c); },
                                     "the item information window closed by Escape"));
  // An NPC offers a knife (a weapon, bought one at a time): the shop's list
  // stands at (100, 100) and its basket, both two rows high, beside it,
  // pushed in from (390, 100) to (360, 100) by the window's right edge.
  // A double click on the row puts the knife into the basket, "Comprar"
  // sends the basket and the shop closes at once. The probe is the grey
  // right edge of the basket's body.
  constexpr int kBasketProbeX = 639;
  constexpr int kBasketProbeY = 150;
  const Rgba basket_edge = rgb(194, 194, 194);
  const Rgba without_shop = client.last.at(kBasketProbeX, kBasketProbeY);
  EXPECT_FALSE(test_support::colors_close(without_shop, basket_edge, 8));
  packets::PacketZcPcPurchaseItemlist offer;
  packets::PurchaseItem knife;
  knife.price = 1000;
  knife.discountprice = 900;
  knife.atype = 5;  // a weapon
  knife.itid = 1201;
  offer.item_list.push_back(knife);
  servers.zone.push(test_support::wire(offer, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kBasketProbeX, kBasketProbeY), basket_edge, 8);
      },
      "the NPC shop's basket"));
  const auto basket_row_ink = [](const Capture& c) {
    return c.any_in(370, 124, 260, 28, rgb(0, 0, 0), 90);
  };
  EXPECT_FALSE(basket_row_ink(client.last));
  x.move_to(240, 138);
  std::this_thread::sleep_for(300ms);
  x.click(2);
  ASSERT_TRUE(client.wait_for_screen(basket_row_ink, "the knife in the basket"));
  x.move_to(557, 205);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzPcPurchaseItemlist", RunningClient::kDeadline));
  const auto bought = packets::PacketCzPcPurchaseItemlist::from(
      servers.zone.first("PacketCzPcPurchaseItemlist")->bytes);
  ASSERT_TRUE(bought);
  ASSERT_EQ(bought->item_list.size(), 1U);
  EXPECT_EQ(bought->item_list[0].count, 1);
  EXPECT_EQ(bought->item_list[0].itid, 1201);
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kBasketProbeX, kBasketProbeY), without_shop, 8);
      },
      "the NPC shop closed after the purchase"));
  // An NPC shows a cut-in picture at the bottom right corner, then takes
  // every cut-in away.
  const Rgba cutin_cyan = rgb(0, 230, 230);
  const auto cutin_pixels = [&](const Capture& c) {
    int n = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) n += test_support::colors_close(c.at(x, y), cutin_cyan, 8);
    }
    return n;
  };
  const int cutin_before = cutin_pixels(client.last);
  packets::PacketZcShowImage2 cutin;
  std::copy_n(U"noiva", 5, cutin.image_name.begin());
  cutin.atype = 2;
  servers.zone.push(test_support::wire(cutin, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return cutin_pixels(c) > cutin_before + 2000 &&
               test_support::colors_close(c.at(kW - 5, kH - 5), cutin_cyan, 8);
      },
      "the cut-in picture at the bottom right"));
  packets::PacketZcShowImage2 no_cutins;
  no_cutins.atype = 255;
  servers.zone.push(test_support::wire(no_cutins, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return cutin_pixels(c) <= cutin_before; }, "the cut-in gone"));

  // Another player proposes: the question stands in the middle of the
  // screen, Enter accepts, and the reply names the proposer's account and
  // character.
  packets::PacketZcReqCouple proposal;
  proposal.aid = 2000888;
  proposal.gid = 150888;
  std::copy_n(U"Caio", 4, proposal.name_.begin());
  servers.zone.push(test_support::wire(proposal, script.packetver));
  ASSERT_TRUE(client.wait_for_pixel(kQuestionX + 3, kQuestionY + 3, rgb(51, 51, 71)));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzJoinCouple", RunningClient::kDeadline));
  const auto marriage_reply =
      packets::PacketCzJoinCouple::from(servers.zone.first("PacketCzJoinCouple")->bytes);
  ASSERT_TRUE(marriage_reply);
  EXPECT_EQ(marriage_reply->aid, 2000888U);
  EXPECT_EQ(marriage_reply->gid, 150888U);
  EXPECT_EQ(marriage_reply->answer, 1);

  // A party's invitation, then a guild's, are asked in the same box, each
  // once the box before has gone; Enter accepts each, the reply naming the
  // party or the guild.
  const auto question_gone = [&](const Capture& c) {
    return !test_support::colors_close(c.at(kQuestionX + 3, kQuestionY + 3), rgb(51, 51, 71), 2);
  };
  ASSERT_TRUE(client.wait_for_screen(question_gone, "the marriage question gone"));
  packets::PacketZcReqJoinGroup party_invite;
  party_invite.grid = 7001;
  std::copy_n(U"Amigos", 6, party_invite.group_name.begin());
  servers.zone.push(test_support::wire(party_invite, script.packetver));
  ASSERT_TRUE(client.wait_for_pixel(kQuestionX + 3, kQuestionY + 3, rgb(51, 51, 71)));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzJoinGroup", RunningClient::kDeadline));
  const auto party_reply =
      packets::PacketCzJoinGroup::from(servers.zone.first("PacketCzJoinGroup")->bytes);
  ASSERT_TRUE(party_reply);
  EXPECT_EQ(party_reply->grid, 7001U);
  EXPECT_EQ(party_reply->answer, 1);
  ASSERT_TRUE(client.wait_for_screen(question_gone, "the party question gone"));
  packets::PacketZcReqJoinGuild guild_invite;
  guild_invite.gdid = 8002;
  std::copy_n(U"Lobos", 5, guild_invite.guild_name.begin());
  servers.zone.push(test_support::wire(guild_invite, script.packetver));
  ASSERT_TRUE(client.wait_for_pixel(kQuestionX + 3, kQuestionY + 3, rgb(51, 51, 71)));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzJoinGuild", RunningClient::kDeadline));
  const auto guild_reply =
      packets::PacketCzJoinGuild::from(servers.zone.first("PacketCzJoinGuild")->bytes);
  ASSERT_TRUE(guild_reply);
  EXPECT_EQ(guild_reply->gdid, 8002U);
  EXPECT_EQ(guild_reply->answer, 1);
  // The zone asks for the storage password: its window stands at (260,
  // 180), the typed password goes out masked on screen, and once the zone
  // accepts it the window goes.
  const auto is_panel = [&](const Capture& c, int px, int py) {
    return test_support::colors_close(c.at(px, py), panel, 8);
  };
  EXPECT_FALSE(is_panel(client.last, 300, 246));
  packets::PacketZcReqStorePassword asked;
  asked.info = 1;
  servers.zone.push(test_support::wire(asked, script.packetver));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return is_panel(c, 300, 246); },
                                     "the storage password window"));
  x.type(kStoragePassword);
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return c.any_in(366, 206, 40, 14, rgb(0, 0, 0), 90); },
      "the masked storage password"));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzAckStorePassword", RunningClient::kDeadline));
  const auto answer = packets::PacketCzAckStorePassword::from(
      servers.zone.first("PacketCzAckStorePassword")->bytes);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->atype, 3);
  EXPECT_EQ(text_of(answer->password), kStoragePassword);
  packets::PacketZcResultStorePassword accepted;
  accepted.result = 6;
  servers.zone.push(test_support::wire(accepted, script.packetver));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !is_panel(c, 300, 246); },
                                     "the storage password window closed"));

  // The storage opens with two potions: its window stands at (320, 80),
  // the first tab's rows listing them. A double click on the single one
  // takes it out; Escape closes storage.
  EXPECT_FALSE(is_panel(client.last, 560, 340) && is_panel(client.last, 560, 200));
  packets::PacketZcStoreNormalItemlist3 stored;
  packets::NormalitemExtrainfo3 single;
  single.index = 1;
  single.itid = 501;
  single.atype = 0;  // healing
  single.is_identified = true;
  single.count = 1;
  stored.item_info.push_back(single);
  auto stored_stack = single;
  stored_stack.index = 2;
  stored_stack.count = 3;
  stored.item_info.push_back(stored_stack);
  servers.zone.push(test_support::wire(stored, script.packetver));
  packets::PacketZcNotifyStoreitemCountinfo counts;
  counts.cur_count = 2;
  counts.max_count = 600;
  servers.zone.push(test_support::wire(counts, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return is_panel(c, 560, 340) && is_panel(c, 560, 200); },
      "the storage window"));
  // The rows' names, black, right of their slots.
  EXPECT_TRUE(client.last.any_in(386, 100, 60, 16, rgb(0, 0, 0), 90)) << "the first row's name";
  EXPECT_TRUE(client.last.any_in(386, 132, 60, 16, rgb(0, 0, 0), 90)) << "the second row's name";
  x.move_to(470, 113);
  std::this_thread::sleep_for(300ms);
  x.click(2);
  ASSERT_TRUE(servers.zone.wait_for("PacketCzMoveItemFromStoreToBody", RunningClient::kDeadline));
  const auto taken = packets::PacketCzMoveItemFromStoreToBody::from(
      servers.zone.first("PacketCzMoveItemFromStoreToBody")->bytes, script.packetver);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->index, 1);
  EXPECT_EQ(taken->count, 1);
  x.move_to(10, 470);
  x.tap("Escape");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCloseStore", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return !is_panel(c, 560, 340) || !is_panel(c, 560, 200); },
      "the storage window closed by Escape"));
  EXPECT_EQ(servers.zone.count("PacketCzMoveItemFromStoreToBody"), 1U);

  // The player gets a pushcart: Alt+W shows the cart window at (80, 120)
  // with its stack of 30 and its weight in whole units; a double click
  // takes the whole stack, and Escape hides the window.
  EXPECT_FALSE(is_panel(client.last, 258, 240));
  packets::PacketZcStateChange pushcart;
  pushcart.aid = script.account_id;
  pushcart.effect_state = 0x0008;
  servers.zone.push(test_support::wire(pushcart, script.packetver));
  packets::PacketZcCartNormalItemlist3 in_cart;
  auto cart_stack = single;
  cart_stack.index = 3;
  cart_stack.count = 30;
  in_cart.item_info.push_back(cart_stack);
  servers.zone.push(test_support::wire(in_cart, script.packetver));
  packets::PacketZcNotifyCartitemCountinfo cart_counts;
  cart_counts.cur_count = 1;
  cart_counts.max_count = 100;
  cart_counts.cur_weight = 1234;
  cart_counts.max_weight = 80000;
  servers.zone.push(test_support::wire(cart_counts, script.packetver));
  // The key is tapped until the window shows: the option reaches the
  // client some frames after it is sent.
  bool cart_shown = false;
  for (int tries = 0; tries < 20 && !cart_shown; ++tries) {
    x.tap_with("Alt_L", "w");
    cart_shown = static_cast<bool>(client.wait_for_screen(
        [&](const Capture& c) { return is_panel(c, 258, 240); }, "the cart window", 1s));
  }
  ASSERT_TRUE(cart_shown);
  EXPECT_TRUE(client.last.any_in(84, 277, 40, 12, rgb(0, 0, 0), 90)) << "the cart's weight";
  x.move_to(108, 157);
  std::this_thread::sleep_for(300ms);
  x.click(2);
  ASSERT_TRUE(servers.zone.wait_for("PacketCzMoveItemFromCartToBody", RunningClient::kDeadline));
  const auto from_cart = packets::PacketCzMoveItemFromCartToBody::from(
      servers.zone.first("PacketCzMoveItemFromCartToBody")->bytes);
  ASSERT_TRUE(from_cart);
  EXPECT_EQ(from_cart->index, 3);
  EXPECT_EQ(from_cart->count, 30);
  x.move_to(10, 470);
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !is_panel(c, 258, 240); },
                                     "the cart window hidden by Escape"));

  // At base level 45 the cart change on the hotkey bar's second place
  // (F2) opens the cart choice at (200, 160): carts 1 and 2 in black,
  // the others greyed with their levels. A click on cart 2 asks for it
  // and closes the choice.
  EXPECT_FALSE(is_panel(client.last, 366, 300));
  packets::PacketZcParChange level;
  level.var_id = 11;
  level.count = 45;
  servers.zone.push(test_support::wire(level, script.packetver));
  hotkeys.short_cut_key[1].is_skill = 1;
  hotkeys.short_cut_key[1].id = static_cast<std::uint32_t>(
      models::enums::SkillEnum(models::enums::SkillEnum::McChangecart).id());
  hotkeys.short_cut_key[1].count = 1;
  servers.zone.push(test_support::wire(hotkeys, script.packetver));
  bool choice_shown = false;
  for (int tries = 0; tries < 20 && !choice_shown; ++tries) {
    x.tap("F2");
    choice_shown = static_cast<bool>(client.wait_for_screen(
        [&](const Capture& c) { return is_panel(c, 366, 300); }, "the cart choice", 1s));
  }
  ASSERT_TRUE(choice_shown);
  const auto cart_row_ink = [&](int row, Rgba color, int tolerance) {
    return client.last.any_in(254, 193 + 44 * row, 50, 16, color, tolerance);
  };
  EXPECT_TRUE(cart_row_ink(0, rgb(0, 0, 0), 60)) << "cart 1 in black";
  EXPECT_TRUE(cart_row_ink(1, rgb(0, 0, 0), 60)) << "cart 2 in black";
  EXPECT_FALSE(cart_row_ink(4, rgb(0, 0, 0), 60)) << "cart 5 greyed";
  EXPECT_TRUE(cart_row_ink(4, rgb(128, 128, 128), 40)) << "cart 5 greyed";
  x.move_to(285, 183 + 44 + 21);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqChangecart", RunningClient::kDeadline));
  const auto change =
      packets::PacketCzReqChangecart::from(servers.zone.first("PacketCzReqChangecart")->bytes);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->num, 2);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !is_panel(c, 366, 300); },
                                     "the cart choice closed"));
  // A card goes into a sword: a double click on the card in the
  // inventory's "Etc" tab asks the zone which items can take it, the zone
  // names the sword, the card-insert dialog lists it in the middle of the
  // screen, and a double click on its row inserts the card.
  packets::PacketZcEquipmentItemlist3 gear;
  packets::EquipmentitemExtrainfo301 sword;
  sword.index = 3;
  sword.itid = 1201;
  sword.atype = 5;  // weapon
  sword.is_identified = true;
  sword.location = 2;
  gear.item_info.push_back(sword);
  servers.zone.push(test_support::wire(gear, script.packetver));
  packets::NormalitemExtrainfo3 card;
  card.index = 9;
  card.itid = 4001;
  card.atype = 6;  // card
  card.is_identified = true;
  card.count = 1;
  items.item_info.push_back(card);
  servers.zone.push(test_support::wire(items, script.packetver));
  // The inventory stands open at (0, 100) since the trade: its tab column
  // is 20 wide, the "Etc" tab the third of three 24 high, the first cell
  // at (32, 121).
  x.move_to(10, 177);
  std::this_thread::sleep_for(300ms);
  x.click();
  // The press raises the inventory over the panel, its title bar showing.
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return !test_support::colors_close(c.at(150, 102), panel, 8); },
      "the inventory over the panel"));
  x.move_to(48, 137);
  std::this_thread::sleep_for(300ms);
  bool card_used = false;
  for (int tries = 0; tries < 20 && !card_used; ++tries) {
    x.click(2);
    card_used = servers.zone.wait_for("PacketCzReqItemcompositionList", 500ms);
  }
  ASSERT_TRUE(card_used);
  const auto composition_asked = packets::PacketCzReqItemcompositionList::from(
      servers.zone.first("PacketCzReqItemcompositionList")->bytes);
  ASSERT_TRUE(composition_asked);
  EXPECT_EQ(composition_asked->card_index, 9);
  packets::PacketZcItemcompositionList fits;
  fits.itidlist = {3};
  servers.zone.push(test_support::wire(fits, script.packetver));
  // The dialog with one row: 250 x 76 in the middle, its body light
  // between grey edges, the row from (199, 221), 246 x 28.
  constexpr int kCardX = (kW - 250) / 2;
  constexpr int kCardY = (kH - 76) / 2;
  const Rgba light_body = rgb(250, 251, 255);
  const auto card_dialog_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(kCardX, kCardY + 33), rgb(194, 194, 194), 8) &&
           test_support::colors_close(c.at(kCardX + 2, kCardY + 33), light_body, 8);
  };
  ASSERT_TRUE(client.wait_for_screen(card_dialog_shown, "the card-insert dialog"));
  x.move_to(kCardX + 125, kCardY + 33);
  std::this_thread::sleep_for(300ms);
  x.click(2);
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqItemcomposition", RunningClient::kDeadline));
  const auto insert = packets::PacketCzReqItemcomposition::from(
      servers.zone.first("PacketCzReqItemcomposition")->bytes);
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->card_index, 9);
  EXPECT_EQ(insert->equip_index, 3);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !card_dialog_shown(c); },
                                     "the card-insert dialog gone"));
  // The chat window at the bottom-left: Enter opens its input row (a dark
  // strip under the log), the typed words go out as the player's public
  // chat on Enter, and the server's echo of them shows green in the log.
  constexpr int kChatRowY = kH - 4 - 11;  // the input row's middle
  const Rgba row_closed = client.last.at(300, kChatRowY);
  x.move_to(kW - 20, 40);
  x.tap("Return");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(300, kChatRowY), row_closed, 8);
      },
      "the chat's input row"));
  x.type("oi");
  std::this_thread::sleep_for(300ms);
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzPlayerChat", RunningClient::kDeadline));
  const auto said =
      packets::PacketCzPlayerChat::from(servers.zone.first("PacketCzPlayerChat")->bytes);
  ASSERT_TRUE(said);
  EXPECT_EQ(said->msg.substr(0, 10), "Bruno : oi");
  const auto log_green = [](const Capture& c) {
    int n = 0;
    for (int y = kH - 4 - 22 - 168; y < kH - 4 - 22; ++y) {
      for (int x = 4; x < 540; ++x) n += test_support::colors_close(c.at(x, y), rgb(0, 255, 0), 60);
    }
    return n;
  };
  const int green_in_log = log_green(client.last);
  packets::PacketZcNotifyPlayerchat said_echo;
  said_echo.msg = std::string("Bruno : oi") + '\0';
  servers.zone.push(test_support::wire(said_echo, script.packetver));
  ASSERT_TRUE(
      client.wait_for_screen([&](const Capture& c) { return log_green(c) > green_in_log + 5; },
                             "the echoed line in the chat log"));

  // The minimap, the dark square in the top-right corner from (510, 2),
  // 128 square, lies over the guild window's right end: Ctrl+Tab twice
  // hides it for the guild's steps, once more shows it again after them.
  const auto minimap_shown = [](const Capture& c) {
    return test_support::colors_close(c.at(540, 100), rgb(13, 13, 20), 3);
  };
  const auto hide_minimap = [&] {
    x.tap_with("Control_L", "Tab");
    x.tap_with("Control_L", "Tab");
    return client.wait_for_screen([&](const Capture& c) { return !minimap_shown(c); },
                                  "the minimap hidden");
  };
  const auto show_minimap = [&] {
    x.tap_with("Control_L", "Tab");
    return client.wait_for_screen(minimap_shown, "the minimap shown");
  };
  ASSERT_TRUE(hide_minimap());

  // The zone names the player's guild: Alt+G opens the guild window at
  // (80, 50) on its first tab, the grey tab strip under its title bar (the
  // probes lie right of the basic information panel). A click on
  // "Habilidades" makes that tab white, and the close box takes the window
  // away. The key is tapped until the window shows: the guild reaches the
  // client some frames after it is sent.
  packets::PacketZcGuildInfo2 guild_info;
  guild_info.gdid = 7;
  guild_info.level = 3;
  guild_info.user_num = 1;
  guild_info.max_user_num = 16;
  std::copy_n(U"Lobos", 5, guild_info.guildname.begin());
  std::copy_n(U"Aldo", 4, guild_info.master_name.begin());
  servers.zone.push(test_support::wire(guild_info, script.packetver));
  constexpr int kGuildX = 80;
  constexpr int kGuildY = 50;
  const Rgba guild_strip = rgb(181, 182, 181);
  const Rgba inactive_tab = rgb(206, 206, 206);
  std::this_thread::sleep_for(500ms);
  bool guild_opened = false;
  for (int attempt = 0; attempt < 5 && !guild_opened; ++attempt) {
    x.tap_with("Alt_L", "g");
    guild_opened =
        static_cast<bool>(client.wait_for_pixel(kGuildX + 490, kGuildY + 17, guild_strip, 4s));
  }
  ASSERT_TRUE(guild_opened) << "the guild window never opened";
  ASSERT_TRUE(client.wait_for_pixel(kGuildX + 280, kGuildY + 22, inactive_tab));
  x.move_to(kGuildX + 280, kGuildY + 28);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_pixel(kGuildX + 280, kGuildY + 22, rgb(255, 255, 255)));
  x.move_to(kGuildX + 491, kGuildY + 8);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kGuildX + 490, kGuildY + 17), guild_strip, 8);
      },
      "the guild window closed by its close box"));
  ASSERT_TRUE(show_minimap());

  // The zone names the player's party, led by the player, with Ana online
  // in it: Alt+Z opens the party window at (60, 60), and the zone's word
  // on Ana's hit points, 10 of 100, fills the first six pixels of her bar
  // (the second row's, from (82, 119)) red. "Inv" opens the invitation
  // prompt at (320, 60); a name typed into its field and "OK" send the
  // invitation by name and close the prompt; Escape then closes the party
  // window.
  constexpr int kPartyBarX = 84;
  constexpr int kPartyBarY = 121;
  const Rgba hp_low_red = rgb(204, 51, 51);
  packets::PacketZcGroupList group;
  std::copy_n(U"Aventura", 8, group.group_name.begin());
  packets::GroupmemberInfo leader_row;
  leader_row.aid = script.account_id;
  std::copy_n(U"Bruno", 5, leader_row.character_name.begin());
  std::copy_n(U"field.gat", 9, leader_row.map_name.begin());
  leader_row.role = 0;   // the leader
  leader_row.state = 0;  // online
  packets::GroupmemberInfo ana_row;
  ana_row.aid = 2000777;
  std::copy_n(U"Ana", 3, ana_row.character_name.begin());
  std::copy_n(U"field.gat", 9, ana_row.map_name.begin());
  ana_row.role = 1;
  ana_row.state = 0;
  group.group_info = {leader_row, ana_row};
  servers.zone.push(test_support::wire(group, script.packetver));
  packets::PacketZcNotifyHpToGroupm ana_hp;
  ana_hp.aid = ana_row.aid;
  ana_hp.hp = 10;
  ana_hp.maxhp = 100;
  servers.zone.push(test_support::wire(ana_hp, script.packetver));
  const Rgba without_party_window = client.last.at(kPartyBarX, kPartyBarY);
  x.tap_with("Alt_L", "z");
  ASSERT_TRUE(client.wait_for_pixel(kPartyBarX, kPartyBarY, hp_low_red));
  constexpr int kPromptProbeX = 460;
  constexpr int kPromptProbeY = 100;
  const Rgba without_prompt = client.last.at(kPromptProbeX, kPromptProbeY);
  x.move_to(76, 207);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kPromptProbeX, kPromptProbeY), without_prompt, 8);
      },
      "the invitation prompt"));
  x.move_to(380, 109);
  std::this_thread::sleep_for(300ms);
  x.click();
  std::this_thread::sleep_for(300ms);
  x.type("Caio");
  std::this_thread::sleep_for(300ms);
  x.move_to(403, 139);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzPartyJoinReq", RunningClient::kDeadline));
  const auto invited =
      packets::PacketCzPartyJoinReq::from(servers.zone.first("PacketCzPartyJoinReq")->bytes);
  ASSERT_TRUE(invited);
  EXPECT_EQ(text_of(invited->character_name), "Caio");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kPromptProbeX, kPromptProbeY), without_prompt, 8);
      },
      "the invitation prompt closed after OK"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kPartyBarX, kPartyBarY), without_party_window, 8);
      },
      "the party window closed by Escape"));
  // Alt+C opens the chat-room form at (220, 120), Public chosen: its mark a
  // blue square at (294, 193). A title typed in and OK ask the zone for a
  // public room of 20; the form closes. The zone accepts: the room window
  // stands at (260, 120), its log and member list parted by a grey line at
  // x 439, the player the owner's line in teal. Leave asks to leave and
  // closes it.
  const auto room_form_shown = [](const Capture& c) {
    return test_support::colors_close(c.at(298, 197), rgb(77, 153, 230), 12);
  };
  bool room_form_open = false;
  for (int tries = 0; tries < 20 && !room_form_open; ++tries) {
    x.tap_with("Alt_L", "c");
    room_form_open =
        static_cast<bool>(client.wait_for_screen(room_form_shown, "the chat-room form", 1s));
  }
  ASSERT_TRUE(room_form_open);
  x.move_to(300, 153);
  std::this_thread::sleep_for(300ms);
  x.click();
  std::this_thread::sleep_for(300ms);
  x.type("Troca");
  std::this_thread::sleep_for(300ms);
  x.move_to(475, 234);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCreateChatroom", RunningClient::kDeadline));
  const auto room_bytes = servers.zone.first("PacketCzCreateChatroom")->bytes;
  const auto room_asked = packets::PacketCzCreateChatroom::from(room_bytes);
  ASSERT_TRUE(room_asked);
  // The title fills the request's tail, after the 15 fixed bytes, with no
  // terminator.
  ASSERT_GE(room_bytes.size(), 15U);
  EXPECT_EQ(std::string(room_bytes.begin() + 15, room_bytes.end()), "Troca");
  EXPECT_EQ(room_asked->size, 20);
  EXPECT_EQ(room_asked->atype, 1);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !room_form_shown(c); },
                                     "the chat-room form closed by OK"));
  const auto room_window_shown = [](const Capture& c) {
    return test_support::colors_close(c.at(439, 200), rgb(204, 204, 204), 12) &&
           c.any_in(444, 143, 90, 14, rgb(54, 113, 109), 40);
  };
  packets::PacketZcAckCreateChatroom room_made;
  room_made.result = 0;
  servers.zone.push(test_support::wire(room_made, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(room_window_shown, "the chat-room window"));
  x.move_to(500, 276);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzExitRoom", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !room_window_shown(c); },
                                     "the chat-room window closed by Leave"));

  // Alt+L opens the emoticon palette, kept on screen at (432, 95) (its
  // first place (500, 200) would pass the edges); a press on the fifth icon
  // asks the zone for emotion 14, and Alt+L hides the palette again.
  const auto palette_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(435, 470), panel, 8) &&
           test_support::colors_close(c.at(636, 150), panel, 8);
  };
  bool palette_open = false;
  for (int tries = 0; tries < 20 && !palette_open; ++tries) {
    x.tap_with("Alt_L", "l");
    palette_open =
        static_cast<bool>(client.wait_for_screen(palette_shown, "the emoticon palette", 1s));
  }
  ASSERT_TRUE(palette_open);
  x.move_to(432 + 8 + 4 * 32 + 16, 95 + 25 + 16);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqEmotion", RunningClient::kDeadline));
  const auto emotion_asked =
      packets::PacketCzReqEmotion::from(servers.zone.first("PacketCzReqEmotion")->bytes);
  ASSERT_TRUE(emotion_asked);
  EXPECT_EQ(emotion_asked->atype, 14);
  x.move_to(kW - 20, 40);
  x.tap_with("Alt_L", "l");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !palette_shown(c); },
                                     "the emoticon palette hidden"));
  // Ctrl+backquote opens the world map in the middle of the screen: the
  // archive has no world picture, so its image area, from (52, 36) to
  // (587, 464), is the dark fill; Escape closes it.
  const auto world_map_shown = [](const Capture& c) {
    return test_support::colors_close(c.at(450, 250), rgb(13, 15, 23), 3) &&
           test_support::colors_close(c.at(560, 440), rgb(13, 15, 23), 3);
  };
  EXPECT_FALSE(world_map_shown(client.last));
  x.move_to(kW - 20, 40);
  x.tap_with("Control_L", "grave");
  ASSERT_TRUE(client.wait_for_screen(world_map_shown, "the world map"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !world_map_shown(c); },
                                     "the world map closed by Escape"));

  // The minimap stands in the top-right corner, from (510, 2), 128 square:
  // the archive has no picture of this map, so it is the dark square.
  // Ctrl+Tab makes it half transparent, then hides it, then shows it again.
  EXPECT_TRUE(minimap_shown(client.last));
  x.tap_with("Control_L", "Tab");
  x.tap_with("Control_L", "Tab");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !minimap_shown(c); },
                                     "the minimap hidden"));
  x.tap_with("Control_L", "Tab");
  ASSERT_TRUE(client.wait_for_screen(minimap_shown, "the minimap shown again"));

  // The zone announces a hungry homunculus: Alt+R shows its window at
  // (200, 120), the hunger bar's fill red; a name typed into its field goes
  // out with "Name", "Feed" feeds it, and Escape hides the window.
  packets::PacketZcPropertyHomun homun;
  std::copy_n(U"Lif", 3, homun.sz_name.begin());
  homun.n_level = 12;
  homun.n_fullness = 24;
  homun.n_relationship = 500;
  homun.hp = 300;
  homun.max_hp = 400;
  homun.sp = 20;
  homun.max_sp = 100;
  homun.exp = 50;
  homun.max_exp = 200;
  homun.aspd = 500;
  servers.zone.push(test_support::wire(homun, script.packetver));
  const auto homun_hungry = [](const Capture& c) {
    return test_support::colors_close(c.at(310, 267), rgb(255, 0, 0), 8);
  };
  EXPECT_FALSE(homun_hungry(client.last));
  x.move_to(10, 470);
  // The key is tapped until the window shows and stays: the companion
  // reaches the client some frames after the zone sends it, and a slow
  // frame may show the window only after the next tap, which hides it again.
  const auto tap_until_shown = [&](const char* modifier, const char* key, const auto& shown,
                                   const char* what) {
    for (int tries = 0; tries < 20; ++tries) {
      x.tap_with(modifier, key);
      if (!client.wait_for_screen(shown, what, 2s)) continue;
      std::this_thread::sleep_for(1s);
      if (client.wait_for_screen(shown, what, 1s)) return true;
    }
    return false;
  };
  ASSERT_TRUE(tap_until_shown("Alt_L", "r", homun_hungry, "the homunculus window"));
  x.move_to(360, 150);
  std::this_thread::sleep_for(300ms);
  x.click();
  std::this_thread::sleep_for(300ms);
  x.type("Vani");
  x.move_to(450, 149);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzRenameMer", RunningClient::kDeadline));
  const auto renamed =
      packets::PacketCzRenameMer::from(servers.zone.first("PacketCzRenameMer")->bytes);
  ASSERT_TRUE(renamed);
  EXPECT_EQ(text_of(renamed->name_), "Vani");
  x.move_to(430, 282);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCommandMer", RunningClient::kDeadline));
  const auto fed =
      packets::PacketCzCommandMer::from(servers.zone.first("PacketCzCommandMer")->bytes);
  ASSERT_TRUE(fed);
  EXPECT_EQ(fed->command, 1);
  x.move_to(10, 470);
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !homun_hungry(c); },
                                     "the homunculus window hidden by Escape"));

  // A mercenary joins: Ctrl+R shows its window at (240, 140), and "Dismiss"
  // sends it away at once, the window going with it.
  packets::PacketZcMerInit merc;
  merc.aid = 170001;
  std::copy_n(U"Sol", 3, merc.name_.begin());
  merc.level = 30;
  merc.hp = 500;
  merc.max_hp = 600;
  merc.sp = 50;
  merc.max_sp = 60;
  merc.expire_date = 1700000000;
  merc.faith = 5;
  servers.zone.push(test_support::wire(merc, script.packetver));
  const auto merc_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(460, 165), panel, 8);
  };
  EXPECT_FALSE(merc_shown(client.last));
  ASSERT_TRUE(tap_until_shown("Control_L", "r", merc_shown, "the mercenary window"));
  x.move_to(400, 190);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzMerCommand", RunningClient::kDeadline));
  const auto dismissed =
      packets::PacketCzMerCommand::from(servers.zone.first("PacketCzMerCommand")->bytes);
  ASSERT_TRUE(dismissed);
  EXPECT_EQ(dismissed->command, 2);
  x.move_to(10, 470);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !merc_shown(c); },
                                     "the mercenary window gone with the mercenary"));

  // A pet comes out: Alt+J shows its window at (250, 140); "Feed Pet" from
  // its command list asks first, and Enter feeds it.
  packets::PacketZcChangestatePet pet_out;
  pet_out.atype = 0;
  pet_out.gid = 180001;
  servers.zone.push(test_support::wire(pet_out, script.packetver));
  packets::PacketZcPropertyPet pet;
  std::copy_n(U"Poring", 6, pet.sz_name.begin());
  pet.n_level = 5;
  pet.n_fullness = 20;
  pet.n_relationship = 300;
  servers.zone.push(test_support::wire(pet, script.packetver));
  const auto pet_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(300, 200), panel, 8);
  };
  EXPECT_FALSE(pet_shown(client.last));
  ASSERT_TRUE(tap_until_shown("Alt_L", "j", pet_shown, "the pet window"));
  const auto feed_question = [](const Capture& c) {
    return c.any_in(kW / 2 - 160, kH / 2 - 40, 320, 80, rgb(51, 51, 71), 4);
  };
  EXPECT_FALSE(feed_question(client.last));
  x.move_to(400, 265);
  std::this_thread::sleep_for(300ms);
  x.click();
  std::this_thread::sleep_for(300ms);
  x.move_to(400, 281);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen(feed_question, "the question before feeding the pet"));
  EXPECT_EQ(servers.zone.count("PacketCzCommandPet"), 0U);
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCommandPet", RunningClient::kDeadline));
  const auto pet_fed =
      packets::PacketCzCommandPet::from(servers.zone.first("PacketCzCommandPet")->bytes);
  ASSERT_TRUE(pet_fed);
  EXPECT_EQ(pet_fed->c_sub, 1);
  x.move_to(10, 470);
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !pet_shown(c); },
                                     "the pet window hidden by Escape"));

  // The zone's keepalive, the time request, comes on its own.
  EXPECT_TRUE(servers.zone.wait_for("PacketCzRequestTime", 15s));

  // The zone lets the player set up a shop of two slots: the setup window
  // stands at (100, 70) and its available-items window, pushed in to
  // (355, 70) by the screen's right edge, over it. Dragged down by its
  // title (left of the minimap) to (355, 300), the latter shows the cart's stack of 30 in its
  // first cell; dragged onto the first slot, the stack leaves the grid.
  // A price of 1000, the name "Loja" and OK ask the zone to open the shop
  // with the whole stack, and both windows go.
  const auto setup_shown = [&](const Capture& c) { return is_panel(c, 520, 240); };
  EXPECT_FALSE(setup_shown(client.last));
  packets::PacketZcOpenstore may_vend;
  may_vend.itemcount = 2;
  servers.zone.push(test_support::wire(may_vend, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(setup_shown, "the vending setup window"));
  // Held from `from` through `via` to `to`, each point seen by a frame.
  const auto drag_through = [&](std::pair<int, int> from, std::pair<int, int> via,
                                std::pair<int, int> to) {
    x.move_to(from.first, from.second);
    std::this_thread::sleep_for(300ms);
    x.button(true);
    std::this_thread::sleep_for(300ms);
    x.move_to(via.first, via.second);
    std::this_thread::sleep_for(300ms);
    x.move_to(to.first, to.second);
    std::this_thread::sleep_for(300ms);
    x.button(false);
  };
  drag_through({450, 78}, {450, 200}, {450, 308});
  const auto stack_in_grid = [](const Capture& c) {
    return c.any_in(368, 343, 22, 14, rgb(0, 0, 0), 90);
  };
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return is_panel(c, 630, 440) && stack_in_grid(c); },
      "the available items moved down, the stack in the first cell"));
  drag_through({379, 341}, {250, 240}, {119, 137});
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !stack_in_grid(c); },
                                     "the staged stack gone from the grid"));
  x.move_to(480, 137);
  std::this_thread::sleep_for(300ms);
  x.click();
  std::this_thread::sleep_for(300ms);
  x.type("1000");
  x.move_to(300, 101);
  std::this_thread::sleep_for(300ms);
  x.click();
  std::this_thread::sleep_for(300ms);
  x.type("Loja");
  std::this_thread::sleep_for(300ms);
  x.move_to(467, 270);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqOpenstore2", RunningClient::kDeadline));
  const auto opened_shop =
      packets::PacketCzReqOpenstore2::from(servers.zone.first("PacketCzReqOpenstore2")->bytes);
  ASSERT_TRUE(opened_shop);
  EXPECT_EQ(std::u32string(opened_shop->store_name.data(), 5), std::u32string(U"Loja", 5));
  EXPECT_TRUE(opened_shop->result);
  ASSERT_EQ(opened_shop->store_list.size(), 1U);
  EXPECT_EQ(opened_shop->store_list[0].index, 3);
  EXPECT_EQ(opened_shop->store_list[0].count, 30);
  EXPECT_EQ(opened_shop->store_list[0].price, 1000);
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return !setup_shown(c) && !is_panel(c, 630, 440); },
      "the vending windows closed after OK"));
  // The mailbox: the zone opens it and the client asks for the list; the
  // window stands at (260, 60) in its texture-less look, its body bare in
  // the middle. The zone's list shows one mail; a click on its subject asks
  // to open it, and the close button, under the minimap while that shows,
  // closes the window.
  ASSERT_TRUE(hide_minimap());
  packets::PacketZcMailWindows mail_window;
  mail_window.atype = 0;
  servers.zone.push(test_support::wire(mail_window, script.packetver));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzMailGetList", RunningClient::kDeadline));
  const Rgba mail_body = rgb(250, 251, 255);
  const auto mailbox_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(410, 260), mail_body, 1);
  };
  ASSERT_TRUE(client.wait_for_screen(mailbox_shown, "the mailbox"));
  packets::PacketZcMailReqGetList mail_list;
  packets::MailList mail_entry;
  mail_entry.mail_id = 77;
  std::copy_n(U"Saudacoes", 9, mail_entry.header.begin());
  std::copy_n(U"Ana", 3, mail_entry.from_name.begin());
  mail_entry.delete_time = 1700000000;
  mail_list.mail_number = 1;
  mail_list.mail_list.push_back(mail_entry);
  servers.zone.push(test_support::wire(mail_list, script.packetver));
  // Row 0's subject line: (308, 104), 240 x 20.
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return c.any_in(308, 106, 100, 14, rgb(0, 0, 0), 60); },
      "the mail's subject"));
  x.move_to(340, 114);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzMailOpen", RunningClient::kDeadline));
  const auto mail_open =
      packets::PacketCzMailOpen::from(servers.zone.first("PacketCzMailOpen")->bytes);
  ASSERT_TRUE(mail_open);
  EXPECT_EQ(mail_open->mail_id, 77);
  x.move_to(551, 68);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !mailbox_shown(c); },
                                     "the mailbox closed"));
  ASSERT_TRUE(show_minimap());

  // The quest list: Alt+U opens it at (0, 120) in its texture-less look,
  // the white list area right of its tab strip; Alt+U again closes it.
  const Rgba quest_list_white = rgb(255, 255, 255);
  const auto quest_list_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(200, 250), quest_list_white, 1) &&
           test_support::colors_close(c.at(30, 180), quest_list_white, 1);
  };
  x.move_to(kW - 20, 40);
  x.tap_with("Alt_L", "u");
  ASSERT_TRUE(client.wait_for_screen(quest_list_shown, "the quest list"));
  x.tap_with("Alt_L", "u");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !quest_list_shown(c); },
                                     "the quest list closed"));
  // An NPC speaks: its text window (the drawn frame with its grey-blue
  // edge, 280 wide) stands at (200, 100), and Enter asks for the next page.
  constexpr std::uint32_t kNpc = 110001;
  const Rgba frame_edge = rgb(128, 128, 153);
  const auto edge_at = [&](const Capture& c, int px, int py) {
    return test_support::colors_close(c.at(px, py), frame_edge, 6);
  };
  const auto npc_text_shown = [&](const Capture& c) {
    return edge_at(c, 200, 160) && edge_at(c, 479, 160);
  };
  EXPECT_FALSE(npc_text_shown(client.last));
  packets::PacketZcSayDialog say;
  say.naid = kNpc;
  say.msg = "Ola, viajante";
  servers.zone.push(test_support::wire(say, script.packetver));
  packets::PacketZcWaitDialog wait_next;
  wait_next.naid = kNpc;
  servers.zone.push(test_support::wire(wait_next, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(npc_text_shown, "the NPC's text window"));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqNextScript", RunningClient::kDeadline));
  const auto next =
      packets::PacketCzReqNextScript::from(servers.zone.first("PacketCzReqNextScript")->bytes);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->naid, kNpc);
  // Its menu stands below the text at (200, 300); Down then Enter choose
  // the second option, sent counting from 1.
  packets::PacketZcMenuList menu;
  menu.naid = kNpc;
  menu.msg = "Sim:Nao";
  servers.zone.push(test_support::wire(menu, script.packetver));
  const auto npc_menu_shown = [&](const Capture& c) { return edge_at(c, 200, 360); };
  ASSERT_TRUE(client.wait_for_screen(npc_menu_shown, "the NPC's menu"));
  x.tap("Down");
  std::this_thread::sleep_for(200ms);
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzChooseMenu", RunningClient::kDeadline));
  const auto menu_choice =
      packets::PacketCzChooseMenu::from(servers.zone.first("PacketCzChooseMenu")->bytes);
  ASSERT_TRUE(menu_choice);
  EXPECT_EQ(menu_choice->naid, kNpc);
  EXPECT_EQ(menu_choice->num, 2);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !npc_menu_shown(c); },
                                     "the NPC's menu gone after the choice"));
  // The NPC then offers only Close; Escape closes the conversation.
  packets::PacketZcCloseDialog close_offer;
  close_offer.naid = kNpc;
  servers.zone.push(test_support::wire(close_offer, script.packetver));
  std::this_thread::sleep_for(300ms);
  x.tap("Escape");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCloseDialog", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !npc_text_shown(c); },
                                     "the NPC's text window closed"));

  // Escape with nothing left to close shows the system menu, 210 x 216 in
  // the middle of the screen with the same edge; "Continuar", its first
  // entry, hides it again.
  constexpr int kMenuX = (kW - 210) / 2;
  constexpr int kMenuY = (kH - 216) / 2;
  const auto system_menu_shown = [&](const Capture& c) {
    return edge_at(c, kMenuX, kMenuY + 100) && edge_at(c, kMenuX + 105, kMenuY);
  };
  EXPECT_FALSE(system_menu_shown(client.last));
  bool menu_shown = false;
  for (int tries = 0; tries < 6 && !menu_shown; ++tries) {
    x.tap("Escape");
    menu_shown =
        static_cast<bool>(client.wait_for_screen(system_menu_shown, "the system menu", 2s));
  }
  ASSERT_TRUE(menu_shown);
  x.move_to(kMenuX + 105, kMenuY + 12 + 12);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !system_menu_shown(c); },
                                     "the system menu hidden by Continuar"));

  // A warp skill offers two maps: the list, 200 x 90, stands in the middle
  // of the screen showing "vudirivi" for "vudirivi.gat"; Down then Enter
  // send the second map's whole name with the skill.
  constexpr int kWarpX = (kW - 200) / 2;
  constexpr int kWarpY = (kH - 90) / 2;
  const auto warp_list_shown = [&](const Capture& c) {
    return edge_at(c, kWarpX, kWarpY + 45) && edge_at(c, kWarpX + 199, kWarpY + 45);
  };
  EXPECT_FALSE(warp_list_shown(client.last));
  packets::PacketZcWarplist warps;
  warps.skid = 27;  // the warp portal
  const std::u32string first_map = U"prontera.gat";
  const std::u32string second_map = U"vudirivi.gat";
  std::copy(first_map.begin(), first_map.end(), warps.map_name.begin());
  std::copy(second_map.begin(), second_map.end(), warps.map_name.begin() + 16);
  servers.zone.push(test_support::wire(warps, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(warp_list_shown, "the warp destination list"));
  x.tap("Down");
  std::this_thread::sleep_for(200ms);
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzSelectWarppoint", RunningClient::kDeadline));
  const auto warp_choice =
      packets::PacketCzSelectWarppoint::from(servers.zone.first("PacketCzSelectWarppoint")->bytes);
  ASSERT_TRUE(warp_choice);
  EXPECT_EQ(warp_choice->skid, 27);
  EXPECT_EQ(text_of(warp_choice->map_name), "vudirivi.gat");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !warp_list_shown(c); },
                                     "the warp destination list closed"));

  // The key binding window: Escape shows the system menu again, and its
  // fifth entry, "Configurar teclas", opens the window, 380 x 451 in the
  // middle from (130, 14.5): the selected "Interface" tab pale yellow and
  // "Emoções" grey under its title.
  const Rgba pale = rgb(255, 255, 222);
  const auto keys_window_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(225, 46), pale, 3) &&
           test_support::colors_close(c.at(415, 46), rgb(184, 184, 184), 3);
  };
  EXPECT_FALSE(keys_window_shown(client.last));
  menu_shown = false;
  for (int tries = 0; tries < 6 && !menu_shown; ++tries) {
    x.tap("Escape");
    menu_shown =
        static_cast<bool>(client.wait_for_screen(system_menu_shown, "the system menu", 2s));
  }
  ASSERT_TRUE(menu_shown);
  x.move_to(kMenuX + 105, kMenuY + 12 + 28 * 4 + 12);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen(keys_window_shown, "the key binding window"));
  // "Sound", the seventeenth action, is the sixth row of the right column:
  // a click on its key cell (from (420, 159.5), 82 x 16) turns it blue
  // while it waits for a key.
  const Rgba waiting_blue = rgb(199, 219, 255);
  x.move_to(470, 167);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_pixel(470, 167, waiting_blue, RunningClient::kDeadline, 3));
  // Q alone types: refused in red under the rows, the capture goes on.
  x.tap("q");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return c.any_in(138, 420, 110, 14, rgb(191, 38, 38), 50); },
      "\"Tecla reservada\""));
  EXPECT_TRUE(test_support::colors_close(client.last.at(470, 167), waiting_blue, 3));
  // Ctrl+O is taken: the cell turns pale again and the message goes.
  x.tap_with("Control_L", "o");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(470, 167), pale, 3) &&
               !c.any_in(138, 420, 110, 14, rgb(191, 38, 38), 50);
      },
      "the new chord stored"));
  // "ok", the first of the footer's three buttons from (368, 440.5),
  // closes the window and hands the bindings over.
  x.move_to(389, 450);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !keys_window_shown(c); },
                                     "the key binding window closed by ok"));

  // The new chord acts: Ctrl+O opens the sound options window, 260 x 180
  // from (190, 150), its body the drawn light one below its last row.
  const auto sound_window_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(320, 318), light_body, 2) &&
           test_support::colors_close(c.at(200, 318), light_body, 2);
  };
  EXPECT_FALSE(sound_window_shown(client.last));
  x.tap_with("Control_L", "o");
  ASSERT_TRUE(client.wait_for_screen(sound_window_shown, "the sound options window"));
  // Its "Estereo" box (from (202, 265), 12 square) switches stereo off,
  // saved at once; the close box takes the window away.
  x.move_to(208, 271);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        (void)c;
        return !client::config::Config::load_or_default(client.config_path()).custom.sound.stereo;
      },
      "stereo off in config.json"));
  x.move_to(440, 159);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !sound_window_shown(c); },
                                     "the sound options window closed"));

  // Alt+D opens the graphics options window, 280 x 300 from (180, 90);
  // ticking "Neblina" (its box from (190, 187.5)) flips the fog and saves
  // it; Escape closes the window.
  const auto graphics_window_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(320, 384), light_body, 2) &&
           test_support::colors_close(c.at(186, 384), light_body, 2);
  };
  EXPECT_FALSE(graphics_window_shown(client.last));
  const bool fog_before = client::config::Config::load_or_default(client.config_path()).fog;
  x.tap_with("Alt_L", "d");
  ASSERT_TRUE(client.wait_for_screen(graphics_window_shown, "the graphics options window"));
  x.move_to(195, 193);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        (void)c;
        return client::config::Config::load_or_default(client.config_path()).fog != fog_before;
      },
      "the fog switched in config.json"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !graphics_window_shown(c); },
                                     "the graphics options window closed by Escape"));
  // The zone makes the player master of "Lobos", with a notice, one guild
  // skill to raise with one point, and Caio in the member list. Alt+G opens
  // the guild window again at (80, 50), the minimap hidden for it.
  ASSERT_TRUE(hide_minimap());
  packets::PacketZcUpdateGdid own_guild;
  own_guild.gdid = 7;
  own_guild.is_master = true;
  std::copy_n(U"Lobos", 5, own_guild.gname.begin());
  servers.zone.push(test_support::wire(own_guild, script.packetver));
  packets::PacketZcGuildNotice guild_notice;
  std::copy_n(U"Treino", 6, guild_notice.subject.begin());
  std::copy_n(U"Sabado", 6, guild_notice.notice.begin());
  servers.zone.push(test_support::wire(guild_notice, script.packetver));
  packets::PacketZcGuildSkillinfo guild_skills;
  guild_skills.skill_point = 1;
  packets::SKILLINFO approval;
  approval.skid = static_cast<std::int16_t>(
      models::enums::SkillEnum(models::enums::SkillEnum::GdApproval).id());
  approval.upgradable = 1;
  guild_skills.skill_list.push_back(approval);
  servers.zone.push(test_support::wire(guild_skills, script.packetver));
  packets::PacketZcMembermgrInfo guild_members;
  const auto guild_member_row = [](std::uint32_t aid, std::uint32_t gid, std::int32_t position,
                                   const std::u32string& name) {
    packets::GuildMembermgrInfo row;
    row.aid = aid;
    row.gid = gid;
    row.gposition_id = position;
    row.current_state = 1;
    std::copy(name.begin(), name.end(), row.char_name.begin());
    return row;
  };
  guild_members.member_info = {guild_member_row(script.account_id, 150002, 0, U"Bruno"),
                               guild_member_row(2000003, 150003, 1, U"Caio")};
  servers.zone.push(test_support::wire(guild_members, script.packetver));
  std::this_thread::sleep_for(500ms);
  guild_opened = false;
  for (int attempt = 0; attempt < 5 && !guild_opened; ++attempt) {
    x.tap_with("Alt_L", "g");
    guild_opened =
        static_cast<bool>(client.wait_for_pixel(kGuildX + 490, kGuildY + 17, guild_strip, 4s));
  }
  ASSERT_TRUE(guild_opened) << "the guild window never opened again";
  const auto click_at = [&](int px, int py) {
    x.move_to(px, py);
    std::this_thread::sleep_for(300ms);
    x.click();
  };
  const auto show_guild_tab = [&](int centre_x) {
    click_at(centre_x, kGuildY + 28);
    return client.wait_for_pixel(centre_x, kGuildY + 22, rgb(255, 255, 255));
  };

  // The master's "Editar" opens the emblem picker at (100, 70) over the
  // guild window: its grey grid panel covers the white information page
  // at (200, 280). "Cancel" closes it.
  const auto picker_panel = [](const Capture& c) {
    return test_support::colors_close(c.at(200, 280), rgb(206, 206, 206), 6);
  };
  EXPECT_FALSE(picker_panel(client.last));
  click_at(kGuildX + 465, kGuildY + 86);
  ASSERT_TRUE(client.wait_for_screen(picker_panel, "the emblem picker"));
  click_at(393, 315);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !picker_panel(c); },
                                     "the emblem picker closed by Cancel"));

  // "Habilidades": the skill's "+" stages the one point (the button goes
  // with the last point), "Aplicar" sends it.
  ASSERT_TRUE(show_guild_tab(kGuildX + 280));
  const auto raise_button = [&](const Capture& c) {
    return !test_support::colors_close(c.at(kGuildX + 430, kGuildY + 50), rgb(255, 255, 255), 6);
  };
  ASSERT_TRUE(client.wait_for_screen(raise_button, "the guild skill's raise button"));
  click_at(kGuildX + 433, kGuildY + 57);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !raise_button(c); },
                                     "the raise button gone with the last point"));
  click_at(kGuildX + 421, kGuildY + 271);
  ASSERT_TRUE(servers.zone.wait_for("PacketCzUpgradeSkilllevel", RunningClient::kDeadline));
  const auto raised = packets::PacketCzUpgradeSkilllevel::from(
      servers.zone.first("PacketCzUpgradeSkilllevel")->bytes);
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->skid, 10000U);

  // "Aviso da guilda": a click into the body and typed words after the
  // notice, then the footer's OK, send the notice with its blanks trimmed.
  ASSERT_TRUE(show_guild_tab(kGuildX + 452));
  click_at(kGuildX + 200, kGuildY + 150);
  x.type("  20h  ");
  std::this_thread::sleep_for(300ms);
  click_at(kGuildX + 475, kGuildY + 298);
  ASSERT_TRUE(servers.zone.wait_for("PacketCzGuildNotice", RunningClient::kDeadline));
  const auto saved_notice =
      packets::PacketCzGuildNotice::from(servers.zone.first("PacketCzGuildNotice")->bytes);
  ASSERT_TRUE(saved_notice);
  EXPECT_EQ(saved_notice->gdid, 7U);
  EXPECT_EQ(text_of(saved_notice->subject), "Treino");
  EXPECT_EQ(text_of(saved_notice->notice), "Sabado  20h");

  // "Membros": a right click on Caio's row (the second) opens the member
  // menu, whose "Expel" (its second entry) opens the reason prompt; the
  // reason typed and Enter send the expulsion.
  ASSERT_TRUE(show_guild_tab(kGuildX + 110));
  x.move_to(kGuildX + 320, kGuildY + 111);
  std::this_thread::sleep_for(300ms);
  x.right_click();
  std::this_thread::sleep_for(500ms);
  click_at(kGuildX + 360, kGuildY + 138);
  std::this_thread::sleep_for(500ms);
  x.type("inativo");
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqBanGuild", RunningClient::kDeadline));
  const auto expelled =
      packets::PacketCzReqBanGuild::from(servers.zone.first("PacketCzReqBanGuild")->bytes);
  ASSERT_TRUE(expelled);
  EXPECT_EQ(expelled->gdid, 7U);
  EXPECT_EQ(expelled->aid, 2000003);
  EXPECT_EQ(expelled->gid, 150003);
  EXPECT_EQ(text_of(expelled->reason_desc), "inativo");

  // The close box takes the guild window away; the minimap comes back.
  click_at(kGuildX + 491, kGuildY + 8);
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kGuildX + 490, kGuildY + 17), guild_strip, 8);
      },
      "the guild window closed again"));
  ASSERT_TRUE(show_minimap());

  // The homunculus learns a raisable skill and gets a skill point: the
  // "Skill" button of its window opens its skill list, kept on screen at
  // (240, 259) over the homunculus window. Its selected first row tints the
  // texture-less body (250, 251, 255) with (0.3, 0.3, 0.4) at alpha 0.4. A
  // press on its title raises it over the chat window; the row's "+" asks
  // the zone to raise the skill, "Fechar" closes the list and Escape the
  // homunculus window.
  packets::PacketZcHoskillinfoList homun_skills;
  packets::SKILLINFO homun_heal;
  homun_heal.skid = 8001;
  homun_heal.atype = 1;
  homun_heal.level = 1;
  homun_heal.spcost = 13;
  homun_heal.upgradable = 1;
  homun_skills.skill_list.push_back(homun_heal);
  servers.zone.push(test_support::wire(homun_skills, script.packetver));
  homun.skpoint = 1;
  servers.zone.push(test_support::wire(homun, script.packetver));
  const auto skill_list_shown = [](const Capture& c) {
    return test_support::colors_close(c.at(244, 294), rgb(181, 181, 194), 3) &&
           test_support::colors_close(c.at(244, 420), rgb(250, 251, 255), 2);
  };
  EXPECT_FALSE(skill_list_shown(client.last));
  x.move_to(10, 470);
  ASSERT_TRUE(tap_until_shown("Alt_L", "r", homun_hungry, "the homunculus window again"));
  x.move_to(453, 174);
  std::this_thread::sleep_for(300ms);
  x.click();
  std::this_thread::sleep_for(300ms);
  x.move_to(10, 470);
  ASSERT_TRUE(client.wait_for_screen(skill_list_shown, "the homunculus skill list"));
  x.move_to(300, 267);
  std::this_thread::sleep_for(300ms);
  x.click();
  std::this_thread::sleep_for(300ms);
  x.move_to(456, 294);
  std::this_thread::sleep_for(300ms);
  x.click();
  // The guild's skill went up first, so the homunculus's is the second.
  ASSERT_TRUE(servers.zone.wait_for("PacketCzUpgradeSkilllevel", RunningClient::kDeadline, 2));
  const auto homun_raised = packets::PacketCzUpgradeSkilllevel::from(
      servers.zone.last("PacketCzUpgradeSkilllevel")->bytes);
  ASSERT_TRUE(homun_raised);
  EXPECT_EQ(homun_raised->skid, 8001);
  EXPECT_EQ(servers.zone.count("PacketCzUpgradeSkilllevel"), 2U);
  x.move_to(443, 468);
  std::this_thread::sleep_for(300ms);
  x.click();
  std::this_thread::sleep_for(300ms);
  x.move_to(10, 470);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !skill_list_shown(c); },
                                     "the homunculus skill list closed by Fechar"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !homun_hungry(c); },
                                     "the homunculus window hidden by Escape again"));

  // The zone describes a monster: its information window stands at
  // (0, 120), 18 lines and 285 high, in its texture-less look, its body
  // bare left of the lines and above the first; Escape closes it.
  const auto monster_info_shown = [](const Capture& c) {
    return test_support::colors_close(c.at(4, 300), rgb(250, 251, 255), 2) &&
           test_support::colors_close(c.at(100, 140), rgb(250, 251, 255), 2) &&
           test_support::colors_close(c.at(4, 400), rgb(250, 251, 255), 2);
  };
  EXPECT_FALSE(monster_info_shown(client.last));
  packets::PacketZcMonsterInfo monster;
  monster.job = 1002;
  monster.level = 5;
  monster.size = 1;
  monster.hp = 55;
  monster.race_type = 2;
  monster.property = 21;
  servers.zone.push(test_support::wire(monster, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(monster_info_shown, "the monster information window"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !monster_info_shown(c); },
                                     "the monster information window closed by Escape"));
  // The zone confirms the player's own shop with one stack of 30 at 1,000:
  // the own shop window stands at (300, 100), 300 x 79 with its one row,
  // its bare body below the row. Its Close button, bottom-right below the
  // minimap, asks the zone to close the shop, and the window goes.
  const auto own_shop_shown = [&](const Capture& c) {
    return is_panel(c, 420, 148) && is_panel(c, 420, 170);
  };
  EXPECT_FALSE(own_shop_shown(client.last));
  packets::PacketZcPcPurchaseMyitemlist own_items;
  own_items.aid = 150001;
  packets::PurchaseMyitem own_stack;
  own_stack.price = 1000;
  own_stack.index = 3;
  own_stack.count = 30;
  own_stack.itid = 1201;
  own_stack.is_identified = 1;
  own_items.item_list.push_back(own_stack);
  servers.zone.push(test_support::wire(own_items, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(own_shop_shown, "the own shop window"));
  // The row's name, black, right of where an icon stands.
  EXPECT_TRUE(client.last.any_in(330, 126, 60, 16, rgb(0, 0, 0), 90)) << "the own shop's row";
  x.move_to(574, 164);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqClosestore", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !own_shop_shown(c); },
                                     "the own shop window closed"));
  EXPECT_EQ(servers.zone.count("PacketCzReqClosestore"), 1U);

  // Another player's shop: its list stands at (260, 120) and the buying
  // list, pushed in by the screen's edge, at (360, 120) over its right part.
  // The one piece on sale, dragged from the list's first row into the
  // buying list right of the shop, is staged at once; Buy sends it with the
  // vendor's account and shop ids, and both windows go.
  const auto vendor_shop_shown = [&](const Capture& c) {
    return is_panel(c, 300, 300) && is_panel(c, 600, 300);
  };
  EXPECT_FALSE(vendor_shop_shown(client.last));
  packets::PacketZcPcPurchaseItemlistFrommc2 vendor_items;
  vendor_items.aid = 150777;
  vendor_items.unique_id = 91;
  packets::PurchaseItemFrommc vendor_piece;
  vendor_piece.price = 500;
  vendor_piece.count = 1;
  vendor_piece.index = 4;
  vendor_piece.itid = 1201;
  vendor_piece.is_identified = 1;
  vendor_items.item_list.push_back(vendor_piece);
  servers.zone.push(test_support::wire(vendor_items, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(vendor_shop_shown, "the vending shop and its buying list"));
  // The buying list's first line: its name right of the slot, at (396, 143).
  const auto piece_staged = [](const Capture& c) {
    return c.any_in(398, 148, 60, 18, rgb(0, 0, 0), 90);
  };
  EXPECT_FALSE(piece_staged(client.last));
  drag_through({300, 158}, {450, 230}, {590, 250});
  ASSERT_TRUE(client.wait_for_screen(piece_staged, "the piece in the buying list"));
  x.move_to(555, 422);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(servers.zone.wait_for("PacketCzPcPurchaseItemlistFrommc2", RunningClient::kDeadline));
  const auto vendor_purchase = packets::PacketCzPcPurchaseItemlistFrommc2::from(
      servers.zone.first("PacketCzPcPurchaseItemlistFrommc2")->bytes);
  ASSERT_TRUE(vendor_purchase);
  EXPECT_EQ(vendor_purchase->aid, 150777U);
  EXPECT_EQ(vendor_purchase->unique_id, 91U);
  ASSERT_EQ(vendor_purchase->item_list.size(), 1U);
  EXPECT_EQ(vendor_purchase->item_list[0].count, 1);
  EXPECT_EQ(vendor_purchase->item_list[0].index, 4);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !vendor_shop_shown(c); },
                                     "the vending shop closed after Buy"));
  EXPECT_EQ(servers.zone.count("PacketCzPcPurchaseItemlistFrommc2"), 1U);
  // "/hoai" in the chat opens the companion AI settings at (160, 90) on the
  // homunculus' tab: its first row is the blue "Basic" header from
  // (162, 127). "-" on "Aggro HP %" lowers the live 60 to 55, "Apply"
  // writes "companion_ai.json" into the working folder, and Escape closes
  // the window.
  const auto ai_settings_shown = [](const Capture& c) {
    return test_support::colors_close(c.at(450, 136), rgb(130, 148, 199), 2);
  };
  EXPECT_FALSE(ai_settings_shown(client.last));
  const Rgba ai_row_closed = client.last.at(300, kChatRowY);
  x.move_to(kW - 20, 40);
  x.tap("Return");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(300, kChatRowY), ai_row_closed, 8);
      },
      "the chat's input row for /hoai"));
  x.type("/hoai");
  std::this_thread::sleep_for(300ms);
  x.tap("Return");
  ASSERT_TRUE(client.wait_for_screen(ai_settings_shown, "the companion AI settings window"));
  const auto ai_file = client.folder.path() / "companion_ai.json";
  EXPECT_FALSE(std::filesystem::exists(ai_file));
  x.move_to(413, 153);
  std::this_thread::sleep_for(300ms);
  x.click();
  std::this_thread::sleep_for(300ms);
  x.move_to(182, 418);
  std::this_thread::sleep_for(300ms);
  x.click();
  ASSERT_TRUE(testing::wait_until([&] { return std::filesystem::exists(ai_file); },
                                  RunningClient::kDeadline))
      << "Apply wrote no companion_ai.json";
  std::this_thread::sleep_for(300ms);
  const auto saved_ai = ai::CompanionAiConfig::load_or_default(ai_file);
  EXPECT_EQ(saved_ai.homunculus.aggro_hp, 55);
  x.move_to(10, 470);
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !ai_settings_shown(c); },
                                     "the companion AI settings closed by Escape"));

  // Closing the window saves the settings and ends the program.
  x.request_close();
  const auto status = client.program->wait_exit(RunningClient::kDeadline);
  ASSERT_TRUE(status.has_value()) << "the program did not end after the window closed";
  EXPECT_EQ(*status, 0);
  const auto config = client::config::Config::load_or_default(client.config_path());
  EXPECT_TRUE(config.keep_login_id);
  EXPECT_EQ(config.saved_username, login.user);
  EXPECT_EQ(testing::read_text_file(client.config_path()).find(login.password), std::string::npos);
  const auto* sound_key =
      config.keybindings.get(game::keybinding::HotkeyAction::ToggleSoundOptions);
  ASSERT_NE(sound_key, nullptr);
  EXPECT_EQ(*sound_key, (game::keybinding::KeyChord{"KeyO", false, true, false}));
  EXPECT_FALSE(config.custom.sound.stereo);
  EXPECT_EQ(client.program->log().find(login.password), std::string::npos);
  EXPECT_EQ(client.program->log().find(kStoragePassword), std::string::npos);
  // The program opened the sound output (SDL's dummy driver here), and
  // loaded and decoded the music and sounds from the archive.
  const auto log = client.program->log();
  EXPECT_EQ(log.find("audio disabled"), std::string::npos) << log;
  EXPECT_EQ(log.find("bgm 01.mp3"), std::string::npos) << log;
  EXPECT_EQ(log.find("bgm not found"), std::string::npos) << log;
  EXPECT_EQ(log.find("sound not found"), std::string::npos) << log;
  EXPECT_EQ(log.find("failed to decode sound"), std::string::npos) << log;
  EXPECT_EQ(log.find("STR file missing (tried 1 name(s)): Angelus"), std::string::npos) << log;
  EXPECT_EQ(log.find("STR texture"), std::string::npos) << log;
  // The skill's two hits came from the skill's message.
  EXPECT_NE(log.find("SkillDamage: skill=NpcPiercingatt, src_gid=160001, count=2, action="
                     "AttackMultiple, effective_count=2"),
            std::string::npos)
      << log;

  // Every request decodes, and each one the path needs came exactly once.
  for (const auto& request : servers.received()) EXPECT_TRUE(request.decoded) << request.name;
  EXPECT_EQ(servers.account.count("PacketCaLogin"), 1U);
  EXPECT_EQ(servers.character.count("PacketChEnter"), 1U);
  EXPECT_EQ(servers.character.count("PacketChSelectChar"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzEnter2"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzNotifyActorinit"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzAckExchangeItem"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzAddExchangeItem"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzConcludeExchangeItem"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzCancelExchangeItem"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzJoinCouple"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzReqItemcomposition"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzPartyJoinReq"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzReqNextScript"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzChooseMenu"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzCloseDialog"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzSelectWarppoint"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzRenameMer"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzCommandMer"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzMerCommand"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzCommandPet"), 1U);
}

}  // namespace
}  // namespace kelvanor::client_core
