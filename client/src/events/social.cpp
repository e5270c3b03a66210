#include "events/social.hpp"

#include "events/waits.hpp"

#include <kelvanor/game/events/social.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <utility>

namespace kelvanor::client_core::events::social {

namespace {

namespace ev = game::event;

const char* whisper_failure(std::uint8_t result) {
  switch (result) {
    case 1:
      return "The target character is not logged in.";
    case 2:
      return "The target character is ignoring whispers.";
    case 3:
      return "The target character is ignoring everyone.";
    default:
      return "Failed to send whisper.";
  }
}

const char* friend_added_format(std::uint8_t result) {
  switch (result) {
    case 0:
      return "You are now friends with {}.";
    case 1:
      return "{} does not want to be friends with you.";
    case 2:
      return "Your friend list is full.";
    case 3:
      return "{}'s friend list is full.";
    default:
      return "Failed to add {} as a friend.";
  }
}

}  // namespace

void on_guild_chat(App& app, EventLoop& /*loop*/, ev::GuildChatReceived& p) {
  app.world.windows.chat.add_guild(std::move(p.text));
}

void on_whisper(App& app, EventLoop& /*loop*/, ev::WhisperReceived& p) {
  auto& chat = app.world.windows.chat;
  chat.remember_whisper(p.sender);
  chat.add_whisper_in(std::move(p.sender), std::move(p.text));
}

void on_whisper_result(App& app, EventLoop& /*loop*/, const ev::WhisperResult& p) {
  // The answers come in the order the whispers went out.
  auto sent = waits::take(app, ev::GameEventKind::WhisperResult, waits::Stage::Whisper);
  if (!sent) return;
  auto receiver = std::move(sent->named.name).value_or("");
  auto& chat = app.world.windows.chat;
  if (p.result == 0) {
    chat.add_whisper_out(std::move(receiver), std::move(sent->kept.text));
    return;
  }
  chat.add_error(fmt::format("({}) {}", receiver, whisper_failure(p.result)));
}

void on_friend_list(App& app, EventLoop& /*loop*/, ev::FriendListReceived& p) {
  app.game.game_state.friends.set_all(std::move(p.friends));
}

void on_friend_state(App& app, EventLoop& /*loop*/, const ev::FriendStateChanged& p) {
  app.game.game_state.friends.set_state(p.account_id, p.character_id, p.online);
}

void on_friend_added(App& app, EventLoop& /*loop*/, const ev::FriendAdded& p) {
  // The answer to the player's own request, or to the request the player
  // accepted. A friend added is the server's list whoever asked, and the
  // message names the friend whole: it is listed also when its request is
  // no longer awaited (dropped past the requests awaited at once), while a
  // refusal answers only a request awaited. The list holds at most
  // `FriendList::kMaxFriends`: past them a new friend nobody asked for
  // changes nothing (the list warns once), and one the player asked for is
  // answered in the chat without being listed.
  const waits::Named named{
      .character_id = p.character_id, .account_id = p.account_id, .name = p.name};
  auto& friends = app.game.game_state.friends;
  if (p.result == 0) {
    const bool awaited = waits::settle(app, waits::Stage::FriendRequest, named);
    // A copy for a friend already listed, unasked, changes nothing.
    if (!awaited && friends.contains(p.account_id, p.character_id)) return;
    game::friends::Friend entry;
    entry.name = p.name;
    entry.account_id = p.account_id;
    entry.char_id = p.character_id;
    entry.online = true;
    if (!friends.upsert(std::move(entry)) && !awaited) return;
  } else if (!waits::take(app, ev::GameEventKind::FriendAdded, waits::Stage::FriendRequest,
                          named)) {
    return;
  }
  app.world.windows.chat.add_system(
      fmt::format(fmt::runtime(friend_added_format(p.result)), p.name));
}

void on_friend_removed(App& app, EventLoop& /*loop*/, const ev::FriendRemoved& p) {
  app.game.game_state.friends.remove(p.account_id, p.character_id);
}

void on_friend_request(App& app, EventLoop& /*loop*/, const ev::FriendRequestReceived& p) {
  const auto both = (static_cast<std::uint64_t>(p.account_id) << 32U) | p.character_id;
  app.game.game_state.arm_confirm(app.world.windows,
                                  fmt::format("{} wishes to be friends with you. Accept?", p.name),
                                  confirm::friend_request(both));
}

}  // namespace kelvanor::client_core::events::social
