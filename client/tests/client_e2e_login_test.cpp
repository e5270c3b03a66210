// The way into the game and what the map shows around the player, in the
// real program as a player uses it: kelvanor-client started in a folder of
// its own, driven only by key and button events through the X server,
// against scripted account, character and zone servers on 127.0.0.1. The
// player logs in from typed text with "Lembrar" on, chooses the character
// server with the keyboard and a character with the mouse, enters a map,
// clicks a cell, walks there, sees the echo of its chat in a bubble, sees
// its hit-point bar follow the party's word on them, sees an item lie on
// the ground and go, sees the numbers of a monster's blow and of its skill
// rise over it, its cast bar fill and an effect animation the zone shows on
// it, sees a shop sign's board rise over it, is told of an item it picked
// up and of a status put on it, chats in the chat window, opens a chat room
// and leaves it, sends an emoticon, and closes the window: "config.json"
// keeps the user name and never the password. And the font atlas cache an
// older client left is built again once, the texts unchanged. With
// "Lembrar" on before a name is kept, the name typed (after a slip mended
// with Backspace in the same frame), Tab and the password log in with that
// name, and the next start fills it in and waits for the password. Full
// screen that no window manager grants keeps the window's size, and the way
// into the map is laid out in it. Units and an NPC's page a character
// server sends before its list never reach the game, nor the memory.
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/packets/cell.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/party.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/str_writer.hpp>
#include <kelvanor/test_support/wav_writer.hpp>

#include "support/enter_map.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"
#include "support/unit_messages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Each topic's names stand in a namespace of their own: the unity build
// compiles several test files as one.
namespace kelvanor::client_core::login_end_to_end {
namespace {

using namespace std::chrono_literals;
using test_support::Capture;
using test_support::Rgba;
using testing::patch;
using testing::pixels_of;
using testing::rgb;
using testing::RunningClient;

constexpr int kW = RunningClient::kWidth;
constexpr int kH = RunningClient::kHeight;

TEST(LoginEndToEnd, LogInWalkSeeWhatTheMapShowsAroundThePlayerChatAndClose) {
  const auto script = testing::two_character_script();
  auto files = testing::session_files();
  // An item the zone lays on the ground.
  testing::add_knife(files);
  // The digits of damage numbers, and the sound of a blow on the player's
  // clothes.
  testing::add_damage_digits(files);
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
  RunningClient client(script, files);
  ASSERT_TRUE(client.start());
  auto& x = *client.x;
  auto& servers = client.servers;
  ASSERT_EQ(x.window_size(), (std::pair{kW, kH}));

  // The path to the map (the login carrying the typed bytes, "Lembrar" on,
  // the second character chosen by a double click); the camera looks at
  // the player's ground cell, and the map's model stands on the ground (lit
  // at half its colour).
  auto login = testing::bruno_login();
  login.remember = true;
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
  const int red_before_blow = testing::damage_red_pixels(client.last);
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
        [&](const Capture& c) { return testing::damage_red_pixels(c) > red_before_blow + 20; },
        "the blow's number over the player", std::chrono::milliseconds(3000));
  }
  ASSERT_TRUE(blow_seen) << "the blow's number never showed over the player";

