// Guild and party in the real program, as a player takes part in them:
// kelvanor-client started in a folder of its own, driven only by key and
// button events through the X server, against scripted servers on
// 127.0.0.1. On the map the player accepts a marriage proposal and a
// party's and a guild's invitations with Enter, opens the guild window and
// its tabs, opens the party window and invites a player by name, and, as
// its guild's master, opens the emblem picker, raises a guild skill, saves
// the notice and expels a member with a reason. From the chat, the player
// forms a party and invites players by name, and a whisper still goes out
// while more requests other players answer wait for their answers (party
// invitations, friend requests, a trade asked from another player's menu)
// than the client awaits of the zone itself.
#include <kelvanor/game/friends.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>
#include <kelvanor/packets/messages/party.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>

#include "support/enter_map.hpp"
#include "support/looks_on_screen.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"
#include "support/unit_messages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// Each topic's names stand in a namespace of their own: the unity build
// compiles several test files as one.
namespace kelvanor::client_core::guild_party_end_to_end {
namespace {

using namespace std::chrono_literals;
using test_support::Capture;
using test_support::Rgba;
using testing::hide_minimap;
using testing::kQuestionX;
using testing::kQuestionY;
using testing::PixelBox;
using testing::ReceivedRequest;
using testing::rgb;
using testing::RunningClient;
using testing::SessionServers;
using testing::show_minimap;
using testing::text_of;

TEST(GuildPartyEndToEnd, JoinAPartyAndAGuildAndLeadTheGuild) {
  const auto script = testing::two_character_script();
  // The guild members' looks: swordsmen, a pink head of hair style 2 and a
  // cyan one of style 3, both sexes.
  constexpr std::uint16_t kMemberJob = 1;
  const std::array<std::uint8_t, 3> pink_head{200, 60, 160};
  const std::array<std::uint8_t, 3> cyan_head{60, 180, 220};
  auto files = testing::session_files();
  for (const bool male : {true, false}) {
    testing::add_player_look(files, kMemberJob, male, {90, 90, 90}, 20, 40);
    testing::add_look_files(files, game::sprite_path::head_sprite_path(2, male), pink_head, 16, 16);
    testing::add_look_files(files, game::sprite_path::head_sprite_path(3, male), cyan_head, 16, 16);
  }
  RunningClient client(script, files);
  ASSERT_TRUE(client.start());
  auto& x = *client.x;
  auto& servers = client.servers;
  const auto login = testing::bruno_login();
  ASSERT_TRUE(testing::enter_map(client, login));

  // Another player proposes: the question stands in the middle of the
  // screen, Enter accepts, and the reply names the proposer's account and
  // character.
  packets::PacketZcReqCouple proposal;
  proposal.aid = 2000888;
  proposal.gid = 150888;
  std::copy_n(U"Caio", 4, proposal.name_.begin());
  servers.zone.push(test_support::wire(proposal, script.packetver));
  ASSERT_TRUE(client.wait_for_pixel(kQuestionX + 3, kQuestionY + 3, rgb(51, 51, 71)));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzJoinCouple", RunningClient::kDeadline));
  const auto marriage_reply =
      packets::PacketCzJoinCouple::from(servers.zone.first("PacketCzJoinCouple")->bytes);
  ASSERT_TRUE(marriage_reply);
  EXPECT_EQ(marriage_reply->aid, 2000888U);
  EXPECT_EQ(marriage_reply->gid, 150888U);
  EXPECT_EQ(marriage_reply->answer, 1);

  // A party's invitation, then a guild's, are asked in the same box, each
  // once the box before has gone; Enter accepts each, the reply naming the
  // party or the guild.
  const auto question_gone = [](const Capture& c) { return !testing::question_shown(c); };
  ASSERT_TRUE(client.wait_for_screen(question_gone, "the marriage question gone"));
  packets::PacketZcReqJoinGroup party_invite;
  party_invite.grid = 7001;
  std::copy_n(U"Amigos", 6, party_invite.group_name.begin());
  servers.zone.push(test_support::wire(party_invite, script.packetver));
  ASSERT_TRUE(client.wait_for_pixel(kQuestionX + 3, kQuestionY + 3, rgb(51, 51, 71)));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzJoinGroup", RunningClient::kDeadline));
  const auto party_reply =
      packets::PacketCzJoinGroup::from(servers.zone.first("PacketCzJoinGroup")->bytes);
  ASSERT_TRUE(party_reply);
  EXPECT_EQ(party_reply->grid, 7001U);
  EXPECT_EQ(party_reply->answer, 1);
  ASSERT_TRUE(client.wait_for_screen(question_gone, "the party question gone"));
  packets::PacketZcReqJoinGuild guild_invite;
  guild_invite.gdid = 8002;
  std::copy_n(U"Lobos", 5, guild_invite.guild_name.begin());
  servers.zone.push(test_support::wire(guild_invite, script.packetver));
  ASSERT_TRUE(client.wait_for_pixel(kQuestionX + 3, kQuestionY + 3, rgb(51, 51, 71)));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzJoinGuild", RunningClient::kDeadline));
  const auto guild_reply =
      packets::PacketCzJoinGuild::from(servers.zone.first("PacketCzJoinGuild")->bytes);
  ASSERT_TRUE(guild_reply);
  EXPECT_EQ(guild_reply->gdid, 8002U);
  EXPECT_EQ(guild_reply->answer, 1);
  // The minimap lies over the guild window's right end: it is hidden for
  // the guild's steps and shown again after them.
  ASSERT_TRUE(hide_minimap(client));

  // The zone names the player's guild: Alt+G opens the guild window at
  // (80, 50) on its first tab, the grey tab strip under its title bar (the
  // probes lie right of the basic information panel). A click on
  // "Habilidades" makes that tab white, and the close box takes the window
  // away. The key is tapped until the window shows: the guild reaches the
  // client some frames after it is sent.
  servers.zone.push(testing::players_guild(script.packetver));
  constexpr int kGuildX = 80;
  constexpr int kGuildY = 50;
  const Rgba guild_strip = rgb(181, 182, 181);
  const Rgba inactive_tab = rgb(206, 206, 206);
  const auto guild_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(kGuildX + 490, kGuildY + 17), guild_strip, 2);
  };
  ASSERT_TRUE(testing::tap_until_shown(client, "Alt_L", "g", guild_shown, "the guild window"));
  ASSERT_TRUE(client.wait_for_pixel(kGuildX + 280, kGuildY + 22, inactive_tab));
  ASSERT_TRUE(testing::click_at(client, kGuildX + 280, kGuildY + 28));
  ASSERT_TRUE(client.wait_for_pixel(kGuildX + 280, kGuildY + 22, rgb(255, 255, 255)));
  ASSERT_TRUE(testing::click_at(client, kGuildX + 491, kGuildY + 8));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kGuildX + 490, kGuildY + 17), guild_strip, 8);
      },
      "the guild window closed by its close box"));
  ASSERT_TRUE(show_minimap(client));

  // The zone names the player's party, led by the player, with Ana online
  // in it: Alt+Z opens the party window at (281, 136), right of the left
  // column, and the zone's word on Ana's hit points, 10 of 100, fills the
  // first six pixels of her bar (the second row's, from (303, 195)) red.
  // "Inv" opens the invitation prompt at (320, 60); a name typed into its
  // field and "OK" send the invitation by name and close the prompt;
  // Escape then closes the party window.
  constexpr int kPartyBarX = 305;
  constexpr int kPartyBarY = 197;
  const Rgba hp_low_red = rgb(204, 51, 51);
  packets::PacketZcGroupList group;
  std::copy_n(U"Aventura", 8, group.group_name.begin());
  packets::GroupmemberInfo leader_row;
  leader_row.aid = script.account_id;
  std::copy_n(U"Bruno", 5, leader_row.character_name.begin());
  std::copy_n(U"field.gat", 9, leader_row.map_name.begin());
  leader_row.role = 0;   // the leader
  leader_row.state = 0;  // online
  packets::GroupmemberInfo ana_row;
  ana_row.aid = 2000777;
  std::copy_n(U"Ana", 3, ana_row.character_name.begin());
  std::copy_n(U"field.gat", 9, ana_row.map_name.begin());
  ana_row.role = 1;
  ana_row.state = 0;
  group.group_info = {leader_row, ana_row};
  servers.zone.push(test_support::wire(group, script.packetver));
  packets::PacketZcNotifyHpToGroupm ana_hp;
  ana_hp.aid = ana_row.aid;
  ana_hp.hp = 10;
  ana_hp.maxhp = 100;
  servers.zone.push(test_support::wire(ana_hp, script.packetver));
  const Rgba without_party_window = client.last.at(kPartyBarX, kPartyBarY);
  x.tap_with("Alt_L", "z");
  ASSERT_TRUE(client.wait_for_pixel(kPartyBarX, kPartyBarY, hp_low_red));
  constexpr int kPromptProbeX = 460;
  constexpr int kPromptProbeY = 100;
  const Rgba without_prompt = client.last.at(kPromptProbeX, kPromptProbeY);
  ASSERT_TRUE(testing::click_at(client, 297, 283));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kPromptProbeX, kPromptProbeY), without_prompt, 8);
      },
      "the invitation prompt"));
  ASSERT_TRUE(testing::click_at(client, 380, 109));
  x.type("Caio");
  ASSERT_TRUE(testing::click_at(client, 403, 139));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzPartyJoinReq", RunningClient::kDeadline));
  const auto invited =
      packets::PacketCzPartyJoinReq::from(servers.zone.first("PacketCzPartyJoinReq")->bytes);
  ASSERT_TRUE(invited);
  EXPECT_EQ(text_of(invited->character_name), "Caio");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kPromptProbeX, kPromptProbeY), without_prompt, 8);
      },
      "the invitation prompt closed after OK"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kPartyBarX, kPartyBarY), without_party_window, 8);
      },
      "the party window closed by Escape"));

  // The zone makes the player master of "Lobos", with a notice, one guild
  // skill to raise with one point, and Caio in the member list. Alt+G opens
  // the guild window again at (80, 50), the minimap hidden for it.
  ASSERT_TRUE(hide_minimap(client));
  packets::PacketZcUpdateGdid own_guild;
  own_guild.gdid = 7;
  own_guild.is_master = true;
  std::copy_n(U"Lobos", 5, own_guild.gname.begin());
  servers.zone.push(test_support::wire(own_guild, script.packetver));
  packets::PacketZcGuildNotice guild_notice;
  std::copy_n(U"Treino", 6, guild_notice.subject.begin());
  std::copy_n(U"Sabado", 6, guild_notice.notice.begin());
  servers.zone.push(test_support::wire(guild_notice, script.packetver));
  packets::PacketZcGuildSkillinfo guild_skills;
  guild_skills.skill_point = 1;
  packets::SKILLINFO approval;
  approval.skid = static_cast<std::int16_t>(
      models::enums::SkillEnum(models::enums::SkillEnum::GdApproval).id());
  approval.upgradable = 1;
  guild_skills.skill_list.push_back(approval);
  servers.zone.push(test_support::wire(guild_skills, script.packetver));
  packets::PacketZcMembermgrInfo guild_members;
  const auto guild_member_row = [](std::uint32_t aid, std::uint32_t gid, std::int32_t position,
                                   const std::u32string& name, std::int16_t hair) {
    packets::GuildMembermgrInfo row;
    row.aid = aid;
    row.gid = gid;
    row.gposition_id = position;
    row.current_state = 1;
    row.job = kMemberJob;
    row.head_type = hair;
    row.sex = 1;
    std::copy(name.begin(), name.end(), row.char_name.begin());
    return row;
  };
  guild_members.member_info = {guild_member_row(script.account_id, 150002, 0, U"Bruno", 2),
                               guild_member_row(2000003, 150003, 1, U"Caio", 3)};
  servers.zone.push(test_support::wire(guild_members, script.packetver));
  ASSERT_TRUE(
      testing::tap_until_shown(client, "Alt_L", "g", guild_shown, "the guild window again"));
  const auto show_guild_tab = [&](int centre_x) {
    if (auto clicked = testing::click_at(client, centre_x, kGuildY + 28); !clicked) return clicked;
    return client.wait_for_pixel(centre_x, kGuildY + 22, rgb(255, 255, 255));
  };

  // The master's "Editar" opens the emblem picker at (100, 70) over the
  // guild window: its grey grid panel covers the white information page
  // at (200, 280). "Cancel" closes it.
  const auto picker_panel = [](const Capture& c) {
    return test_support::colors_close(c.at(200, 280), rgb(206, 206, 206), 6);
  };
  EXPECT_FALSE(picker_panel(client.last));
  ASSERT_TRUE(testing::click_at(client, kGuildX + 465, kGuildY + 86));
  ASSERT_TRUE(client.wait_for_screen(picker_panel, "the emblem picker"));
  ASSERT_TRUE(testing::click_at(client, 393, 315));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !picker_panel(c); },
                                     "the emblem picker closed by Cancel"));

  // "Habilidades": the skill's "+" stages the one point (the button goes
  // with the last point), "Aplicar" sends it.
  ASSERT_TRUE(show_guild_tab(kGuildX + 280));
  const auto raise_button = [&](const Capture& c) {
    return !test_support::colors_close(c.at(kGuildX + 430, kGuildY + 50), rgb(255, 255, 255), 6);
  };
  ASSERT_TRUE(client.wait_for_screen(raise_button, "the guild skill's raise button"));
  ASSERT_TRUE(testing::click_at(client, kGuildX + 433, kGuildY + 57));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !raise_button(c); },
                                     "the raise button gone with the last point"));
  ASSERT_TRUE(testing::click_at(client, kGuildX + 421, kGuildY + 271));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzUpgradeSkilllevel", RunningClient::kDeadline));
  const auto raised = packets::PacketCzUpgradeSkilllevel::from(
      servers.zone.first("PacketCzUpgradeSkilllevel")->bytes);
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->skid, 10000U);

  // "Aviso da guilda": a click into the body and typed words after the
  // notice, then the footer's OK, send the notice with its blanks trimmed.
  ASSERT_TRUE(show_guild_tab(kGuildX + 452));
  ASSERT_TRUE(testing::click_at(client, kGuildX + 200, kGuildY + 150));
  x.type("  20h  ");
  ASSERT_TRUE(testing::click_at(client, kGuildX + 475, kGuildY + 298));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzGuildNotice", RunningClient::kDeadline));
  const auto saved_notice =
      packets::PacketCzGuildNotice::from(servers.zone.first("PacketCzGuildNotice")->bytes);
  ASSERT_TRUE(saved_notice);
  EXPECT_EQ(saved_notice->gdid, 7U);
  EXPECT_EQ(text_of(saved_notice->subject), "Treino");
  EXPECT_EQ(text_of(saved_notice->notice), "Sabado  20h");

  // "Membros": a right click on Caio's row (the second) opens the member
  // menu, whose "Expel" (its second entry) opens the reason prompt; the
  // reason typed and Enter send the expulsion.
  ASSERT_TRUE(show_guild_tab(kGuildX + 110));
  // Each member's row shows the member's head left of the name, centred 17
  // below the row's top (rows 35 high from 59 below the window's top).
  const auto heads_shown = [&](std::array<std::uint8_t, 3> bruno,
                               std::array<std::uint8_t, 3> caio) {
    return [=](const Capture& c) {
      return test_support::colors_close(c.at(kGuildX + 18, kGuildY + 76),
                                        rgb(bruno[0], bruno[1], bruno[2]), 8) &&
             test_support::colors_close(c.at(kGuildX + 18, kGuildY + 111),
                                        rgb(caio[0], caio[1], caio[2]), 8);
    };
  };
  ASSERT_TRUE(client.wait_for_screen(heads_shown(pink_head, cyan_head), "each member's head"));
  // The zone lists the members again, Caio now with Bruno's hair style.
  guild_members.member_info[1].head_type = 2;
  servers.zone.push(test_support::wire(guild_members, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(heads_shown(pink_head, pink_head), "Caio's new head"));
  ASSERT_TRUE(testing::right_click_at(client, kGuildX + 320, kGuildY + 111));
  ASSERT_TRUE(testing::click_at(client, kGuildX + 360, kGuildY + 138));
  // The reason prompt has opened and taken the keyboard a frame after the
  // click.
  ASSERT_TRUE(testing::frame_passed(client));
  x.type("inativo");
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqBanGuild", RunningClient::kDeadline));
  const auto expelled =
      packets::PacketCzReqBanGuild::from(servers.zone.first("PacketCzReqBanGuild")->bytes);
  ASSERT_TRUE(expelled);
  EXPECT_EQ(expelled->gdid, 7U);
  EXPECT_EQ(expelled->aid, 2000003);
  EXPECT_EQ(expelled->gid, 150003);
  EXPECT_EQ(text_of(expelled->reason_desc), "inativo");

  // The close box takes the guild window away; the minimap comes back.
  ASSERT_TRUE(testing::click_at(client, kGuildX + 491, kGuildY + 8));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kGuildX + 490, kGuildY + 17), guild_strip, 8);
      },
      "the guild window closed again"));
  ASSERT_TRUE(show_minimap(client));

  EXPECT_EQ(servers.zone.count("PacketCzJoinCouple"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzPartyJoinReq"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzUpgradeSkilllevel"), 1U);
  testing::expect_clean_session(client, login);
}

