// The guild requests: founding and disbanding, the notice, invitations,
// leaving and expelling, alliances and enemies, the guild window's pages,
// the emblem (asking for one, registering one), positions and guild chat.
// None depends on the packet version.
//
// Names, reasons and the notice go into fixed fields, cut to leave their
// last place NUL. A guild chat line is sent as the caller formed it (UTF-8,
// then one NUL), cut at a character boundary when the message would pass
// 65535 bytes. An emblem image or a position table too large for one message
// is not cut (that would corrupt it): nothing is built, an error line names
// the builder, and the bytes are empty. The emblem image is sent unchanged
// and unchecked. Page types, relation codes and rights are the server's and
// pass through.
//
// Builders keep no state and never log their arguments. Plain functions;
// any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <kelvanor/game/guild.hpp>
#include <kelvanor/network/sender/session_requests.hpp>

namespace kelvanor::network::sender {

[[nodiscard]] RequestBytes build_make_guild(std::uint32_t char_id, std::string_view guild_name);
[[nodiscard]] RequestBytes build_guild_notice(std::uint32_t guild_id, std::string_view subject,
                                              std::string_view notice);
[[nodiscard]] RequestBytes build_req_ban_guild(std::uint32_t guild_id, std::uint32_t account_id,
                                               std::uint32_t char_id, std::string_view reason);
[[nodiscard]] RequestBytes build_req_leave_guild(std::uint32_t guild_id, std::uint32_t account_id,
                                                 std::uint32_t char_id, std::string_view reason);
[[nodiscard]] RequestBytes build_ans_join_guild(std::uint32_t guild_id, std::uint8_t answer);
// The answer to another guild master's alliance request.
[[nodiscard]] RequestBytes build_ally_guild(std::uint32_t other_master_account_id,
                                            std::uint8_t answer);
[[nodiscard]] RequestBytes build_req_ally_guild(std::uint32_t other_master_account_id,
                                                std::uint32_t own_account_id,
                                                std::uint32_t own_char_id);
[[nodiscard]] RequestBytes build_req_join_guild(std::uint32_t invited_account_id,
                                                std::uint32_t own_account_id,
                                                std::uint32_t own_char_id);
[[nodiscard]] RequestBytes build_req_guild_menu(std::int32_t page_type);
[[nodiscard]] RequestBytes build_req_guild_menuinterface();
[[nodiscard]] RequestBytes build_req_guild_emblem_img(std::int32_t guild_id);
// The header, then the image bytes as given.
[[nodiscard]] RequestBytes build_register_guild_emblem(std::vector<std::uint8_t> image);
[[nodiscard]] RequestBytes build_req_change_memberpos(std::uint32_t account_id,
                                                      std::uint32_t char_id,
                                                      std::int32_t position_id);
// One record per position, in order.
[[nodiscard]] RequestBytes build_reg_change_guild_positioninfo(
    std::span<const game::GuildPosition> positions);
[[nodiscard]] RequestBytes build_req_disorganize_guild(std::string_view key);
[[nodiscard]] RequestBytes build_req_hostile_guild(std::uint32_t account_id);
[[nodiscard]] RequestBytes build_req_delete_related_guild(std::uint32_t guild_id,
                                                          std::int32_t relation);
[[nodiscard]] RequestBytes build_guild_chat_packet(std::string_view line);

}  // namespace kelvanor::network::sender