  // Once that number has gone, the monster's two-hit skill strikes the
  // player: the skill's numbers rise over the player in turn.
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return testing::damage_red_pixels(c) <= red_before_blow; },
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
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return testing::damage_red_pixels(c) > red_before_blow + 20; },
      "the skill's numbers over the player"));

  // The player starts a ten-second cast: the green cast bar fills over
  // the player.
  const Rgba cast_green = rgb(0x00, 0xCC, 0x00);
  const auto cast_pixels = [&](const Capture& c) { return testing::pixels_of(c, cast_green, 8); };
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

  // The chat window at the bottom-left: Enter opens its input row (a dark
  // strip under the log), the typed words go out as the player's public
  // chat on Enter, and the server's echo of them shows green in the log.
  ASSERT_TRUE(testing::open_chat_input(client));
  // Keys typed in the frame of the Enter still end up in the line sent.
  x.type("oi");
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
  ASSERT_TRUE(testing::click_at(client, 300, 153));
  x.type("Troca");
  ASSERT_TRUE(testing::click_at(client, 475, 234));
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
  ASSERT_TRUE(testing::click_at(client, 500, 276));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzExitRoom", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !room_window_shown(c); },
                                     "the chat-room window closed by Leave"));

  // Alt+L opens the emoticon palette at (302, 95), 208 x 385: its own place
  // (500, 200) would pass the edges, and kept on the screen there it would
  // lie over the chat window's scroll arrows (from 540); it stands left of
  // the minimap, clear of them. A press on the fifth icon asks the zone for
  // emotion 14, and Alt+L hides the palette again.
  const auto palette_shown = [&](const Capture& c) {
    return testing::is_panel(c, 305, 270) && testing::is_panel(c, 506, 150) &&
           !testing::is_panel(c, 514, 150);
  };
  bool palette_open = false;
  for (int tries = 0; tries < 20 && !palette_open; ++tries) {
    x.tap_with("Alt_L", "l");
    palette_open =
        static_cast<bool>(client.wait_for_screen(palette_shown, "the emoticon palette", 1s));
  }
  ASSERT_TRUE(palette_open);
  // The icon's name shows in a tip at the pointer, over the cursor, once a
  // frame has seen the pointer on the icon.
  constexpr int kIconX = 302 + 8 + 4 * 32 + 16;
  constexpr int kIconY = 95 + 25 + 16;
  const Capture before_tip = client.last;
  ASSERT_TRUE(client.point_at(
      kIconX, kIconY,
      [&](const Capture& c) {
        return testing::pixels_changed(before_tip, c,
                                       {kIconX - 4, kIconY - 4, kIconX + 3, kIconY + 3}) > 40;
      },
      "the icon's tip"));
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

  // The zone's keepalive, the time request, comes on its own.
  EXPECT_TRUE(servers.zone.wait_for("PacketCzRequestTime", 15s));

  // Closing the window saves the settings and ends the program:
  // "config.json" keeps the user name and never the password.
  ASSERT_TRUE(testing::close_window(client));
  const auto config = client::config::Config::load_or_default(client.config_path());
  EXPECT_TRUE(config.keep_login_id);
  EXPECT_EQ(config.saved_username, login.user);
  EXPECT_EQ(testing::read_text_file(client.config_path()).find(login.password), std::string::npos);
  // The effect animation and its texture were found in the archive.
  const auto log = client.program->log();
  EXPECT_EQ(log.find("STR file missing (tried 1 name(s)): Angelus"), std::string::npos) << log;
  EXPECT_EQ(log.find("STR texture"), std::string::npos) << log;
  // The skill's two hits came from the skill's message.
  EXPECT_NE(log.find("SkillDamage: skill=NpcPiercingatt, src_gid=160001, count=2, action="
                     "AttackMultiple, effective_count=2"),
            std::string::npos)
      << log;
  testing::expect_clean_session(client, login);
}

