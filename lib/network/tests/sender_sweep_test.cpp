// Every request builder, at every band edge of its id table and at a few
// packet versions across the protocol's history, is built and decoded as the
// server's side would: the result must be the builder's request with the
// builder's values and the length the decoder frames it by. Later builder
// families add their entries to `builders()`.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/network/sender/text.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/name.hpp>
#include <kelvanor/packets/messages/party.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>
#include <kelvanor/packets/packets_parser.hpp>

#include "expected_request_ids.hpp"
#include "packet_versions.hpp"
#include "sender_sweep.hpp"

namespace kelvanor::network::sender::sender_sweep_test {
namespace {

namespace p = packets;
using p::PacketVer;
using Bytes = std::vector<std::uint8_t>;

using namespace sweep;

constexpr PacketVer kCommonVersions[] = {20030101, 20080910, 20100101, 20120307, 20130320};

Session sweep_session(PacketVer packetver) {
  Session session;
  session.packetver = packetver;
  session.account_id = 2000001;
  session.auth_code = 0x89abcdef;
  session.user_level = 5;
  session.sex = 1;
  session.store_zone_info(150001, "prontera");
  return session;
}

constexpr std::int32_t kAuthBits = static_cast<std::int32_t>(0x89abcdefU);

// Before 20040705 the oldest ids of the walk, turn, action and name requests
// are decoded as no type.
template <class T>
std::function<const p::TypeDesc*(PacketVer)> from_20040705() {
  return [](PacketVer pv) -> const p::TypeDesc* {
    if (pv < 20040705) return nullptr;
    return &T::type_desc();
  };
}

void add_movement_requests(std::vector<BuilderEntry>& list) {
  list.push_back({"build_request_move_packet", &p::PacketCzRequestMove::type_desc(),
                  testing::expected_ids::request_move,
                  [](PacketVer pv) { return build_request_move_packet(100, 200, pv); },
                  from_20040705<p::PacketCzRequestMove>(),
                  fields<p::PacketCzRequestMove>([](const auto& m) {
                    EXPECT_EQ(m.dest, (std::array<std::uint8_t, 3>{0x19, 0x0c, 0x80}));
                  })});
  list.push_back({"build_change_direction_packet", &p::PacketCzChangeDirection::type_desc(),
                  testing::expected_ids::change_direction,
                  [](PacketVer pv) { return build_change_direction_packet(255, 3, pv); },
                  from_20040705<p::PacketCzChangeDirection>(),
                  fields<p::PacketCzChangeDirection>([](const auto& m) {
                    EXPECT_EQ(m.head_dir, 255);
                    EXPECT_EQ(m.dir, 3);
                  })});
  list.push_back({"build_action_request_packet", &p::PacketCzRequestAct::type_desc(),
                  testing::expected_ids::action_request,
                  [](PacketVer pv) { return build_action_request_packet(110000123, 7, pv); },
                  from_20040705<p::PacketCzRequestAct>(),
                  fields<p::PacketCzRequestAct>([](const auto& m) {
                    EXPECT_EQ(m.target_gid, 110000123u);
                    EXPECT_EQ(m.action, 7);
                  })});
  list.push_back({"build_reqname_packet", &p::PacketCzReqname::type_desc(),
                  testing::expected_ids::reqname,
                  [](PacketVer pv) { return build_reqname_packet(110000123, pv); },
                  from_20040705<p::PacketCzReqname>(),
                  fields<p::PacketCzReqname>([](const auto& m) { EXPECT_EQ(m.aid, 110000123u); })});
  // Before 20040705 its id 0x0193 is the store-closing request: refused.
  list.push_back({"build_solve_char_name_packet", &p::PacketCzReqnameBygid::type_desc(),
                  testing::expected_ids::solve_char_name,
                  [](PacketVer pv) { return build_solve_char_name_packet(150001, pv); },
                  always<p::PacketCzReqnameBygid>(),
                  fields<p::PacketCzReqnameBygid>([](const auto& m) { EXPECT_EQ(m.gid, 150001u); }),
                  [](PacketVer pv) { return pv < 20040705; }});
  list.push_back({"build_emotion_packet",
                  &p::PacketCzReqEmotion::type_desc(),
                  {},
                  [](PacketVer) { return build_emotion_packet(21); },
                  always<p::PacketCzReqEmotion>(),
                  fields<p::PacketCzReqEmotion>([](const auto& m) { EXPECT_EQ(m.atype, 21); })});
  list.push_back({"build_doridori_packet",
                  &p::PacketCzDoridori::type_desc(),
                  {},
                  [](PacketVer) { return build_doridori_packet(); },
                  always<p::PacketCzDoridori>(),
                  fields<p::PacketCzDoridori>([](const auto&) {})});
  list.push_back({"build_stat_change_packet",
                  &p::PacketCzStatusChange::type_desc(),
                  {},
                  [](PacketVer) { return build_stat_change_packet(13, 1); },
                  always<p::PacketCzStatusChange>(),
                  fields<p::PacketCzStatusChange>([](const auto& m) {
                    EXPECT_EQ(m.status_id, 13);
                    EXPECT_EQ(m.change_amount, 1);
                  })});
  list.push_back({"build_lesseffect_packet",
                  &p::PacketCzLesseffect::type_desc(),
                  {},
                  [](PacketVer) { return build_lesseffect_packet(true); },
                  always<p::PacketCzLesseffect>(),
                  fields<p::PacketCzLesseffect>([](const auto& m) { EXPECT_EQ(m.is_less, 1); })});
  list.push_back({"build_standing_resurrection_packet",
                  &p::PacketCzStandingResurrection::type_desc(),
                  {},
                  [](PacketVer) { return build_standing_resurrection_packet(); },
                  always<p::PacketCzStandingResurrection>(),
                  fields<p::PacketCzStandingResurrection>([](const auto&) {})});
}

void add_social_requests(std::vector<BuilderEntry>& list) {
  // Before 20040705 public chat's 0x008C is decoded as the older chat
  // request with the same layout.
  list.push_back({"build_chat_packet", &p::PacketCzPlayerChat::type_desc(),
                  testing::expected_ids::chat,
                  [](PacketVer pv) { return build_chat_packet("Ana : oi", pv); },
                  [](PacketVer pv) -> const p::TypeDesc* {
                    if (pv < 20040705) return &p::PacketCzRequestChat::type_desc();
                    return &p::PacketCzPlayerChat::type_desc();
                  },
                  fields<p::PacketCzPlayerChat, p::PacketCzRequestChat>(
                      [](const auto& m) { EXPECT_EQ(text_of(m.msg), "Ana : oi"); })});
  list.push_back(fixed_entry<p::PacketCzWhisper>(
      "build_whisper_packet", [] { return build_whisper_packet("Bo", "oi"); },
      [](const auto& m) {
        EXPECT_EQ(m.receiver, to_char_array<24>("Bo"));
        EXPECT_EQ(text_of(m.msg), "oi");
      }));
  list.push_back(fixed_entry<p::PacketCzSettingWhisperPc>(
      "build_setting_whisper_pc_packet", [] { return build_setting_whisper_pc_packet("Bo", true); },
      [](const auto& m) {
        EXPECT_EQ(m.name_, to_char_array<24>("Bo"));
        EXPECT_EQ(m.atype, 0);
      }));
  list.push_back(fixed_entry<p::PacketCzSettingWhisperState>(
      "build_setting_whisper_state_packet",
      [] { return build_setting_whisper_state_packet(false); },
      [](const auto& m) { EXPECT_EQ(m.atype, 1); }));
  const auto room_check = [](const auto& m) {
    // The title has no closing NUL: its raw bytes are the whole title.
    EXPECT_EQ(std::string(m.title_raw.begin(), m.title_raw.end()), "Sala");
    EXPECT_EQ(m.size, 20);
    EXPECT_EQ(m.atype, 1);
    EXPECT_EQ(m.passwd, passwd_chars("pw"));
  };
  list.push_back(fixed_entry<p::PacketCzCreateChatroom>(
      "build_create_chatroom_packet",
      [] { return build_create_chatroom_packet("Sala", 20, 1, "pw"); }, room_check));
  list.push_back(fixed_entry<p::PacketCzChangeChatroom>(
      "build_change_chatroom_packet",
      [] { return build_change_chatroom_packet("Sala", 20, 1, "pw"); }, room_check));
  list.push_back(fixed_entry<p::PacketCzReqEnterRoom>(
      "build_req_enter_room_packet", [] { return build_req_enter_room_packet(77, 20120307); },
      [](const auto& m) {
        EXPECT_EQ(m.room_id, 77u);
        EXPECT_EQ(m.passwd, passwd_chars(""));
      }));
  list.push_back(fixed_entry<p::PacketCzExitRoom>("build_exit_room_packet", build_exit_room_packet,
                                                  [](const auto&) {}));
  list.push_back(fixed_entry<p::PacketCzReqRoleChange>(
      "build_change_chat_owner_packet", [] { return build_change_chat_owner_packet("Bo"); },
      [](const auto& m) { EXPECT_EQ(m.name_, to_char_array<24>("Bo")); }));
  list.push_back(fixed_entry<p::PacketCzReqExpelMember>(
      "build_expel_chat_member_packet", [] { return build_expel_chat_member_packet("Bo"); },
      [](const auto& m) { EXPECT_EQ(m.name_, to_char_array<24>("Bo")); }));
  list.push_back(fixed_entry<p::PacketCzMakeGroup>(
      "build_make_party_packet", [] { return build_make_party_packet("Grupo"); },
      [](const auto& m) { EXPECT_EQ(m.group_name, to_char_array<24>("Grupo")); }));
  list.push_back(fixed_entry<p::PacketCzMakeGroup2>(
      "build_make_party2_packet", [] { return build_make_party2_packet("Grupo", 1, 2); },
      [](const auto& m) {
        EXPECT_EQ(m.group_name, to_char_array<24>("Grupo"));
        EXPECT_EQ(m.item_pickup_rule, 1);
        EXPECT_EQ(m.item_division_rule, 2);
      }));
  list.push_back(fixed_entry<p::PacketCzReqJoinGroup>(
      "build_req_join_party_packet", [] { return build_req_join_party_packet(2000002); },
      [](const auto& m) { EXPECT_EQ(m.aid, 2000002u); }));
  // Before 20111102 the oldest invitation id is decoded as no type.
  list.push_back({"build_party_invite_by_name_packet", &p::PacketCzPartyJoinReq::type_desc(),
                  testing::expected_ids::party_invite_by_name,
                  [](PacketVer pv) { return build_party_invite_by_name_packet("Bo", pv); },
                  [](PacketVer pv) -> const p::TypeDesc* {
                    if (pv < 20111102) return nullptr;
                    return &p::PacketCzPartyJoinReq::type_desc();
                  },
                  fields<p::PacketCzPartyJoinReq>([](const auto& m) {
                    EXPECT_EQ(m.character_name, to_char_array<24>("Bo"));
                  })});
  list.push_back(fixed_entry<p::PacketCzJoinGroup>(
      "build_join_party_reply_packet", [] { return build_join_party_reply_packet(9, 1); },
      [](const auto& m) {
        EXPECT_EQ(m.grid, 9u);
        EXPECT_EQ(m.answer, 1);
      }));
  list.push_back(fixed_entry<p::PacketCzReqLeaveGroup>(
      "build_leave_party_packet", build_leave_party_packet, [](const auto&) {}));
  list.push_back(fixed_entry<p::PacketCzChangeGroupexpoption>(
      "build_change_party_exp_option_packet",
      [] { return build_change_party_exp_option_packet(1); },
      [](const auto& m) { EXPECT_EQ(m.exp_option, 1u); }));
  list.push_back(fixed_entry<p::PacketCzReqExpelGroupMember>(
      "build_expel_party_member_packet", [] { return build_expel_party_member_packet(5, "Bo"); },
      [](const auto& m) {
        EXPECT_EQ(m.aid, 5u);
        EXPECT_EQ(m.character_name, to_char_array<24>("Bo"));
      }));
  list.push_back(fixed_entry<p::PacketCzRequestChatParty>(
      "build_party_chat_packet", [] { return build_party_chat_packet("Bo : oi"); },
      [](const auto& m) { EXPECT_EQ(text_of(m.msg), "Bo : oi"); }));
  list.push_back(fixed_entry<p::PacketCzChangeGroupMaster>(
      "build_change_party_leader_packet", [] { return build_change_party_leader_packet(6); },
      [](const auto& m) { EXPECT_EQ(m.aid, 6u); }));
  // The friend request's 0x0436 is decoded as no type before 20080910 and
  // is the zone entry from 20080910 to 20111101: refused there.
  list.push_back({"build_add_friend_packet", &p::PacketCzAddFriends::type_desc(),
                  testing::expected_ids::add_friend,
                  [](PacketVer pv) { return build_add_friend_packet("Bo", pv); },
                  from_version<p::PacketCzAddFriends>(20111102),
                  fields<p::PacketCzAddFriends>(
                      [](const auto& m) { EXPECT_EQ(m.name_, to_char_array<24>("Bo")); }),
                  [](PacketVer pv) { return pv >= 20080910 && pv < 20111102; }});
  list.push_back(fixed_entry<p::PacketCzAckReqAddFriends>(
      "build_ack_add_friend_packet", [] { return build_ack_add_friend_packet(1, 2, 1); },
      [](const auto& m) {
        EXPECT_EQ(m.req_aid, 1u);
        EXPECT_EQ(m.req_gid, 2u);
        EXPECT_EQ(m.result, 1);
      }));
  list.push_back(fixed_entry<p::PacketCzDeleteFriends>(
      "build_delete_friend_packet", [] { return build_delete_friend_packet(1, 2); },
      [](const auto& m) {
        EXPECT_EQ(m.aid, 1u);
        EXPECT_EQ(m.gid, 2u);
      }));
  list.push_back(fixed_entry<p::PacketCzReqJoinCouple>(
      "build_marry_request_packet", [] { return build_marry_request_packet(3, 20120307); },
      [](const auto& m) { EXPECT_EQ(m.aid, 3u); }));
  const auto reply_check = [](const auto& m) {
    EXPECT_EQ(m.aid, 1u);
    EXPECT_EQ(m.gid, 2u);
    EXPECT_EQ(m.answer, 1);
  };
  list.push_back(fixed_entry<p::PacketCzJoinCouple>(
      "build_marry_reply_packet", [] { return build_marry_reply_packet(1, 2, 1); }, reply_check));
  list.push_back(fixed_entry<p::PacketCzReqJoinBaby>(
      "build_adopt_request_packet", [] { return build_adopt_request_packet(3); },
      [](const auto& m) { EXPECT_EQ(m.aid, 3u); }));
  list.push_back(fixed_entry<p::PacketCzJoinBaby>(
      "build_adopt_reply_packet", [] { return build_adopt_reply_packet(1, 2, 1); }, reply_check));
}

void add_guild_requests(std::vector<BuilderEntry>& list) {
  list.push_back(fixed_entry<p::PacketCzReqMakeGuild>(
      "build_make_guild", [] { return build_make_guild(150001, "Guilda"); },
      [](const auto& m) {
        EXPECT_EQ(m.gid, 150001u);
        EXPECT_EQ(m.gname, to_char_array<24>("Guilda"));
      }));
  list.push_back(fixed_entry<p::PacketCzGuildNotice>(
      "build_guild_notice", [] { return build_guild_notice(42, "Aviso", "Texto"); },
      [](const auto& m) {
        EXPECT_EQ(m.gdid, 42u);
        EXPECT_EQ(m.subject, to_char_array<60>("Aviso"));
        EXPECT_EQ(m.notice, to_char_array<120>("Texto"));
      }));
  const auto removal_check = [](const auto& m) {
    EXPECT_EQ(m.gdid, 42u);
    EXPECT_EQ(m.aid, 7);
    EXPECT_EQ(m.gid, 8);
    EXPECT_EQ(m.reason_desc, to_char_array<40>("motivo"));
  };
  list.push_back(fixed_entry<p::PacketCzReqBanGuild>(
      "build_req_ban_guild", [] { return build_req_ban_guild(42, 7, 8, "motivo"); },
      removal_check));
  list.push_back(fixed_entry<p::PacketCzReqLeaveGuild>(
      "build_req_leave_guild", [] { return build_req_leave_guild(42, 7, 8, "motivo"); },
      removal_check));
  list.push_back(fixed_entry<p::PacketCzJoinGuild>(
      "build_ans_join_guild", [] { return build_ans_join_guild(42, 1); },
      [](const auto& m) {
        EXPECT_EQ(m.gdid, 42u);
        EXPECT_EQ(m.answer, 1);
      }));
  list.push_back(fixed_entry<p::PacketCzAllyGuild>(
      "build_ally_guild", [] { return build_ally_guild(7, 1); },
      [](const auto& m) {
        EXPECT_EQ(m.other_aid, 7u);
        EXPECT_EQ(m.answer, 1);
      }));
  const auto question_check = [](const auto& m) {
    EXPECT_EQ(m.aid, 7u);
    EXPECT_EQ(m.my_aid, 8u);
    EXPECT_EQ(m.my_gid, 9u);
  };
  list.push_back(fixed_entry<p::PacketCzReqAllyGuild>(
      "build_req_ally_guild", [] { return build_req_ally_guild(7, 8, 9); }, question_check));
  list.push_back(fixed_entry<p::PacketCzReqJoinGuild>(
      "build_req_join_guild", [] { return build_req_join_guild(7, 8, 9); }, question_check));
  list.push_back(fixed_entry<p::PacketCzReqGuildMenu>(
      "build_req_guild_menu", [] { return build_req_guild_menu(3); },
      [](const auto& m) { EXPECT_EQ(m.atype, 3); }));
  list.push_back(fixed_entry<p::PacketCzReqGuildMenuinterface>(
      "build_req_guild_menuinterface", build_req_guild_menuinterface, [](const auto&) {}));
  list.push_back(fixed_entry<p::PacketCzReqGuildEmblemImg>(
      "build_req_guild_emblem_img", [] { return build_req_guild_emblem_img(42); },
      [](const auto& m) { EXPECT_EQ(m.gdid, 42); }));
  list.push_back(fixed_entry<p::PacketCzRegisterGuildEmblemImg>(
      "build_register_guild_emblem",
      [] {
        return build_register_guild_emblem({0x78, 0x9C, 0x00, 0xFF});
      },
      [](const auto& m) {
        EXPECT_EQ(m.img_raw, (Bytes{0x78, 0x9C, 0x00, 0xFF}));
      }));
  list.push_back(fixed_entry<p::PacketCzReqChangeMemberpos>(
      "build_req_change_memberpos", [] { return build_req_change_memberpos(7, 8, 3); },
      [](const auto& m) {
        ASSERT_EQ(m.member_info.size(), 1u);
        EXPECT_EQ(m.member_info[0].aid, 7);
        EXPECT_EQ(m.member_info[0].gid, 8);
        EXPECT_EQ(m.member_info[0].position_id, 3);
      }));
  list.push_back(fixed_entry<p::PacketCzRegChangeGuildPositioninfo>(
      "build_reg_change_guild_positioninfo",
      [] {
        const std::vector<game::GuildPosition> positions = {{"Mestre", 0, 0x111, 0, 10},
                                                            {"Recruta", 5, 0x1, 2, 0}};
        return build_reg_change_guild_positioninfo(positions);
      },
      [](const auto& m) {
        ASSERT_EQ(m.member_list.size(), 2u);
        EXPECT_EQ(m.member_list[1].position_id, 5);
        EXPECT_EQ(m.member_list[1].right, 1);
        EXPECT_EQ(m.member_list[1].ranking, 2);
        EXPECT_EQ(m.member_list[1].pos_name, to_char_array<24>("Recruta"));
      }));
  list.push_back(fixed_entry<p::PacketCzReqDisorganizeGuild>(
      "build_req_disorganize_guild", [] { return build_req_disorganize_guild("Guilda"); },
      [](const auto& m) { EXPECT_EQ(m.key, to_char_array<40>("Guilda")); }));
  list.push_back(fixed_entry<p::PacketCzReqHostileGuild>(
      "build_req_hostile_guild", [] { return build_req_hostile_guild(7); },
      [](const auto& m) { EXPECT_EQ(m.aid, 7u); }));
  list.push_back(fixed_entry<p::PacketCzReqDeleteRelatedGuild>(
      "build_req_delete_related_guild", [] { return build_req_delete_related_guild(43, 1); },
      [](const auto& m) {
        EXPECT_EQ(m.opponent_gdid, 43u);
        EXPECT_EQ(m.relation, 1);
      }));
  list.push_back(fixed_entry<p::PacketCzGuildChat>(
      "build_guild_chat_packet", [] { return build_guild_chat_packet("Ana : oi"); },
      [](const auto& m) { EXPECT_EQ(text_of(m.msg), "Ana : oi"); }));
}

template <class T>
BuilderEntry item_move_entry(std::string name, std::span<const testing::expected_ids::Band> bands,
                             std::function<Bytes(PacketVer)> build,
                             std::function<const p::TypeDesc*(PacketVer)> decodes_as,
                             std::function<bool(PacketVer)> refuses = {}) {
  return {std::move(name),
          &T::type_desc(),
          bands,
          std::move(build),
          std::move(decodes_as),
          fields<T>([](const auto& m) {
            EXPECT_EQ(m.index, 12);
            EXPECT_EQ(m.count, -1);
          }),
          std::move(refuses)};
}

void add_item_requests(std::vector<BuilderEntry>& list) {
  // Before 20040705 the oldest ids of use, drop, pickup, storage-to-body and
  // close storage are decoded as no type.
  list.push_back(
      {"build_use_item_packet", &p::PacketCzUseItem::type_desc(), testing::expected_ids::use_item,
       [](PacketVer pv) { return build_use_item_packet(12, 2000001, pv); },
       from_20040705<p::PacketCzUseItem>(), fields<p::PacketCzUseItem>([](const auto& m) {
         EXPECT_EQ(m.index, 12);
         EXPECT_EQ(m.aid, 2000001u);
       })});
  list.push_back({"build_drop_item_packet", &p::PacketCzItemThrow::type_desc(),
                  testing::expected_ids::drop_item,
                  [](PacketVer pv) { return build_drop_item_packet(12, -1, pv); },
                  from_20040705<p::PacketCzItemThrow>(),
                  fields<p::PacketCzItemThrow>([](const auto& m) {
                    EXPECT_EQ(m.index, 12);
                    EXPECT_EQ(m.count, -1);
                  })});
  list.push_back(
      {"build_pickup_item_packet", &p::PacketCzItemPickup::type_desc(),
       testing::expected_ids::pickup_item,
       [](PacketVer pv) { return build_pickup_item_packet(110000123, pv); },
       from_20040705<p::PacketCzItemPickup>(),
       fields<p::PacketCzItemPickup>([](const auto& m) { EXPECT_EQ(m.itaid, 110000123u); })});
  // Before 20040705 storing's 0x00F3 is public chat: refused.
  list.push_back(item_move_entry<p::PacketCzMoveItemFromBodyToStore>(
      "build_move_item_body_to_store_packet", testing::expected_ids::move_item_body_to_store,
      [](PacketVer pv) { return build_move_item_body_to_store_packet(12, -1, pv); },
      always<p::PacketCzMoveItemFromBodyToStore>(), [](PacketVer pv) { return pv < 20040705; }));
  list.push_back(item_move_entry<p::PacketCzMoveItemFromStoreToBody>(
      "build_move_item_store_to_body_packet", testing::expected_ids::move_item_store_to_body,
      [](PacketVer pv) { return build_move_item_store_to_body_packet(12, -1, pv); },
      from_20040705<p::PacketCzMoveItemFromStoreToBody>()));
  list.push_back(item_move_entry<p::PacketCzMoveItemFromBodyToCart>(
      "build_move_item_body_to_cart_packet", {},
      [](PacketVer pv) { return build_move_item_body_to_cart_packet(12, -1, pv); },
      always<p::PacketCzMoveItemFromBodyToCart>()));
  list.push_back(item_move_entry<p::PacketCzMoveItemFromCartToBody>(
      "build_move_item_cart_to_body_packet", {},
      [](PacketVer pv) { return build_move_item_cart_to_body_packet(12, -1, pv); },
      always<p::PacketCzMoveItemFromCartToBody>()));
  list.push_back(item_move_entry<p::PacketCzMoveItemFromStoreToCart>(
      "build_move_item_store_to_cart_packet", {},
      [](PacketVer pv) { return build_move_item_store_to_cart_packet(12, -1, pv); },
      always<p::PacketCzMoveItemFromStoreToCart>()));
  list.push_back(item_move_entry<p::PacketCzMoveItemFromCartToStore>(
      "build_move_item_cart_to_store_packet", {},
      [](PacketVer pv) { return build_move_item_cart_to_store_packet(12, -1, pv); },
      always<p::PacketCzMoveItemFromCartToStore>()));
  // From 20040705 to 20040725 its 0x0116 is the ground skill: refused.
  list.push_back({"build_close_store_packet", &p::PacketCzCloseStore::type_desc(),
                  testing::expected_ids::close_store,
                  [](PacketVer pv) { return build_close_store_packet(pv); },
                  from_20040705<p::PacketCzCloseStore>(),
                  fields<p::PacketCzCloseStore>([](const auto&) {}),
                  [](PacketVer pv) { return pv >= 20040705 && pv < 20040726; }});
  // Before 20050530 the password's 0x023B is decoded as no type.
  list.push_back({"build_ack_store_password_packet", &p::PacketCzAckStorePassword::type_desc(),
                  testing::expected_ids::ack_store_password,
                  [](PacketVer pv) { return build_ack_store_password_packet(true, "abc", "", pv); },
                  from_version<p::PacketCzAckStorePassword>(20050530),
                  fields<p::PacketCzAckStorePassword>([](const auto& m) {
                    EXPECT_EQ(m.atype, 2);
                    EXPECT_EQ(m.password, to_char_array<16>("abc"));
                    EXPECT_EQ(m.new_password, to_char_array<16>(""));
                  })});
  list.push_back(fixed_entry<p::PacketCzReqWearEquip>(
      "build_equip_item_packet", [] { return build_equip_item_packet(12, 0x0100); },
      [](const auto& m) {
        EXPECT_EQ(m.index, 12);
        EXPECT_EQ(m.wear_location, 0x0100);
      }));
  list.push_back(fixed_entry<p::PacketCzReqTakeoffEquip>(
      "build_unequip_item_packet", [] { return build_unequip_item_packet(12); },
      [](const auto& m) { EXPECT_EQ(m.index, 12); }));
  list.push_back(fixed_entry<p::PacketCzReqItemidentify>(
      "build_req_itemidentify_packet", [] { return build_req_itemidentify_packet(12); },
      [](const auto& m) { EXPECT_EQ(m.index, 12); }));
  list.push_back(fixed_entry<p::PacketCzReqItemcompositionList>(
      "build_card_composition_list_packet", [] { return build_card_composition_list_packet(12); },
      [](const auto& m) { EXPECT_EQ(m.card_index, 12); }));
  list.push_back(fixed_entry<p::PacketCzReqItemcomposition>(
      "build_card_composition_packet", [] { return build_card_composition_packet(12, 13); },
      [](const auto& m) {
        EXPECT_EQ(m.card_index, 12);
        EXPECT_EQ(m.equip_index, 13);
      }));
  list.push_back(fixed_entry<p::PacketCzReqItemrepair>(
      "build_req_itemrepair_packet",
      [] {
        return build_req_itemrepair_packet(12, 1201, 7, {4001, 4002, 0, 4004});
      },
      [](const auto& m) {
        const auto& item = m.target_item_info;
        EXPECT_EQ(item.index, 12);
        EXPECT_EQ(item.itid, 1201);
        EXPECT_EQ(item.refining_level, 7);
        EXPECT_EQ(item.slot.card1, 4001);
        EXPECT_EQ(item.slot.card2, 4002);
        EXPECT_EQ(item.slot.card3, 0);
        EXPECT_EQ(item.slot.card4, 4004);
      }));
  list.push_back(fixed_entry<p::PacketCzReqWeaponrefine>(
      "build_req_weaponrefine_packet", [] { return build_req_weaponrefine_packet(12); },
      [](const auto& m) { EXPECT_EQ(m.index, 12); }));
  list.push_back(fixed_entry<p::PacketCzReqmakingitem>(
      "build_req_makingitem_packet",
      [] {
        return build_req_makingitem_packet(998, {1, 2, 3});
      },
      [](const auto& m) {
        EXPECT_EQ(m.info.itid, 998);
        EXPECT_EQ(m.info.material_id, (std::array<std::uint16_t, 3>{1, 2, 3}));
      }));
  list.push_back(fixed_entry<p::PacketCzReqMakingarrow>(
      "build_req_makingarrow_packet", [] { return build_req_makingarrow_packet(1750); },
      [](const auto& m) { EXPECT_EQ(m.id_, 1750); }));
  list.push_back(fixed_entry<p::PacketCzShortcutKeyChange>(
      "build_shortcut_key_change_packet",
      [] { return build_shortcut_key_change_packet(38, 1, 28, 10); },
      [](const auto& m) {
        EXPECT_EQ(m.index, 38);
        EXPECT_EQ(m.short_cut_key.is_skill, 1);
        EXPECT_EQ(m.short_cut_key.id, 28u);
        EXPECT_EQ(m.short_cut_key.count, 10);
      }));
  list.push_back(fixed_entry<p::PacketCzReqCartoff>("build_cartoff_packet", build_cartoff_packet,
                                                    [](const auto&) {}));
  list.push_back(fixed_entry<p::PacketCzReqChangecart>(
      "build_change_cart_packet", [] { return build_change_cart_packet(5); },
      [](const auto& m) { EXPECT_EQ(m.num, 5); }));
}

std::vector<BuilderEntry> builders() {
  std::vector<BuilderEntry> list;
  list.push_back({"build_login_packet",
                  &p::PacketCaLogin::type_desc(),
                  {},
                  [](PacketVer pv) { return build_login_packet("player", "hunter2", pv); },
                  always<p::PacketCaLogin>(),
                  fields<p::PacketCaLogin>([](const auto& m) {
                    EXPECT_EQ(m.version, 20u);
                    EXPECT_EQ(m.id_, to_char_array<24>("player"));
                    EXPECT_EQ(m.passwd, to_char_array<24>("hunter2"));
                    EXPECT_EQ(m.client_type, 0);
                  })});
  list.push_back({"build_char_enter_packet",
                  &p::PacketChEnter::type_desc(),
                  {},
                  [](PacketVer pv) { return build_char_enter_packet(sweep_session(pv)); },
                  always<p::PacketChEnter>(),
                  fields<p::PacketChEnter>([](const auto& m) {
                    EXPECT_EQ(m.aid, 2000001u);
                    EXPECT_EQ(m.auth_code, kAuthBits);
                    EXPECT_EQ(m.user_level, 5u);
                    EXPECT_EQ(m.client_type, 0);
                    EXPECT_EQ(m.sex, 1);
                  })});
  list.push_back({"build_select_char_packet",
                  &p::PacketChSelectChar::type_desc(),
                  {},
                  [](PacketVer pv) { return build_select_char_packet(4, pv); },
                  always<p::PacketChSelectChar>(),
                  fields<p::PacketChSelectChar>([](const auto& m) { EXPECT_EQ(m.char_num, 4); })});
  list.push_back({"build_make_char_packet",
                  &p::PacketChMakeChar2::type_desc(),
                  {},
                  [](PacketVer pv) { return build_make_char_packet("Ana", 1, 7, 3, pv); },
                  always<p::PacketChMakeChar2>(),
                  fields<p::PacketChMakeChar2>([](const auto& m) {
                    EXPECT_EQ(m.name_, to_char_array<24>("Ana"));
                    EXPECT_EQ(m.char_num, 1);
                    EXPECT_EQ(m.head, 7);
                    EXPECT_EQ(m.head_pal, 3);
                  })});
  list.push_back({"build_make_char_with_stats_packet",
                  &p::PacketChMakeChar::type_desc(),
                  {},
                  [](PacketVer pv) {
                    return build_make_char_with_stats_packet("Ana", 9, 8, 7, 6, 5, 4, 2, 7, 3, pv);
                  },
                  always<p::PacketChMakeChar>(),
                  fields<p::PacketChMakeChar>([](const auto& m) {
                    EXPECT_EQ(m.name_, to_char_array<24>("Ana"));
                    EXPECT_EQ((std::array{m.str, m.agi, m.vit, m.int_, m.dex, m.luk}),
                              (std::array<std::uint8_t, 6>{9, 8, 7, 6, 5, 4}));
                    EXPECT_EQ(m.char_num, 2);
                    EXPECT_EQ(m.head, 7);
                    EXPECT_EQ(m.head_pal, 3);
                  })});
  list.push_back(
      {"build_delete_char_reserve_packet",
       &p::PacketChDeleteChar3Reserved::type_desc(),
       {},
       [](PacketVer pv) { return build_delete_char_reserve_packet(150001, pv); },
       always<p::PacketChDeleteChar3Reserved>(),
       fields<p::PacketChDeleteChar3Reserved>([](const auto& m) { EXPECT_EQ(m.gid, 150001u); })});
  list.push_back(
      {"build_delete_char_confirm_packet",
       &p::PacketChDeleteChar3::type_desc(),
       {},
       [](PacketVer pv) { return build_delete_char_confirm_packet(150001, "1990-05-17", pv); },
       always<p::PacketChDeleteChar3>(),
       fields<p::PacketChDeleteChar3>([](const auto& m) {
         EXPECT_EQ(m.gid, 150001u);
         EXPECT_EQ(m.birth, birthdate_to_char6("900517"));
       })});
  list.push_back(
      {"build_delete_char_cancel_packet",
       &p::PacketChDeleteChar3Cancel::type_desc(),
       {},
       [](PacketVer pv) { return build_delete_char_cancel_packet(150001, pv); },
       always<p::PacketChDeleteChar3Cancel>(),
       fields<p::PacketChDeleteChar3Cancel>([](const auto& m) { EXPECT_EQ(m.gid, 150001u); })});
  list.push_back({"build_select_accessible_map_packet",
                  &p::PacketChSelectAccessibleMapname::type_desc(),
                  {},
                  [](PacketVer pv) { return build_select_accessible_map_packet(1, 3, pv); },
                  always<p::PacketChSelectAccessibleMapname>(),
                  fields<p::PacketChSelectAccessibleMapname>([](const auto& m) {
                    EXPECT_EQ(m.char_num, 1);
                    EXPECT_EQ(m.map_list_num, 3);
                  })});
  // 0x0187 is decoded as `PacketPing` in every version: the same request
  // under its never-decoded twin's name, with the same layout.
  list.push_back({"build_char_ping_packet",
                  &p::PacketCzPing::type_desc(),
                  {},
                  [](PacketVer pv) { return build_char_ping_packet(123, pv); },
                  always<p::PacketPing>(),
                  fields<p::PacketPing>([](const auto& m) { EXPECT_EQ(m.aid, 123u); })});
  // Before 20040705 the zone entry's id 0x0072 is decoded as `PacketCzEnter`,
  // the older zone entry with the identical 19-byte layout.
  list.push_back({"build_zone_enter_packet", &p::PacketCzEnter2::type_desc(),
                  testing::expected_ids::zone_enter,
                  [](PacketVer pv) { return build_zone_enter_packet(sweep_session(pv)); },
                  [](PacketVer pv) -> const p::TypeDesc* {
                    if (pv < 20040705) return &p::PacketCzEnter::type_desc();
                    return &p::PacketCzEnter2::type_desc();
                  },
                  fields<p::PacketCzEnter2, p::PacketCzEnter>([](const auto& m) {
                    EXPECT_EQ(m.aid, 2000001u);
                    EXPECT_EQ(m.gid, 150001u);
                    EXPECT_EQ(m.auth_code, kAuthBits);
                    EXPECT_EQ(m.client_time, 0u);
                    EXPECT_EQ(m.sex, 1);
                  })});
  list.push_back({"build_map_loaded_packet",
                  &p::PacketCzNotifyActorinit::type_desc(),
                  {},
                  [](PacketVer pv) { return build_map_loaded_packet(pv); },
                  always<p::PacketCzNotifyActorinit>(),
                  fields<p::PacketCzNotifyActorinit>([](const auto&) {})});
  // Before 20040705 the time request's 0x007E is decoded as no type.
  list.push_back({"build_request_time_packet", &p::PacketCzRequestTime::type_desc(),
                  testing::expected_ids::request_time,
                  [](PacketVer pv) { return build_request_time_packet(0x01020304, pv); },
                  [](PacketVer pv) -> const p::TypeDesc* {
                    if (pv < 20040705) return nullptr;
                    return &p::PacketCzRequestTime::type_desc();
                  },
                  fields<p::PacketCzRequestTime>(
                      [](const auto& m) { EXPECT_EQ(m.client_time, 0x01020304u); })});
  list.push_back({"build_req_disconnect_packet",
                  &p::PacketCzReqDisconnect::type_desc(),
                  {},
                  [](PacketVer pv) { return build_req_disconnect_packet(pv); },
                  always<p::PacketCzReqDisconnect>(),
                  fields<p::PacketCzReqDisconnect>([](const auto& m) { EXPECT_EQ(m.atype, 0); })});
  list.push_back({"build_restart_packet",
                  &p::PacketCzRestart::type_desc(),
                  {},
                  [](PacketVer pv) { return build_restart_packet(pv); },
                  always<p::PacketCzRestart>(),
                  fields<p::PacketCzRestart>([](const auto& m) { EXPECT_EQ(m.atype, 1); })});
  list.push_back({"build_return_savepoint_packet",
                  &p::PacketCzRestart::type_desc(),
                  {},
                  [](PacketVer pv) { return build_return_savepoint_packet(pv); },
                  always<p::PacketCzRestart>(),
                  fields<p::PacketCzRestart>([](const auto& m) { EXPECT_EQ(m.atype, 0); })});
  add_movement_requests(list);
  add_social_requests(list);
  add_guild_requests(list);
  add_item_requests(list);
  add_trade_npc_requests(list);
  add_mail_misc_requests(list);
  add_skill_requests(list);
  return list;
}

using testing::day_before;

std::set<PacketVer> sweep_versions(const BuilderEntry& entry) {
  std::set<PacketVer> versions(std::begin(kCommonVersions), std::end(kCommonVersions));
  for (const auto& band : entry.bands) {
    if (band.first == 0) continue;
    versions.insert(band.first);
    versions.insert(day_before(band.first));
  }
  return versions;
}

std::uint16_t id_of(const Bytes& bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

TEST(RequestSweep, DayBeforeCrossesMonthsAndYears) {
  EXPECT_EQ(day_before(20040726), 20040725u);
  EXPECT_EQ(day_before(20041201), 20041130u);
  EXPECT_EQ(day_before(20050101), 20041231u);
  EXPECT_EQ(day_before(20120301), 20120229u);
}

TEST(RequestSweep, EveryBuilderDecodesAsItsRequestWithItsValues) {
  for (const auto& entry : builders()) {
    for (const PacketVer pv : sweep_versions(entry)) {
      SCOPED_TRACE(entry.name + " at " + std::to_string(pv));
      const Bytes bytes = entry.build(pv);
      if (entry.refuses && entry.refuses(pv)) {
        EXPECT_TRUE(bytes.empty());
        continue;
      }
      ASSERT_GE(bytes.size(), 2u);
      const auto id = id_of(bytes);
      if (!entry.bands.empty()) {
        EXPECT_EQ(id, testing::expected_ids::id_at(entry.bands, pv));
      }
      const p::TypeDesc* expected = entry.decodes_as(pv);
      EXPECT_EQ(p::packets_parser::decoded_type(id, pv), expected);
      if (expected == nullptr) continue;
      if (entry.check_bytes) {
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[2] | bytes[3] << 8, bytes.size());
        entry.check_bytes(bytes);
        continue;
      }
      // The type's own rule: an id can carry its length in one band and not
      // in a later one.
      if (expected->variable) {
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[2] | bytes[3] << 8, bytes.size());
      } else {
        EXPECT_EQ(p::packets_parser::packet_len(id, pv), bytes.size());
      }
      const auto decoded = p::packets_parser::parse(bytes, pv);
      ASSERT_TRUE(decoded) << decoded.error().message();
      entry.check(**decoded);
    }
  }
}

// The builders of different requests that emit one id at `pv`, each pair
// as the two names in the order of `entries`.
using SharedId = std::pair<std::string, std::string>;
std::set<SharedId> shared_ids(const std::vector<BuilderEntry>& entries, PacketVer pv) {
  std::set<SharedId> shared;
  std::map<std::uint16_t, std::pair<const p::TypeDesc*, std::string>> seen;
  for (const auto& entry : entries) {
    const Bytes bytes = entry.build(pv);
    if (entry.refuses && entry.refuses(pv)) continue;
    EXPECT_GE(bytes.size(), 2u) << entry.name << " at " << pv;
    if (bytes.size() < 2) continue;
    const auto [it, inserted] = seen.try_emplace(id_of(bytes), entry.request, entry.name);
    if (!inserted && it->second.first != entry.request) {
      shared.emplace(it->second.second, entry.name);
    }
  }
  return shared;
}

// The ids the request tables themselves give twice before 20040705, where
// the server's decoder knows neither request under that id: the talk box
// and the drop request both send 0x00A2, the ground skill and close storage
// both 0x0116.
const std::set<SharedId> kSharedBefore20040705 = {
    {"build_drop_item_packet", "build_use_skill_to_ground_with_talkbox_packet"},
    {"build_close_store_packet", "build_use_skill_to_ground_packet"},
};

// Two builders of different requests never emit one id at one version.
TEST(RequestSweep, NoIdIsSharedByTwoRequestsAtOneVersion) {
  const auto entries = builders();
  std::set<PacketVer> versions;
  for (const auto& entry : entries) versions.merge(sweep_versions(entry));
  for (const PacketVer pv : versions) {
    for (const auto& pair : shared_ids(entries, pv)) {
      if (pv < 20040705 && kSharedBefore20040705.count(pair) > 0) continue;
      ADD_FAILURE() << pair.first << " and " << pair.second << " share an id at " << pv;
    }
  }
}

TEST(RequestSweep, OnlyTheTablesOwnSharedIdsAreExcepted) {
  EXPECT_EQ(shared_ids(builders(), 20040704), kSharedBefore20040705);
}

}  // namespace
}  // namespace kelvanor::network::sender::sender_sweep_test
