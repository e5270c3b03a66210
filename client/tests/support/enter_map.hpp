// The way into the game for the tests that run the real program, as a
// player takes it with the keyboard and the mouse: the login window (the
// user name, Tab, the password, Enter; "Lembrar" clicked on first when
// asked), the character server list (Enter on the one server), the
// character select window (a double click on the character's slot), and
// the map drawn under the player. Each step is checked on both sides: the
// window it waits for, and the request the servers receive (the login
// carrying the typed bytes, the chosen slot).
//
// The map must be the patchwork map of `map_archive.hpp`: the step ends
// when the ground cell of the entry shows a little above the middle of the
// window, where the camera looks at the player. Test-only.
#pragma once

#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>

#include "support/running_client.hpp"
#include "support/screen_checks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace kelvanor::client_core::testing {

// The account windows stand fixed in the middle of the window.
inline constexpr int kLoginX = (RunningClient::kWidth - 360) / 2;
inline constexpr int kLoginY = (RunningClient::kHeight - 190) / 2;
inline constexpr int kServerListX = (RunningClient::kWidth - 280) / 2;
inline constexpr int kSelectX = (RunningClient::kWidth - 576) / 2;
inline constexpr int kSelectY = (RunningClient::kHeight - 342) / 2;
// The left edges of the select window's three slots, and their middle row.
inline constexpr std::array<int, 3> kSlotX{60, 224, 386};
inline constexpr int kSlotY = kSelectY + 44 + 66;
// The hotkey bar's first place on the game screen: the middle of the top
// edge would lie over the basic information window (280 wide, in the
// top-left corner) and, with four rows, over the inventory's title under
// it (281 wide), so the bar stands right beside them.
inline constexpr int kHotkeyBarX = 281;
// Where the camera looks on the game screen: the player's ground cell
// shows here, a little above the player's bars.
inline constexpr int kMapProbeX = RunningClient::kWidth / 2;
inline constexpr int kMapProbeY = RunningClient::kHeight / 2 - 20;

// The account windows' message box, texture-less, centred: the row of its
// top edge, a line of grey-blue across its 220 pixels; none while no box is
// shown. The wait notice is one line high; a longer message stands taller.
inline constexpr int kMessageBoxLeft = (RunningClient::kWidth - 220) / 2;
inline constexpr int kOneLineMessageBoxTop = (RunningClient::kHeight - 40) / 2;
inline std::optional<int> message_box_top(const test_support::Capture& c) {
  const test_support::Rgba edge{128, 128, 153, 255};
  for (int y = 100; y <= kOneLineMessageBoxTop; ++y) {
    if (test_support::colors_close(c.at(kMessageBoxLeft + 1, y), edge, 3) &&
        test_support::colors_close(c.at(kMessageBoxLeft + 110, y), edge, 3) &&
        test_support::colors_close(c.at(kMessageBoxLeft + 218, y), edge, 3)) {
      return y;
    }
  }
  return std::nullopt;
}

// The middle of the message box's OK button, bottom right in the box; none
// while no box with its bottom edge is shown.
inline std::optional<std::pair<int, int>> message_box_ok(const test_support::Capture& c) {
  const auto top = message_box_top(c);
  if (!top) return std::nullopt;
  const test_support::Rgba edge{128, 128, 153, 255};
  for (int y = *top + 1; y < c.height; ++y) {
    if (test_support::colors_close(c.at(kMessageBoxLeft + 110, y), edge, 3)) {
      return std::pair{kMessageBoxLeft + 220 - 5 - 21, y - 4 - 10};
    }
  }
  return std::nullopt;
}