// The interface font's atlas as a player's client finds it after an
// update: the cache file an older client left (another version) is built
// again once, with the out-of-date line, and the next start reads it back;
// the login window's texts look the same drawn from the atlas built and
// from the atlas read back. Each start is closed at the login screen, and
// keeps the game screen's settings as the file gave them.
TEST(LoginEndToEnd, AtlasOfAnotherVersionIsBuiltOnceAndAStartClosedAtLoginKeepsTheGameSettings) {
  // None at its default.
  RunningClient client(testing::two_character_script(), testing::session_files(),
                       [](client::config::Config& config) {
                         config.hotkey_visible_rows = 2;
                         config.battle_mode = true;
                         config.no_item_amount_question = true;
                       });
  const auto cache = client.folder.path() / "font_atlas.cache";
  // What an older client wrote: the cache's own signature, version 1.
  std::vector<std::uint8_t> older{'K', 'V', 'F', 'N', 'T', 'A', 'T', 'L', 1, 0, 0, 0};
  older.resize(4096, 0x5A);
  {
    std::ofstream out(cache, std::ios::binary);
    out.write(reinterpret_cast<const char*>(older.data()),
              static_cast<std::streamsize>(older.size()));
  }
  // The window's title and labels, left of the fields and their caret.
  const auto labels = [](const Capture& c) {
    std::vector<Rgba> out;
    for (int y = testing::kLoginY + 2; y < testing::kLoginY + 188; ++y) {
      for (int x = testing::kLoginX + 2; x < testing::kLoginX + 108; ++x) out.push_back(c.at(x, y));
    }
    return out;
  };
  std::vector<std::vector<Rgba>> shown;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(client.start());
    ASSERT_TRUE(client.wait_for_pixel(testing::kLoginX + 1, testing::kLoginY + 1, rgb(199, 148, 56),
                                      RunningClient::kStartDeadline));
    ASSERT_TRUE(testing::frame_passed(client));
    client.last = client.x->capture();
    shown.push_back(labels(client.last));
    ASSERT_TRUE(testing::close_window(client));
    const auto log = client.program->log();
    // The program names the file as its settings do: in its own folder.
    const bool built = log.find(
                           "Font atlas cache font_atlas.cache is out of date (written by "
                           "another version); building the atlas") != std::string::npos;
    EXPECT_EQ(built, start == 0) << log;
    EXPECT_EQ(log.find("is damaged"), std::string::npos) << log;
    // The file left is this client's own (version 2), which the next start
    // reads without a word.
    std::ifstream in(cache, std::ios::binary);
    std::vector<char> head(12);
    ASSERT_TRUE(in.read(head.data(), 12));
    EXPECT_EQ(std::string(head.begin(), head.begin() + 8), "KVFNTATL");
    EXPECT_EQ(head[8], 2);
    const auto config = client::config::Config::load_or_default(client.config_path());
    EXPECT_EQ(config.hotkey_visible_rows, 2);
    EXPECT_TRUE(config.battle_mode);
    EXPECT_TRUE(config.no_item_amount_question);
  }
  // Some text is there, and it is the same.
  const auto background = shown[0].front();
  EXPECT_GT(std::count_if(shown[0].begin(), shown[0].end(),
                          [&](const Rgba& p) { return !(p == background); }),
            100);
  EXPECT_TRUE(shown[0] == shown[1]);
}

// The last login request the account server received, decoded.
std::optional<packets::PacketCaLogin> last_login(const RunningClient& client) {
  std::optional<packets::PacketCaLogin> out;
  for (const auto& request : client.servers.account.received()) {
    if (request.name != "PacketCaLogin") continue;
    auto decoded = packets::PacketCaLogin::from(request.bytes);
    out = decoded ? std::optional(std::move(*decoded)) : std::nullopt;
  }
  return out;
}

// The rightmost column of a login field's text (its caret included), -1 for
// an empty field.
int field_text_end(const Capture& c, int field_x, int field_y) {
  for (int px = field_x + 110; px >= field_x + 10; --px) {
    if (c.any_in(px, field_y + 4, 1, 14, rgb(0, 0, 0), 90)) return px;
  }
  return -1;
}

