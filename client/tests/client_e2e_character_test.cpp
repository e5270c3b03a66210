// The character in the real program, as a player tends it: kelvanor-client
// started in a folder of its own, driven only by key, button and wheel
// events through the X server, against scripted servers on 127.0.0.1. The
// zone raises the character's base and job levels: the notice's icons come
// up in the bottom corners and open the status and skill windows, where a
// status point raises a stat and a skill point a skill, each drawn anew
// once the zone agrees. A ground skill on the hotkey bar is aimed with a
// click on a cell: within reach it is cast at once and the skill unit the
// zone puts there is drawn on it; beyond reach the player walks first. A
// right drag turns the view and the wheel zooms it, as the camera's rules
// say, and a double right click turns it back; the view is kept across
// maps of one kind, and never in the settings file. On character select, a
// choice the character server refuses leaves the player there with its
// notice, which Enter or Escape closes without a word to the server, and a
// creation it never answers is given up at the deadline.
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/skill_use.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/test_support/str_writer.hpp>

#include "support/cursor_sprite.hpp"
#include "support/enter_map.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"
#include "support/unit_messages.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

// A namespace of its own: the unity build may put this file beside other
// end-to-end tests with names of their own.
namespace kelvanor::client_core::character_end_to_end {
namespace {

using namespace std::chrono_literals;
using models::enums::SkillEnum;
using test_support::Capture;
using test_support::Rgba;
using testing::CursorShape;
using testing::patch;
using testing::PixelBox;
using testing::ReceivedRequest;
using testing::rgb;
using testing::RunningClient;
using testing::SessionServers;

constexpr int kW = RunningClient::kWidth;
constexpr int kH = RunningClient::kHeight;
// The local player stands on (2, 2), in ground cell (1, 1).
constexpr packets::Cell kEntry{2, 2, 0};

// The level-up notice's two pictures, 52 × 20 each, in colours nothing
// else on the screen shows: the icon at rest and under the pointer.
constexpr std::array<std::uint8_t, 3> kNoticeColour{230, 40, 150};
constexpr std::array<std::uint8_t, 3> kNoticeLitColour{40, 150, 230};
constexpr int kNoticeW = 52;
constexpr int kNoticeH = 20;
constexpr int kNoticeY = kH - kNoticeH - 8;
// The effect animation of a fire wall: one orange square.
constexpr std::array<std::uint8_t, 3> kFireWallColour{255, 60, 0};
// Every letter of the ground texts' letter sheet: one green square. The
// ground text's picture holds linear colour, which the window shows encoded
// as sRGB: brighter.
constexpr std::array<std::uint8_t, 3> kLetterColour{120, 250, 30};
constexpr std::array<std::uint8_t, 3> kGroundTextColour{182, 253, 96};

// Status parameters as the zone numbers them.
constexpr std::uint16_t kStatusPoints = 9;
constexpr std::uint16_t kBaseLevel = 11;
constexpr std::uint16_t kSkillPoints = 12;
constexpr std::uint16_t kStr = 13;
constexpr std::uint16_t kJobLevel = 55;
// The zone's effect kinds of a base and of a job level-up.
constexpr std::int32_t kBaseLevelUpEffect = 0;
constexpr std::int32_t kJobLevelUpEffect = 1;

// Skill target types as the zone's skill list gives them.
constexpr std::int32_t kGroundSkill = 2;
// The skill unit a fire wall leaves on its cell.
constexpr std::uint8_t kFireWallUnit = 127;

Rgba rgba(std::array<std::uint8_t, 3> c) { return {c[0], c[1], c[2], 255}; }

std::vector<std::uint8_t> bmp(std::array<std::uint8_t, 3> colour) {
  return testing::solid_bmp(kNoticeW, kNoticeH, colour);
}

// The box of the pixels of a colour, within `within` when given.
std::optional<PixelBox> box_in(const Capture& c, std::array<std::uint8_t, 3> colour,
                               std::optional<PixelBox> within = std::nullopt) {
  return testing::box_of(
      c, [&](Rgba p) { return test_support::colors_close(p, rgba(colour), 12); }, within);
}

// The level-up notice's icon shows in `corner`, at rest or lit.
std::function<bool(const Capture&)> notice_in(const PixelBox& corner,
                                              std::array<std::uint8_t, 3> colour) {
  return [=](const Capture& c) {
    const auto shown = box_in(c, colour, corner);
    return shown && shown->width() == kNoticeW && shown->height() == kNoticeH;
  };
}

std::vector<std::uint8_t> parameter(std::uint16_t id, std::int32_t value, packets::PacketVer v) {
  packets::PacketZcParChange change;
  change.var_id = id;
  change.count = value;
  return test_support::wire(change, v);
}

std::vector<std::uint8_t> effect_on(std::uint32_t unit, std::int32_t kind, packets::PacketVer v) {
  packets::PacketZcNotifyEffect effect;
  effect.aid = unit;
  effect.effect_id = kind;
  return test_support::wire(effect, v);
}

packets::SKILLINFO skill_info(SkillEnum skill, std::int32_t target, std::int16_t level,
                              std::int16_t range, bool upgradable) {
  packets::SKILLINFO info;
  info.skid = static_cast<std::int16_t>(skill.id());
  info.atype = target;
  info.level = level;
  info.spcost = 10;
  info.attack_range = range;
  info.upgradable = upgradable ? 1 : 0;
  return info;
}

std::vector<std::uint8_t> skill_list(std::vector<packets::SKILLINFO> infos, packets::PacketVer v) {
  packets::PacketZcSkillinfoList list;
  list.skill_list = std::move(infos);
  return test_support::wire(list, v);
}

class CharacterEndToEnd : public ::testing::Test {
 protected:
  // Starts the program over the patchwork map "field" (and whatever
  // `more_files` adds) and enters the map.
  void start(const std::function<void(testing::ArchiveFiles&)>& more_files,
             const testing::Login& login = {}) {
    if (script_.characters.empty()) script_.characters = {{U"Ana", 150001, 0}};
    script_.entry = kEntry;
    auto files = testing::base_files();
    testing::add_patchwork_map(files, script_.map);
    more_files(files);
    client_.emplace(script_, files);
    ASSERT_TRUE(client_->start());
    ASSERT_TRUE(testing::enter_map(*client_, login));
  }

