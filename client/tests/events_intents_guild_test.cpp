// The intents of the guild window, the member menu, the expel prompt and
// the emblem picker: the guild requests, the rows that need a guild or the
// session's ids, the member menu by the player's place in the guild, the
// two questions, and the emblem import from a folder of the player's files
// (listed, checked, decoded once into the texture cache and uploaded).
#include "events/guild_intents.hpp"
#include "events/intents.hpp"
#include "scene_fixture.hpp"
#include "support/chat_log.hpp"
#include "support/intent_fixture.hpp"
#include "support/map_archive.hpp"

#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/emblem_picker_window.hpp>
#include <kelvanor/ui_component/game/guild_expel_dialog.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_intents_guild_test {
namespace {

namespace ev = game::event;
namespace sender = network::sender;
using ev::GameEventKind;
using Fixture = testing::IntentFixture;
using testing::intent_of;
using testing::intent_of_kind;
using Bytes = Fixture::Bytes;
using ui_component::game::ConfirmResult;
using ui_component::game::EmblemEntry;

constexpr std::int32_t kGuildId = 12;
constexpr std::uint32_t kMasterAccount = 2000001;
constexpr std::uint32_t kMasterCharacter = 150001;
constexpr std::uint32_t kMemberAccount = 2000002;
constexpr std::uint32_t kMemberCharacter = 150002;

// "Wolves": its master and one member, three positions in the guild's order.
game::guild::Guild wolves() {
  game::guild::Guild guild;
  guild.name = "Wolves";
  guild.guild_id = kGuildId;
  game::GuildMember master;
  master.name = "Ana";
  master.account_id = kMasterAccount;
  master.char_id = kMasterCharacter;
  master.position_id = 0;
  game::GuildMember member;
  member.name = "Bia";
  member.account_id = kMemberAccount;
  member.char_id = kMemberCharacter;
  member.position_id = 2;
  guild.members = {master, member};
  for (const auto& [name, id] :
       {std::pair{"Master", 0}, std::pair{"Recruit", 2}, std::pair{"Officer", 1}}) {
    game::GuildPosition position;
    position.name = name;
    position.position_id = id;
    guild.positions.append(position);
  }
  return guild;
}

void log_in_as(App& app, std::uint32_t account, std::uint32_t character) {
  network::Session session;
  session.account_id = account;
  session.char_id = character;
  app.game.game_state.session.login_session = session;
}

void in_wolves_as_master(App& app) {
  app.game.game_state.guild = wolves();
  log_in_as(app, kMasterAccount, kMasterCharacter);
}

TEST(GuildIntents, EachRowSendsItsRequest) {
  struct Case {
    const char* name;
    std::function<void(App&)> setup;
    std::function<GameEvent()> intent;
    std::vector<Bytes> expected;
  };
  const game::guild::Guild guild = wolves();
  const std::vector<game::GuildPosition> positions(guild.positions.begin(), guild.positions.end());
  const Case cases[] = {
      {"invitation answered",
       nullptr,
       intent_of(ev::AnswerGuildInvite{kGuildId, 1}),
       {sender::build_ans_join_guild(kGuildId, 1)}},
      {"alliance answered",
       nullptr,
       intent_of(ev::AnswerGuildAlliance{77, 0}),
       {sender::build_ally_guild(77, 0)}},
      {"guild information",
       nullptr,
       intent_of_kind(GameEventKind::RequestGuildInfo),
       {sender::build_req_guild_menuinterface(), sender::build_req_guild_menu(0),
        sender::build_req_guild_menu(1), sender::build_req_guild_menu(2),
        sender::build_req_guild_menu(3), sender::build_req_guild_menu(4)}},
      {"one page", nullptr, intent_of(ev::RequestGuildPage{3}), {sender::build_req_guild_menu(3)}},
      {"notice in a guild",
       in_wolves_as_master,
       intent_of(ev::SetGuildNotice{"Hoje", "Caça às 20h"}),
       {sender::build_guild_notice(kGuildId, "Hoje", "Caça às 20h")}},
      {"notice without a guild", nullptr, intent_of(ev::SetGuildNotice{"Hoje", "x"}), {}},
      {"member position",
       nullptr,
       intent_of(ev::ChangeGuildMemberPosition{kMemberAccount, kMemberCharacter, 1}),
       {sender::build_req_change_memberpos(kMemberAccount, kMemberCharacter, 1)}},
      {"positions",
       nullptr,
       intent_of(ev::SetGuildPositions{positions}),
       {sender::build_reg_change_guild_positioninfo(positions)}},
      {"guild skill",
       nullptr,
       intent_of(ev::UpgradeGuildSkill{10004}),
       {sender::build_upgrade_skill_packet(models::enums::SkillEnum::GdExtension)}},
      {"invitation with the session's ids",
       in_wolves_as_master,
       intent_of(ev::InviteToGuild{2000009}),
       {sender::build_req_join_guild(2000009, kMasterAccount, kMasterCharacter)}},
      {"invitation without a session",
       nullptr,
       intent_of(ev::InviteToGuild{2000009}),
       {sender::build_req_join_guild(2000009, 0, 0)}},
      {"alliance with the session's ids",
       in_wolves_as_master,
       intent_of(ev::RequestGuildAlliance{2000009}),
       {sender::build_req_ally_guild(2000009, kMasterAccount, kMasterCharacter)}},
      {"alliance without a session",
       nullptr,
       intent_of(ev::RequestGuildAlliance{2000009}),
       {sender::build_req_ally_guild(2000009, 0, 0)}},
      {"antagonist",
       nullptr,
       intent_of(ev::DeclareGuildAntagonist{2000009}),
       {sender::build_req_hostile_guild(2000009)}},
      {"member expelled",
       in_wolves_as_master,
       intent_of(ev::ExpelGuildMember{"Bia", "sumiu", kMemberAccount, kMemberCharacter}),
       {sender::build_req_ban_guild(kGuildId, kMemberAccount, kMemberCharacter, "sumiu")}},
      {"expel without a guild",
       nullptr,
       intent_of(ev::ExpelGuildMember{"Bia", "sumiu", kMemberAccount, kMemberCharacter}),
       {}},
      {"guild left",
       in_wolves_as_master,
       intent_of_kind(GameEventKind::LeaveGuild),
       {sender::build_req_leave_guild(kGuildId, kMasterAccount, kMasterCharacter, "")}},
      {"leaving without a guild", nullptr, intent_of_kind(GameEventKind::LeaveGuild), {}},
      {"relation ended",
       nullptr,
       intent_of(ev::RemoveGuildRelation{40, 1}),
       {sender::build_req_delete_related_guild(40, 1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    if (c.setup) c.setup(fixture.app());
    std::vector<GameEvent> list;
    list.push_back(c.intent());
    fixture.run(std::move(list));
    EXPECT_EQ(fixture.sent(), c.expected);
    EXPECT_TRUE(fixture.app().world.sound_queue.drain().empty());
  }
}

TEST(GuildIntents, ExpelPromptReplacesTheOpenOne) {
  Fixture fixture;
  auto& prompt = fixture.app().world.windows.guild_expel;
  fixture.run_one(ev::OpenGuildExpelDialog{"Bia", kMemberAccount, kMemberCharacter});
  fixture.run_one(ev::OpenGuildExpelDialog{"Caio", 2000003, 150003});
  ASSERT_TRUE(prompt.has_value());
  EXPECT_EQ(prompt->member_name, "Caio");
  EXPECT_EQ(prompt->account_id, 2000003U);
  EXPECT_EQ(prompt->char_id, 150003U);
  EXPECT_FALSE(prompt->has_grf_textures());
  EXPECT_TRUE(fixture.sent().empty());
}

TEST(GuildIntents, MemberMenuFollowsThePlayersPlace) {
  struct Case {
    const char* name;
    bool in_guild;
    std::uint32_t own_character;
    std::uint32_t clicked_account;
    std::uint32_t clicked_character;
    std::vector<std::string> labels;
    std::vector<GameEventKind> intents;
  };
  using K = GameEventKind;
  const Case cases[] = {
      {"member on itself",
       true,
       kMemberCharacter,
       kMemberAccount,
       kMemberCharacter,
       {"Leave Guild"},
       {K::AskLeaveGuild}},
      {"master on itself", true, kMasterCharacter, kMasterAccount, kMasterCharacter, {}, {}},
      {"master on a member",
       true,
       kMasterCharacter,
       kMemberAccount,
       kMemberCharacter,
       {"Whisper", "Set: Master", "Set: Recruit", "Set: Officer", "Expel"},
       {K::StartWhisperTo, K::ChangeGuildMemberPosition, K::ChangeGuildMemberPosition,
        K::ChangeGuildMemberPosition, K::OpenGuildExpelDialog}},
      {"member on the master",
       true,
       kMemberCharacter,
       kMasterAccount,
       kMasterCharacter,
       {"Whisper"},
       {K::StartWhisperTo}},
      {"without a guild",
       false,
       kMasterCharacter,
       kMemberAccount,
       kMemberCharacter,
       {"Whisper"},
       {K::StartWhisperTo}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    auto& app = fixture.app();
    if (c.in_guild) app.game.game_state.guild = wolves();
    log_in_as(app, 0, c.own_character);
    fixture.run_one(
        ev::OpenGuildMemberMenu{"Bia", c.clicked_account, c.clicked_character, {120.0F, 80.0F}});
    const auto& menu = app.world.windows.context_menu;
    std::vector<std::string> labels;
    std::vector<GameEventKind> intents;
    for (const auto& item : menu.items) {
      labels.push_back(item.label);
      intents.push_back(ui_component::game::to_game_event(item.action).kind());
    }
    EXPECT_EQ(menu.open, !c.labels.empty());
    if (c.labels.empty()) continue;
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(intents, c.intents);
    EXPECT_EQ(menu.position.x, 120.0F);
    EXPECT_EQ(menu.position.y, 80.0F);
  }
  // The master's entries carry the member and each position in order.
  Fixture fixture;
  in_wolves_as_master(fixture.app());
  fixture.run_one(ev::OpenGuildMemberMenu{"Bia", kMemberAccount, kMemberCharacter, {0.0F, 0.0F}});
  const auto& items = fixture.app().world.windows.context_menu.items;
  ASSERT_EQ(items.size(), 5U);
  std::vector<std::int32_t> set_to;
  for (std::size_t i = 1; i <= 3; ++i) {
    auto intent = ui_component::game::to_game_event(items[i].action);
    const auto* change = intent.get<ev::ChangeGuildMemberPosition>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->account_id, kMemberAccount);
    EXPECT_EQ(change->character_id, kMemberCharacter);
    set_to.push_back(change->position_id);
  }
  EXPECT_EQ(set_to, (std::vector<std::int32_t>{0, 2, 1}));
  auto expel = ui_component::game::to_game_event(items[4].action);
  ASSERT_NE(expel.get<ev::OpenGuildExpelDialog>(), nullptr);
  EXPECT_EQ(expel.get<ev::OpenGuildExpelDialog>()->name, "Bia");
  EXPECT_EQ(expel.get<ev::OpenGuildExpelDialog>()->character_id, kMemberCharacter);
}

TEST(GuildIntents, QuestionsAskThenRunTheirRow) {
  const testing::QuestionCase cases[] = {
      {"leaving a named guild",
       in_wolves_as_master,
       intent_of_kind(GameEventKind::AskLeaveGuild),
       "Leave Wolves?",
       true,
       {sender::build_req_leave_guild(kGuildId, kMasterAccount, kMasterCharacter, "")}},
      {"leaving a guild without a name",
       [](App& app) {
         in_wolves_as_master(app);
         app.game.game_state.guild->name.clear();
       },
       intent_of_kind(GameEventKind::AskLeaveGuild),
       "Leave the guild?",
       false,
       {}},
      {"leaving without a guild",
       nullptr,
       intent_of_kind(GameEventKind::AskLeaveGuild),
       "Leave the guild?",
       true,
       {}},
      {"ending an alliance",
       nullptr,
       intent_of(ev::AskRemoveGuildRelation{40, 0}),
       "Cancel this alliance?",
       true,
       {sender::build_req_delete_related_guild(40, 0)}},
      {"ending an antagonism",
       nullptr,
       intent_of(ev::AskRemoveGuildRelation{41, 1}),
       "Cancel this antagonist declaration?",
       true,
       {sender::build_req_delete_related_guild(41, 1)}},
  };
  for (const auto& c : cases) testing::expect_question_case(c);
  // A second question armed before the first is answered: yes runs only
  // the second.
  Fixture fixture;
  in_wolves_as_master(fixture.app());
  fixture.run_one(ev::AskRemoveGuildRelation{40, 0});
  fixture.run_kind(GameEventKind::AskLeaveGuild);
  fixture.answer(true);
  EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_req_leave_guild(
                                kGuildId, kMasterAccount, kMasterCharacter, "")});
}

// ---- the emblem import

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A valid emblem: 24 × 24 in one colour.
std::vector<std::uint8_t> emblem_bmp(std::array<std::uint8_t, 3> rgb) {
  return testing::solid_bmp(24, 24, rgb);
}

void run_on(App& app, GameEvent intent) {
  EventLoop loop;
  std::vector<GameEvent> list;
  list.push_back(std::move(intent));
  app.handle_ui_events(std::move(list), loop);
}

TEST(GuildEmblemImport, PickerListsTheFolderSortedAndChecksEachFile) {
  test_support::TempDir dir;
  write_file(dir.path() / "b.bmp", emblem_bmp({0, 0, 255}));
  write_file(dir.path() / "A.BMP", testing::solid_bmp(8, 8, {255, 0, 0}));
  write_file(dir.path() / "c.png", emblem_bmp({0, 255, 0}));
  auto app = testing::windowed_app();
  ASSERT_TRUE(app->view.renderer);
  app->screens.config.emblem_path = dir.path().string();
  run_on(*app, GameEvent::from_kind(GameEventKind::OpenEmblemPicker));

  const auto& picker = app->world.windows.emblem_picker;
  EXPECT_TRUE(picker.open_);
  const std::vector<EmblemEntry> expected{
      {"A.BMP", (dir.path() / "A.BMP").string(), "__emblem_file_A.BMP",
       "emblem must be 24x24 (got 8x8).", false},
      {"b.bmp", (dir.path() / "b.bmp").string(), "__emblem_file_b.bmp", "", true},
  };
  EXPECT_EQ(picker.entries, expected);
  EXPECT_EQ(picker.selected, std::optional<std::size_t>{1});
  // Both pictures decode: the size check is the validator's, not the
  // decoder's.
  const auto& cache = app->view.renderer->texture_cache();
  const auto size = cache.texture_size("__emblem_file_b.bmp");
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, 24U);
  EXPECT_TRUE(testing::system_texts(app->world.windows.chat).empty());
}

TEST(GuildEmblemImport, EmptyFolderSaysSoAndStillOpensThePicker) {
  test_support::TempDir dir;
  auto app = testing::windowed_app();
  ASSERT_TRUE(app->view.renderer);
  app->screens.config.emblem_path = dir.path().string();
  run_on(*app, GameEvent::from_kind(GameEventKind::OpenEmblemPicker));
  EXPECT_TRUE(app->world.windows.emblem_picker.open_);
  EXPECT_TRUE(app->world.windows.emblem_picker.entries.empty());
  EXPECT_EQ(testing::system_texts(app->world.windows.chat),
            std::vector<std::string>{"No emblem .bmp found in '" + dir.path().string() + "'."});
}

TEST(GuildEmblemImport, PickerWithoutRendererOpensNothing) {
  test_support::TempDir dir;
  write_file(dir.path() / "b.bmp", emblem_bmp({0, 0, 255}));
  Fixture fixture;
  fixture.app().screens.config.emblem_path = dir.path().string();
  fixture.run_kind(GameEventKind::OpenEmblemPicker);
  EXPECT_FALSE(fixture.app().world.windows.emblem_picker.open_);
  EXPECT_TRUE(fixture.app().world.windows.emblem_picker.entries.empty());
  EXPECT_TRUE(testing::system_texts(fixture.app().world.windows.chat).empty());
  EXPECT_TRUE(fixture.sent().empty());
}

// The interface pixel at the middle of a quad over the whole screen that
// draws the cached texture `key`.
std::array<int, 3> pixel_of_texture(App& app, const std::string& key) {
  const auto picture = testing::render_texture_quad(app, key);
  const auto& surface = app.view.renderer->device().config();
  return picture.rgb(static_cast<int>(surface.width / 2), static_cast<int>(surface.height / 2));
}

TEST(GuildEmblemImport, PickedEmblemIsDrawnAndDecodedOnce) {
  test_support::TempDir dir;
  write_file(dir.path() / "b.bmp", emblem_bmp({0, 0, 255}));
  auto app = testing::windowed_app();
  ASSERT_TRUE(app->view.renderer);
  app->screens.config.emblem_path = dir.path().string();
  run_on(*app, GameEvent::from_kind(GameEventKind::OpenEmblemPicker));
  testing::expect_rgb(pixel_of_texture(*app, "__emblem_file_b.bmp"), {0, 0, 255});

  // The file changes on disk: the picture shown once keeps its texture.
  write_file(dir.path() / "b.bmp", emblem_bmp({255, 0, 0}));
  run_on(*app, GameEvent::from_kind(GameEventKind::OpenEmblemPicker));
  testing::expect_rgb(pixel_of_texture(*app, "__emblem_file_b.bmp"), {0, 0, 255});
}

TEST(GuildEmblemImport, UploadImageInflatesBackToTheFile) {
  const auto file = emblem_bmp({0, 0, 255});
  const auto image = events::guild_intents::emblem_upload_image(file, formats::zlib_compress);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(formats::zlib_decompress(*image), std::optional{file});
  const auto failing = [](std::span<const std::uint8_t>) { return std::vector<std::uint8_t>{}; };
  EXPECT_FALSE(events::guild_intents::emblem_upload_image(file, failing).has_value());
}

TEST(GuildEmblemImport, UploadSendsTheEmblemThenAsksForTheStoredOne) {
  test_support::TempDir dir;
  const auto file = emblem_bmp({0, 0, 255});
  write_file(dir.path() / "b.bmp", file);
  const auto path = (dir.path() / "b.bmp").string();
  const auto registration = sender::build_register_guild_emblem(formats::zlib_compress(file));
  // In a guild the stored emblem is asked for; outside one only the
  // registration goes.
  {
    Fixture fixture;
    in_wolves_as_master(fixture.app());
    fixture.run_one(ev::ImportGuildEmblem{path});
    EXPECT_EQ(fixture.sent(),
              (std::vector<Bytes>{registration, sender::build_req_guild_emblem_img(kGuildId)}));
  }
  {
    Fixture fixture;
    fixture.run_one(ev::ImportGuildEmblem{path});
    EXPECT_EQ(fixture.sent(), std::vector<Bytes>{registration});
  }
}

TEST(GuildEmblemImport, UploadRefusalsSendNothing) {
  test_support::TempDir dir;
  write_file(dir.path() / "small.bmp", testing::solid_bmp(8, 8, {255, 0, 0}));
  // An unreadable file and an invalid emblem are told in the chat window.
  {
    Fixture fixture;
    in_wolves_as_master(fixture.app());
    const auto missing = (dir.path() / "missing.bmp").string();
    fixture.run_one(ev::ImportGuildEmblem{missing});
    fixture.run_one(ev::ImportGuildEmblem{(dir.path() / "small.bmp").string()});
    EXPECT_TRUE(fixture.sent().empty());
    EXPECT_EQ(testing::system_texts(fixture.app().world.windows.chat),
              (std::vector<std::string>{"Failed to read emblem '" + missing + "'.",
                                        "emblem must be 24x24 (got 8x8)."}));
  }
  // A compression that fails is logged, and nothing is reported sent.
  {
    Fixture fixture;
    in_wolves_as_master(fixture.app());
    test_support::LogCapture capture;
    const auto failing = [](std::span<const std::uint8_t>) { return std::vector<std::uint8_t>{}; };
    events::guild_intents::upload_emblem(fixture.app(), emblem_bmp({0, 0, 255}), failing);
    EXPECT_TRUE(fixture.sent().empty());
    EXPECT_EQ(capture.texts(spdlog::level::err),
              std::vector<std::string>{"Failed to compress the guild emblem: not sent"});
  }
}

}  // namespace
}  // namespace kelvanor::client_core::events_intents_guild_test