// "Lembrar" on before any name is kept: the keyboard starts in the
// user-name field, so the name (typed after a slip and two Backspaces), Tab and
// the password log in with the right name, which closing keeps. At the next start the name stands
// in its field and the caret waits in "Senha": the password and Enter alone log in with it.
TEST(LoginEndToEnd, RememberedNameIsTypedOnceThenWaitsFilledInAtTheNextStart) {
  RunningClient client(testing::two_character_script(), testing::session_files(),
                       [](client::config::Config& config) {
                         config.keep_login_id = true;
                         config.saved_username.clear();
                       });
  const testing::Login login;
  const int field_x = testing::kLoginX + 112;
  const int name_y = testing::kLoginY + 53;
  const int password_y = testing::kLoginY + 89;
  const auto shows = [&](int field_y) {
    return [=](const Capture& c) { return testing::field_shows_text(c, field_x, field_y); };
  };
  const auto logged_in = [&](std::size_t logins) {
    return testing::wait_until(
        [&] { return client.servers.account.count("PacketCaLogin") >= logins; },
        RunningClient::kDeadline);
  };
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(client.start());
    auto& x = *client.x;
    ASSERT_TRUE(client.wait_for_pixel(testing::kLoginX + 1, testing::kLoginY + 1, rgb(199, 148, 56),
                                      RunningClient::kStartDeadline));
    if (start == 0) {
      // A slip mended at once: two Backspaces and the name follow each
      // other within a frame, and the field applies them in that order.
      x.type("xx");
      ASSERT_TRUE(client.wait_for_screen(shows(name_y), "the slip"));
      const int slip_end = field_text_end(client.last, field_x, name_y);
      x.tap("BackSpace");
      x.tap("BackSpace");
      x.type(login.user);
      // The name reaches further than the slip: the field still showing the
      // slip must not let Tab in before the name.
      ASSERT_TRUE(client.wait_for_screen(
          [&](const Capture& c) { return field_text_end(c, field_x, name_y) > slip_end + 12; },
          "the typed user name"));
      x.tap("Tab");
    } else {
      ASSERT_TRUE(client.wait_for_screen(shows(name_y), "the kept user name"));
      EXPECT_FALSE(shows(password_y)(client.last));
    }
    x.type(login.password);
    ASSERT_TRUE(client.wait_for_screen(shows(password_y), "the masked password"));
    x.tap("Return");
    ASSERT_TRUE(logged_in(static_cast<std::size_t>(start) + 1));
    const auto sent = last_login(client);
    ASSERT_TRUE(sent);
    EXPECT_EQ(testing::text_of(sent->id_), login.user);
    EXPECT_EQ(testing::text_of(sent->passwd), login.password);
    // The character server list follows.
    ASSERT_TRUE(client.wait_for_pixel(testing::kServerListX, kH / 2, rgb(102, 102, 128)));
    ASSERT_TRUE(testing::close_window(client));
    const auto config = client::config::Config::load_or_default(client.config_path());
    EXPECT_TRUE(config.keep_login_id);
    EXPECT_EQ(config.saved_username, login.user);
  }
}