  [[nodiscard]] packets::PacketVer ver() const { return script_.packetver; }
  [[nodiscard]] std::uint32_t player() const { return script_.account_id; }
  RunningClient& client() { return *client_; }
  testing::SessionServer& zone() { return client_->servers.zone; }

  // The request of that name the zone received, decoded; one only.
  template <class Request>
  std::optional<Request> only(std::string_view name) {
    EXPECT_EQ(zone().count(name), 1U) << name;
    const auto got = zone().first(name);
    if (!got) return std::nullopt;
    const std::span<const std::uint8_t> bytes = got->bytes;
    auto decoded = [&] {
      // Messages whose layout changes with the version decode by it.
      if constexpr (requires { Request::from(bytes, ver()); }) {
        return Request::from(bytes, ver());
      } else {
        return Request::from(bytes);
      }
    }();
    if (!decoded) return std::nullopt;
    return std::move(*decoded);
  }

  testing::SessionScript script_;
  std::optional<RunningClient> client_;
};

// The creation window opened from an empty slot and left with Escape, then
// the map: a monster standing beside the player strikes it once, and that
// one blow rises in red digits before its number fades. Only one blow: a
// number drawn first (a later blow, the player's own) must not be what
// makes it show.
TEST_F(CharacterEndToEnd, ABlowOnThePlayerShowsItsNumberAfterTheCreationWindowWasLeft) {
  testing::Login login;
  login.at_character_select = [this]() -> ::testing::AssertionResult {
    auto& c = client();
    auto& x = *c.x;
    const auto select_shown = [](const Capture& capture) {
      return testing::slot_outlined(capture, 0);
    };
    x.move_to(testing::kSelectX + testing::kSlotX[1] + 63, testing::kSlotY);
    x.click(2);
    if (auto opened =
            c.wait_for_screen([&](const Capture& capture) { return !select_shown(capture); },
                              "the creation window over the select window");
        !opened) {
      return opened;
    }
    x.tap("Escape");
    return c.wait_for_screen(select_shown, "the select window again");
  };
  // The character wears the look the creation window first shows.
  script_.characters = {{U"Ana", 150001, 0, 1}};
  constexpr std::uint32_t kMonster = 160001;
  constexpr std::uint16_t kMonsterClass = 1002;
  constexpr std::array<std::uint8_t, 3> kMonsterColour{20, 200, 60};
  ASSERT_NO_FATAL_FAILURE(start(
      [&](testing::ArchiveFiles& files) {
        testing::add_damage_digits(files);
        testing::add_class_look(files, kMonsterClass, kMonsterColour, 30, 30);
        // A body and a head for the creation window's preview and for the
        // player.
        for (const bool male : {true, false}) {
          testing::add_look_files(files, game::sprite_path::body_sprite_path(0, male),
                                  {40, 200, 40}, 16, 24);
          testing::add_look_files(files, game::sprite_path::head_sprite_path(1, male),
                                  {40, 40, 200}, 10, 10);
        }
      },
      login));
  auto& c = client();
  // The monster stands two cells east of the player.
  zone().push(testing::unit_standing(
      {.id = kMonster, .job = kMonsterClass, .at = {kEntry.x + 2, kEntry.y, 0}}, ver()));
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return box_in(capture, kMonsterColour).has_value(); },
      "the monster beside the player"));
  const int red_before = testing::damage_red_pixels(c.last);
  zone().push(testing::unit_struck(kMonster, player(), 25, c.servers.zone_tick(), ver()));
  // The number lives 1.68 s from the moment the blow lands, 0.29 s after
  // it is struck; past that it cannot show any more.
  EXPECT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) { return testing::damage_red_pixels(capture) > red_before + 20; },
      "the blow's number over the player", std::chrono::milliseconds(3000)));
}

