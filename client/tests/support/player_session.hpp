// The session the end-to-end topics of the real program play, and what they
// do in it alike: the account with Ana and Bruno, Bruno entering the
// patchwork "field" at (2, 2) (ground cell (1, 1)) from an archive holding
// the login music and the interface sounds the way in plays; the colours
// and places of the texture-less windows several topics read (the drawn
// light body, the question box in the middle, the minimap, the chat's input
// row); the pointer and key moves they repeat (a click once a frame has
// seen the pointer, a drag through a point, a key tapped until its window
// shows and stays); and the checks every topic makes at its end (every
// request decoded, the way in taken once, a log without the password or a
// sound that failed). Test-only.
#pragma once

#include "support/cursor_sprite.hpp"
#include "support/enter_map.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"

#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/wav_writer.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace kelvanor::client_core::testing {

// Ana in the first slot, Bruno in the second; the map entered at (2, 2).
inline SessionScript two_character_script() {
  SessionScript script;
  script.characters = {{U"Ana", 150001, 0}, {U"Bruno", 150002, 1}};
  script.map = "field";
  script.entry = {2, 2, 0};  // in ground cell (1, 1)
  return script;
}

// Bruno, the character every topic plays.
inline Login bruno_login() {
  Login login;
  login.character = 1;
  return login;
}

// The patchwork field, the login music and the interface sounds the way
// into the map plays (so that a missing sound in the log is a fault), and
// the cursor sprite, whose square at the pointer tells that a frame has
// seen the pointer there.
inline ArchiveFiles session_files() {
  auto files = base_files();
  add_cursor_files(files);
  add_patchwork_map(files, "field");
  files["data/wav/bgm/01.mp3"] = test_support::ramp_wav(4800);
  files["data/wav/login.wav"] = test_support::ramp_wav(480);
  files["data/wav/버튼소리.wav"] = test_support::ramp_wav(480);
  return files;
}

// Item 1201, a knife: its resource name and its sprite, one yellow 16 x 16
// picture (no ground patch, model or window is yellow).
inline void add_knife(ArchiveFiles& files) {
  const std::string item_text = "1201#faca#\n";
  files["data/idnum2itemresnametable.txt"] = {item_text.begin(), item_text.end()};
  const auto item_sprite = resources::sprite::item::of("faca");
  files[item_sprite + ".spr"] = test_support::spr_file(250, 230, 0, 16, 16);
  files[item_sprite + ".act"] = test_support::one_layer_act_file();
}

// A stack of five healing potions (item 501) at index 7 of the inventory.
inline packets::NormalitemExtrainfo3 five_potions() {
  packets::NormalitemExtrainfo3 stack;
  stack.index = 7;
  stack.itid = 501;
  stack.atype = 0;  // healing
  stack.is_identified = true;
  stack.count = 5;
  return stack;
}

// The drawn light body of the windows without the archive's pictures.
inline test_support::Rgba panel_body() { return rgb(250, 251, 255); }
inline bool is_panel(const test_support::Capture& c, int x, int y) {
  return test_support::colors_close(c.at(x, y), panel_body(), 8);
}

// The question box of yes-or-no questions, 220 x 40 in the middle.
inline constexpr int kQuestionX = (RunningClient::kWidth - 220) / 2;
inline constexpr int kQuestionY = (RunningClient::kHeight - 40) / 2;
inline bool question_shown(const test_support::Capture& c) {
  return test_support::colors_close(c.at(kQuestionX + 3, kQuestionY + 3), rgb(51, 51, 71), 2);
}

// The middle of the chat window's input row, at the bottom-left.
inline constexpr int kChatRowY = RunningClient::kHeight - 4 - 11;

// Where the cursor's square stands about (px, py): the box of the cursor's
// colours within 10 pixels; none when it is not there.
inline std::optional<PixelBox> cursor_box_near(const test_support::Capture& c, int px, int py) {
  return box_of(
      c, [](test_support::Rgba p) { return cursor_shape_of(p).has_value(); },
      PixelBox{px - 10, py - 10, px + 10, py + 10});
}

// The cursor's 8 x 8 square drawn with the pointer at (px, py), whatever
// its shape: a frame has seen the pointer there. The square must stand
// exactly there, so that one drawn for a pointer a pixel away does not
// count.
inline std::function<bool(const test_support::Capture&)> cursor_drawn_at(int px, int py) {
  return [=](const test_support::Capture& c) {
    const auto box = cursor_box_near(c, px, py);
    return box && box->left == px - 4 && box->top == py - 4 && box->right == px + 3 &&
           box->bottom == py + 3;
  };
}

// Moves the pointer to (px, py) and waits until a frame has drawn the
// cursor there: the events sent before the move have been handled, and a
// press sent after it lands on what the pointer points at.
inline ::testing::AssertionResult pointer_seen(RunningClient& client, int px, int py) {
  auto seen =
      client.point_at(px, py, cursor_drawn_at(px, py),
                      "the cursor at (" + std::to_string(px) + ", " + std::to_string(py) + ")");
  if (!seen && !client.last.empty()) {
    if (const auto box = cursor_box_near(client.last, px, py)) {
      seen << "; it stands from (" << box->left << ", " << box->top << ") to (" << box->right
           << ", " << box->bottom << ")";
    }
  }
  return seen;
}

// A click of `count` presses at (px, py) once a frame has seen the pointer
// there, then a frame that has handled it before the pointer goes on: the
// pointer moves a pixel, to a spot of the same button or row, and the move
// is seen. A later move can then no longer reach the frame of the press and
// carry it elsewhere.
inline ::testing::AssertionResult click_at(RunningClient& client, int px, int py, int count = 1) {
  if (auto seen = pointer_seen(client, px, py); !seen) return seen;
  client.x->click(count);
  return pointer_seen(client, px + 1, py);
}

