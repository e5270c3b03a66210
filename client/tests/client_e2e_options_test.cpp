// The options in the real program, as a player sets them: kelvanor-client
// started in a folder of its own, driven only by key and button events
// through the X server, against scripted servers on 127.0.0.1. On the map
// the player opens and leaves the system menu, changes a key binding in the
// key binding window and uses it to open the sound options (turning stereo
// off), switches fog in the graphics options and refuses party invitations
// there (an invitation is then refused at once, no question shown), gives
// the hotkey bar a second row with F12 and turns battle mode on with /bm,
// and closes the window: "config.json" keeps the new binding, the sound
// option, the rows and battle mode, and at the next start a digit key uses
// a slot of the second row.
#include "support/enter_map.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"

#include <kelvanor/models/enums/key_action.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/party.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

// Each topic's names stand in a namespace of their own: the unity build
// compiles several test files as one.
namespace kelvanor::client_core::options_end_to_end {
namespace {

using namespace std::chrono_literals;
using test_support::Capture;
using test_support::Rgba;
using testing::rgb;
using testing::RunningClient;

constexpr int kW = RunningClient::kWidth;
constexpr int kH = RunningClient::kHeight;

TEST(OptionsEndToEnd, ChangeAKeyBindingAndTheSoundAndGraphicsOptionsAndClose) {
  const auto script = testing::two_character_script();
  RunningClient client(script, testing::session_files());
  ASSERT_TRUE(client.start());
  auto& x = *client.x;
  const auto login = testing::bruno_login();
  ASSERT_TRUE(testing::enter_map(client, login));

  // The system menu and the windows over it have the drawn frame's
  // grey-blue edge.
  const Rgba frame_edge = rgb(128, 128, 153);
  const auto edge_at = [&](const Capture& c, int px, int py) {
    return test_support::colors_close(c.at(px, py), frame_edge, 6);
  };
  const Rgba light_body = testing::panel_body();

  // Escape with nothing left to close shows the system menu, 210 x 216 in
  // the middle of the screen; "Continuar", its first entry, hides it again.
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
  ASSERT_TRUE(testing::click_at(client, kMenuX + 105, kMenuY + 12 + 12));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !system_menu_shown(c); },
                                     "the system menu hidden by Continuar"));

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
  ASSERT_TRUE(testing::click_at(client, kMenuX + 105, kMenuY + 12 + 28 * 4 + 12));
  ASSERT_TRUE(client.wait_for_screen(keys_window_shown, "the key binding window"));
  // "Sound", the seventeenth action, is the sixth row of the right column:
  // a click on its key cell (from (420, 159.5), 82 x 16) turns it blue
  // while it waits for a key (the click lands off the pixel read, which the
  // cursor would cover).
  const Rgba waiting_blue = rgb(199, 219, 255);
  ASSERT_TRUE(testing::click_at(client, 490, 167));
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
  ASSERT_TRUE(testing::click_at(client, 389, 450));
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
  ASSERT_TRUE(testing::click_at(client, 208, 271));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        (void)c;
        return !client::config::Config::load_or_default(client.config_path()).custom.sound.stereo;
      },
      "stereo off in config.json"));
  ASSERT_TRUE(testing::click_at(client, 440, 159));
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
  ASSERT_TRUE(testing::click_at(client, 195, 193));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        (void)c;
        return client::config::Config::load_or_default(client.config_path()).fog != fog_before;
      },
      "the fog switched in config.json"));
  // "Grupo" of "Recusar:" (its box from (332, 319.5)) refuses party
  // invitations: an invitation then opens no question, and the refusal
  // goes to the zone at once.
  ASSERT_TRUE(testing::click_at(client, 337, 325));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        (void)c;
        return client::config::Config::load_or_default(client.config_path()).refuse_party_invite;
      },
      "party invitations refused in config.json"));
  packets::PacketZcReqJoinGroup party_invite;
  party_invite.grid = 7001;
  std::copy_n(U"Amigos", 6, party_invite.group_name.begin());
  client.servers.zone.push(test_support::wire(party_invite, script.packetver));
  ASSERT_TRUE(client.servers.zone.wait_for("PacketCzJoinGroup", RunningClient::kDeadline));
  const auto refusal =
      packets::PacketCzJoinGroup::from(client.servers.zone.first("PacketCzJoinGroup")->bytes);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->grid, 7001U);
  EXPECT_EQ(refusal->answer, 0);
  ASSERT_TRUE(testing::frame_passed(client));
  EXPECT_FALSE(testing::question_shown(client.last));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !graphics_window_shown(c); },
                                     "the graphics options window closed by Escape"));

  // F12 gives the hotkey bar, along the top edge right of the basic
  // information window, a second row, and /bm in the chat turns battle mode on; neither is saved
  // before the window closes.
  constexpr int kSecondRowX = testing::kHotkeyBarX + 150;
  constexpr int kSecondRowY = 34 + 17;
  ASSERT_TRUE(testing::frame_passed(client));
  const Rgba one_row = client.last.at(kSecondRowX, kSecondRowY);
  x.tap("F12");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kSecondRowX, kSecondRowY), one_row, 8);
      },
      "the hotkey bar's second row"));
  const Rgba two_rows = client.last.at(kSecondRowX, kSecondRowY);
  ASSERT_TRUE(testing::open_chat_input(client));
  x.type("/bm");
  x.tap("Return");
  ASSERT_TRUE(testing::frame_passed(client));

  // Closing the window saves the settings and ends the program:
  // "config.json" keeps the new chord, stereo off, the two rows and battle
  // mode.
  ASSERT_TRUE(testing::close_window(client));
  const auto config = client::config::Config::load_or_default(client.config_path());
  const auto* sound_key =
      config.keybindings.get(game::keybinding::HotkeyAction::ToggleSoundOptions);
  ASSERT_NE(sound_key, nullptr);
  EXPECT_EQ(*sound_key, (game::keybinding::KeyChord{"KeyO", false, true, false}));
  EXPECT_FALSE(config.custom.sound.stereo);
  EXPECT_EQ(config.hotkey_visible_rows, 2);
  EXPECT_TRUE(config.battle_mode);
  testing::expect_clean_session(client, login);

  // The next start shows the bar's two rows again, and battle mode is on:
  // the digit 1 uses the potion in the second row's first slot.
  ASSERT_TRUE(client.start());
  ASSERT_TRUE(testing::enter_map(client, login));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kSecondRowX, kSecondRowY), two_rows, 8);
      },
      "the hotkey bar's second row after the restart"));
  packets::PacketZcNormalItemlist3 items;
  items.item_info.push_back(testing::five_potions());
  client.servers.zone.push(test_support::wire(items, script.packetver));
  packets::PacketZcShortcutKeyListV2 hotkeys;
  hotkeys.short_cut_key.resize(38);
  hotkeys.short_cut_key[9].is_skill = 0;
  hotkeys.short_cut_key[9].id = 501;
  hotkeys.short_cut_key[9].count = 5;
  client.servers.zone.push(test_support::wire(hotkeys, script.packetver));
  // Tapped until the request is seen: the lists reach the client some
  // frames after they are sent.
  bool use_sent = false;
  for (int tries = 0; tries < 40 && !use_sent; ++tries) {
    x.tap("1");
    use_sent = client.servers.zone.wait_for("PacketCzUseItem", 500ms);
  }
  ASSERT_TRUE(use_sent);
  const auto used = packets::PacketCzUseItem::from(
      client.servers.zone.first("PacketCzUseItem")->bytes, script.packetver);
  ASSERT_TRUE(used);
  EXPECT_EQ(used->index, 7);
}

}  // namespace
}  // namespace kelvanor::client_core::options_end_to_end