// The character server refuses the character chosen: the player stays on
// character select with the refusal's notice, and once it is answered no
// other notice comes when the choice's wait would have ended. Enter closes
// the notice, and so does Escape, and neither sends anything. A character asked for from the
// creation window gets no answer: at the deadline the notice that the server did not answer shows
// over the character-server list, from where the character server is entered again.
TEST_F(CharacterEndToEnd, ARefusedChoiceStaysOnCharacterSelectAndASilentCreationIsGivenUp) {
  script_.characters = {{U"Ana", 150001, 0}};
  auto files = testing::base_files();
  testing::add_cursor_files(files);
  testing::add_patchwork_map(files, script_.map);
  client_.emplace(script_, files);
  auto& c = client();
  auto& x = *c.x;
  auto& character_server = c.servers.character;
  // The first two choices are refused, later ones answered as usual; a
  // creation is never answered.
  std::atomic<int> choices{0};
  c.servers.answer_character(
      "PacketChSelectChar",
      [&choices, v = ver()](const ReceivedRequest&) -> std::optional<SessionServers::Answers> {
        if (choices++ > 1) return std::nullopt;
        packets::PacketHcRefuseSelectchar refused;
        refused.error_code = 2;
        return SessionServers::Answers{test_support::wire(refused, v)};
      });
  ASSERT_TRUE(c.start());
  ASSERT_TRUE(testing::log_in(c));
  const auto select_shown = [](const Capture& capture) {
    return testing::slot_outlined(capture, 0);
  };
  const auto notice_shown = [](const Capture& capture) {
    return testing::message_box_top(capture).has_value();
  };
  ASSERT_TRUE(c.wait_for_screen(select_shown, "Ana's slot"));
  ASSERT_TRUE(
      testing::click_at(c, testing::kSelectX + testing::kSlotX[0] + 63, testing::kSlotY, 2));
  ASSERT_TRUE(character_server.wait_for("PacketChSelectChar", RunningClient::kDeadline));
  ASSERT_TRUE(c.wait_for_screen(notice_shown, "the refusal's notice"));
  EXPECT_NE(c.program->log().find("The character server refused the chosen character (code 2)"),
            std::string::npos);
  // Enter closes the notice and does nothing else: Ana is not chosen again.
  ASSERT_TRUE(testing::message_box_ok(c.last)) << "the refusal's notice has no OK button";
  ASSERT_TRUE(testing::frame_passed(c));
  x.tap("Return");
  ASSERT_TRUE(c.wait_for_screen([&](const Capture& capture) { return !notice_shown(capture); },
                                "character select without the notice"));
  ASSERT_TRUE(testing::frame_passed(c));
  // The choice's wait would have ended 30 s after it went out.
  EXPECT_TRUE(c.never_shows(notice_shown, "a notice after the refused choice", 32s));
  EXPECT_TRUE(select_shown(c.last));
  EXPECT_EQ(character_server.count("PacketChSelectChar"), 1U) << "the Enter chose again";

  // Chosen again and refused again: Escape closes the notice, and the
  // character server hears nothing of it, neither a choice nor a leave.
  ASSERT_TRUE(
      testing::click_at(c, testing::kSelectX + testing::kSlotX[0] + 63, testing::kSlotY, 2));
  ASSERT_TRUE(character_server.wait_for("PacketChSelectChar", RunningClient::kDeadline, 2));
  ASSERT_TRUE(c.wait_for_screen(notice_shown, "the second refusal's notice"));
  ASSERT_TRUE(testing::frame_passed(c));
  const auto requests = [&character_server] {
    std::size_t n = 0;
    for (const auto& request : character_server.received()) {
      n += request.name != "PacketCzPing" ? 1 : 0;
    }
    return n;
  };
  const auto before_escape = requests();
  x.tap("Escape");
  ASSERT_TRUE(c.wait_for_screen([&](const Capture& capture) { return !notice_shown(capture); },
                                "character select without the second notice"));
  ASSERT_TRUE(testing::frame_passed(c));
  EXPECT_TRUE(c.never_shows([&](const Capture& capture) { return !select_shown(capture); },
                            "a screen other than character select after the Escape", 2s));
  EXPECT_EQ(requests(), before_escape) << character_server.transcript();
  EXPECT_EQ(character_server.connections(), 1);

  // Slot 1 is empty: a double click opens the creation window (compact,
  // centred); a click in its name field, the name and Enter ask for the
  // character.
  ASSERT_TRUE(
      testing::click_at(c, testing::kSelectX + testing::kSlotX[1] + 63, testing::kSlotY, 2));
  ASSERT_TRUE(c.wait_for_screen([&](const Capture& capture) { return !select_shown(capture); },
                                "the creation window over the select window"));
  constexpr int kNameX = (kW - 150) / 2 + 40;
  constexpr int kNameY = (kH - 286) / 2 + 141;
  ASSERT_TRUE(testing::click_at(c, kNameX + 50, kNameY + 9));
  x.type("Novo");
  ASSERT_TRUE(c.wait_for_screen(
      [](const Capture& capture) { return testing::field_shows_text(capture, kNameX, kNameY); },
      "the typed name"));
  x.tap("Return");
  ASSERT_TRUE(character_server.wait_for("PacketChMakeChar2", RunningClient::kDeadline));
  const auto asked = std::chrono::steady_clock::now();
  const auto made =
      packets::PacketChMakeChar2::from(character_server.first("PacketChMakeChar2")->bytes);
  ASSERT_TRUE(made);
  EXPECT_EQ(testing::text_of(made->name_), "Novo");
  EXPECT_EQ(made->char_num, 1);
  // At the deadline the notice stands over the server list.
  ASSERT_TRUE(testing::given_up_at_deadline(c, asked));
  // Its OK answers it; Enter on the one server enters it again, on a new
  // connection, and Ana's slot shows.
  const auto ok = testing::message_box_ok(c.last);
  ASSERT_TRUE(ok) << "the notice has no OK button";
  ASSERT_TRUE(testing::click_at(c, ok->first, ok->second));
  ASSERT_TRUE(c.wait_for_screen([&](const Capture& capture) { return !notice_shown(capture); },
                                "the server list without the notice"));
  ASSERT_TRUE(c.wait_for_pixel(testing::kServerListX, kH / 2, rgb(102, 102, 128)));
  x.tap("Return");
  ASSERT_TRUE(character_server.wait_for("PacketChEnter", RunningClient::kDeadline, 2));
  EXPECT_EQ(character_server.connections(), 2);
  ASSERT_TRUE(c.wait_for_screen(select_shown, "Ana's slot again"));

  x.request_close();
  const auto status = c.program->wait_exit(RunningClient::kDeadline);
  ASSERT_TRUE(status.has_value()) << "the program did not end after the window closed";
  EXPECT_EQ(*status, 0);
  const auto log = c.program->log();
  EXPECT_NE(log.find("The character server refused the chosen character (code 2)"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("The character server did not answer within 30 s"), std::string::npos) << log;
  EXPECT_EQ(character_server.count("PacketChSelectChar"), 2U);
  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

TEST_F(CharacterEndToEnd, LevelUpNoticesOpenTheWindowsWhereAStatAndASkillAreRaised) {
  const auto notice_pictures = [](testing::ArchiveFiles& files) {
    files["data/texture/유저인터페이스/basic_interface/lv_up_off.bmp"] = bmp(kNoticeColour);
    files["data/texture/유저인터페이스/basic_interface/lv_up_on.bmp"] = bmp(kNoticeLitColour);
  };
  ASSERT_NO_FATAL_FAILURE(start(notice_pictures));
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  const PixelBox left_corner{0, kNoticeY - 4, kNoticeW + 4, kH - 1};
  const PixelBox right_corner{kW - kNoticeW - 4, kNoticeY - 4, kW - 1, kH - 1};
  EXPECT_FALSE(box_in(c.last, kNoticeColour, left_corner));
  EXPECT_FALSE(box_in(c.last, kNoticeColour, right_corner));
  // Points at the icon in `corner` until it lights, clicks it, and waits
  // for the window it opens, the icon gone.
  const auto click_notice = [&](const PixelBox& corner,
                                const std::function<bool(const Capture&)>& opened,
                                const std::string& window) {
    if (auto lit = c.point_at(corner.centre_x(), kNoticeY + kNoticeH / 2,
                              notice_in(corner, kNoticeLitColour), "the icon lit");
        !lit) {
      return lit;
    }
    x.click();
    return c.wait_for_screen(
        [&](const Capture& capture) {
          return opened(capture) && !box_in(capture, kNoticeLitColour, corner) &&
                 !box_in(capture, kNoticeColour, corner);
        },
        window + " opened by the icon, the icon gone");
  };

  // The character's stats: STR 40, three status points, two for each
  // raise.
  packets::PacketZcStatus stats;
  stats.point = 3;
  stats.standard_str = stats.standard_agi = stats.standard_vit = 2;
  stats.standard_int = stats.standard_dex = stats.standard_luk = 2;
  zone().push(test_support::wire(stats, v));
  packets::PacketZcStatusValues str;
  str.status_type = kStr;
  str.default_status = 40;
  zone().push(test_support::wire(str, v));

  // A base level-up: the level, the effect on the player, and the notice's
  // icon in the bottom-right corner, the other corner empty. Under the
  // pointer it lights; a click takes it away and opens the status window.
  zone().push(parameter(kBaseLevel, 11, v));
  zone().push(effect_on(player(), kBaseLevelUpEffect, v));
  ASSERT_TRUE(c.wait_for_screen(notice_in(right_corner, kNoticeColour), "the base level icon"));
  EXPECT_FALSE(box_in(c.last, kNoticeColour, left_corner));
  constexpr int kStatusX = 60;
  constexpr int kStatusY = 140;
  const Rgba panel = rgb(250, 251, 255);
  const auto status_shown = [&](const Capture& capture) {
    return test_support::colors_close(capture.at(kStatusX + 150, kStatusY + 108), panel, 8);
  };
  EXPECT_FALSE(status_shown(c.last));
  ASSERT_TRUE(click_notice(right_corner, status_shown, "the status window"));

  // STR's raise box stands beside its value; lit under the pointer, a
  // click asks to raise STR by one.
  constexpr int kRaiseX = kStatusX + 89;
  constexpr int kRaiseY = kStatusY + 23;
  const Rgba raise_box = rgb(178, 178, 76);
  const Rgba raise_lit = rgb(242, 242, 102);
  const PixelBox str_value{kStatusX + 50, kStatusY + 19, kStatusX + 68, kStatusY + 36};
  ASSERT_TRUE(c.wait_for_pixel(kRaiseX + 5, kRaiseY + 5, raise_box, RunningClient::kDeadline, 8))
      << " (STR's raise box)";
  ASSERT_TRUE(c.point_at(
      kRaiseX + 5, kRaiseY + 5,
      [&](const Capture& capture) {
        return test_support::colors_close(capture.at(kRaiseX + 2, kRaiseY + 2), raise_lit, 8);
      },
      "STR's raise box lit"));
  const Capture str_40 = c.last;
  c.servers.answer_zone("PacketCzStatusChange", [v](const ReceivedRequest&) {
    packets::PacketZcStatusChangeAck raised;
    raised.status_id = kStr;
    raised.result = true;
    raised.value = 41;
    return SessionServers::Answers{test_support::wire(raised, v), parameter(kStatusPoints, 1, v)};
  });
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzStatusChange", RunningClient::kDeadline));
  // The zone's answer: STR 41 is drawn, and with one point left, less than
  // a raise costs, the box is gone.
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return testing::pixels_changed(str_40, capture, str_value) > 8 &&
               !capture.any_in(kRaiseX, kRaiseY, 11, 11, raise_lit, 8) &&
               !capture.any_in(kRaiseX, kRaiseY, 11, 11, raise_box, 8);
      },
      "STR's new value, without its raise box"));
  const auto raise = only<packets::PacketCzStatusChange>("PacketCzStatusChange");
  ASSERT_TRUE(raise);
  EXPECT_EQ(raise->status_id, kStr);
  EXPECT_EQ(raise->change_amount, 1);

  // A job level-up with one skill point and a fire wall to raise: the
  // icon comes up in the bottom-left corner and opens the skill window,
  // its one row the fire wall's with its "+". The list names the wall
  // twice, first as not to be raised: the later row is the one shown.
  const auto fire_wall = SkillEnum(SkillEnum::MgFirewall);
  zone().push(skill_list({skill_info(fire_wall, kGroundSkill, 1, 9, false),
                          skill_info(fire_wall, kGroundSkill, 1, 9, true)},
                         v));
  zone().push(parameter(kSkillPoints, 1, v));
  zone().push(parameter(kJobLevel, 5, v));
  zone().push(effect_on(player(), kJobLevelUpEffect, v));
  ASSERT_TRUE(c.wait_for_screen(notice_in(left_corner, kNoticeColour), "the job level icon"));
  // The skill window, 270 wide, stands at (370, 100), against the right
  // edge: its body white between grey sides.
  constexpr int kTreeX = kW - 270;
  constexpr int kTreeY = 100;
  const Rgba side = rgb(194, 194, 194);
  const auto tree_shown = [&](const Capture& capture) {
    return test_support::colors_close(capture.at(kTreeX, kTreeY + 200), side, 8) &&
           test_support::colors_close(capture.at(kTreeX + 100, kTreeY + 200), panel, 8);
  };
  EXPECT_FALSE(tree_shown(c.last));
  ASSERT_TRUE(click_notice(left_corner, tree_shown, "the skill window"));

  // The row's "+" (16 square, at the row's middle height) lights under the
  // pointer; a click asks to raise the fire wall.
  constexpr int kRowTop = kTreeY + 17;
  constexpr int kPlusX = kTreeX + 197 - 16;
  constexpr int kPlusY = kRowTop + 10;
  const PixelBox plus{kPlusX, kPlusY, kPlusX + 15, kPlusY + 15};
  const PixelBox level_text{kTreeX + 36, kRowTop + 15, kTreeX + 90, kRowTop + 32};
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return capture.any_in(kPlusX, kPlusY, 16, 16, rgb(0, 0, 0), 90);
      },
      "the skill's \"+\""));
  // No second row for the wall named twice: nothing is written where its
  // level would stand, a row (36) lower.
  EXPECT_FALSE(c.last.any_in(level_text.left, level_text.top + 36, level_text.width(),
                             level_text.height(), rgb(0, 0, 0), 90));
  const Capture plus_idle = c.last;
  ASSERT_TRUE(c.point_at(
      kPlusX + 8, kPlusY + 8,
      [&](const Capture& capture) {
        return testing::pixels_changed(plus_idle, capture, plus) > 20;
      },
      "the \"+\" lit"));
  const Capture level_1 = c.last;
  c.servers.answer_zone("PacketCzUpgradeSkilllevel", [v, fire_wall](const ReceivedRequest&) {
    packets::PacketZcSkillinfoUpdate raised;
    raised.skid = static_cast<std::uint16_t>(fire_wall.id());
    raised.level = 2;
    raised.spcost = 10;
    raised.attack_range = 9;
    raised.upgradable = true;
    return SessionServers::Answers{test_support::wire(raised, v), parameter(kSkillPoints, 0, v)};
  });
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzUpgradeSkilllevel", RunningClient::kDeadline));
  // The zone's answer: level 2 is drawn, and without a skill point the "+"
  // is gone.
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        return testing::pixels_changed(level_1, capture, level_text) > 8 &&
               testing::pixels_changed(level_1, capture, plus) > 20;
      },
      "the skill's new level, without its \"+\""));
  const auto upgrade = only<packets::PacketCzUpgradeSkilllevel>("PacketCzUpgradeSkilllevel");
  ASSERT_TRUE(upgrade);
  EXPECT_EQ(upgrade->skid, fire_wall.id());

  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