// The notice that a server did not answer, a message taller than the one
// line of the wait notice, shown at the deadline: 30 s after `asked` (29 s
// to 40 s, as a loaded machine draws it). Until shortly before the deadline
// the window is looked at twice a second, not at every poll: the wait costs
// the machine next to nothing, so that the other tests run beside it.
inline ::testing::AssertionResult given_up_at_deadline(
    RunningClient& client, std::chrono::steady_clock::time_point asked) {
  using namespace std::chrono_literals;
  const auto given_up = [](const test_support::Capture& c) {
    const auto top = message_box_top(c);
    return top && *top < kOneLineMessageBoxTop;
  };
  const auto early = std::chrono::duration_cast<std::chrono::milliseconds>(
      asked + 28s - std::chrono::steady_clock::now());
  if (auto quiet = client.never_shows(given_up, "the notice before the deadline", early); !quiet) {
    return quiet;
  }
  if (auto shown =
          client.wait_for_screen(given_up, "the notice that the server did not answer", 45s);
      !shown) {
    return shown;
  }
  const auto waited = std::chrono::steady_clock::now() - asked;
  if (waited < 29s || waited > 40s) {
    return ::testing::AssertionFailure()
           << "the notice came after "
           << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()
           << " ms, not at the deadline";
  }
  return ::testing::AssertionSuccess();
}

struct Login {
  std::string user = "tester";
  std::string password = "Senha9";  // the capital needs Shift
  // "Lembrar" clicked on before typing.
  bool remember = false;
  // The index of the character to play among the script's characters.
  std::size_t character = 0;
  // Called once the typed user name and the masked password show, before
  // Enter sends them: the moment a picture of the filled login window is
  // taken.
  std::function<void()> before_enter;
  // Called once the character select window shows the character's slot,
  // before the character is chosen: the moment to visit the other screens
  // of character select. A failure ends the way in.
  std::function<::testing::AssertionResult()> at_character_select;
};

