// The companions' windows in the real program, as a player uses them:
// kelvanor-client started in a folder of its own, driven only by key and
// button events through the X server, against scripted servers on
// 127.0.0.1. On the map the player names and feeds its homunculus,
// dismisses its mercenary, feeds its pet, raises its homunculus's skill
// from the companion skill list, and edits and saves a companion AI
// setting opened from the chat.
#include <kelvanor/ai/config.hpp>
#include <kelvanor/packets/messages/companion.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>

#include "support/enter_map.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

// Each topic's names stand in a namespace of their own: the unity build
// compiles several test files as one.
namespace kelvanor::client_core::companion_windows_end_to_end {
namespace {

using namespace std::chrono_literals;
using test_support::Capture;
using test_support::Rgba;
using testing::is_panel;
using testing::rgb;
using testing::RunningClient;
using testing::text_of;

constexpr int kW = RunningClient::kWidth;
constexpr int kH = RunningClient::kHeight;

TEST(CompanionWindowsEndToEnd, CareForTheHomunculusMercenaryAndPetAndSetTheirAi) {
  const auto script = testing::two_character_script();
  RunningClient client(script, testing::session_files());
  ASSERT_TRUE(client.start());
  auto& x = *client.x;
  auto& servers = client.servers;
  const auto login = testing::bruno_login();
  ASSERT_TRUE(testing::enter_map(client, login));

  // The zone announces a hungry homunculus: Alt+R shows its window at
  // (200, 120), the hunger bar's fill red; a name typed into its field goes
  // out with "Name", "Feed" feeds it, and Escape hides the window.
  packets::PacketZcPropertyHomun homun;
  std::copy_n(U"Lif", 3, homun.sz_name.begin());
  homun.n_level = 12;
  homun.n_fullness = 24;
  homun.n_relationship = 500;
  homun.hp = 300;
  homun.max_hp = 400;
  homun.sp = 20;
  homun.max_sp = 100;
  homun.exp = 50;
  homun.max_exp = 200;
  homun.aspd = 500;
  servers.zone.push(test_support::wire(homun, script.packetver));
  const auto homun_hungry = [](const Capture& c) {
    return test_support::colors_close(c.at(310, 267), rgb(255, 0, 0), 8);
  };
  EXPECT_FALSE(homun_hungry(client.last));
  x.move_to(10, 470);
  ASSERT_TRUE(
      testing::tap_until_shown(client, "Alt_L", "r", homun_hungry, "the homunculus window"));
  ASSERT_TRUE(testing::click_at(client, 360, 150));
  x.type("Vani");
  ASSERT_TRUE(testing::click_at(client, 450, 149));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzRenameMer", RunningClient::kDeadline));
  const auto renamed =
      packets::PacketCzRenameMer::from(servers.zone.first("PacketCzRenameMer")->bytes);
  ASSERT_TRUE(renamed);
  EXPECT_EQ(text_of(renamed->name_), "Vani");
  ASSERT_TRUE(testing::click_at(client, 430, 282));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCommandMer", RunningClient::kDeadline));
  const auto fed =
      packets::PacketCzCommandMer::from(servers.zone.first("PacketCzCommandMer")->bytes);
  ASSERT_TRUE(fed);
  EXPECT_EQ(fed->command, 1);
  x.move_to(10, 470);
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !homun_hungry(c); },
                                     "the homunculus window hidden by Escape"));

  // A mercenary joins: Ctrl+R shows its window at (240, 140), and "Dismiss"
  // sends it away at once, the window going with it.
  packets::PacketZcMerInit merc;
  merc.aid = 170001;
  std::copy_n(U"Sol", 3, merc.name_.begin());
  merc.level = 30;
  merc.hp = 500;
  merc.max_hp = 600;
  merc.sp = 50;
  merc.max_sp = 60;
  merc.expire_date = 1700000000;
  merc.faith = 5;
  servers.zone.push(test_support::wire(merc, script.packetver));
  const auto merc_shown = [&](const Capture& c) { return is_panel(c, 460, 165); };
  EXPECT_FALSE(merc_shown(client.last));
  ASSERT_TRUE(
      testing::tap_until_shown(client, "Control_L", "r", merc_shown, "the mercenary window"));
  ASSERT_TRUE(testing::click_at(client, 400, 190));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzMerCommand", RunningClient::kDeadline));
  const auto dismissed =
      packets::PacketCzMerCommand::from(servers.zone.first("PacketCzMerCommand")->bytes);
  ASSERT_TRUE(dismissed);
  EXPECT_EQ(dismissed->command, 2);
  x.move_to(10, 470);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !merc_shown(c); },
                                     "the mercenary window gone with the mercenary"));

  // A pet comes out: Alt+J shows its window at (250, 140); "Feed Pet" from
  // its command list asks first, and Enter feeds it.
  packets::PacketZcChangestatePet pet_out;
  pet_out.atype = 0;
  pet_out.gid = 180001;
  servers.zone.push(test_support::wire(pet_out, script.packetver));
  packets::PacketZcPropertyPet pet;
  std::copy_n(U"Poring", 6, pet.sz_name.begin());
  pet.n_level = 5;
  pet.n_fullness = 20;
  pet.n_relationship = 300;
  servers.zone.push(test_support::wire(pet, script.packetver));
  const auto pet_shown = [&](const Capture& c) { return is_panel(c, 300, 200); };
  EXPECT_FALSE(pet_shown(client.last));
  ASSERT_TRUE(testing::tap_until_shown(client, "Alt_L", "j", pet_shown, "the pet window"));
  const auto feed_question = [](const Capture& c) {
    return c.any_in(kW / 2 - 160, kH / 2 - 40, 320, 80, rgb(51, 51, 71), 4);
  };
  EXPECT_FALSE(feed_question(client.last));
  ASSERT_TRUE(testing::click_at(client, 400, 265));
  ASSERT_TRUE(testing::click_at(client, 400, 281));
  ASSERT_TRUE(client.wait_for_screen(feed_question, "the question before feeding the pet"));
  EXPECT_EQ(servers.zone.count("PacketCzCommandPet"), 0U);
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCommandPet", RunningClient::kDeadline));
  const auto pet_fed =
      packets::PacketCzCommandPet::from(servers.zone.first("PacketCzCommandPet")->bytes);
  ASSERT_TRUE(pet_fed);
  EXPECT_EQ(pet_fed->c_sub, 1);
  x.move_to(10, 470);
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !pet_shown(c); },
                                     "the pet window hidden by Escape"));

  // The homunculus learns a raisable skill and gets a skill point: the
  // "Skill" button of its window opens its skill list, kept on screen at
  // (240, 259) over the homunculus window. Its selected first row tints the
  // texture-less body (250, 251, 255) with (0.3, 0.3, 0.4) at alpha 0.4. A
  // press on its title raises it over the chat window; the row's "+" asks
  // the zone to raise the skill, "Fechar" closes the list and Escape the
  // homunculus window.
  packets::PacketZcHoskillinfoList homun_skills;
  packets::SKILLINFO homun_heal;
  homun_heal.skid = 8001;
  homun_heal.atype = 1;
  homun_heal.level = 1;
  homun_heal.spcost = 13;
  homun_heal.upgradable = 1;
  homun_skills.skill_list.push_back(homun_heal);
  servers.zone.push(test_support::wire(homun_skills, script.packetver));
  homun.skpoint = 1;
  servers.zone.push(test_support::wire(homun, script.packetver));
  const auto skill_list_shown = [](const Capture& c) {
    return test_support::colors_close(c.at(244, 294), rgb(181, 181, 194), 3) &&
           test_support::colors_close(c.at(244, 420), rgb(250, 251, 255), 2);
  };
  EXPECT_FALSE(skill_list_shown(client.last));
  x.move_to(10, 470);
  ASSERT_TRUE(
      testing::tap_until_shown(client, "Alt_L", "r", homun_hungry, "the homunculus window again"));
  ASSERT_TRUE(testing::click_at(client, 453, 174));
  x.move_to(10, 470);
  ASSERT_TRUE(client.wait_for_screen(skill_list_shown, "the homunculus skill list"));
  ASSERT_TRUE(testing::click_at(client, 300, 267));
  ASSERT_TRUE(testing::click_at(client, 456, 294));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzUpgradeSkilllevel", RunningClient::kDeadline));
  const auto homun_raised = packets::PacketCzUpgradeSkilllevel::from(
      servers.zone.last("PacketCzUpgradeSkilllevel")->bytes);
  ASSERT_TRUE(homun_raised);
  EXPECT_EQ(homun_raised->skid, 8001);
  EXPECT_EQ(servers.zone.count("PacketCzUpgradeSkilllevel"), 1U);
  ASSERT_TRUE(testing::click_at(client, 443, 468));
  x.move_to(10, 470);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !skill_list_shown(c); },
                                     "the homunculus skill list closed by Fechar"));
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !homun_hungry(c); },
                                     "the homunculus window hidden by Escape again"));

  // "/hoai" in the chat opens the companion AI settings at (160, 90) on the
  // homunculus' tab: its first row is the blue "Basic" header from
  // (162, 127). "-" on "Aggro HP %" lowers the live 60 to 55, "Apply"
  // writes "companion_ai.json" into the working folder, and Escape closes
  // the window.
  const auto ai_settings_shown = [](const Capture& c) {
    return test_support::colors_close(c.at(450, 136), rgb(130, 148, 199), 2);
  };
  EXPECT_FALSE(ai_settings_shown(client.last));
  ASSERT_TRUE(testing::open_chat_input(client)) << " for /hoai";
  // Keys typed in the frame of the Enter still end up in the line sent.
  x.type("/hoai");
  x.tap("Return");
  ASSERT_TRUE(client.wait_for_screen(ai_settings_shown, "the companion AI settings window"));
  const auto ai_file = client.folder.path() / "companion_ai.json";
  EXPECT_FALSE(std::filesystem::exists(ai_file));
  ASSERT_TRUE(testing::click_at(client, 413, 153));
  ASSERT_TRUE(testing::click_at(client, 182, 418));
  ASSERT_TRUE(testing::wait_until([&] { return std::filesystem::exists(ai_file); },
                                  RunningClient::kDeadline))
      << "Apply wrote no companion_ai.json";
  // The file is written through a rename: once there, it is whole.
  const auto saved_ai = ai::CompanionAiConfig::load_or_default(ai_file);
  EXPECT_EQ(saved_ai.homunculus.aggro_hp, 55);
  x.move_to(10, 470);
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !ai_settings_shown(c); },
                                     "the companion AI settings closed by Escape"));

  EXPECT_EQ(servers.zone.count("PacketCzRenameMer"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzCommandMer"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzMerCommand"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzCommandPet"), 1U);
  testing::expect_clean_session(client, login);
}

}  // namespace
}  // namespace kelvanor::client_core::companion_windows_end_to_end