// The chat window's log: 550 wide at the bottom-left corner, 168 high,
// over its input row.
const PixelBox kChatLog{4, RunningClient::kHeight - 22 - 168 - 4, 4 + 549,
                        RunningClient::kHeight - 22 - 4 - 1};
// The system lines' pale yellow and the whispers' pure yellow.
bool system_ink(Rgba p) { return p.r > 200 && p.g > 200 && p.b > 70 && p.b < 140; }
bool whisper_ink(Rgba p) { return p.r > 200 && p.g > 200 && p.b < 40; }

// Caio, a swordsman who stands beside the player, drawn in a blue nothing
// else on the screen shows.
constexpr std::uint32_t kCaio = 150901;
constexpr std::uint32_t kCaioAccount = 2000901;
constexpr std::uint16_t kSwordsman = 1;
constexpr std::array<std::uint8_t, 3> kCaioColour{0, 90, 255};

TEST(GuildPartyEndToEnd, PartyFormedAndInvitedFromTheChatAndAWhisperPastUnansweredInvitations) {
  const auto script = testing::two_character_script();
  auto files = testing::session_files();
  testing::add_player_look(files, kSwordsman, true, kCaioColour, 20, 40);
  RunningClient client(script, files);
  ASSERT_TRUE(client.start());
  auto& x = *client.x;
  auto& servers = client.servers;
  const auto v = script.packetver;
  const auto login = testing::bruno_login();
  ASSERT_TRUE(testing::enter_map(client, login));

  // The zone makes every party asked for, lets Wanderer join the party at
  // once and leaves every other invitation unanswered, as players who never
  // look at the question do.
  servers.answer_zone("PacketCzMakeGroup", [v](const ReceivedRequest&) {
    packets::PacketZcAckMakeGroup made;
    made.result = 0;
    return SessionServers::Answers{test_support::wire(made, v)};
  });
  servers.answer_zone("PacketCzPartyJoinReq", [v](const ReceivedRequest& r) {
    const auto asked = packets::PacketCzPartyJoinReq::from(r.bytes);
    if (!asked || text_of(asked->character_name) != "Wanderer") return SessionServers::Answers{};
    packets::PacketZcPartyJoinReqAck joined;
    joined.character_name = test_support::chars<24>(U"Wanderer");
    joined.answer = 2;  // joined
    return SessionServers::Answers{test_support::wire(joined, v)};
  });

  // A line typed in the chat and sent with Enter: Enter opens the input row
  // once the last line has closed it, the line is typed once a frame shows
  // the row, and Enter sends it.
  const Rgba row_closed = client.last.at(300, testing::kChatRowY);
  x.move_to(RunningClient::kWidth - 20, 40);
  const auto row_open = [&](const Capture& c) {
    return !test_support::colors_close(c.at(300, testing::kChatRowY), row_closed, 8);
  };
  const auto say = [&](std::string_view line) -> ::testing::AssertionResult {
    if (auto shut = client.wait_for_screen([&](const Capture& c) { return !row_open(c); },
                                           "the chat's input row closed");
        !shut) {
      return shut;
    }
    x.tap("Return");
    if (auto shown = client.wait_for_screen(row_open, "the chat's input row"); !shown) {
      return shown;
    }
    x.type(line);
    x.tap("Return");
    return ::testing::AssertionSuccess();
  };

  // "/organize Aventura" asks the zone for the party; its word that the
  // party is made opens the party window at (281, 136), its light body
  // below the title bar.
  const auto party_window_shown = [](const Capture& c) {
    return testing::is_panel(c, 281 + 200, 136 + 100) && testing::is_panel(c, 281 + 30, 136 + 125);
  };
  ASSERT_FALSE(party_window_shown(client.last));
  ASSERT_TRUE(say("/organize Aventura"));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzMakeGroup", RunningClient::kDeadline));
  const auto organized =
      packets::PacketCzMakeGroup::from(servers.zone.first("PacketCzMakeGroup")->bytes);
  ASSERT_TRUE(organized);
  EXPECT_EQ(text_of(organized->group_name), "Aventura");
  ASSERT_TRUE(client.wait_for_screen(party_window_shown, "the party window of the party made"));

  // "/invite Wanderer" invites by name; the zone's word that Wanderer
  // joined stands in the chat log as a system line.
  const int system_lines = testing::ink_bands(client.last, system_ink, kChatLog);
  ASSERT_TRUE(say("/invite Wanderer"));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzPartyJoinReq", RunningClient::kDeadline));
  const auto invited =
      packets::PacketCzPartyJoinReq::from(servers.zone.first("PacketCzPartyJoinReq")->bytes);
  ASSERT_TRUE(invited);
  EXPECT_EQ(text_of(invited->character_name), "Wanderer");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return testing::ink_bands(c, system_ink, kChatLog) == system_lines + 1;
      },
      "the line that Wanderer joined"));

  // "/invite Quieto" twice: Quieto's client never answers the first, and
  // the second goes out all the same; the answer that comes at last stands
  // in the log once.
  const auto invited_last = [&] {
    const auto last =
        packets::PacketCzPartyJoinReq::from(servers.zone.last("PacketCzPartyJoinReq")->bytes);
    return last ? text_of(last->character_name) : std::string();
  };
  for (std::size_t sent = 2; sent <= 3; ++sent) {
    ASSERT_TRUE(say("/invite Quieto"));
    ASSERT_TRUE(servers.zone.wait_for("PacketCzPartyJoinReq", RunningClient::kDeadline, sent))
        << "invitation " << sent - 1 << " to Quieto";
    EXPECT_EQ(invited_last(), "Quieto");
  }
  packets::PacketZcPartyJoinReqAck quiet_joined;
  quiet_joined.character_name = test_support::chars<24>(U"Quieto");
  quiet_joined.answer = 2;
  servers.zone.push(test_support::wire(quiet_joined, v));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return testing::ink_bands(c, system_ink, kChatLog) == system_lines + 2;
      },
      "the line that Quieto joined"));

  // 64 invitations to 64 players, none of them answered, each goes out;
  // the 32 latest are awaited, the oldest dropped as each comes beyond.
  for (int i = 0; i < 64; ++i) {
    ASSERT_TRUE(say("/invite P" + std::to_string(i))) << "invitation " << i;
    ASSERT_TRUE(servers.zone.wait_for("PacketCzPartyJoinReq", RunningClient::kDeadline,
                                      static_cast<std::size_t>(i) + 4))
        << "invitation " << i;
  }
  const auto last_invited =
      packets::PacketCzPartyJoinReq::from(servers.zone.last("PacketCzPartyJoinReq")->bytes);
  ASSERT_TRUE(last_invited);
  EXPECT_EQ(text_of(last_invited->character_name), "P63");

  // 32 friend requests nobody answers, from the party window's "Amigos"
  // tab (its radio at (287, 296)): "Add" opens the prompt at (320, 60), the
  // name typed and "OK" send the request. With the 32 invitations still
  // awaited, 64 people are awaited.
  ASSERT_TRUE(testing::click_at(client, 301, 303));
  constexpr int kPromptProbeX = 460;
  constexpr int kPromptProbeY = 100;
  const Rgba without_prompt = client.last.at(kPromptProbeX, kPromptProbeY);
  const auto prompt_open = [&](const Capture& c) {
    return !test_support::colors_close(c.at(kPromptProbeX, kPromptProbeY), without_prompt, 8);
  };
  for (int i = 0; i < 32; ++i) {
    ASSERT_TRUE(testing::click_at(client, 297, 283)) << "friend request " << i;
    ASSERT_TRUE(client.wait_for_screen(prompt_open, "the friend prompt")) << "friend request " << i;
    ASSERT_TRUE(testing::click_at(client, 380, 109));
    x.type("F" + std::to_string(i));
    ASSERT_TRUE(testing::click_at(client, 403, 139));
    ASSERT_TRUE(servers.zone.wait_for("PacketCzAddFriends", RunningClient::kDeadline,
                                      static_cast<std::size_t>(i) + 1))
        << "friend request " << i;
    ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !prompt_open(c); },
                                       "the friend prompt closed after OK"));
  }

  // A zone that adds ever new friends nobody asked for, past what any
  // friend list holds: the list stops at its bound with one warning, the
  // 32 requests stay awaited, and the client goes on with what follows.
  const std::uint32_t friend_bound = game::friends::FriendList::kMaxFriends;
  for (std::uint32_t i = 0; i < friend_bound + 100; ++i) {
    packets::PacketZcAddFriendsList added;
    added.aid = 3'000'000 + i;
    added.gid = 170'000 + i;
    added.name_ = test_support::chars<24>(U"Novo");
    servers.zone.push(test_support::wire(added, v));
  }
  const auto friends_full = [&client] {
    return client.program->log().find("friends in the list") != std::string::npos;
  };
  ASSERT_TRUE(testing::wait_until(friends_full, RunningClient::kDeadline));

  // The party window, right of the left column over the middle of the
  // world, closed by Escape. A trade asked of Caio, as a player asks it:
  // "Deal", the first row of his menu. He never answers either: 65
  // requests other players answer are awaited, more than the 64 the client
  // awaits of the zone itself.
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !party_window_shown(c); },
                                     "the party window closed by Escape"));
  const auto caio = testing::show_unit(
      client, {.id = kCaio, .account = kCaioAccount, .job = kSwordsman, .at = {5, 2, 0}},
      kCaioColour);
  ASSERT_TRUE(caio);
  ASSERT_TRUE(testing::choose_in_player_menu(client, *caio, testing::PlayerMenuRow::kDeal));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqExchangeItem", RunningClient::kDeadline));
  const auto deal =
      packets::PacketCzReqExchangeItem::from(servers.zone.first("PacketCzReqExchangeItem")->bytes);
  ASSERT_TRUE(deal);
  EXPECT_EQ(deal->aid, kCaioAccount);

  // They hold nothing else back: a whisper to Bia (Tab to the name field,
  // Tab back to the message) goes out, and the zone's word that it was
  // delivered puts its line in the log in the whispers' yellow.
  servers.answer_zone("PacketCzWhisper", [v](const ReceivedRequest&) {
    packets::PacketZcAckWhisper delivered;
    delivered.result = 0;
    return SessionServers::Answers{test_support::wire(delivered, v)};
  });
  EXPECT_EQ(testing::ink_bands(client.last, whisper_ink, kChatLog), 0);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !row_open(c); },
                                     "the chat's input row closed"));
  x.tap("Return");
  ASSERT_TRUE(client.wait_for_screen(row_open, "the chat's input row"));
  x.tap("Tab");
  x.type("Bia");
  ASSERT_TRUE(testing::frame_passed(client));
  x.tap("Tab");
  x.type("oi");
  ASSERT_TRUE(testing::frame_passed(client));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzWhisper", RunningClient::kDeadline));
  const auto whispered =
      packets::PacketCzWhisper::from(servers.zone.first("PacketCzWhisper")->bytes);
  ASSERT_TRUE(whispered);
  EXPECT_EQ(text_of(whispered->receiver), "Bia");
  EXPECT_EQ(whispered->msg, "oi");
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return testing::ink_bands(c, whisper_ink, kChatLog) == 1; },
      "the delivered whisper's line"));

  EXPECT_EQ(servers.zone.count("PacketCzMakeGroup"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzPartyJoinReq"), 67U);
  EXPECT_EQ(servers.zone.count("PacketCzWhisper"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzAddFriends"), 32U);
  EXPECT_EQ(servers.zone.count("PacketCzReqExchangeItem"), 1U);
  // Every answer the zone gave was awaited.
  const auto log = client.program->log();
  EXPECT_EQ(log.find("answers nothing the client awaits"), std::string::npos) << log;
  const auto full_at = log.find("friends in the list");
  ASSERT_NE(full_at, std::string::npos);
  EXPECT_EQ(log.find("friends in the list", full_at + 1), std::string::npos) << "one warning";
  testing::expect_clean_session(client, login);
}

}  // namespace
}  // namespace kelvanor::client_core::guild_party_end_to_end
