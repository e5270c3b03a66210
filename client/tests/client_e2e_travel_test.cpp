// Travel and messages in the real program, as a player meets them:
// kelvanor-client started in a folder of its own, driven only by key and
// button events through the X server, against scripted servers on
// 127.0.0.1. The player dies and asks to go back to the save point; the
// zone moves the player between the maps of the archive (on the same zone
// server, and to another zone server, which the client connects to anew,
// leaving the marks an NPC put on the last map's minimap behind)
// and to a map the archive lacks or whose ground is damaged, whose notice
// offers the way back, and which the client never says it arrived on; a
// move to another zone server or a lost connection leaves an NPC's
// conversation and a question behind, the system menu's own among them;
// and
// the player whispers, refuses whispers from a name and writes a mail;
// the zone moves the player to another cell of the map on screen, where a
// monster is hovered and attacked. A town whose music is a damaged file
// and hit sounds that are damaged files leave the game going, each failure
// logged once. An account server that never answers the login is given up
// at its deadline with a notice, and the login can be tried again. Each
// step is checked on the screen and in what the servers receive.
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/name.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/party.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>
#include <kelvanor/test_support/wav_writer.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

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
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A namespace of its own: the unity build compiles the end-to-end topics
// together.
namespace kelvanor::client_core::travel_end_to_end {
namespace {

using namespace std::chrono_literals;
using test_support::Capture;
using test_support::Rgba;
using testing::CursorShape;
using testing::ink_bands;
using testing::PixelBox;
using testing::ReceivedRequest;
using testing::RunningClient;
using testing::SessionServers;
using testing::text_of;

constexpr std::uint32_t kLoopback = 0x0100007F;
// The player enters "field" (the patchwork map) on (2, 2), in ground cell
// (1, 1), and every map on the same cell; "town" is one flat colour;
// "broken" has a damaged ground file; "nowhere" is not in the archive.
constexpr packets::Cell kEntry{2, 2, 0};
// Where the pointer rests while the screen is read: bare ground, off every
// window.
constexpr int kRestX = 230;
constexpr int kRestY = 235;
// The player's look (a novice's body, small enough to leave the ground
// under the camera in view) and a monster's, each of a colour of its own.
constexpr std::array<std::uint8_t, 3> kPlayerColour{90, 20, 120};
constexpr std::array<std::uint8_t, 3> kMonsterColour{20, 200, 60};
constexpr std::uint16_t kNovice = 0;
constexpr std::uint32_t kMonster = 170001;
constexpr std::uint16_t kMonsterClass = 1002;

Rgba colour_of(std::array<std::uint8_t, 3> c) { return {c[0], c[1], c[2], 255}; }

// A map name as the map messages carry it.
std::array<char32_t, 16> map_field(std::u32string_view name) {
  return test_support::chars<16>(name);
}

// The zone's move of the player to another map of the same zone server.
SessionServers::Answers map_change(std::u32string_view map, packets::Cell at,
                                   packets::PacketVer ver) {
  packets::PacketZcNpcackMapmove m;
  m.map_name = map_field(map);
  m.x_pos = static_cast<std::int16_t>(at.x);
  m.y_pos = static_cast<std::int16_t>(at.y);
  return {test_support::wire(m, ver)};
}

// The zone's move of the player to `map` on the zone server at `port` of
// this machine, onto the entry cell.
std::vector<std::uint8_t> server_move(std::u32string_view map, std::uint16_t port,
                                      packets::PacketVer ver) {
  packets::PacketZcNpcackServermove move;
  move.map_name = map_field(map);
  move.x_pos = static_cast<std::int16_t>(kEntry.x);
  move.y_pos = static_cast<std::int16_t>(kEntry.y);
  move.addr.ip = kLoopback;
  move.addr.port = static_cast<std::int16_t>(port);
  return test_support::wire(move, ver);
}

// The cursor is drawn at (x, y): a frame has seen the pointer there.
std::function<bool(const Capture&)> cursor_at(int x, int y) {
  return [=](const Capture& c) { return testing::cursor_shape_at(c, x, y).has_value(); };
}

class TravelEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    script_.characters = {{U"Ana", 150001, 0}};
    script_.entry = kEntry;
    auto files = testing::base_files();
    testing::add_patchwork_map(files, script_.map);
    testing::add_map(files, "town");
    testing::add_map(files, "broken");
    files["data/broken.gnd"] = {'G', 'R', 'G', 'N', 1, 7};
    testing::add_cursor_files(files);
    testing::add_player_look(files, kNovice, true, kPlayerColour, 10, 10);
    testing::add_class_look(files, kMonsterClass, kMonsterColour, 30, 30);
    // The chat window's pictures, one light grey each: its input row then
    // shows what is typed into it (black) as the player sees it.
    for (const auto path : ui_component::game::ChatWindow::grf_texture_paths()) {
      files[std::string(path)] = testing::solid_bmp(8, 8, {200, 205, 215});
    }
    add_files(files);
    client_.emplace(script_, files);
    ASSERT_TRUE(client_->start());
    ASSERT_TRUE(testing::enter_map(*client_));
    ASSERT_TRUE(rest_pointer());
  }

  // What a topic adds to the archive.
  virtual void add_files(testing::ArchiveFiles& files) { (void)files; }

  [[nodiscard]] packets::PacketVer ver() const { return script_.packetver; }
  RunningClient& client() { return *client_; }
  testing::SessionServer& zone() { return client_->servers.zone; }

  ::testing::AssertionResult rest_pointer() {
    return client_->point_at(kRestX, kRestY, cursor_at(kRestX, kRestY), "the cursor at rest");
  }

  // Points at (x, y) until the face pixel (fx, fy) of the button there
  // changes from its idle colour (it lights under the pointer), then
  // clicks it.
  ::testing::AssertionResult press(int x, int y, int fx, int fy, const std::string& what) {
    const Rgba idle = client_->last.at(fx, fy);
    auto lit = client_->point_at(
        x, y, [&](const Capture& c) { return !test_support::colors_close(c.at(fx, fy), idle, 8); },
        "the lit " + what);
    if (lit) client_->x->click();
    return lit;
  }

  // A bow's reach: a monster two cells away is in it.
  void give_bow_reach() {
    packets::PacketZcAttackRange range;
    range.current_att_range = 9;
    zone().push(test_support::wire(range, ver()));
  }

  // The zone names the monster "Lunatico" when asked.
  void answer_monster_name() {
    client_->servers.answer_zone("PacketCzReqname", [v = ver()](const ReceivedRequest& r) {
      SessionServers::Answers out;
      const auto asked = packets::PacketCzReqname::from(r.bytes, v);
      if (asked && asked->aid == kMonster)
        out.push_back(testing::unit_name(kMonster, U"Lunatico", v));
      return out;
    });
  }

