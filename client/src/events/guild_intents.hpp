// The intents of the guild window, the guild member menu, the expel prompt
// and the emblem picker, and the answers to guild invitations and alliance
// offers: the guild requests, the two questions asked before leaving the
// guild or ending a relation, and the emblem import from the player's
// emblem folder.
//
// Threads: main thread. Failure: none loud; the rows that need a guild send
// nothing without one, and an emblem file that cannot be read or is not a
// valid emblem is reported in the chat window and not sent.
#pragma once

#include "events/dispatch.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::client_core::events::guild_intents {

void on_answer_invite(App& app, EventLoop& loop, GameEvent& event);
void on_answer_alliance(App& app, EventLoop& loop, GameEvent& event);
// The interface request, then the menu request of each page type 0 to 4.
void on_request_info(App& app, EventLoop& loop, GameEvent& event);
void on_request_page(App& app, EventLoop& loop, GameEvent& event);
// The member's menu: whisper, leave, the positions and expel, as the
// player's place in the guild allows.
void on_member_menu(App& app, EventLoop& loop, GameEvent& event);
void on_set_notice(App& app, EventLoop& loop, GameEvent& event);
// Asks "Leave {}?" with the guild's name; yes leaves.
void on_ask_leave(App& app, EventLoop& loop, GameEvent& event);
// A new expel prompt for the member, replacing an open one.
void on_open_expel(App& app, EventLoop& loop, GameEvent& event);
void on_change_member_position(App& app, EventLoop& loop, GameEvent& event);
void on_set_positions(App& app, EventLoop& loop, GameEvent& event);
void on_upgrade_skill(App& app, EventLoop& loop, GameEvent& event);
// The invitation and the alliance offer carry the session's own ids (0
// each without a session).
void on_invite(App& app, EventLoop& loop, GameEvent& event);
void on_request_alliance(App& app, EventLoop& loop, GameEvent& event);
void on_declare_antagonist(App& app, EventLoop& loop, GameEvent& event);
// Asks before ending an alliance (relation 0) or an antagonism; yes ends it.
void on_ask_remove_relation(App& app, EventLoop& loop, GameEvent& event);
void on_expel_member(App& app, EventLoop& loop, GameEvent& event);
void on_leave(App& app, EventLoop& loop, GameEvent& event);
void on_remove_relation(App& app, EventLoop& loop, GameEvent& event);
void on_open_emblem_picker(App& app, EventLoop& loop, GameEvent& event);
// Reads, checks and uploads the chosen emblem file, then asks for the
// guild's stored emblem.
void on_import_emblem(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {322, on_answer_invite},
    {324, on_answer_alliance},
    {330, on_request_info},
    {331, on_request_page},
    {332, on_member_menu},
    {333, on_set_notice},
    {334, on_ask_leave},
    {335, on_open_expel},
    {336, on_change_member_position},
    {337, on_set_positions},
    {338, on_upgrade_skill},
    {339, on_invite},
    {340, on_request_alliance},
    {341, on_declare_antagonist},
    {342, on_ask_remove_relation},
    {344, on_expel_member},
    {345, on_leave},
    {346, on_remove_relation},
    {347, on_open_emblem_picker},
    {348, on_import_emblem},
};

// Compresses the bytes of the image to upload.
using EmblemCompressor = std::vector<std::uint8_t> (*)(std::span<const std::uint8_t> bytes);

// The image the emblem registration carries: the file's bytes compressed
// by `compress`; none when it gives nothing (the codec failed).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> emblem_upload_image(
    std::span<const std::uint8_t> file, EmblemCompressor compress);

// Uploads the emblem file's bytes: an invalid emblem is reported in the
// chat window and a failed compression logged, each sending nothing; in a
// guild the request for the stored emblem follows the registration.
void upload_emblem(App& app, std::span<const std::uint8_t> file, EmblemCompressor compress);

}  // namespace kelvanor::client_core::events::guild_intents
