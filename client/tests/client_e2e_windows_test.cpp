// The game screen's windows in the real program, as a player opens them:
// kelvanor-client started in a folder of its own, driven only by key and
// button events through the X server, against scripted servers on
// 127.0.0.1. On the map the player opens windows by their keys and closes
// them with Escape, sees its summary panel with its name and its stats
// window (opened by key and by the panel's button; a stat bonus the server
// sends appearing in it), hides the hotkey bar by its close box and brings
// it back, uses a potion from it with F1, opens an item's information with
// a right click, sees an NPC's cut-in picture come and go, waits out an
// NPC's progress bar, answers NPC pages, menus and a destination list, and
// opens and leaves the world map, the minimap's modes, the mailbox, the
// quest list and a monster's information.
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/resources/paths.hpp>

#include "support/enter_map.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

// Each topic's names stand in a namespace of their own: the unity build
// compiles several test files as one.
namespace kelvanor::client_core::windows_end_to_end {
namespace {

using namespace std::chrono_literals;
using test_support::Capture;
using test_support::Rgba;
using testing::rgb;
using testing::RunningClient;
using testing::text_of;

constexpr int kW = RunningClient::kWidth;
constexpr int kH = RunningClient::kHeight;

TEST(WindowsEndToEnd, OpenTheGameWindowsByTheirKeysAndAnswerAnNpc) {
  const auto script = testing::two_character_script();
  auto files = testing::session_files();
  // A cut-in picture, cyan (nothing else on the screen is).
  files[resources::ui::illust::named("noiva")] = testing::solid_bmp(64, 96, {0, 230, 230});
  RunningClient client(script, files);
  ASSERT_TRUE(client.start());
  auto& x = *client.x;
  auto& servers = client.servers;
  const auto login = testing::bruno_login();
  ASSERT_TRUE(testing::enter_map(client, login));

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
  const Rgba panel = testing::panel_body();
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
  // seen the pointer over it: the button lights up first. The hotkey bar
  // stands beside the panel, clear of its buttons.
  EXPECT_TRUE(testing::is_panel(client.last, testing::kHotkeyBarX + 150, 17)) << "the hotkey bar";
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

  // The hotkey bar's close box hides it: on this small screen the bar lies
  // over the minimap's left part, its box and its last slots in view.
  ASSERT_TRUE(testing::minimap_shown(client.last));
  ASSERT_TRUE(testing::click_at(client, testing::kHotkeyBarX + 300, 8));
  ASSERT_TRUE(client.wait_for_screen(
      [](const Capture& c) { return !testing::is_panel(c, testing::kHotkeyBarX + 150, 17); },
      "the hotkey bar hidden by its close box"));

  // A potion on the hotkey bar: F1 uses it, the request naming its place
  // in the inventory.
  packets::PacketZcNormalItemlist3 items;
  items.item_info.push_back(testing::five_potions());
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

  // With the inventory open again, a right click on the potion, its first
  // cell, opens the item information window in the middle of the screen
  // (the drawn panel, its grey-blue border), and Escape closes it, then the
  // inventory.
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
  x.tap_with("Alt_L", "e");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kInventoryX, kInventoryY), without_inventory, 8);
      },
      "the inventory window again"));
  ASSERT_TRUE(testing::right_click_at(client, 48, 160));
  ASSERT_TRUE(client.wait_for_screen(info_border_shown, "the item information window"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !info_border_shown(c); },
                                     "the item information window closed by Escape"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kInventoryX, kInventoryY), without_inventory, 8);
      },
      "the inventory window closed by Escape again"));

  // An NPC shows a cut-in picture at the bottom right corner, then takes
  // every cut-in away.
  const Rgba cutin_cyan = rgb(0, 230, 230);
  const auto cutin_pixels = [&](const Capture& c) { return testing::pixels_of(c, cutin_cyan, 8); };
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

  // An NPC makes the player wait two seconds: the bar (the cast bar's
  // green) is drawn over the player meanwhile, and the zone hears of its end
  // only once they have run.
  const Rgba bar_green = rgb(0x00, 0xCC, 0x00);
  const auto bar_pixels = [&](const Capture& c) { return testing::pixels_of(c, bar_green, 8); };
  const int bar_before = bar_pixels(client.last);
  packets::PacketZcProgress progress;
  progress.color = 0x00FF00;
  progress.time = 2;
  const auto bar_started = std::chrono::steady_clock::now();
  servers.zone.push(test_support::wire(progress, script.packetver));
  ASSERT_TRUE(
      client.wait_for_screen([&](const Capture& c) { return bar_pixels(c) > bar_before + 20; },
                             "the progress bar over the player"));
  EXPECT_EQ(servers.zone.count("PacketCzProgress"), 0U) << "the bar's end came with the bar";
  ASSERT_TRUE(servers.zone.wait_for("PacketCzProgress", RunningClient::kDeadline));
  const auto waited = std::chrono::steady_clock::now() - bar_started;
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 1500);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return bar_pixels(c) <= bar_before; },
                                     "the progress bar gone"));

  // An NPC speaks: its text window shows, and Enter asks for the next
  // page. The NPC's other windows are drawn in the same frame, its
  // grey-blue edge.
  constexpr std::uint32_t kNpc = 110001;
  const Rgba frame_edge = rgb(128, 128, 153);
  const auto edge_at = [&](const Capture& c, int px, int py) {
    return test_support::colors_close(c.at(px, py), frame_edge, 6);
  };
  const auto npc_text_shown = testing::npc_text_shown;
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
  // The menu moves the choice before it reads Enter, so the two keys may
  // reach one frame.
  x.tap("Down");
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzChooseMenu", RunningClient::kDeadline));
  const auto menu_choice =
      packets::PacketCzChooseMenu::from(servers.zone.first("PacketCzChooseMenu")->bytes);
  ASSERT_TRUE(menu_choice);
  EXPECT_EQ(menu_choice->naid, kNpc);
  EXPECT_EQ(menu_choice->num, 2);
  // The frame that reads the Enter draws no dialog at all, so the text
  // window must stand again before it serves as the picture to compare.
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return !npc_menu_shown(c) && npc_text_shown(c); },
      "the NPC's menu gone after the choice"));
  // The NPC then offers only Close, its button at the text window's
  // bottom-right; Escape closes the conversation.
  const Capture before_close_offer = client.last;
  packets::PacketZcCloseDialog close_offer;
  close_offer.naid = kNpc;
  servers.zone.push(test_support::wire(close_offer, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return testing::pixels_changed(before_close_offer, c, {420, 250, 476, 276}) > 100;
      },
      "the NPC's Close offer"));
  x.tap("Escape");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCloseDialog", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !npc_text_shown(c); },
                                     "the NPC's text window closed"));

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
  // As in the NPC's menu, Down is read before Enter in a frame.
  x.tap("Down");
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzSelectWarppoint", RunningClient::kDeadline));
  const auto warp_choice =
      packets::PacketCzSelectWarppoint::from(servers.zone.first("PacketCzSelectWarppoint")->bytes);
  ASSERT_TRUE(warp_choice);
  EXPECT_EQ(warp_choice->skid, 27);
  EXPECT_EQ(text_of(warp_choice->map_name), "vudirivi.gat");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !warp_list_shown(c); },
                                     "the warp destination list closed"));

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
  EXPECT_TRUE(testing::minimap_shown(client.last));
  x.tap_with("Control_L", "Tab");
  x.tap_with("Control_L", "Tab");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !testing::minimap_shown(c); },
                                     "the minimap hidden"));
  x.tap_with("Control_L", "Tab");
  ASSERT_TRUE(client.wait_for_screen(testing::minimap_shown, "the minimap shown again"));

  // The mailbox: the zone opens it and the client asks for the list; the
  // window stands at (260, 60) in its texture-less look, its body bare in
  // the middle. The zone's list shows one mail; a click on its subject asks
  // to open it, and the close button, under the minimap while that shows,
  // closes the window.
  ASSERT_TRUE(testing::hide_minimap(client));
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
  ASSERT_TRUE(testing::click_at(client, 340, 114));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzMailOpen", RunningClient::kDeadline));
  const auto mail_open =
      packets::PacketCzMailOpen::from(servers.zone.first("PacketCzMailOpen")->bytes);
  ASSERT_TRUE(mail_open);
  EXPECT_EQ(mail_open->mail_id, 77);
  ASSERT_TRUE(testing::click_at(client, 551, 68));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !mailbox_shown(c); },
                                     "the mailbox closed"));
  ASSERT_TRUE(testing::show_minimap(client));

  // The quest list: the zone lists three active quests and one inactive.
  // Alt+U opens the window at (0, 120) in its texture-less look, the white
  // list area right of its tab strip; its "Ativas" tab shows a row for each
  // active quest, 36 high from y 137, each with the grey square of its icon
  // at x 24, and nothing below them; Alt+U again closes it.
  packets::PacketZcAllQuestList quest_list;
  for (const std::uint32_t id : {7001U, 7002U, 7003U, 7004U}) {
    packets::PacketZcQuestInfo entry;
    entry.quest_id = id;
    entry.active = id != 7003;
    quest_list.quest_list.push_back(entry);
  }
  servers.zone.push(test_support::wire(quest_list, script.packetver));
  const Rgba quest_list_white = rgb(255, 255, 255);
  const auto quest_list_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(200, 250), quest_list_white, 1) &&
           test_support::colors_close(c.at(30, 290), quest_list_white, 1);
  };
  const auto quest_rows_shown = [&](const Capture& c) {
    for (int row = 0; row < 3; ++row) {
      if (!test_support::colors_close(c.at(36, 155 + 36 * row), rgb(206, 206, 206), 2)) {
        return false;
      }
    }
    return test_support::colors_close(c.at(36, 263), quest_list_white, 1);
  };
  x.move_to(kW - 20, 40);
  x.tap_with("Alt_L", "u");
  ASSERT_TRUE(client.wait_for_screen(quest_list_shown, "the quest list"));
  ASSERT_TRUE(client.wait_for_screen(quest_rows_shown, "a row for each active quest"));
  x.tap_with("Alt_L", "u");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !quest_list_shown(c); },
                                     "the quest list closed"));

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

  EXPECT_EQ(servers.zone.count("PacketCzReqNextScript"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzChooseMenu"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzCloseDialog"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzSelectWarppoint"), 1U);
  testing::expect_clean_session(client, login);
}

}  // namespace
}  // namespace kelvanor::client_core::windows_end_to_end