  // The zone shows the monster on cell `at`: it is hovered (the attack
  // cursor and a name request for it) and, clicked, attacked.
  ::testing::AssertionResult attack_monster_shown_at(packets::Cell at) {
    auto& c = *client_;
    const auto v = ver();
    const auto monster =
        testing::show_unit(c, {.id = kMonster, .job = kMonsterClass, .at = at}, kMonsterColour);
    if (!monster) return ::testing::AssertionFailure() << "the monster is not drawn";
    const int mx = monster->centre_x();
    const int my = monster->centre_y();
    if (auto hovered = c.point_at(mx, my, testing::cursor_shows(CursorShape::Attack, mx, my),
                                  "the attack cursor over the monster");
        !hovered) {
      return hovered;
    }
    if (!zone().wait_for("PacketCzReqname", RunningClient::kDeadline)) {
      return ::testing::AssertionFailure() << "no name request for the hovered monster";
    }
    const auto asked = packets::PacketCzReqname::from(zone().last("PacketCzReqname")->bytes, v);
    if (!asked || asked->aid != kMonster) {
      return ::testing::AssertionFailure() << "the name asked for another unit";
    }
    c.x->click();
    if (!zone().wait_for("PacketCzRequestAct", RunningClient::kDeadline)) {
      return ::testing::AssertionFailure() << "no attack on the clicked monster";
    }
    const auto attack =
        packets::PacketCzRequestAct::from(zone().first("PacketCzRequestAct")->bytes, v);
    if (!attack || attack->target_gid != kMonster || attack->action != 7) {
      return ::testing::AssertionFailure() << "the click sent another action";
    }
    return ::testing::AssertionSuccess();
  }

  // The town's one colour under the player.
  ::testing::AssertionResult town_ground_drawn() {
    const Rgba town = colour_of(testing::kGroundColor);
    return client_->wait_for_screen(
        [&](const Capture& s) {
          return test_support::colors_close(s.at(testing::kMapProbeX, testing::kMapProbeY), town,
                                            2);
        },
        "the town's ground");
  }

  // The zone lets the player into "town" on its second connection: the
  // entry asked there, the map said loaded, and the town's ground drawn
  // under the player.
  ::testing::AssertionResult entered_town_on_a_second_connection() {
    if (!zone().wait_for("PacketCzEnter2", RunningClient::kDeadline, 2)) {
      return ::testing::AssertionFailure() << "no entry asked on a second connection";
    }
    if (!zone().wait_for("PacketCzNotifyActorinit", RunningClient::kDeadline, 2)) {
      return ::testing::AssertionFailure() << "the town was not said loaded";
    }
    return town_ground_drawn();
  }

  // Clicks at (x, y) once a frame has drawn the cursor there.
  ::testing::AssertionResult click_at(int x, int y, const std::string& what) {
    auto seen = client_->point_at(x, y, cursor_at(x, y), "the cursor on " + what);
    if (seen) client_->x->click();
    return seen;
  }

  // Escape opens the system menu, and its "Selecionar personagem" row
  // (the sixth of seven without the archive's pictures) asks "Tem
  // certeza?".
  ::testing::AssertionResult ask_for_character_select();

  testing::SessionScript script_;
  std::optional<RunningClient> client_;
};

// The system menu: 210 wide, centred, 28 pixels a row and 20 more, its
// edge one pixel of grey-blue.
constexpr int kMenuLeft = (RunningClient::kWidth - 210) / 2;
const Rgba kMenuEdge{128, 128, 153, 255};

// The menu of `rows` rows stands there, and no taller one.
bool menu_of_rows(const Capture& c, int rows) {
  const int height = 28 * rows + 20;
  const int top = (RunningClient::kHeight - height) / 2;
  const auto edge = [&](int x, int y) {
    return test_support::colors_close(c.at(x, y), kMenuEdge, 3);
  };
  return edge(kMenuLeft, top + 2) && edge(kMenuLeft, top + height - 3) &&
         edge(kMenuLeft + 209, top + height / 2) && edge(kMenuLeft + 100, top + height - 1) &&
         !edge(kMenuLeft, top - 2);
}

::testing::AssertionResult TravelEndToEnd::ask_for_character_select() {
  auto& c = *client_;
  c.x->tap("Escape");
  if (auto shown =
          c.wait_for_screen([](const Capture& s) { return menu_of_rows(s, 7); }, "the system menu");
      !shown) {
    return shown;
  }
  const int menu_top = (RunningClient::kHeight - (28 * 7 + 20)) / 2;
  const int row_top = menu_top + 12 + 28 * 5;
  if (auto pressed = press(RunningClient::kWidth / 2, row_top + 12, kMenuLeft + 14, row_top + 2,
                           "character select row");
      !pressed) {
    return pressed;
  }
  return c.wait_for_screen(
      [](const Capture& s) { return testing::question_shown(s) && !menu_of_rows(s, 7); },
      "the question \"Tem certeza?\"");
}

// The missing-map notice: a 340 x 150 panel centred on the window, its
// edge light blue, over the whole screen dimmed.
constexpr int kNoticeLeft = (RunningClient::kWidth - 340) / 2;
constexpr int kNoticeTop = (RunningClient::kHeight - 150) / 2;
const Rgba kNoticeEdge{128, 158, 230, 255};

bool notice_shown(const Capture& c) {
  const auto edge = [&](int x, int y) {
    return test_support::colors_close(c.at(x, y), kNoticeEdge, 3);
  };
  return edge(kNoticeLeft, kNoticeTop + 75) && edge(kNoticeLeft + 339, kNoticeTop + 75) &&
         edge(kNoticeLeft + 170, kNoticeTop + 149);
}

// The notice's warp button, 78 pixels under its top.
constexpr int kWarpY = kNoticeTop + 78;

// The field's ground under the player, with no notice over it.
bool field_without_notice(const Capture& s) {
  return !notice_shown(s) &&
         test_support::colors_close(s.at(testing::kMapProbeX, testing::kMapProbeY),
                                    testing::patch(kEntry.x / 2, kEntry.y / 2), 2);
}

// The minimap in the top-right corner, and an NPC's mark on it: a cross
// of the mark's colour (blinking) at the mark's cell.
const PixelBox kMinimap{510, 2, 637, 129};

SessionServers::Answers minimap_mark(std::uint8_t id, packets::Cell at, std::uint32_t colour,
                                     packets::PacketVer ver) {
  packets::PacketZcCompass mark;
  mark.naid = 110001;
  mark.atype = 1;  // kept until removed
  mark.x_pos = at.x;
  mark.y_pos = at.y;
  mark.id_ = id;
  mark.color = colour;
  return {test_support::wire(mark, ver)};
}

int minimap_pixels(const Capture& c, Rgba colour) {
  return testing::pixels_of(c, colour, 8, kMinimap);
}