TEST_F(CharacterEndToEnd, AGroundSkillIsCastOnAClickedCellAndTheViewTurnsZoomsAndIsKept) {
  const auto cursor_room_and_wall = [](testing::ArchiveFiles& files) {
    testing::add_cursor_files(files);
    // An indoor map to go to and come back from.
    testing::add_map(files, "room");
    test_support::StrLayerLayout wall;
    wall.textures = {"firewall.bmp"};
    test_support::StrKeyLayout shown;
    shown.corner_x = {-20, 20, 20, -20};
    shown.corner_y = {-20, -20, 20, 20};
    shown.color = {kFireWallColour[0], kFireWallColour[1], kFireWallColour[2], 255};
    wall.keys = {shown, shown};
    wall.keys[1].frame = 1000;
    files["data/texture/effect/newfirewall.str"] = test_support::write_str({wall}, 30, 0);
    files["data/texture/effect/firewall.bmp"] = testing::solid_bmp(4, 4, {255, 255, 255});
    files["data/texture/effect/alpabet.bmp"] = testing::solid_bmp(256, 256, kLetterColour);
  };
  ASSERT_NO_FATAL_FAILURE(start(cursor_room_and_wall));
  auto& c = client();
  auto& x = *c.x;
  const auto v = ver();
  const auto cursor_is = [](CursorShape shape, int px, int py) {
    return
        [=](const Capture& capture) { return testing::cursor_shape_at(capture, px, py) == shape; };
  };

  // A fire wall of level 3 on the hotkey bar's first place.
  const auto fire_wall = SkillEnum(SkillEnum::MgFirewall);
  zone().push(skill_list({skill_info(fire_wall, kGroundSkill, 3, 9, false)}, v));
  packets::PacketZcShortcutKeyListV2 hotkeys;
  hotkeys.short_cut_key.resize(38);
  hotkeys.short_cut_key[0].is_skill = 1;
  hotkeys.short_cut_key[0].id = static_cast<std::uint32_t>(fire_wall.id());
  hotkeys.short_cut_key[0].count = 3;
  zone().push(test_support::wire(hotkeys, v));

  // The pointer on the near left quarter of ground cell (2, 1), walkable
  // cell (4, 2); F1 makes the cursor wait for a cell (tapped until it
  // does: the lists reach the client some frames after they are sent),
  // and a click casts the wall there, without a step toward it.
  const auto ground = testing::box_of(c.last, patch(2, 1));
  ASSERT_TRUE(ground) << "ground cell (2, 1) is not in view";
  const int ax = ground->left + ground->width() / 4;
  const int ay = ground->bottom - ground->height() / 4;
  ASSERT_TRUE(
      c.point_at(ax, ay, cursor_is(CursorShape::Normal, ax, ay), "the normal cursor on the cell"));
  bool aiming = false;
  for (int taps = 0; taps < 40 && !aiming; ++taps) {
    x.tap("F1");
    aiming = c.wait_for_screen(cursor_is(CursorShape::TargetPending, ax, ay),
                               "the cursor waiting for the skill's cell", 500ms);
  }
  ASSERT_TRUE(aiming) << "F1 never aimed the skill";
  constexpr std::uint32_t kWallUnit = 7001;
  c.servers.answer_zone("PacketCzUseSkillToground", [this, v](const ReceivedRequest& r) {
    SessionServers::Answers out;
    if (const auto cast = packets::PacketCzUseSkillToground::from(r.bytes, v)) {
      packets::PacketZcSkillEntry wall;
      wall.aid = kWallUnit;
      wall.creator_aid = player();
      wall.x_pos = cast->x_pos;
      wall.y_pos = cast->y_pos;
      wall.job = kFireWallUnit;
      wall.is_visible = true;
      out.push_back(test_support::wire(wall, v));
    }
    return out;
  });
  EXPECT_FALSE(box_in(c.last, kFireWallColour));
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzUseSkillToground", RunningClient::kDeadline));
  const auto cast = only<packets::PacketCzUseSkillToground>("PacketCzUseSkillToground");
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->skid, fire_wall.id());
  EXPECT_EQ(cast->selected_level, 3);
  EXPECT_EQ(cast->x_pos, 4);
  EXPECT_EQ(cast->y_pos, 2);
  EXPECT_EQ(zone().count("PacketCzRequestMove"), 0U);
  // The wall the zone puts on the cell stands where the player clicked.
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        const auto wall = box_in(capture, kFireWallColour);
        return wall && wall->left <= ax && ax <= wall->right && wall->top <= ay &&
               ay <= wall->bottom;
      },
      "the fire wall on the clicked cell"));
  ASSERT_TRUE(c.wait_for_screen(cursor_is(CursorShape::Normal, ax, ay),
                                "the normal cursor back on the cell"));
  // It goes when the zone says so.
  packets::PacketZcSkillDisappear gone;
  gone.aid = kWallUnit;
  zone().push(test_support::wire(gone, v));
  ASSERT_TRUE(
      c.wait_for_screen([&](const Capture& capture) { return !box_in(capture, kFireWallColour); },
                        "the ground without the fire wall"));
  // A ground text the zone writes across that cell's row shows its
  // letters, and goes with its unit.
  const auto write_ground_text = [&](std::uint32_t unit) {
    packets::PacketZcSkillEntry2 text;
    text.aid = unit;
    text.creator_aid = player();
    text.x_pos = 4;
    text.y_pos = 2;
    text.is_visible = true;
    text.is_contens = true;
    text.msg = test_support::chars<80>(U"AAAAAAAAAAAA");
    zone().push(test_support::wire(text, v));
    return c.wait_for_screen(
        [&](const Capture& capture) { return box_in(capture, kGroundTextColour).has_value(); },
        "the ground text's letters");
  };
  const auto no_ground_text = [&](const Capture& capture) {
    return !box_in(capture, kGroundTextColour);
  };
  constexpr std::uint32_t kTextUnit = 7002;
  ASSERT_TRUE(write_ground_text(kTextUnit));
  packets::PacketZcSkillDisappear text_gone;
  text_gone.aid = kTextUnit;
  zone().push(test_support::wire(text_gone, v));
  ASSERT_TRUE(c.wait_for_screen(no_ground_text, "the ground without the text"));

  // The camera: the player's ground cell (1, 1) under it, (2, 1) to its
  // right and (1, 0) nearer, below it on the screen.
  struct View {
    PixelBox middle, right, near;
  };
  const auto view_of = [](const Capture& capture) -> std::optional<View> {
    const auto middle = testing::box_of(capture, patch(1, 1));
    const auto right = testing::box_of(capture, patch(2, 1));
    const auto near = testing::box_of(capture, patch(1, 0));
    if (!middle || !right || !near) return std::nullopt;
    return View{*middle, *right, *near};
  };
  const auto start_view = view_of(c.last);
  ASSERT_TRUE(start_view);
  EXPECT_GT(start_view->right.centre_x(), start_view->middle.right);
  EXPECT_GT(start_view->near.centre_y(), start_view->middle.centre_y());

  // Three notches of the wheel toward the player bring the camera 24.3
  // units nearer each, from 200 to 127.1: the cell under it grows by their
  // ratio (within a few percent: the cell's near edge lies a little nearer
  // than the player).
  // The pointer rests on the ground right of the player, above the chat
  // window (whose list the wheel would scroll).
  constexpr int kRestX = 420;
  constexpr int kRestY = 170;
  x.move_to(kRestX, kRestY);
  const double start_width = start_view->middle.width();
  x.wheel(-3);
  const auto zoomed_by = [&](double ratio) {
    return [&, ratio](const Capture& capture) {
      const auto now = view_of(capture);
      return now && std::abs(now->middle.width() / start_width - ratio) < 0.05 * ratio;
    };
  };
  constexpr double kZoomedIn = 200.0 / (200.0 - 3 * 24.3);
  ASSERT_TRUE(c.wait_for_screen(zoomed_by(kZoomedIn), "the view zoomed in three notches"));
  // One notch away from the player moves it back 24.3 units.
  x.wheel(1);
  constexpr double kOneBack = 200.0 / (200.0 - 2 * 24.3);
  ASSERT_TRUE(c.wait_for_screen(zoomed_by(kOneBack), "the view zoomed out one notch"));
  const int zoomed_width = view_of(c.last)->middle.width();

  // A right drag of 90 pixels to the right turns the view a quarter turn:
  // the cell that lay right of the player's now lies beyond it, straight
  // up the screen, and the nearer one lies right of it. The first move
  // with the button held only marks where the drag starts.
  const auto right_drag = [&] {
    x.right_button(true);
    x.move_to(kRestX + 1, kRestY);
    for (int step = 1; step <= 9; ++step) x.move_to(kRestX + 1 + 10 * step, kRestY);
    x.right_button(false);
  };
  right_drag();
  const auto turned = [&](const Capture& capture) {
    const auto now = view_of(capture);
    return now && std::abs(now->right.centre_x() - now->middle.centre_x()) < 8 &&
           now->right.centre_y() < now->middle.top && now->near.centre_x() > now->middle.right &&
           std::abs(now->near.centre_y() - now->middle.centre_y()) < 8;
  };
  ASSERT_TRUE(c.wait_for_screen(turned, "the view turned a quarter"));
  // A drag is no click: no menu, no walk.
  EXPECT_EQ(zone().count("PacketCzRequestMove"), 0U);

  // The zone moves the player into an indoor map and back: the view of the
  // outdoor map comes back as the player left it, turned and zoomed.
  const auto move_to_map = [&](const std::string& map) {
    packets::PacketZcNpcackMapmove move;
    move.map_name = test_support::chars<16>(std::u32string(map.begin(), map.end()));
    move.x_pos = kEntry.x;
    move.y_pos = kEntry.y;
    zone().push(test_support::wire(move, v));
  };
  // A ground text left on the map when the player leaves it is not there
  // when the player comes back.
  ASSERT_TRUE(write_ground_text(kTextUnit + 1));
  move_to_map("room.gat");
  ASSERT_TRUE(c.wait_for_pixel(
      testing::kMapProbeX, testing::kMapProbeY,
      rgb(testing::kGroundColor[0], testing::kGroundColor[1], testing::kGroundColor[2])))
      << " (the indoor map's ground)";
  move_to_map("field.gat");
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        const auto now = view_of(capture);
        return turned(capture) && std::abs(now->middle.width() - zoomed_width) <= 3;
      },
      "the outdoor map's view as the player left it"));
  EXPECT_TRUE(no_ground_text(c.last));

  // A double right click on one spot turns the view back to the start,
  // still zoomed.
  x.move_to(kRestX, kRestY);
  x.right_click();
  x.right_click();
  ASSERT_TRUE(c.wait_for_screen(
      [&](const Capture& capture) {
        const auto now = view_of(capture);
        return now && now->right.centre_x() > now->middle.right &&
               now->near.centre_y() > now->middle.centre_y() &&
               std::abs(now->middle.width() - zoomed_width) <= 3;
      },
      "the view turned back by a double right click"));

  // The wall aimed beyond its reach, now one cell, with the player
  // walking a cell in 400 ms: the player walks toward the cell and casts
  // only once within reach of it.
  packets::PacketZcSkillinfoUpdate short_reach;
  short_reach.skid = static_cast<std::uint16_t>(fire_wall.id());
  short_reach.level = 3;
  short_reach.spcost = 10;
  short_reach.attack_range = 1;
  zone().push(test_support::wire(short_reach, v));
  constexpr std::uint16_t kWalkSpeed = 0;
  zone().push(parameter(kWalkSpeed, 400, v));
  // When the zone hears the first walk and the cast.
  using Clock = std::chrono::steady_clock;
  std::atomic<Clock::rep> walk_asked{0};
  std::atomic<Clock::rep> cast_asked{0};
  const auto stamp = [](std::atomic<Clock::rep>& at) {
    return [&at](const ReceivedRequest&) {
      Clock::rep unset = 0;
      at.compare_exchange_strong(unset, Clock::now().time_since_epoch().count());
      return SessionServers::Answers{};
    };
  };
  c.servers.answer_zone("PacketCzRequestMove", stamp(walk_asked));
  c.servers.answer_zone("PacketCzUseSkillToground", stamp(cast_asked));
  const auto far_ground = testing::box_of(c.last, patch(2, 2));
  ASSERT_TRUE(far_ground) << "ground cell (2, 2) is not in view";
  const int fx = far_ground->centre_x();
  const int fy = far_ground->centre_y();
  ASSERT_TRUE(
      c.point_at(fx, fy, cursor_is(CursorShape::Normal, fx, fy), "the normal cursor on the cell"));
  aiming = false;
  for (int taps = 0; taps < 40 && !aiming; ++taps) {
    x.tap("F1");
    aiming = c.wait_for_screen(cursor_is(CursorShape::TargetPending, fx, fy),
                               "the cursor waiting for the skill's cell", 500ms);
  }
  ASSERT_TRUE(aiming) << "F1 never aimed the skill again";
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzUseSkillToground", RunningClient::kDeadline, 2));
  // (The walk is asked again on the way when another cell within reach
  // becomes the nearest.)
  ASSERT_GE(zone().count("PacketCzRequestMove"), 1U) << "no walk toward the cell";
  const auto walk =
      packets::PacketCzRequestMove::from(zone().last("PacketCzRequestMove")->bytes, v);
  const auto far_cast =
      packets::PacketCzUseSkillToground::from(zone().last("PacketCzUseSkillToground")->bytes, v);
  ASSERT_TRUE(walk && far_cast);
  const auto walked_to = packets::unpack_cell(walk->dest[0], walk->dest[1], walk->dest[2]);
  EXPECT_EQ(far_cast->x_pos / 2, 2);
  EXPECT_EQ(far_cast->y_pos / 2, 2);
  EXPECT_LE(std::abs(far_cast->x_pos - walked_to.x), 1);
  EXPECT_LE(std::abs(far_cast->y_pos - walked_to.y), 1);
  // Within reach is within half a cell of it: half a step's walk at least.
  EXPECT_GE(Clock::duration(cast_asked - walk_asked), 200ms)
      << "cast before the player came within reach";
  EXPECT_EQ(zone().count("PacketCzUseSkillToground"), 2U);

  // A right drag ends the aim of the hotkey bar's wall: back where the
  // drag began, the cursor no longer waits for a cell.
  const auto waiting_at_rest = cursor_is(CursorShape::TargetPending, kRestX, kRestY);
  ASSERT_TRUE(c.point_at(kRestX, kRestY, testing::cursor_drawn_at(kRestX, kRestY),
                         "the cursor where the drags begin"));
  aiming = false;
  for (int taps = 0; taps < 40 && !aiming; ++taps) {
    x.tap("F1");
    aiming = c.wait_for_screen(waiting_at_rest, "the cursor waiting for the skill's cell", 500ms);
  }
  ASSERT_TRUE(aiming) << "F1 never aimed the skill a third time";
  right_drag();
  ASSERT_TRUE(testing::frame_passed(c));
  ASSERT_TRUE(c.point_at(
      kRestX, kRestY,
      [&](const Capture& capture) {
        return testing::cursor_drawn_at(kRestX, kRestY)(capture) && !waiting_at_rest(capture);
      },
      "the cursor no longer waiting after the drag"));
  // A scroll's wall of level 5: the zone offers the skill as the item casts
  // it, and the cursor waits for a cell. The drag keeps that aim, and the
  // next click casts the scroll's wall (once within reach).
  packets::PacketZcAutorunSkill scroll;
  scroll.data = skill_info(fire_wall, kGroundSkill, 5, 9, false);
  zone().push(test_support::wire(scroll, v));
  ASSERT_TRUE(c.wait_for_screen(waiting_at_rest, "the cursor waiting for the scroll's cell"));
  right_drag();
  ASSERT_TRUE(testing::frame_passed(c));
  ASSERT_TRUE(
      c.point_at(kRestX, kRestY, waiting_at_rest, "the cursor still waiting after the drag"));
  x.click();
  ASSERT_TRUE(zone().wait_for("PacketCzUseSkillToground", RunningClient::kDeadline, 3));
  const auto scroll_cast =
      packets::PacketCzUseSkillToground::from(zone().last("PacketCzUseSkillToground")->bytes, v);
  ASSERT_TRUE(scroll_cast);
  EXPECT_EQ(scroll_cast->skid, fire_wall.id());
  EXPECT_EQ(scroll_cast->selected_level, 5);
  EXPECT_EQ(zone().count("PacketCzUseSkillToground"), 3U);

  // Closing the window saves the settings: they hold no camera view, only
  // the keys of the default settings.
  x.request_close();
  const auto status = c.program->wait_exit(RunningClient::kDeadline);
  ASSERT_TRUE(status.has_value()) << "the program did not end after the window closed";
  EXPECT_EQ(*status, 0);
  const auto keys_of = [](const std::filesystem::path& path) {
    std::set<std::string> keys;
    const auto json = nlohmann::json::parse(testing::read_text_file(path), nullptr, false);
    if (json.is_object()) {
      for (const auto& [key, value] : json.items()) keys.insert(key);
    }
    return keys;
  };
  const auto defaults = c.folder.path() / "default.json";
  client::config::Config::default_().save(defaults);
  EXPECT_EQ(keys_of(c.config_path()), keys_of(defaults));
  EXPECT_FALSE(client::config::Config::load_or_default(c.config_path()).free_camera);

  for (const auto& request : c.servers.received()) EXPECT_TRUE(request.decoded) << request.name;
}

}  // namespace
}  // namespace kelvanor::client_core::character_end_to_end
