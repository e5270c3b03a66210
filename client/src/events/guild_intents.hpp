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

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::client_core::events::guild_intents {

void on_answer_invite(App& app, EventLoop& loop, const ev::AnswerGuildInvite& p);
void on_answer_alliance(App& app, EventLoop& loop, const ev::AnswerGuildAlliance& p);
// The interface request, then the menu request of each page type 0 to 4.
void on_request_info(App& app, EventLoop& loop);
void on_request_page(App& app, EventLoop& loop, const ev::RequestGuildPage& p);
// The member's menu: whisper, leave, the positions and expel, as the
// player's place in the guild allows.
void on_member_menu(App& app, EventLoop& loop, const ev::OpenGuildMemberMenu& p);
void on_set_notice(App& app, EventLoop& loop, const ev::SetGuildNotice& p);
// Asks "Leave {}?" with the guild's name; yes leaves.
void on_ask_leave(App& app, EventLoop& loop);
// A new expel prompt for the member, replacing an open one.
void on_open_expel(App& app, EventLoop& loop, ev::OpenGuildExpelDialog& p);
void on_change_member_position(App& app, EventLoop& loop, const ev::ChangeGuildMemberPosition& p);
void on_set_positions(App& app, EventLoop& loop, const ev::SetGuildPositions& p);
void on_upgrade_skill(App& app, EventLoop& loop, const ev::UpgradeGuildSkill& p);
// The invitation and the alliance offer carry the session's own ids (0
// each without a session).
void on_invite(App& app, EventLoop& loop, const ev::InviteToGuild& p);
void on_request_alliance(App& app, EventLoop& loop, const ev::RequestGuildAlliance& p);
void on_declare_antagonist(App& app, EventLoop& loop, const ev::DeclareGuildAntagonist& p);
// Asks before ending an alliance (relation 0) or an antagonism; yes ends it.
void on_ask_remove_relation(App& app, EventLoop& loop, const ev::AskRemoveGuildRelation& p);
void on_expel_member(App& app, EventLoop& loop, const ev::ExpelGuildMember& p);
void on_leave(App& app, EventLoop& loop);
void on_remove_relation(App& app, EventLoop& loop, const ev::RemoveGuildRelation& p);
void on_open_emblem_picker(App& app, EventLoop& loop);
// Reads, checks and uploads the chosen emblem file, then asks for the
// guild's stored emblem.
void on_import_emblem(App& app, EventLoop& loop, const ev::ImportGuildEmblem& p);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::AnswerGuildInvite, on_answer_invite>(),
    arm<ev::AnswerGuildAlliance, on_answer_alliance>(),
    arm<ev::GameEventKind::RequestGuildInfo, on_request_info>(),
    arm<ev::RequestGuildPage, on_request_page>(),
    arm<ev::OpenGuildMemberMenu, on_member_menu>(),
    arm<ev::SetGuildNotice, on_set_notice>(),
    arm<ev::GameEventKind::AskLeaveGuild, on_ask_leave>(),
    arm<ev::OpenGuildExpelDialog, on_open_expel>(),
    arm<ev::ChangeGuildMemberPosition, on_change_member_position>(),
    arm<ev::SetGuildPositions, on_set_positions>(),
    arm<ev::UpgradeGuildSkill, on_upgrade_skill>(),
    arm<ev::InviteToGuild, on_invite>(),
    arm<ev::RequestGuildAlliance, on_request_alliance>(),
    arm<ev::DeclareGuildAntagonist, on_declare_antagonist>(),
    arm<ev::AskRemoveGuildRelation, on_ask_remove_relation>(),
    arm<ev::ExpelGuildMember, on_expel_member>(),
    arm<ev::GameEventKind::LeaveGuild, on_leave>(),
    arm<ev::RemoveGuildRelation, on_remove_relation>(),
    arm<ev::GameEventKind::OpenEmblemPicker, on_open_emblem_picker>(),
    arm<ev::ImportGuildEmblem, on_import_emblem>(),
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