TEST_F(TravelEndToEnd, DeathSavePointOnAnotherZoneServerThenAMissingMapAndTheWayBack) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  const auto player = c.servers.script().account_id;

  // An NPC of the field marks a cell on the minimap, to stay.
  const Rgba field_mark{255, 0, 255, 255};
  zone().push(minimap_mark(1, {6, 5, 0}, 0xFF00FF, v).front());
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& s) { return minimap_pixels(s, field_mark) > 10; },
                        "the field's mark on the minimap"));

  // The zone says the player died: the menu of the dead opens, three rows
  // ("Voltar ao ponto salvo", "Selecionar personagem", "Sair do jogo"),
  // and Escape does not close it.
  EXPECT_FALSE(menu_of_rows(c.last, 3));
  zone().push(testing::unit_leaving(player, testing::Leaving::Died, v));
  ASSERT_TRUE(c.wait_for_screen([](const Capture& s) { return menu_of_rows(s, 3); },
                                "the menu of the dead"));
  x.tap("Escape");

  // Its first row asks to go back to the save point, which stands in
  // "town", another map of the archive, on another zone server (this one,
  // on a new connection): the client connects anew and enters there, the
  // menu goes and the town's ground is drawn under the player.
  c.servers.answer_zone("PacketCzRestart", [&zone = zone(), v](const ReceivedRequest&) {
    return SessionServers::Answers{server_move(U"town.gat", zone.port(), v)};
  });
  const int menu_top = (RunningClient::kHeight - 104) / 2;
  ASSERT_TRUE(press(RunningClient::kWidth / 2, menu_top + 24, kMenuLeft + 14, menu_top + 14,
                    "save point row"));
  ASSERT_TRUE(zone().wait_for("PacketCzRestart", RunningClient::kDeadline));
  const auto restart = packets::PacketCzRestart::from(zone().first("PacketCzRestart")->bytes);
  ASSERT_TRUE(restart);
  EXPECT_EQ(restart->atype, 0);
  ASSERT_TRUE(zone().wait_for("PacketCzEnter2", RunningClient::kDeadline, 2));
  EXPECT_EQ(zone().connections(), 2);
  ASSERT_TRUE(rest_pointer());
  const Rgba town = colour_of(testing::kGroundColor);
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& s) {
        return !menu_of_rows(s, 3) &&
               test_support::colors_close(s.at(testing::kMapProbeX, testing::kMapProbeY), town, 2);
      },
      "the town's ground without the menu of the dead"));
  ASSERT_TRUE(zone().wait_for("PacketCzNotifyActorinit", RunningClient::kDeadline, 2));
  // The town's minimap has none of the field's marks: a mark of the town's
  // shows, and the field's does not beside it.
  const Rgba town_mark{255, 255, 0, 255};
  zone().push(minimap_mark(2, {1, 6, 0}, 0xFFFF00, v).front());
  ASSERT_TRUE(c.wait_for_screen([&](const Capture& s) { return minimap_pixels(s, town_mark) > 10; },
                                "the town's mark on the minimap"));
  EXPECT_EQ(minimap_pixels(c.last, field_mark), 0) << "the field's mark in the town";
  // Alive again: Escape opens the ordinary menu, seven rows, and closes it.
  x.tap("Escape");
  ASSERT_TRUE(
      c.wait_for_screen([](const Capture& s) { return menu_of_rows(s, 7); }, "the system menu"));
  x.tap("Escape");
  ASSERT_TRUE(c.wait_for_screen([](const Capture& s) { return !menu_of_rows(s, 7); },
                                "the system menu closed"));

  // The zone moves the player, on the same zone server, to "nowhere",
  // which the archive lacks: the notice of the missing map stands over the
  // dimmed town, and the client does not say it arrived.
  const Capture in_town = c.last;
  zone().push(map_change(U"nowhere.gat", kEntry, v).front());
  ASSERT_TRUE(c.wait_for_screen(notice_shown, "the missing-map notice"));
  // Lit ground right of the panel (the player stands on the same cell, so
  // the view is the same), dimmed to 45 per cent.
  const auto beside = testing::box_of(
      in_town, [](Rgba p) { return p.r > 100; },
      PixelBox{kNoticeLeft + 340 + 2, kNoticeTop, kNoticeLeft + 340 + 40, kNoticeTop + 100});
  ASSERT_TRUE(beside) << "no lit town ground beside the notice's place";
  const Rgba lit = in_town.at(beside->left, beside->top);
  const auto dim = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 0.45F); };
  EXPECT_TRUE(test_support::colors_close(c.last.at(beside->left, beside->top),
                                         {dim(lit.r), dim(lit.g), dim(lit.b), 255}, 3))
      << lit << " became " << c.last.at(beside->left, beside->top);

  // "Warp to Vudirivi" says the recovery command aloud; the zone moves the
  // player back to "field", which loads: the notice goes and the
  // patchwork is drawn under the player again.
  c.servers.answer_zone("PacketCzPlayerChat", [v](const ReceivedRequest&) {
    return map_change(U"field.gat", kEntry, v);
  });
  ASSERT_TRUE(
      press(RunningClient::kWidth / 2, kWarpY + 13, kNoticeLeft + 24, kWarpY + 4, "warp button"));
  ASSERT_TRUE(zone().wait_for("PacketCzPlayerChat", RunningClient::kDeadline));
  // Said after the move to "nowhere": what the client told of that move
  // came before it.
  EXPECT_EQ(zone().count("PacketCzNotifyActorinit"), 2U) << "the missing map reported as loaded";
  const auto said = packets::PacketCzPlayerChat::from(zone().first("PacketCzPlayerChat")->bytes);
  ASSERT_TRUE(said);
  EXPECT_EQ(std::string(said->msg.c_str()), "Ana : @go vudirivi");
  ASSERT_TRUE(rest_pointer());
  ASSERT_TRUE(c.wait_for_screen(field_without_notice, "the field's ground without the notice"));
  ASSERT_TRUE(zone().wait_for("PacketCzNotifyActorinit", RunningClient::kDeadline, 3));

  EXPECT_EQ(zone().count("PacketCzRestart"), 1U);
  EXPECT_EQ(zone().count("PacketCzPlayerChat"), 1U);
  // The clicks on the menu and the notice went to them, not to the ground.
  EXPECT_EQ(zone().count("PacketCzRequestMove"), 0U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// The chat window's log: 550 wide at the bottom-left corner, 168 high,
// over its input row.
const PixelBox kChatLog{4, RunningClient::kHeight - 22 - 168 - 4, 4 + 549,
                        RunningClient::kHeight - 22 - 4 - 1};
const PixelBox kChatRow{4, RunningClient::kHeight - 22 - 4, 4 + 549,
                        RunningClient::kHeight - 4 - 1};
// The whisper name field at the row's left, the message field right of it.
const PixelBox kNameField{10, kChatRow.top + 2, 88, kChatRow.bottom - 2};
const PixelBox kMessageField{106, kChatRow.top + 2, 300, kChatRow.bottom - 2};

bool whisper_ink(Rgba p) { return p.r > 200 && p.g > 200 && p.b < 40; }
bool error_ink(Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool system_ink(Rgba p) { return p.r > 200 && p.g > 200 && p.b > 70 && p.b < 140; }
// Text typed into a field: black on its light ground.
bool dark_ink(Rgba p) { return p.r < 110 && p.g < 110 && p.b < 110; }

// More typed ink in the box than the caret alone makes.
std::function<bool(const Capture&)> typed_in(const PixelBox& field) {
  return [=](const Capture& c) { return testing::pixels_where(c, dark_ink, field) > 20; };
}

// Enter opens the input row again, its name field keeping the last name
// whispered to: the message typed next goes to that name.
::testing::AssertionResult reopen_with_kept_name(RunningClient& c, const std::string& what) {
  const Capture before = c.last;
  c.x->tap("Return");
  return c.wait_for_screen(
      [&](const Capture& s) {
        return testing::pixels_changed(before, s, kChatRow) > 4000 && typed_in(kNameField)(s);
      },
      what);
}

// Enter opens the input row; Tab moves to the name field, where `name` is
// typed; Tab back to the message, `message`, and Enter sends the whisper.
// Each text shows in its field before the next key.
::testing::AssertionResult whisper(RunningClient& c, const std::string& name,
                                   const std::string& message) {
  auto& x = *c.x;
  const Capture closed = c.last;
  x.tap("Return");
  if (auto row = c.wait_for_screen(
          [&](const Capture& s) { return testing::pixels_changed(closed, s, kChatRow) > 4000; },
          "the chat input row");
      !row) {
    return row;
  }
  x.tap("Tab");
  x.type(name);
  if (auto typed = c.wait_for_screen(typed_in(kNameField), "the typed name"); !typed) return typed;
  x.tap("Tab");
  x.type(message);
  if (auto typed = c.wait_for_screen(typed_in(kMessageField), "the typed message"); !typed) {
    return typed;
  }
  x.tap("Return");
  return ::testing::AssertionSuccess();
}

TEST_F(TravelEndToEnd, WhispersGoAndComeAndAMailIsWrittenAndSent) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  // The zone delivers "ola amiga" and finds nobody for any other whisper.
  c.servers.answer_zone("PacketCzWhisper", [v](const ReceivedRequest& r) {
    packets::PacketZcAckWhisper ack;
    const auto sent = packets::PacketCzWhisper::from(r.bytes);
    ack.result = sent && sent->msg == "ola amiga" ? 0 : 1;
    return SessionServers::Answers{test_support::wire(ack, v)};
  });

  ASSERT_TRUE(whisper(c, "Bia", "ola amiga"));
  ASSERT_TRUE(zone().wait_for("PacketCzWhisper", RunningClient::kDeadline));
  const auto first = packets::PacketCzWhisper::from(zone().first("PacketCzWhisper")->bytes);
  ASSERT_TRUE(first);
  EXPECT_EQ(text_of(first->receiver), "Bia");
  EXPECT_EQ(first->msg, "ola amiga");
  EXPECT_EQ(zone().count("PacketCzPlayerChat"), 0U) << "the whisper also went out as chat";

  // Delivered: its line stands in the log in the whispers' yellow; then a
  // whisper from Bia comes in, a second yellow line.
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& s) { return ink_bands(s, whisper_ink, kChatLog) == 1; },
                        "the sent whisper's line"));
  packets::PacketZcWhisper incoming;
  incoming.sender = test_support::chars<24>(U"Bia");
  incoming.msg = std::string("tudo bem?") + '\0';
  zone().push(test_support::wire(incoming, v));
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& s) { return ink_bands(s, whisper_ink, kChatLog) == 2; },
                        "the received whisper's line"));

  // The name field keeps the name: Enter, "voce esta ai" and Enter
  // whisper to Bia again, and the zone's refusal stands in the log in red.
  ASSERT_TRUE(reopen_with_kept_name(c, "the input row with the kept name"));
  EXPECT_EQ(ink_bands(c.last, error_ink, kChatLog), 0);
  // Typed and sent at once, as a quick typist does: the last keys and
  // the Enter may reach one frame, and the whole line goes.
  x.type("voce esta ai");
  x.tap("Return");
  ASSERT_TRUE(zone().wait_for("PacketCzWhisper", RunningClient::kDeadline, 2));
  const auto second = packets::PacketCzWhisper::from(zone().last("PacketCzWhisper")->bytes);
  ASSERT_TRUE(second);
  EXPECT_EQ(text_of(second->receiver), "Bia");
  EXPECT_EQ(second->msg, "voce esta ai");
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& s) { return ink_bands(s, error_ink, kChatLog) == 1; },
                        "the refused whisper's line"));

  // "/ex Bia" refuses Bia's whispers: the zone hears CF 00, the name
  // NUL-padded to 24 bytes and the type 0, and answers about that type; its
  // answer stands in the log as a system line.
  c.servers.answer_zone("PacketCzSettingWhisperPc", [v](const ReceivedRequest& r) {
    packets::PacketZcSettingWhisperPc answer;
    answer.atype = r.bytes.size() == 27 ? r.bytes[26] : 1;
    answer.result = 0;
    return SessionServers::Answers{test_support::wire(answer, v)};
  });
  const Capture before_block = c.last;
  x.tap("Return");
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& s) { return testing::pixels_changed(before_block, s, kChatRow) > 4000; },
      "the input row for /ex"));
  EXPECT_EQ(ink_bands(c.last, system_ink, kChatLog), 0);
  x.type("/ex Bia");
  x.tap("Return");
  ASSERT_TRUE(zone().wait_for("PacketCzSettingWhisperPc", RunningClient::kDeadline));
  std::vector<std::uint8_t> refuse_bia{0xCF, 0x00, 'B', 'i', 'a'};
  refuse_bia.resize(27, 0x00);
  EXPECT_EQ(zone().first("PacketCzSettingWhisperPc")->bytes, refuse_bia);
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& s) { return ink_bands(s, system_ink, kChatLog) == 1; },
                        "the answer's line"));

  // The zone opens the mailbox, at (260, 60) in its texture-less look, and
  // the client asks for its list.
  constexpr int kMailX = 260;
  constexpr int kMailY = 60;
  const Rgba mail_body{250, 251, 255, 255};
  packets::PacketZcMailWindows mailbox;
  mailbox.atype = 0;
  zone().push(test_support::wire(mailbox, v));
  ASSERT_TRUE(zone().wait_for("PacketCzMailGetList", RunningClient::kDeadline));
  // The attachment slot of the form: bare window body in the inbox.
  const int slot_x = kMailX + 247 + 12;
  const int slot_y = kMailY + 333 + 12;
  const auto composing = [&](const Capture& s) {
    return !test_support::colors_close(s.at(slot_x, slot_y), mail_body, 6);
  };
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& s) {
        return test_support::colors_close(s.at(kMailX + 150, kMailY + 200), mail_body, 1) &&
               !composing(s);
      },
      "the mailbox's inbox"));

  // The write tab shows the form; each field takes its text after a click
  // on it: recipient, subject, body and an amount of zeny.
  ASSERT_TRUE(click_at(kMailX + 13, kMailY + 109, "the write tab"));
  ASSERT_TRUE(c.wait_for_screen(composing, "the mail form"));
  struct Field {
    const char* what;
    PixelBox box;
    const char* text;
  };
  const Field fields[] = {
      {"recipient", {kMailX + 88, kMailY + 34, kMailX + 88 + 149, kMailY + 34 + 15}, "Bia"},
      {"subject", {kMailX + 88, kMailY + 64, kMailX + 88 + 169, kMailY + 64 + 15}, "Oi"},
      {"body", {kMailX + 38, kMailY + 98, kMailX + 38 + 243, kMailY + 98 + 19}, "Tudo bem"},
      {"zeny", {kMailX + 135, kMailY + 340, kMailX + 135 + 64, kMailY + 340 + 15}, "500"},
  };
  for (const auto& field : fields) {
    SCOPED_TRACE(field.what);
    const int before = testing::pixels_where(c.last, dark_ink, field.box);
    ASSERT_TRUE(click_at(field.box.left + 4, field.box.centre_y(), field.what));
    x.type(field.text);
    ASSERT_TRUE(c.wait_for_screen(
        [&](const Capture& s) {
          return testing::pixels_where(s, dark_ink, field.box) > before + 20;
        },
        std::string("the typed ") + field.what));
  }

  // "Enviar" sends the zeny, then the mail; the zone's word that it went
  // brings the inbox back, with a new list asked for, and "Mail sent." in
  // the log.
  c.servers.answer_zone("PacketCzMailSend", [v](const ReceivedRequest&) {
    packets::PacketZcMailReqSend sent;
    sent.result = 0;
    return SessionServers::Answers{test_support::wire(sent, v)};
  });
  EXPECT_EQ(
      ink_bands(c.last, system_ink, {kChatLog.left, kChatLog.top, kMailX - 1, kChatLog.bottom}), 1);
  ASSERT_TRUE(press(kMailX + 200 + 21, kMailY + 373 + 10, kMailX + 200 + 3, kMailY + 373 + 3,
                    "send button"));
  ASSERT_TRUE(zone().wait_for("PacketCzMailSend", RunningClient::kDeadline));
  const auto zeny = zone().first("PacketCzMailAddItem");
  ASSERT_TRUE(zeny) << "no zeny attached";
  const auto added = packets::PacketCzMailAddItem::from(zeny->bytes);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->index, 0);
  EXPECT_EQ(added->count, 500);
  const auto mail = zone().first("PacketCzMailSend")->bytes;
  const auto header = packets::PacketCzMailSend::from(mail);
  ASSERT_TRUE(header);
  EXPECT_EQ(text_of(header->receive_name), "Bia");
  EXPECT_EQ(text_of(header->header), "Oi");
  // The body: its length in one byte after the fixed part, then its bytes.
  ASSERT_GE(mail.size(), 69U);
  EXPECT_EQ(mail[68], 8);
  EXPECT_EQ(std::string(mail.begin() + 69, mail.end()), "Tudo bem");
  ASSERT_TRUE(rest_pointer());
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& s) {
        return !composing(s) &&
               ink_bands(s, system_ink,
                         {kChatLog.left, kChatLog.top, kMailX - 1, kChatLog.bottom}) == 2;
      },
      "the inbox again and the sent mail's line"));
  ASSERT_TRUE(zone().wait_for("PacketCzMailGetList", RunningClient::kDeadline, 2));

  EXPECT_EQ(zone().count("PacketCzWhisper"), 2U);
  EXPECT_EQ(zone().count("PacketCzSettingWhisperPc"), 1U);
  EXPECT_EQ(zone().count("PacketCzMailSend"), 1U);
  EXPECT_EQ(zone().count("PacketCzRequestMove"), 0U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// Around a move to another zone server: a whisper the zone never answers
// is still awaited when the zone moves the player; the chat says it went
// unanswered (a red line). A whisper typed before the new zone accepts
// the entry is held back with the system line "Aguarde a resposta do
// servidor." and reaches no server; once the zone lets the player in, the
// next whisper goes out on the new connection.
TEST_F(TravelEndToEnd, AWhisperAroundAMoveToAnotherZoneServer) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  // The first zone connection's entry is answered as usual; the next one's
  // waits until the test lets the player in.
  std::atomic<bool> hold_entry = false;
  c.servers.answer_zone_instead(
      "PacketCzEnter2",
      [&hold_entry](const ReceivedRequest&) -> std::optional<SessionServers::Answers> {
        if (hold_entry) return SessionServers::Answers{};
        return std::nullopt;
      });

  ASSERT_TRUE(whisper(c, "Bia", "oi"));
  ASSERT_TRUE(zone().wait_for("PacketCzWhisper", RunningClient::kDeadline));
  EXPECT_EQ(ink_bands(c.last, error_ink, kChatLog), 0);

  // The zone moves the player to the field on a new connection, whose entry
  // it leaves unanswered: the whisper in flight is told unanswered.
  hold_entry = true;
  zone().push(server_move(U"field.gat", zone().port(), v));
  ASSERT_TRUE(zone().wait_for("PacketCzEnter2", RunningClient::kDeadline, 2));
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& s) { return ink_bands(s, error_ink, kChatLog) == 1; },
                        "the unanswered whisper's line"));

  // Typed before the entry is accepted: held back, with the known line.
  ASSERT_TRUE(reopen_with_kept_name(c, "the input row with the kept name"));
  x.type("ainda ai");
  x.tap("Return");
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& s) { return ink_bands(s, system_ink, kChatLog) == 1; },
                        "the held-back whisper's line"));
  EXPECT_EQ(zone().count("PacketCzWhisper"), 1U) << "a whisper went out before the entry stood";

  // The zone lets the player in; the next whisper goes out.
  hold_entry = false;
  packets::PacketZcAcceptEnter2 accept;
  accept.start_time = c.servers.zone_tick();
  accept.pos_dir = test_support::pos_dir(kEntry.x, kEntry.y, 0);
  zone().push(c.servers.account_id_bytes());
  zone().push(test_support::wire(accept, v));
  ASSERT_TRUE(zone().wait_for("PacketCzNotifyActorinit", RunningClient::kDeadline, 2));
  ASSERT_TRUE(rest_pointer());
  ASSERT_TRUE(c.wait_for_screen(field_without_notice, "the field's ground after the move"));
  ASSERT_TRUE(reopen_with_kept_name(c, "the input row after the move"));
  x.type("voltei");
  x.tap("Return");
  ASSERT_TRUE(zone().wait_for("PacketCzWhisper", RunningClient::kDeadline, 2));
  const auto next = packets::PacketCzWhisper::from(zone().last("PacketCzWhisper")->bytes);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->msg, "voltei");
  EXPECT_EQ(zone().count("PacketCzWhisper"), 2U);
}