// A character server that floods the client before its character list,
// as an attacker's would: 10,000 units and an NPC's page, none of which
// acts on an account screen. A clean way to the list comes first, so that
// the program's memory there is known; back on the server list (Escape)
// and in again (Enter), the flood comes, and the list shows as it did, the
// program holding about the memory it held after the clean list, with one
// warning for each kind ignored. The character then entered sees the
// zone's own monster and none of the flood, and no NPC's page; the window
// closes at once.
TEST(LoginEndToEnd, UnitsAndAnNpcPageBeforeTheCharacterListNeverReachTheGame) {
  constexpr std::uint16_t kMonsterClass = 1002;
  constexpr std::array<std::uint8_t, 3> kMonsterColour{20, 200, 60};
  constexpr std::uint16_t kFloodClass = 1001;
  constexpr std::array<std::uint8_t, 3> kFloodColour{250, 130, 0};
  constexpr int kFloodUnits = 10'000;
  // What the flood may add to the memory the clean list left, in KiB: its
  // messages and events pass through and are freed.
  constexpr long kFloodMemoryKib = 8 * 1024;
  auto files = testing::session_files();
  testing::add_class_look(files, kMonsterClass, kMonsterColour, 30, 30);
  testing::add_class_look(files, kFloodClass, kFloodColour, 30, 30);
  RunningClient client(testing::two_character_script(), files);
  // The sanitizer keeps freed memory from use for a while, so that the
  // flood's messages, taken and freed, would count as held: the program
  // reuses it at once, as a release build does.
  client.sanitizer_options = "quarantine_size_mb=0";
  auto& servers = client.servers;
  const auto v = servers.script().packetver;
  const auto look_shown = [](std::array<std::uint8_t, 3> colour) {
    return [=](const Capture& c) {
      return testing::box_of(c,
                             [&](Rgba p) {
                               return test_support::colors_close(
                                   p, rgb(colour[0], colour[1], colour[2]), 12);
                             })
          .has_value();
    };
  };
  // Once the player is in, the zone shows its own monster beside the player.
  servers.answer_zone("PacketCzNotifyActorinit", [v](const testing::ReceivedRequest&) {
    return testing::SessionServers::Answers{
        testing::unit_standing({.id = 170001, .job = kMonsterClass, .at = {4, 2, 0}}, v)};
  });
  ASSERT_TRUE(client.start());
  auto& x = *client.x;

  auto login = testing::bruno_login();
  std::optional<long> clean_kib;
  std::optional<long> flooded_kib;
  login.at_character_select = [&]() -> ::testing::AssertionResult {
    clean_kib = client.program->resident_kib();
    servers.answer_character_before_list([v](const testing::ReceivedRequest&) {
      std::vector<std::uint8_t> flood;
      for (int i = 0; i < kFloodUnits; ++i) {
        const auto at = static_cast<std::uint16_t>(i % 8);
        const auto unit = testing::unit_standing(
            {.id = static_cast<std::uint32_t>(180000 + i), .job = kFloodClass, .at = {at, at, 0}},
            v);
        flood.insert(flood.end(), unit.begin(), unit.end());
      }
      packets::PacketZcSayDialog say;
      say.naid = 110001;
      say.msg = "Ola, viajante";
      packets::PacketZcWaitDialog wait_next;
      wait_next.naid = 110001;
      return testing::SessionServers::Answers{std::move(flood), test_support::wire(say, v),
                                              test_support::wire(wait_next, v)};
    });
    x.tap("Escape");
    if (auto shown = client.wait_for_pixel(testing::kServerListX, kH / 2, rgb(102, 102, 128));
        !shown) {
      return shown << " (the character server list again)";
    }
    x.tap("Return");
    if (!servers.character.wait_for("PacketChEnter", RunningClient::kDeadline, 2)) {
      return ::testing::AssertionFailure() << "no second entry to the character server";
    }
    // Bruno's slot, in the list that followed the flood.
    const auto slot = servers.script().characters[login.character].slot;
    if (auto shown = client.wait_for_screen(
            [&](const Capture& c) {
              return testing::slot_outlined(c, static_cast<std::size_t>(slot));
            },
            "the list again");
        !shown) {
      return shown;
    }
    flooded_kib = client.program->resident_kib();
    return ::testing::AssertionSuccess();
  };
  ASSERT_TRUE(testing::enter_map(client, login));
  ASSERT_TRUE(clean_kib && flooded_kib);
  EXPECT_LT(*flooded_kib - *clean_kib, kFloodMemoryKib)
      << "clean " << *clean_kib << " KiB, after the flood " << *flooded_kib << " KiB";

  // In the game: the zone's monster, nothing of the flood, no NPC's page.
  ASSERT_TRUE(client.wait_for_screen(look_shown(kMonsterColour), "the zone's monster"));
  EXPECT_FALSE(look_shown(kFloodColour)(client.last));
  EXPECT_FALSE(testing::npc_text_shown(client.last));
  ASSERT_TRUE(testing::close_window(client));

  const auto log = client.program->log();
  const auto count = [&](std::string_view text) {
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Ignoring UnitAppeared on the character-server list screen"), 1U) << log;
  EXPECT_EQ(count("Ignoring NpcTextReceived on the character-server list screen"), 1U) << log;
  for (const auto& request : servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// On character select, with nothing chosen, the character server names a
// zone server 1,000 times: no connection is made. The zone then refuses the
// entry of the character chosen, its refusal sent in place of the account
// id it would start with: its notice over the character-server list at
// once, before the keepalive could bring the zone to say more; Enter
// answers it, Enter there enters the character server again, and a new
// choice enters the map.
TEST(LoginEndToEnd, ARefusedZoneEntryLeadsBackToTheCharacterServerListWhereANewTryEnters) {
  const auto script = testing::two_character_script();
  RunningClient client(script, testing::session_files());
  ASSERT_TRUE(client.start());
  auto& x = *client.x;
  auto& servers = client.servers;
  std::atomic<int> entries{0};
  servers.answer_zone_instead(
      "PacketCzEnter2", [&entries, &script](const testing::ReceivedRequest&) {
        std::optional<testing::SessionServers::Answers> refused;
        if (entries++ > 0) return refused;
        packets::PacketZcRefuseEnter refusal;
        refusal.error_code = 1;
        refused = testing::SessionServers::Answers{test_support::wire(refusal, script.packetver)};
        return refused;
      });
  const auto login = testing::bruno_login();
  ASSERT_TRUE(testing::log_in(client, login));
  const auto slot = static_cast<std::size_t>(script.characters[login.character].slot);
  const int slot_x = testing::kSelectX + testing::kSlotX[slot] + 63;
  ASSERT_TRUE(client.wait_for_screen(
      [slot](const Capture& c) { return testing::slot_outlined(c, slot); }, "the slot"));

  packets::PacketHcNotifyZonesvr address;
  address.gid = script.characters[login.character].gid;
  address.map_name = test_support::chars<16>(U"field.gat");
  address.addr.ip = 0x0100007F;
  address.addr.port = static_cast<std::int16_t>(servers.zone.port());
  for (int i = 0; i < 1'000; ++i) {
    servers.character.push(test_support::wire(address, script.packetver));
  }
  const auto ignored = [&client] {
    return client.program->log().find(
               "Ignoring ZoneServerAssigned: it answers nothing the client awaits") !=
           std::string::npos;
  };
  ASSERT_TRUE(testing::wait_until(ignored, RunningClient::kDeadline));
  ASSERT_TRUE(testing::frame_passed(client));
  EXPECT_EQ(servers.zone.connections(), 0);
  EXPECT_EQ(servers.character.connections(), 1);

  // The choice; the zone refuses its entry.
  x.move_to(slot_x, testing::kSlotY);
  x.click(2);
  ASSERT_TRUE(servers.zone.wait_for("PacketCzEnter2", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen(
      [](const Capture& c) {
        return testing::message_box_top(c).has_value() &&
               test_support::colors_close(c.at(testing::kServerListX, kH / 2), rgb(102, 102, 128),
                                          3);
      },
      "the refusal's notice over the character-server list"));
  EXPECT_NE(client.program->log().find("The zone server refused the entry (code 1)"),
            std::string::npos);
  EXPECT_EQ(servers.zone.count("PacketCzNotifyActorinit"), 0U);
  EXPECT_EQ(servers.zone.count("PacketCzRequestTime"), 0U)
      << "the refusal waited for the keepalive's answer";

  // Enter answers the notice; Enter on the list enters the character
  // server again, and the new choice enters the map.
  x.tap("Return");
  ASSERT_TRUE(client.wait_for_screen([](const Capture& c) { return !testing::message_box_top(c); },
                                     "the list without the notice"));
  x.tap("Return");
  ASSERT_TRUE(servers.character.wait_for("PacketChEnter", RunningClient::kDeadline, 2));
  ASSERT_TRUE(client.wait_for_screen(
      [slot](const Capture& c) { return testing::slot_outlined(c, slot); }, "the slot again"));
  x.move_to(slot_x, testing::kSlotY);
  x.click(2);
  ASSERT_TRUE(servers.character.wait_for("PacketChSelectChar", RunningClient::kDeadline, 2));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzNotifyActorinit", RunningClient::kDeadline));
  EXPECT_TRUE(client.wait_for_pixel(testing::kMapProbeX, testing::kMapProbeY,
                                    patch(script.entry.x / 2, script.entry.y / 2)));
  EXPECT_EQ(servers.zone.connections(), 2);
}

// Full screen asked for where no window manager grants it (the tests' X
// server runs none): the window keeps its size, and the interface is laid
// out for that size, the account windows in its middle, on every screen of
// the way into the map.
TEST(LoginEndToEnd, FullScreenNoWindowManagerGrantsLaysTheScreensOutInTheWindow) {
  RunningClient client(testing::two_character_script(), testing::session_files(),
                       [](client::config::Config& config) { config.fullscreen = true; });
  ASSERT_TRUE(client.start());
  ASSERT_TRUE(client.wait_for_pixel(testing::kLoginX + 1, testing::kLoginY + 1, rgb(199, 148, 56),
                                    RunningClient::kStartDeadline));
  EXPECT_EQ(client.x->window_size(), (std::pair{kW, kH}));
  const auto login = testing::bruno_login();
  ASSERT_TRUE(testing::enter_map(client, login));
  EXPECT_EQ(client.x->window_size(), (std::pair{kW, kH}));
  ASSERT_TRUE(testing::close_window(client));
  testing::expect_clean_session(client, login);
}

}  // namespace
}  // namespace kelvanor::client_core::login_end_to_end