// The same with the right button.
inline ::testing::AssertionResult right_click_at(RunningClient& client, int px, int py) {
  if (auto seen = pointer_seen(client, px, py); !seen) return seen;
  client.x->right_click();
  return pointer_seen(client, px + 1, py);
}

// Waits until a frame has handled every event sent so far, keys included,
// and the next frame has run: the pointer moves to two spots in the
// top-right corner in turn, above the part of the minimap the topics read,
// and each move is seen.
inline ::testing::AssertionResult frame_passed(RunningClient& client) {
  if (auto seen = pointer_seen(client, RunningClient::kWidth - 20, 12); !seen) return seen;
  return pointer_seen(client, RunningClient::kWidth - 30, 12);
}

// Held from `from` through `via` to `to`, each point seen by a frame.
inline ::testing::AssertionResult drag_through(RunningClient& client, std::pair<int, int> from,
                                               std::pair<int, int> via, std::pair<int, int> to) {
  if (auto seen = pointer_seen(client, from.first, from.second); !seen) return seen;
  client.x->button(true);
  // A frame sees the press before the pointer leaves: the move to the next
  // pixel, seen, comes after it.
  for (const auto& point : {std::pair{from.first + 1, from.second}, via, to}) {
    if (auto seen = pointer_seen(client, point.first, point.second); !seen) {
      client.x->button(false);
      return seen;
    }
  }
  client.x->button(false);
  // And a frame sees the release where it was made.
  return pointer_seen(client, to.first + 1, to.second);
}

// Taps the key (with `modifier` held) until the window shows and stays: what
// it shows reaches the client some frames after the zone sends it, and a
// slow frame may show the window only after the next tap, which hides it
// again.
template <class Shows>
::testing::AssertionResult tap_until_shown(RunningClient& client, const char* modifier,
                                           const char* key, const Shows& shown,
                                           const std::string& what) {
  using namespace std::chrono_literals;
  for (int tries = 0; tries < 20; ++tries) {
    client.x->tap_with(modifier, key);
    if (!client.wait_for_screen(shown, what, 2s)) continue;
    // Every tap sent has been handled once a later frame has passed (another
    // tap would hide the window again, so a lost frame ends the wait).
    if (auto passed = frame_passed(client); !passed) return passed;
    if (client.wait_for_screen(shown, what, 1s)) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the window never showed and stayed: " << what;
}

// The minimap, the dark square in the top-right corner from (510, 2), 128
// square (the archive has no picture of the map), read above the row of
// cells the player's mark walks along. Ctrl+Tab turns it half transparent,
// then hides it, then shows it again.
inline bool minimap_shown(const test_support::Capture& c) {
  return test_support::colors_close(c.at(600, 40), rgb(13, 13, 20), 3);
}
inline ::testing::AssertionResult hide_minimap(RunningClient& client) {
  client.x->tap_with("Control_L", "Tab");
  client.x->tap_with("Control_L", "Tab");
  return client.wait_for_screen([](const test_support::Capture& c) { return !minimap_shown(c); },
                                "the minimap hidden");
}
inline ::testing::AssertionResult show_minimap(RunningClient& client) {
  client.x->tap_with("Control_L", "Tab");
  return client.wait_for_screen(minimap_shown, "the minimap shown");
}

// Enter, the pointer away from every window, opens the chat's input row: a
// dark strip under the log.
inline ::testing::AssertionResult open_chat_input(RunningClient& client) {
  const auto closed = client.last.at(300, kChatRowY);
  client.x->move_to(RunningClient::kWidth - 20, 40);
  client.x->tap("Return");
  return client.wait_for_screen(
      [&](const test_support::Capture& c) {
        return !test_support::colors_close(c.at(300, kChatRowY), closed, 8);
      },
      "the chat's input row");
}

// Closes the window as a window manager does: the program saves its
// settings and ends well.
inline ::testing::AssertionResult close_window(RunningClient& client) {
  client.x->request_close();
  const auto status = client.program->wait_exit(RunningClient::kDeadline);
  if (!status)
    return ::testing::AssertionFailure() << "the program did not end after the window closed";
  if (*status != 0) return ::testing::AssertionFailure() << "the program ended with " << *status;
  return ::testing::AssertionSuccess();
}

// What every topic checks at its end: each request decoded, each step of
// the way in taken once, and a log that never holds the password, with the
// sound output open and no sound that could not be found or decoded.
inline void expect_clean_session(const RunningClient& client, const Login& login) {
  const auto& servers = client.servers;
  for (const auto& request : servers.received()) EXPECT_TRUE(request.decoded) << request.name;
  EXPECT_EQ(servers.account.count("PacketCaLogin"), 1U);
  EXPECT_EQ(servers.character.count("PacketChEnter"), 1U);
  EXPECT_EQ(servers.character.count("PacketChSelectChar"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzEnter2"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzNotifyActorinit"), 1U);
  const auto log = client.program->log();
  EXPECT_EQ(log.find(login.password), std::string::npos);
  EXPECT_EQ(log.find("audio disabled"), std::string::npos) << log;
  EXPECT_EQ(log.find("bgm 01.mp3"), std::string::npos) << log;  // failed to decode
  EXPECT_EQ(log.find("bgm not found"), std::string::npos) << log;
  EXPECT_EQ(log.find("sound not found"), std::string::npos) << log;
  EXPECT_EQ(log.find("failed to decode sound"), std::string::npos) << log;
}

}  // namespace kelvanor::client_core::testing