TEST_F(TravelEndToEnd, AWarpWithinTheMapKeepsThePlayerAndTheUnitsThereInReach) {
  auto& c = client();
  const auto v = ver();
  answer_monster_name();
  give_bow_reach();
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& s) { return testing::look_box(s, kPlayerColour).has_value(); },
      "the player"));

  // The zone moves the player to another cell of "field", the map on
  // screen (a fly wing, a warp within a town): the camera follows to the
  // patch of ground cell (1, 2), and the player is drawn there.
  constexpr packets::Cell kWarpTo{2, 4, 0};
  zone().push(map_change(U"field.gat", kWarpTo, v).front());
  ASSERT_TRUE(zone().wait_for("PacketCzNotifyActorinit", RunningClient::kDeadline, 2));
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& s) {
        return test_support::colors_close(s.at(testing::kMapProbeX, testing::kMapProbeY),
                                          testing::patch(1, 2), 2);
      },
      "the ground of the cell warped to"));
  const auto player = [](const Capture& s) {
    const auto box = testing::look_box(s, kPlayerColour);
    return box && std::abs(box->centre_x() - RunningClient::kWidth / 2) < 20;
  };
  ASSERT_TRUE(c.wait_for_screen(player, "the player at the cell warped to"));

  // A monster the zone shows there, two cells right of the player, is
  // hovered (the attack cursor and one name request) and, clicked,
  // attacked.
  ASSERT_TRUE(attack_monster_shown_at({4, 4, 0}));
  EXPECT_TRUE(player(c.last));
  EXPECT_EQ(zone().count("PacketCzReqname"), 1U);
  EXPECT_EQ(zone().count("PacketCzRequestMove"), 0U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// A map whose ground file is damaged is not entered: its notice stands
// over a screen with no map left on it, the client never tells the zone it
// arrived there, and the damaged map is reported once however often the
// zone sends the player there. Warped back to "field", the player checks
// in, and a monster the zone shows there is hovered and attacked.
TEST_F(TravelEndToEnd, ADamagedMapIsNotReportedAsLoadedAndTheWayBackLeadsToUnitsInReach) {
  auto& c = client();
  const auto v = ver();
  answer_monster_name();
  give_bow_reach();

  // Lit ground right of where the notice will stand.
  const PixelBox beside{kNoticeLeft + 340 + 2, kNoticeTop, kNoticeLeft + 340 + 40,
                        kNoticeTop + 100};
  const auto lit = [](Rgba p) { return p.r > 60 || p.g > 60 || p.b > 60; };
  ASSERT_GT(testing::pixels_where(c.last, lit, beside), 0) << "no field ground beside";
  zone().push(map_change(U"broken.gat", kEntry, v).front());
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& s) {
        return notice_shown(s) && testing::pixels_where(s, lit, beside) == 0;
      },
      "the notice over a screen without the field"));

  // "Warp to Vudirivi": the zone sends the player to "broken" once more,
  // then to "field".
  c.servers.answer_zone("PacketCzPlayerChat", [v](const ReceivedRequest&) {
    auto answers = map_change(U"broken.gat", kEntry, v);
    answers.push_back(map_change(U"field.gat", kEntry, v).front());
    return answers;
  });
  ASSERT_TRUE(
      press(RunningClient::kWidth / 2, kWarpY + 13, kNoticeLeft + 24, kWarpY + 4, "warp button"));
  ASSERT_TRUE(zone().wait_for("PacketCzPlayerChat", RunningClient::kDeadline));
  EXPECT_EQ(zone().count("PacketCzNotifyActorinit"), 1U) << "the damaged map reported as loaded";
  ASSERT_TRUE(rest_pointer());
  ASSERT_TRUE(c.wait_for_screen(field_without_notice, "the field's ground without the notice"));
  ASSERT_TRUE(zone().wait_for("PacketCzNotifyActorinit", RunningClient::kDeadline, 2));
  ASSERT_TRUE(testing::frame_passed(c));
  EXPECT_EQ(zone().count("PacketCzNotifyActorinit"), 2U);
  const auto log = c.program->log();
  std::size_t reported = 0;
  for (auto at = log.find("Failed to parse GND"); at != std::string::npos;
       at = log.find("Failed to parse GND", at + 1)) {
    ++reported;
  }
  EXPECT_EQ(reported, 1U) << "the damaged map, sent to twice";

  // A monster the zone shows two cells right of the player is hovered (the
  // attack cursor and one name request) and, clicked, attacked.
  ASSERT_TRUE(attack_monster_shown_at({4, 2, 0}));
  EXPECT_EQ(zone().count("PacketCzRequestMove"), 0U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// What an NPC and another player asked on the last zone server answers
// nobody on the next one: a move to another zone server with the NPC's
// conversation and a yes-or-no question open leaves neither on the new
// map, Enter there answers neither, and a monster the new zone shows is
// hovered and attacked.
TEST_F(TravelEndToEnd, AMoveToAnotherZoneServerLeavesTheNpcsConversationAndTheQuestionBehind) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  answer_monster_name();

  // An NPC speaks and waits for the next page; another player asks to
  // trade.
  packets::PacketZcSayDialog say;
  say.naid = 110001;
  say.msg = "Ola, viajante";
  zone().push(test_support::wire(say, v));
  packets::PacketZcWaitDialog wait_next;
  wait_next.naid = 110001;
  zone().push(test_support::wire(wait_next, v));
  ASSERT_TRUE(c.wait_for_screen(testing::npc_text_shown, "the NPC's text window"));
  packets::PacketZcReqExchangeItem2 trade_request;
  const std::u32string_view bia = U"Bia";
  std::copy(bia.begin(), bia.end(), trade_request.name_.begin());
  trade_request.gid = 150777;
  trade_request.level = 30;
  zone().push(test_support::wire(trade_request, v));
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& s) { return testing::question_shown(s) && testing::npc_text_shown(s); },
      "the question over the NPC's text window"));

  // The zone hands the player to another zone server (this one, on a new
  // connection), into "town": its ground is drawn under the player, with
  // neither the NPC's window nor the question over it.
  zone().push(server_move(U"town.gat", zone().port(), v));
  ASSERT_TRUE(entered_town_on_a_second_connection());
  EXPECT_EQ(zone().connections(), 2);
  ASSERT_TRUE(testing::frame_passed(c));
  EXPECT_FALSE(testing::npc_text_shown(c.last)) << "the NPC's window on the new map";
  EXPECT_FALSE(testing::question_shown(c.last)) << "the question on the new map";
  // Enter neither asks the NPC for its next page nor answers the trade:
  // it opens the chat's input row.
  x.tap("Return");
  ASSERT_TRUE(testing::frame_passed(c));
  ASSERT_TRUE(testing::frame_passed(c));
  EXPECT_EQ(zone().count("PacketCzReqNextScript"), 0U);
  EXPECT_EQ(zone().count("PacketCzAckExchangeItem"), 0U);
  x.tap("Escape");

  // With a bow's reach, a monster the new zone shows two cells right of
  // the player is hovered (the attack cursor and one name request) and,
  // clicked, attacked.
  packets::PacketZcAttackRange range;
  range.current_att_range = 9;
  zone().push(test_support::wire(range, v));
  ASSERT_TRUE(attack_monster_shown_at({4, 2, 0}));
  EXPECT_EQ(zone().count("PacketCzReqNextScript"), 0U);
  EXPECT_EQ(zone().count("PacketCzAckExchangeItem"), 0U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// The system menu's own question goes with a move to another zone server:
// "Tem certeza?" asked before the move is not on the new map, Enter there
// answers it not, nothing asks to go back to character select, and a
// monster the new zone shows is hovered and attacked.
TEST_F(TravelEndToEnd, AMoveToAnotherZoneServerLeavesTheSystemMenusQuestionBehind) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  answer_monster_name();
  ASSERT_TRUE(ask_for_character_select());

  zone().push(server_move(U"town.gat", zone().port(), v));
  ASSERT_TRUE(entered_town_on_a_second_connection());
  ASSERT_TRUE(testing::frame_passed(c));
  EXPECT_FALSE(testing::question_shown(c.last)) << "the question on the new map";
  EXPECT_FALSE(menu_of_rows(c.last, 7)) << "the system menu on the new map";
  x.tap("Return");
  ASSERT_TRUE(testing::frame_passed(c));
  ASSERT_TRUE(testing::frame_passed(c));
  EXPECT_EQ(zone().count("PacketCzRestart"), 0U);
  x.tap("Escape");

  give_bow_reach();
  ASSERT_TRUE(attack_monster_shown_at({4, 2, 0}));
  EXPECT_EQ(zone().count("PacketCzRestart"), 0U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// The town's music and the four sounds of a skill's hit are waves that the
// sound-file library's own chunk walk never returned on (a list chunk whose
// size field holds the text "fmt ").
class TravelEndToEndDamagedSounds : public TravelEndToEnd {
 protected:
  void add_files(testing::ArchiveFiles& files) override {
    const std::string_view table = "town.rsw#bgm\\held.wav#\n";
    files["data/mp3nametable.txt"] = {table.begin(), table.end()};
    files["data/wav/bgm/held.wav"] = test_support::list_sized_as_format_text_wave();
    for (int k = 1; k <= 4; ++k) {
      files["data/wav/_enemy_hit_normal" + std::to_string(k) + ".wav"] =
          test_support::list_sized_as_format_text_wave();
    }
    testing::add_damage_digits(files);
  }

  // How many lines of the program's log hold `text`.
  std::size_t log_lines_with(std::string_view text) {
    const auto log = client().program->log();
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
};

// A damaged music file and damaged hit sounds never hold the game: the
// move into the town whose music is such a file draws the town and logs
// the music's failure once, and a monster there is hovered and attacked;
// the player's skill strikes it three times, each number rises over it,
// each hit sound that fails is logged once for all its uses, and the
// monster is hovered and attacked again.
TEST_F(TravelEndToEndDamagedSounds, ADamagedMusicOrHitSoundIsLoggedOnceAndTheGameGoesOn) {
  auto& c = client();
  const auto v = ver();
  const auto player = c.servers.script().account_id;
  answer_monster_name();
  constexpr std::string_view kMusicFailed = "failed to decode bgm held.wav: probe: damaged RIFF";

  zone().push(map_change(U"town.gat", kEntry, v).front());
  ASSERT_TRUE(zone().wait_for("PacketCzNotifyActorinit", RunningClient::kDeadline, 2));
  ASSERT_TRUE(town_ground_drawn());
  ASSERT_TRUE(testing::wait_until([&] { return log_lines_with(kMusicFailed) > 0; },
                                  RunningClient::kDeadline))
      << "the town's music was never tried";
  const auto music_failed_at = std::chrono::steady_clock::now();
  EXPECT_EQ(log_lines_with(kMusicFailed), 1U);

  packets::PacketZcAttackRange range;
  range.current_att_range = 9;
  zone().push(test_support::wire(range, v));
  ASSERT_TRUE(attack_monster_shown_at({4, 2, 0}));
  const auto monster = testing::look_box(c.last, kMonsterColour);
  ASSERT_TRUE(monster);

  // The player's skill strikes the monster: a white number rises over it
  // each time, and the hit sounds that fail are tried once each.
  const PixelBox above{monster->left - 40, monster->top - 80, monster->right + 40, monster->bottom};
  const auto white_over_monster = [&](const Capture& s) {
    return testing::pixels_where(
        s, [](Rgba p) { return p.r > 235 && p.g > 235 && p.b > 235; }, above);
  };
  for (int strike = 0; strike < 3; ++strike) {
    ASSERT_TRUE(c.wait_for_screen([&](const Capture& s) { return white_over_monster(s) < 10; },
                                  "no number over the monster"));
    packets::PacketZcNotifySkill2 hit;
    hit.skid =
        static_cast<std::uint16_t>(models::enums::SkillEnum(models::enums::SkillEnum::SmBash).id());
    hit.aid = player;
    hit.target_id = kMonster;
    hit.damage = 40 + strike;
    hit.attacked_mt = 100;
    hit.level = 1;
    hit.count = 1;
    hit.action = 6;
    zone().push(test_support::wire(hit, v));
    ASSERT_TRUE(c.wait_for_screen([&](const Capture& s) { return white_over_monster(s) > 20; },
                                  "the skill's number over the monster"));
    ASSERT_TRUE(testing::wait_until(
        [&] { return log_lines_with("failed to decode sound data/wav/_enemy_hit_normal") > 0; },
        RunningClient::kDeadline))
        << "no hit sound was tried";
  }
  std::size_t sounds_failed = 0;
  for (int k = 1; k <= 4; ++k) {
    const auto lines = log_lines_with("failed to decode sound data/wav/_enemy_hit_normal" +
                                      std::to_string(k) + ".wav: probe: damaged RIFF");
    EXPECT_LE(lines, 1U) << "sound " << k;
    sounds_failed += lines;
  }
  EXPECT_EQ(log_lines_with("failed to decode sound"), sounds_failed);

  // The monster is hovered and attacked again, once the player's skill
  // motion has ended (a click during it does nothing).
  ASSERT_TRUE(rest_pointer());
  const int mx = monster->centre_x();
  const int my = monster->centre_y();
  ASSERT_TRUE(c.point_at(mx, my, testing::cursor_shows(CursorShape::Attack, mx, my),
                         "the attack cursor over the monster again"));
  bool attacked = false;
  for (int clicks = 0; clicks < 10 && !attacked; ++clicks) {
    c.x->click();
    attacked = zone().wait_for("PacketCzRequestAct", 1s, 2);
  }
  ASSERT_TRUE(attacked) << "the monster was not attacked again";

  // The music is tried again every ten seconds, one line each time.
  const auto waited = std::chrono::steady_clock::now() - music_failed_at;
  EXPECT_LE(log_lines_with(kMusicFailed),
            1U + static_cast<std::size_t>(waited / std::chrono::seconds(10)));
  EXPECT_EQ(zone().count("PacketCzRequestMove"), 0U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// The zone's burst of `count` moves to other zone servers in one write:
// each to `others` but the last, which names `last` and `map`.
std::vector<std::uint8_t> moves_burst(int count, std::uint16_t others, std::uint16_t last,
                                      std::u32string_view map, packets::PacketVer ver) {
  std::vector<std::uint8_t> burst;
  for (int i = 0; i < count; ++i) {
    const bool is_last = i + 1 == count;
    const auto bytes = server_move(is_last ? map : U"field.gat", is_last ? last : others, ver);
    burst.insert(burst.end(), bytes.begin(), bytes.end());
  }
  return burst;
}

// A zone server that names 1,000 other zone servers at once settles the
// player on the last one it named: a bounded number of connections, the
// last server's map entered, and its monster hovered and attacked. When the
// last one named takes the connection and never answers, the entry is given
// up at its deadline and no connection follows; OK on the notice ends the
// program.
TEST_F(TravelEndToEnd, AThousandMovesSettleOnTheLastServerNamedAndNoConnectionFollowsAGiveUp) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  answer_monster_name();
  const auto nothing = [](const ReceivedRequest&) { return SessionServers::Answers{}; };
  testing::SessionServer decoy("decoy zone", v, nothing);
  testing::SessionServer silent("silent zone", v, nothing);

  // 999 moves to the decoy, then one to this zone server, into "town".
  zone().push(moves_burst(1000, decoy.port(), zone().port(), U"town.gat", v));
  ASSERT_TRUE(entered_town_on_a_second_connection());
  EXPECT_EQ(zone().connections(), 2);
  // A frame's moves ask for one connection, the last named: at most one
  // more for the moves the client read before it switched.
  EXPECT_LE(decoy.connections(), 2) << "connections to the servers named before the last";
  std::cout << "1,000 moves: " << decoy.connections() << " connection(s) to the servers named "
            << "first, " << zone().connections() - 1 << " to the last one named\n";
  ASSERT_TRUE(rest_pointer());
  ASSERT_TRUE(attack_monster_shown_at({3, 2, 0}));

  // 1,000 moves to a server that takes the connection and never answers.
  const int decoy_connections = decoy.connections();
  zone().push(moves_burst(1000, silent.port(), silent.port(), U"town.gat", v));
  ASSERT_TRUE(silent.wait_for("PacketCzEnter2", RunningClient::kDeadline));
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(testing::given_up_at_deadline(c, asked));
  // Nothing connects after the give-up.
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(silent.connections(), 1);
  EXPECT_EQ(decoy.connections(), decoy_connections);
  EXPECT_EQ(zone().connections(), 2);
  EXPECT_EQ(silent.count("PacketCzEnter2"), 1U);
  EXPECT_NE(c.program->log().find("The zone server did not answer within 30 s"), std::string::npos);
  ASSERT_TRUE(testing::frame_passed(c));
  x.tap("Return");
  const auto status = c.program->wait_exit(RunningClient::kDeadline);
  ASSERT_TRUE(status.has_value()) << "OK on the notice did not end the program";
  EXPECT_EQ(*status, 0);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

// A zone server that takes the entry and, instead of accepting it, moves
// the player on to itself every two seconds holds the player no longer than
// the entry's 30 seconds from the first move: every move is followed, and
// the notice of the lost connection ends it; its OK ends the program.
TEST_F(TravelEndToEnd, AZoneThatKeepsMovingThePlayerIsGivenUpAtTheFirstMovesDeadline) {
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  const auto nothing = [](const ReceivedRequest&) { return SessionServers::Answers{}; };
  testing::SessionServer restless("restless zone", v, nothing);

  zone().push(server_move(U"town.gat", restless.port(), v));
  ASSERT_TRUE(restless.wait_for("PacketCzEnter2", RunningClient::kDeadline));
  const auto asked = std::chrono::steady_clock::now();
  std::atomic<int> moves{0};
  std::jthread mover([&](const std::stop_token& stop) {
    auto next = std::chrono::steady_clock::now() + 2s;
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(50ms);
      if (std::chrono::steady_clock::now() < next) continue;
      restless.push(server_move(U"town.gat", restless.port(), v));
      ++moves;
      next += 2s;
    }
  });
  ASSERT_TRUE(testing::given_up_at_deadline(c, asked));
  mover.request_stop();
  mover.join();
  // The moves before the deadline were followed, each to a new connection.
  EXPECT_GE(moves.load(), 13);
  EXPECT_GE(restless.connections(), 10);
  EXPECT_GE(restless.count("PacketCzEnter2"), 10U);
  EXPECT_NE(c.program->log().find("The zone server did not answer within 30 s"), std::string::npos);
  // Nothing connects after the give-up.
  const int connections = restless.connections();
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(restless.connections(), connections);
  ASSERT_TRUE(testing::frame_passed(c));
  x.tap("Return");
  const auto status = c.program->wait_exit(RunningClient::kDeadline);
  ASSERT_TRUE(status.has_value()) << "OK on the notice did not end the program";
  EXPECT_EQ(*status, 0);
}

// A question open when the connection is lost goes with it: the notice
// of the loss stands alone, and its OK (Enter) ends the program without
// answering the question.
TEST_F(TravelEndToEnd, TheNoticeOfALostConnectionAnswersNoQuestionAndItsOkEndsTheProgram) {
  auto& c = client();
  auto& x = *c.x;
  packets::PacketZcReqJoinGroup invitation;
  invitation.grid = 7001;
  std::copy_n(U"Amigos", 6, invitation.group_name.begin());
  zone().push(test_support::wire(invitation, ver()));
  ASSERT_TRUE(c.wait_for_screen(testing::question_shown, "the party's invitation"));
  zone().drop_connection();
  // The notice is taller than the one-line question.
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& s) {
        const auto top = testing::message_box_top(s);
        return top && *top < testing::kOneLineMessageBoxTop;
      },
      "the notice of the lost connection"));
  ASSERT_TRUE(testing::frame_passed(c));
  x.tap("Return");
  const auto status = c.program->wait_exit(RunningClient::kDeadline);
  ASSERT_TRUE(status.has_value()) << "OK on the notice did not end the program";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(zone().count("PacketCzJoinGroup"), 0U);
  const auto log = c.program->log();
  EXPECT_NE(log.find("disconnected from server"), std::string::npos);
  EXPECT_EQ(log.find("cannot send packet"), std::string::npos) << "an answer was sent: " << log;
}

// The system menu's "Tem certeza?" open when the connection is lost goes
// with it: the notice of the loss is what Enter answers, which ends the
// program, and nothing asks to go back to character select.
TEST_F(TravelEndToEnd, ALostConnectionTakesTheSystemMenusQuestionWithIt) {
  auto& c = client();
  ASSERT_TRUE(ask_for_character_select());
  zone().drop_connection();
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& s) {
        const auto top = testing::message_box_top(s);
        return top && *top < testing::kOneLineMessageBoxTop;
      },
      "the notice of the lost connection"));
  ASSERT_TRUE(testing::frame_passed(c));
  c.x->tap("Return");
  const auto status = c.program->wait_exit(RunningClient::kDeadline);
  ASSERT_TRUE(status.has_value()) << "OK on the notice did not end the program";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(zone().count("PacketCzRestart"), 0U);
  const auto log = c.program->log();
  EXPECT_EQ(log.find("cannot send packet"), std::string::npos) << "an answer was sent: " << log;
}