// The text of a character field, up to its first NUL.
inline std::string text_of(std::span<const char32_t> chars) {
  std::string out;
  for (const char32_t c : chars) {
    if (c == 0) break;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

// Text drawn into a white field: some dark pixel in its first characters'
// place, right of where the empty field's caret stands.
inline bool field_shows_text(const test_support::Capture& c, int field_x, int field_y) {
  return c.any_in(field_x + 10, field_y + 4, 26, 14, rgb(0, 0, 0), 90);
}

// The select window shows slot `slot` of its first page outlined, plain
// or selected.
inline bool slot_outlined(const test_support::Capture& c, std::size_t slot) {
  const auto p = c.at(kSelectX + kSlotX.at(slot), kSlotY);
  return test_support::colors_close(p, rgb(199, 204, 219), 3) ||
         test_support::colors_close(p, rgb(128, 158, 230), 3);
}

// On the character select window: a double click on the slot of the
// script's character `character` (on the first page), the `nth` choice the
// character server receives naming that slot, and the map drawn around the
// player after the `nth` check-in on the zone. `at_character_select`, when
// given, runs once the slot shows, before the double click.
inline ::testing::AssertionResult choose_character(
    RunningClient& client, std::size_t character, std::size_t nth = 1,
    const std::function<::testing::AssertionResult()>& at_character_select = {}) {
  using ::testing::AssertionFailure;
  auto& x = *client.x;
  auto& servers = client.servers;
  const auto& script = servers.script();
  if (character >= script.characters.size()) {
    return AssertionFailure() << "the script has no character " << character;
  }
  const auto& chosen_one = script.characters[character];
  if (chosen_one.slot < 0 || static_cast<std::size_t>(chosen_one.slot) >= kSlotX.size()) {
    return AssertionFailure() << "slot " << int{chosen_one.slot} << " is not on the first page";
  }
  // The character select window: the slot's outline (plain, or the
  // selected one's), then a double click on the slot.
  const auto slot = static_cast<std::size_t>(chosen_one.slot);
  const int slot_x = kSelectX + kSlotX[slot];
  const int slot_y = kSlotY;
  if (auto shown = client.wait_for_screen(
          [&](const test_support::Capture& c) { return slot_outlined(c, slot); },
          "the character's slot");
      !shown) {
    return shown;
  }
  if (at_character_select) {
    if (auto visited = at_character_select(); !visited) return visited;
  }
  x.move_to(slot_x + 63, slot_y);
  x.click(2);
  if (!servers.character.wait_for("PacketChSelectChar", RunningClient::kDeadline, nth)) {
    return AssertionFailure() << "no character chosen";
  }
  const auto chosen =
      packets::PacketChSelectChar::from(servers.character.last("PacketChSelectChar")->bytes);
  if (!chosen) return AssertionFailure() << "the character choice does not decode";
  if (chosen->char_num != static_cast<std::uint8_t>(chosen_one.slot)) {
    return AssertionFailure() << "slot " << int{chosen->char_num} << " chosen, not "
                              << int{chosen_one.slot};
  }

  // The map, the player's ground cell under the camera.
  if (!servers.zone.wait_for("PacketCzNotifyActorinit", RunningClient::kDeadline, nth)) {
    return AssertionFailure() << "the client never said it entered the map";
  }
  if (auto shown = client.wait_for_pixel(kMapProbeX, kMapProbeY,
                                         patch(script.entry.x / 2, script.entry.y / 2));
      !shown) {
    return shown << " (the ground under the player)";
  }
  return ::testing::AssertionSuccess();
}

// From the login window of a started program to the entry to the
// character server, whose list of characters comes next.
inline ::testing::AssertionResult log_in(RunningClient& client, const Login& login = {}) {
  using ::testing::AssertionFailure;
  auto& x = *client.x;
  auto& servers = client.servers;

  // The login window, its border.
  if (auto shown = client.wait_for_pixel(kLoginX + 1, kLoginY + 1, rgb(199, 148, 56),
                                         RunningClient::kStartDeadline);
      !shown) {
    return shown << " (the login window)";
  }
  if (login.remember) {
    x.move_to(kLoginX + 80, kLoginY + 134);
    x.click();
  }
  const int field_x = kLoginX + 112;
  x.type(login.user);
  if (auto shown = client.wait_for_screen(
          [&](const test_support::Capture& c) {
            return field_shows_text(c, field_x, kLoginY + 53);
          },
          "the typed user name");
      !shown) {
    return shown;
  }
  x.tap("Tab");
  x.type(login.password);
  if (auto shown = client.wait_for_screen(
          [&](const test_support::Capture& c) {
            return field_shows_text(c, field_x, kLoginY + 89);
          },
          "the masked password");
      !shown) {
    return shown;
  }
  if (login.before_enter) login.before_enter();
  x.tap("Return");

  // The login request carries the typed bytes.
  if (!servers.account.wait_for("PacketCaLogin", RunningClient::kDeadline)) {
    return AssertionFailure() << "no login request";
  }
  const auto sent = packets::PacketCaLogin::from(servers.account.first("PacketCaLogin")->bytes);
  if (!sent) return AssertionFailure() << "the login request does not decode";
  if (text_of(sent->id_) != login.user || text_of(sent->passwd) != login.password) {
    return AssertionFailure() << "the login request carries \"" << text_of(sent->id_)
                              << "\", not the typed user name and password";
  }

  // The character server list, its left border (one server, chosen): Enter.
  if (auto shown =
          client.wait_for_pixel(kServerListX, RunningClient::kHeight / 2, rgb(102, 102, 128));
      !shown) {
    return shown << " (the character server list)";
  }
  x.tap("Return");
  if (!servers.character.wait_for("PacketChEnter", RunningClient::kDeadline)) {
    return AssertionFailure() << "no entry to the character server";
  }
  return ::testing::AssertionSuccess();
}

// From the login window of a started program to the map drawn around the
// player. The character's slot must be on the select window's first page
// (slots 0 to 2).
inline ::testing::AssertionResult enter_map(RunningClient& client, const Login& login = {}) {
  if (auto in = log_in(client, login); !in) return in;
  return choose_character(client, login.character, 1, login.at_character_select);
}

}  // namespace kelvanor::client_core::testing