// An account server that takes the login and never answers.
class TravelEndToEndSilentAccount : public ::testing::Test {
 protected:
  void SetUp() override {
    script_.characters = {{U"Ana", 150001, 0}};
    script_.account_answers = false;
    auto files = testing::base_files();
    testing::add_patchwork_map(files, script_.map);
    client_.emplace(script_, files);
    ASSERT_TRUE(client_->start());
  }
  testing::SessionScript script_;
  std::optional<RunningClient> client_;
};

TEST_F(TravelEndToEndSilentAccount, TheLoginIsGivenUpAtItsDeadlineAndCanBeTriedAgain) {
  auto& c = *client_;
  auto& x = *c.x;
  auto& account = c.servers.account;
  // The login window; the user name, Tab, the password, Enter.
  ASSERT_TRUE(c.wait_for_pixel(testing::kLoginX + 1, testing::kLoginY + 1,
                               testing::rgb(199, 148, 56), RunningClient::kStartDeadline));
  x.type("tester");
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& s) {
        return testing::field_shows_text(s, testing::kLoginX + 112, testing::kLoginY + 53);
      },
      "the typed user name"));
  x.tap("Tab");
  x.type("Senha9");
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& s) {
        return testing::field_shows_text(s, testing::kLoginX + 112, testing::kLoginY + 89);
      },
      "the masked password"));
  x.tap("Return");
  ASSERT_TRUE(account.wait_for("PacketCaLogin", RunningClient::kDeadline));
  const auto asked = std::chrono::steady_clock::now();

  // "Entrando, aguarde..." in its one-line box while the server is silent;
  // then, at the deadline, the taller notice that the connection was given
  // up, with its OK button.
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& s) {
        return testing::message_box_top(s) == testing::kOneLineMessageBoxTop;
      },
      "the wait notice"));
  ASSERT_TRUE(testing::given_up_at_deadline(c, asked));
  // Enter answers the notice; a second Enter sends the login again, on a
  // new connection (the server takes one once the client has closed the
  // last), and the wait notice stands again.
  x.tap("Return");
  ASSERT_TRUE(c.wait_for_screen([](const Capture& s) { return !testing::message_box_top(s); },
                                "the login window without a notice"));
  x.tap("Return");
  ASSERT_TRUE(account.wait_for("PacketCaLogin", RunningClient::kDeadline, 2));
  EXPECT_EQ(account.connections(), 2);
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& s) {
        return testing::message_box_top(s) == testing::kOneLineMessageBoxTop;
      },
      "the wait notice again"));
}

}  // namespace
}  // namespace kelvanor::client_core::travel_end_to_end
