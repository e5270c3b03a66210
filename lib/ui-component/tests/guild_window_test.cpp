#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/game/job_class.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace guild_window_test {
namespace {

namespace events = kelvanor::game::event;
namespace gw = kelvanor::ui_component::game::guild_window;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::game::GuildMember;
using kelvanor::game::GuildPosition;
using kelvanor::game::GuildRelation;
using kelvanor::game::guild::Guild;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::GuildWindow;
using kelvanor::ui_component::game::MemberSpriteSlot;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiFrame;

constexpr GameEventKind kOpened{330};
constexpr GameEventKind kPage{331};
constexpr GameEventKind kMemberMenu{332};
constexpr GameEventKind kPositionChosen{336};
constexpr GameEventKind kEndRelation{342};
constexpr GameEventKind kEmblemPicker{347};
constexpr GameEventKind kNoticeSaved{333};
constexpr GameEventKind kPositionsSaved{337};
constexpr GameEventKind kSkillRaised{338};

// The window at its default place (80, 50): the close box at (566, 53),
// the tabs from y 68, the content from y 90 (C), member row r from
// y 109 + 35 r, its position box at (170, row + 9).
constexpr float kContentTop = 90;
constexpr float kRowTop = 109;
constexpr float kRowHeight = 35;

float row_y(int r) { return kRowTop + kRowHeight * static_cast<float>(r) + 17; }

GuildMember guild_member(std::string name, std::uint32_t aid, std::int32_t position, bool online,
                         std::int32_t exp) {
  GuildMember m;
  m.name = std::move(name);
  m.account_id = aid;
  m.char_id = aid + 100;
  m.position_id = position;
  m.position_name = position == 0 ? "Mestre" : position == 1 ? "Oficial" : "Membro";
  m.online = online;
  m.exp = exp;
  m.level = 90;
  m.class_ = 7;
  return m;
}

// Eight members, three online; listed in the server's order, shown as
// Aldo, Bia, Caio (online, by ranking), then Fabi, Duda, Enzo, Gil, Hugo.
// The positions come out of id order. Contributions total 100.
Guild eight_member_guild() {
  Guild g;
  g.name = "Lobos";
  g.master_name = "Aldo";
  g.guild_id = 7;
  g.emblem_id = 3;
  g.level = 12;
  g.member_count = 8;
  g.max_members = 16;
  g.positions = {{"Membro", 2, 0, 2, 0}, {"Mestre", 0, 0x11, 0, 0}, {"Oficial", 1, 0x11, 1, 0}};
  g.members = {
      guild_member("Aldo", 1, 0, true, 40), guild_member("Bia", 2, 1, true, 30),
      guild_member("Caio", 3, 2, true, 20), guild_member("Duda", 4, 2, false, 10),
      guild_member("Enzo", 5, 2, false, 0), guild_member("Fabi", 6, 1, false, 0),
      guild_member("Gil", 7, 2, false, 0),  guild_member("Hugo", 8, 2, false, 0),
  };
  return g;
}

struct Frame {
  kelvanor::ui_core::UiFrameOutput output;
  std::vector<std::string> texts;
  std::vector<GameEvent> events;
  [[nodiscard]] const std::vector<kelvanor::ui_core::UiDrawCall>& calls() const {
    return output.draw_calls;
  }
  [[nodiscard]] bool shows(const std::string& text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

// The guild window, open, over the guild; the local character is its
// master Aldo (a manager) or the plain member Caio.
struct GuildView {
  Screen s;
  GameRecords records;
  GuildWindow window;

  explicit GuildView(bool textured = false, bool manager = true) {
    records.guild = eight_member_guild();
    records.character.name = manager ? "Aldo" : "Caio";
    records.char_id = manager ? 101 : 103;
    window.open = true;
    window.set_has_grf_textures(textured);
    s.pointer(-100, -100);
    (void)frame();  // places the window
  }
  Guild& guild() { return *records.guild; }
  // One frame; the frame's own textures flag comes back unchanged.
  Frame frame() {
    Frame out;
    const bool outer = !window.has_textures;
    const auto data = records.data();
    out.output = s.frame([&](UiFrame& f) {
      f.textures_loaded = outer;
      out.events = window.build(f, data);
      EXPECT_EQ(f.textures_loaded, outer) << "the frame's textures flag was not restored";
    });
    out.texts = kelvanor::test_support::text_runs(out.output.draw_calls);
    return out;
  }
  Frame click(float x, float y) {
    s.pointer(x, y);
    (void)frame();
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
  Frame right_click(float x, float y) {
    s.pointer(x, y);
    (void)frame();
    s.right_press();
    auto f = frame();
    s.ctx.handle_event(kelvanor::ui_core::event::MouseButton{
        kelvanor::ui_core::event::PointerButton::Right, false});
    return f;
  }
  Frame show_tab(int k) {
    static constexpr std::array<float, 6> kTabCentres = {110, 190, 277, 360, 445, 532};
    return click(kTabCentres.at(static_cast<std::size_t>(k)), 78);
  }
};

const events::OpenGuildMemberMenu& member_menu(const GameEvent& e) {
  const auto* menu = e.get_if<events::OpenGuildMemberMenu>();
  EXPECT_NE(menu, nullptr);
  static const events::OpenGuildMemberMenu kNone;
  return menu != nullptr ? *menu : kNone;
}

// The separator under member row r: its width tells whether the bar is there.
std::optional<Rect> row_separator(const Frame& f, int r) {
  const float y = kRowTop + kRowHeight * static_cast<float>(r) + 34;
  for (const auto& shape : kelvanor::test_support::shapes(f.calls())) {
    if (shape.bounds.x == 82 && shape.bounds.y == y && shape.bounds.height == 1) {
      return shape.bounds;
    }
  }
  return std::nullopt;
}

TEST(GuildWindow, OpeningRequestsTheGuildOnceAndTheCloseBoxEndsTheBuild) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    GuildView v(textured);
    v.window.reset_view();
    EXPECT_EQ(event_kinds(v.frame().events), std::vector<GameEventKind>{kOpened});
    EXPECT_TRUE(v.frame().events.empty());
    EXPECT_EQ(*v.s.window_rect(GuildWindow::kId), (Rect{80, 50, 500, 311}));

    // A close in the frame that still owes the request sends just it.
    v.s.pointer(571, 58);
    (void)v.frame();
    v.window.request_on_open = true;
    v.s.press();
    const auto f = v.frame();
    v.s.release();
    EXPECT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kOpened});
    EXPECT_FALSE(v.window.open);
    EXPECT_FALSE(v.window.draw_index);
    EXPECT_FALSE(
        f.shows("Informa\xE7\xF5"
                "es"));
    EXPECT_TRUE(v.frame().calls().empty());
  }
}

TEST(GuildWindow, EscapeClosesWithoutIntentsAndOpeningResetsTheView) {
  GuildView v;
  const auto data = v.records.data();
  EXPECT_TRUE(v.window.wants_escape(data));
  EXPECT_TRUE(v.window.on_escape(data).empty());
  EXPECT_FALSE(v.window.open);
  EXPECT_FALSE(v.window.wants_escape(data));

  v.window.tab = 3;
  v.window.positions_dirty = true;
  v.window.members_scroll = 2;
  v.window.open_dropdown_member = 102;
  v.window.pending_skills.emplace_back(kelvanor::models::enums::SkillEnum::NvBasic, 1);
  v.window.selected_member = 104;
  v.window.reset_view();
  EXPECT_TRUE(v.window.request_on_open);
  EXPECT_FALSE(v.window.positions_dirty);
  EXPECT_EQ(v.window.tab, 0);
  EXPECT_EQ(v.window.members_scroll, 0U);
  EXPECT_FALSE(v.window.open_dropdown_member);
  EXPECT_TRUE(v.window.pending_skills.empty());
  EXPECT_EQ(v.window.selected_member, std::optional<std::uint32_t>(104));
}

TEST(GuildWindow, TabSwitchesAskForTheirPageExceptTheNotice) {
  struct Case {
    int tab;
    std::optional<std::int32_t> page;
  };
  const std::vector<Case> cases = {{0, std::nullopt}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                                   {5, std::nullopt}};
  for (const bool textured : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "textured " << textured << " tab " << c.tab);
      GuildView v(textured);
      v.window.positions_dirty = true;
      v.window.open_dropdown_member = 102;
      const auto f = v.show_tab(c.tab);
      EXPECT_EQ(v.window.tab, c.tab);
      if (!c.page) {
        EXPECT_TRUE(f.events.empty());
      } else {
        ASSERT_EQ(f.events.size(), 1U);
        const auto* page = f.events[0].get_if<events::RequestGuildPage>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->page_type, *c.page);
      }
      // A switch drops unsent position edits and closes the position box;
      // clicking the current tab changes nothing.
      EXPECT_EQ(v.window.positions_dirty, c.tab == 0);
      EXPECT_EQ(v.window.open_dropdown_member.has_value(), c.tab == 0);
      EXPECT_TRUE(v.show_tab(c.tab).events.empty());
    }
  }
}

TEST(GuildWindow, MayManageByMasterFlagMasterNameOrPositionZero) {
  struct Case {
    const char* what;
    bool own_master;
    std::string master_name;
    std::string own_name;
    std::optional<std::int32_t> own_position;  // none: no member record
    bool expected;
  };
  const std::vector<Case> cases = {
      {"own-master flag", true, "Aldo", "Caio", 2, true},
      {"name equals the master's, no record", false, "Aldo", "Aldo", std::nullopt, true},
      {"name equals the master's, other position", false, "Aldo", "Aldo", 2, true},
      {"record at position 0", false, "Aldo", "Caio", 0, true},
      {"both names empty", false, "", "", std::nullopt, false},
      {"record at another position", false, "Aldo", "Caio", 1, false},
      {"no record, other name", false, "Aldo", "Caio", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Guild g;
    g.own_master = c.own_master;
    g.master_name = c.master_name;
    g.members.push_back(guild_member("Zeca", 9, 0, true, 0));  // another character at 0
    if (c.own_position) g.members.push_back(guild_member(c.own_name, 3, *c.own_position, true, 0));
    EXPECT_EQ(gw::may_manage(g, c.own_name, 103), c.expected);
  }
  // The window offers the emblem button to managers only.
  EXPECT_TRUE(GuildView(false, true).frame().shows("Editar"));
  EXPECT_FALSE(GuildView(false, false).frame().shows("Editar"));
}

TEST(GuildWindow, NoticeEditsSurviveUntilTheGuildsNoticeChanges) {
  GuildView v;
  v.guild().notice_subject = "Reunião";
  v.guild().notice = "Sábado às 20h";
  (void)v.frame();
  EXPECT_EQ(v.window.notice_title.text, "Reunião");
  EXPECT_EQ(v.window.notice_title.cursor, 7U);
  EXPECT_EQ(v.window.notice_body.cursor, 13U);

  v.window.notice_title.text = "Reunião geral";
  v.window.notice_body.text.clear();
  (void)v.frame();
  (void)v.show_tab(5);
  EXPECT_EQ(v.window.notice_title.text, "Reunião geral");
  EXPECT_EQ(v.window.notice_body.text, "");

  v.guild().notice = "Domingo";
  (void)v.frame();
  EXPECT_EQ(v.window.notice_title.text, "Reunião");
  EXPECT_EQ(v.window.notice_body.text, "Domingo");
  EXPECT_EQ(v.window.notice_body.cursor, 7U);
  EXPECT_EQ(v.window.synced_notice, (std::pair<std::string, std::string>{"Reunião", "Domingo"}));
}

TEST(GuildWindow, WithoutAGuildTheTabsSayNotInAGuildAndOfferNothing) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    GuildView v(textured);
    v.records.guild.reset();
    auto f = v.frame();
    const auto info = find_text(f.calls(), "Voc\xEA n\xE3o pertence a uma guilda.");
    ASSERT_TRUE(info);
    EXPECT_FLOAT_EQ(info->x, 90);
    EXPECT_FLOAT_EQ(info->y, kContentTop + 20);
    kelvanor::test_support::expect_color(info->color, {0.5F, 0.5F, 0.5F, 1});
    EXPECT_TRUE(v.click(545, 136).events.empty());  // where "Editar" stands for managers

    f = v.show_tab(1);
    EXPECT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kPage});
    EXPECT_TRUE(find_text(f.calls(), "Not in a guild."));
    EXPECT_TRUE(v.click(300, row_y(1)).events.empty());
    EXPECT_TRUE(v.right_click(300, row_y(1)).events.empty());
    EXPECT_TRUE(v.window.member_sprite_slots.empty());
    for (const int tab : {2, 5}) {
      f = v.show_tab(tab);
      EXPECT_FALSE(f.shows("OK"));
      EXPECT_TRUE(v.click(555, 348).events.empty());  // where the footer's OK stands
    }
  }
}

TEST(GuildWindow, FooterOkOnlyForManagersOnPositionsAndNotice) {
  for (const int tab : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(tab);
    GuildView manager(false, true);
    GuildView member(false, false);
    const bool offered = tab == 2 || tab == 5;
    EXPECT_EQ(manager.show_tab(tab).shows("OK"), offered);
    EXPECT_FALSE(member.show_tab(tab).shows("OK"));
    if (offered) {
      EXPECT_EQ(*kelvanor::test_support::captioned_button(manager.frame().calls(), "OK"),
                (Rect{534, 338, 42, 20}));
    }
  }
}

TEST(GuildWindow, InformationShowsTheGuildsFacts) {
  GuildView v;
  v.guild().castle = "";
  const auto f = v.frame();
  for (const auto& [text, x, y] : std::vector<std::tuple<std::string, float, float>>{
           {"Nome da guilda: Lobos", 89, 110},
           {"N\xEDvel da guilda: 12", 89, 126},
           {"L\xED"
            "der da guilda: Aldo",
            89, 142},
           {"Membros: 8 / 16", 89, 158},
           {"Territ\xF3rio: -", 89, 190},
           {"EXP : 0 / 0", 381, 110},
           {"Tax Point : 0", 381, 158},
       }) {
    const auto placed = find_text(f.calls(), text);
    ASSERT_TRUE(placed) << text;
    EXPECT_FLOAT_EQ(placed->x, x) << text;
    EXPECT_FLOAT_EQ(placed->y, y) << text;
  }
}

TEST(GuildWindow, OnlineIconOnlyWithTexturesAndTheCountKeepsItsPlace) {
  const kelvanor::test_support::FakeFontAtlas font;
  const float icon_x = 89 + font.measure_text("Membros: 8 / 16") + 6;
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    GuildView v(textured);
    const auto f = v.frame();
    const auto icon = std::find_if(f.calls().begin(), f.calls().end(), [](const auto& call) {
      return image_of(call).ends_with("basic_interface/grp_online.bmp");
    });
    EXPECT_EQ(icon != f.calls().end(), textured);
    if (icon != f.calls().end()) {
      EXPECT_EQ(kelvanor::test_support::bounds(*icon), (Rect{icon_x, kContentTop + 57, 15, 15}));
    }
    const auto count = find_text(f.calls(), "3");
    ASSERT_TRUE(count);
    EXPECT_FLOAT_EQ(count->x, icon_x + 18);
    EXPECT_FLOAT_EQ(count->y, kContentTop + 68);
  }
}

TEST(GuildWindow, EmblemIsTheBlueBoxWithTheCachedPictureOverIt) {
  const Rect box{480, kContentTop + 32, 24, 24};
  const auto emblem_calls = [&](const Frame& f) {
    std::vector<std::string> out;
    for (const auto& call : f.calls()) {
      if (kelvanor::test_support::bounds(call) == box) out.push_back(image_of(call));
    }
    return out;
  };
  GuildView v;
  auto f = v.frame();
  // Without the picture only the flat box.
  EXPECT_EQ(emblem_calls(f), std::vector<std::string>{""});
  const auto shapes = kelvanor::test_support::shapes(f.calls());
  const auto blue =
      std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) { return s.bounds == box; });
  ASSERT_NE(blue, shapes.end());
  kelvanor::test_support::expect_color(blue->top, {0.439F, 0.612F, 0.906F, 1});

  v.guild().own_emblem = std::vector<std::uint8_t>{1, 2, 3};
  f = v.frame();
  EXPECT_EQ(emblem_calls(f), (std::vector<std::string>{"", "__guild_emblem_7_3"}));
  // A guild id not yet known goes in with the record's bits.
  v.guild().guild_id = -1;
  EXPECT_EQ(emblem_calls(v.frame()).back(), "__guild_emblem_4294967295_3");

  EXPECT_EQ(event_kinds(v.click(545, 136).events), std::vector<GameEventKind>{kEmblemPicker});
}

TEST(GuildWindow, RelationBoxesListThreePerKindAndManagersAskToEndThem) {
  const std::vector<GuildRelation> relations = {
      {"Ursos", 0, 11}, {"Corvos", 2, 21}, {"Gatos", 0, 12}, {"Patos", 0, 13}, {"Leoes", 0, 14}};
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    GuildView v(textured);
    v.guild().relations.assign(relations);
    auto f = v.frame();
    // Alliances from (381, 188): the first three in list order.
    for (const auto& [name, y] : std::vector<std::pair<std::string, float>>{
             {"Ursos", 200}, {"Gatos", 214}, {"Patos", 228}, {"Corvos", 280}}) {
      const auto placed = find_text(f.calls(), name);
      ASSERT_TRUE(placed) << name;
      EXPECT_FLOAT_EQ(placed->x, 385) << name;
      EXPECT_FLOAT_EQ(placed->y, y) << name;
    }
    EXPECT_FALSE(f.shows("Leoes"));
    EXPECT_TRUE(
        f.shows("Alian\xE7"
                "as"));
    EXPECT_TRUE(f.shows("Rivais"));

    // A right click asks to end the relation, with the box's kind.
    struct Click {
      float y;
      std::uint32_t guild_id;
      std::uint8_t kind;
    };
    for (const auto& c : {Click{215, 12, 0}, Click{275, 21, 1}}) {
      f = v.right_click(450, c.y);
      ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kEndRelation});
      const auto* end = f.events[0].get_if<events::AskRemoveGuildRelation>();
      EXPECT_EQ(end->guild_id, c.guild_id);
      EXPECT_EQ(end->relation, c.kind);
      EXPECT_TRUE(v.click(450, c.y).events.empty());
    }
    // Not a manager: the names are plain text.
    GuildView member(textured, false);
    member.guild().relations.assign(relations);
    EXPECT_TRUE(member.right_click(450, 275).events.empty());
  }
}

TEST(GuildWindow, MemberRowsShowTheSortedListWithShares) {
  GuildView v;
  (void)v.show_tab(1);
  const auto f = v.frame();
  for (const auto& [text, x, y] : std::vector<std::tuple<std::string, float, float>>{
           {"Nome", 114, 102},
           {"Aldo", 114, kRowTop + 22},
           {"Bia", 114, kRowTop + 35 + 22},
           {"Fabi", 114, kRowTop + 3 * 35 + 22},
           {"40 %", 471, kRowTop + 22},
           {"30 %", 471, kRowTop + 35 + 22},
           // The master's position is plain text; the others are boxes.
           {"Mestre", 172, kRowTop + 22},
           {"Oficial", 173, kRowTop + 35 + 21},
       }) {
    const auto placed = find_text(f.calls(), text);
    ASSERT_TRUE(placed) << text;
    EXPECT_FLOAT_EQ(placed->x, x) << text;
    EXPECT_FLOAT_EQ(placed->y, y) << text;
  }
  // Offline members are dimmed.
  kelvanor::test_support::expect_color(find_text(f.calls(), "Fabi")->color, {0.5F, 0.5F, 0.5F, 1});
  kelvanor::test_support::expect_color(find_text(f.calls(), "Bia")->color, {0, 0, 0, 1});
  // Only six rows: Hugo waits below.
  EXPECT_FALSE(f.shows("Hugo"));
  EXPECT_TRUE(find_text(f.calls(), kelvanor::game::job_class::job_class_name(7)));

  // A plain member sees every position as text.
  GuildView member(false, false);
  (void)member.show_tab(1);
  const auto oficial = find_text(member.frame().calls(), "Oficial");
  ASSERT_TRUE(oficial);
  EXPECT_FLOAT_EQ(oficial->x, 172);
  EXPECT_FLOAT_EQ(oficial->y, kRowTop + 35 + 22);
}

TEST(GuildWindow, LevelsAreSignedAndAZeroTotalGivesZeroShares) {
  GuildView v;
  auto& members = v.guild().members;
  members[0].exp = 7;
  members[1].exp = -7;
  members[2].exp = 0;
  members[3].exp = 0;
  members[1].level = 0xFFFE;  // -2
  (void)v.show_tab(1);
  const auto f = v.frame();
  EXPECT_EQ(std::count(f.texts.begin(), f.texts.end(), "0%"), 6);
  const kelvanor::test_support::FakeFontAtlas font;
  for (const auto& [text, row] : std::vector<std::pair<std::string, int>>{{"7", 0}, {"-7", 1}}) {
    const auto placed = find_text(f.calls(), text);
    ASSERT_TRUE(placed) << text;
    EXPECT_FLOAT_EQ(placed->x + font.measure_text(text), 561) << text;
    EXPECT_FLOAT_EQ(placed->y, kRowTop + 35 * static_cast<float>(row) + 22) << text;
  }
  EXPECT_TRUE(f.shows("-2"));
}

TEST(GuildWindow, TheBarAppearsFromSevenMembersAndNarrowsTheRows) {
  struct Case {
    std::size_t members;
    float width;
  };
  for (const bool textured : {false, true}) {
    for (const auto& c : {Case{6, 496}, Case{7, 483}, Case{8, 483}}) {
      SCOPED_TRACE(testing::Message() << "textured " << textured << " members " << c.members);
      GuildView v(textured);
      v.guild().members.resize(c.members);
      v.window.members_scroll = 5;
      (void)v.show_tab(1);
      const auto f = v.frame();
      const auto separator = row_separator(f, 0);
      ASSERT_TRUE(separator);
      EXPECT_FLOAT_EQ(separator->width, c.width);
      EXPECT_EQ(v.window.members_scroll, c.members == 6 ? 0U : c.members - 6);
    }
  }
}

TEST(GuildWindow, SpriteSlotsFollowTheDrawnRowsAndTheDrawIndexPrecedesTheList) {
  GuildView v;
  (void)v.show_tab(1);
  auto f = v.frame();
  ASSERT_EQ(v.window.member_sprite_slots.size(), 6U);
  EXPECT_EQ(v.window.member_sprite_slots[0], (MemberSpriteSlot{101, 98, kRowTop + 17}));
  EXPECT_EQ(v.window.member_sprite_slots[3], (MemberSpriteSlot{106, 98, kRowTop + 3 * 35 + 17}));
  EXPECT_EQ(v.window.draw_index, f.calls().size());

  // Scrolled by two: the first two members get no sprite.
  v.window.members_scroll = 2;
  f = v.frame();
  ASSERT_EQ(v.window.member_sprite_slots.size(), 6U);
  EXPECT_EQ(v.window.member_sprite_slots[0], (MemberSpriteSlot{103, 98, kRowTop + 17}));
  EXPECT_EQ(v.window.member_sprite_slots[5], (MemberSpriteSlot{108, 98, kRowTop + 5 * 35 + 17}));

  // With a position list open, the list comes after the index.
  v.window.members_scroll = 0;
  (void)v.click(200, row_y(1));
  f = v.frame();
  ASSERT_TRUE(v.window.draw_index);
  ASSERT_LT(*v.window.draw_index, f.calls().size());
  const std::vector<kelvanor::ui_core::UiDrawCall> after(
      f.calls().begin() + static_cast<std::ptrdiff_t>(*v.window.draw_index), f.calls().end());
  EXPECT_EQ(kelvanor::test_support::text_runs(after),
            (std::vector<std::string>{"Mestre", "Oficial", "Membro"}));

  // Another tab draws no slots.
  (void)v.show_tab(0);
  EXPECT_TRUE(v.window.member_sprite_slots.empty());
}

TEST(GuildWindow, RowClicksSelectAndOpenTheMemberMenu) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    GuildView v(textured);
    (void)v.show_tab(1);
    // The master: a manager's left click only selects it.
    auto f = v.click(300, row_y(0));
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(v.window.selected_member, std::optional<std::uint32_t>(101));
    f = v.right_click(300, row_y(0));
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kMemberMenu});
    const auto& menu = member_menu(f.events[0]);
    EXPECT_EQ(menu.name, "Aldo");
    EXPECT_EQ(menu.account_id, 1U);
    EXPECT_EQ(menu.character_id, 101U);
    EXPECT_EQ(menu.screen_position, (std::array<float, 2>{300, row_y(0)}));

    // Another member: the manager's left click opens the menu too.
    f = v.click(300, row_y(3));
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kMemberMenu});
    EXPECT_EQ(member_menu(f.events[0]).name, "Fabi");
    EXPECT_EQ(v.window.selected_member, std::optional<std::uint32_t>(106));
    const auto shapes = kelvanor::test_support::shapes(v.frame().calls());
    const auto selected = std::find_if(shapes.begin(), shapes.end(), [](const auto& s) {
      return s.bounds == Rect{82, kRowTop + 3 * 35, 483, 35};
    });
    ASSERT_NE(selected, shapes.end());
    kelvanor::test_support::expect_color(selected->top, {0.451F, 0.620F, 0.937F, 1});

    // A plain member's left click only selects; the right click asks.
    GuildView member(textured, false);
    (void)member.show_tab(1);
    EXPECT_TRUE(member.click(300, row_y(3)).events.empty());
    EXPECT_EQ(member.window.selected_member, std::optional<std::uint32_t>(106));
    EXPECT_EQ(event_kinds(member.right_click(300, row_y(3)).events),
              std::vector<GameEventKind>{kMemberMenu});
  }
}

TEST(GuildWindow, PositionBoxOpensItsListAndTheChoiceAsksForTheChange) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    GuildView v(textured);
    (void)v.show_tab(1);
    // A click on Bia's box toggles it, selecting nothing.
    auto f = v.click(200, row_y(1));
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(v.window.open_dropdown_member, std::optional<std::uint32_t>(102));
    EXPECT_FALSE(v.window.selected_member);
    f = v.click(200, row_y(1));
    EXPECT_TRUE(f.events.empty());
    EXPECT_FALSE(v.window.open_dropdown_member);
    EXPECT_FALSE(v.window.selected_member);

    // Open again: the list (three rows from y 169, by position id) lies
    // over Caio's row; its last option is chosen there, and Caio's row
    // takes no click.
    (void)v.click(200, row_y(1));
    f = v.click(200, 169 + 2 * 16 + 8);
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kPositionChosen});
    const auto* change = f.events[0].get_if<events::ChangeGuildMemberPosition>();
    EXPECT_EQ(change->account_id, 2U);
    EXPECT_EQ(change->character_id, 102U);
    EXPECT_EQ(change->position_id, 2);
    EXPECT_FALSE(v.window.open_dropdown_member);
    EXPECT_FALSE(v.window.selected_member);
    EXPECT_FALSE(v.window.pos_overlay);
    f = v.frame();
    EXPECT_EQ(v.window.draw_index, f.calls().size());
  }
}

// The text runs below the tab strip, in drawing order.
std::vector<std::string> content_texts(const Frame& f) {
  std::vector<std::string> out;
  for (const auto& run : kelvanor::test_support::placed_texts(f.calls())) {
    if (run.y > kContentTop) out.push_back(run.text);
  }
  return out;
}

// ---- "Cargos": position rows at y 109 + 20 i (content top 90); row i's
// name field at (138, row + 1), its boxes at (306, row + 4) "Convidar" and
// (374, row + 4) "Punir", its tax field at (507, row + 1); the footer's OK
// at (534, 338).

constexpr float kPositionTop = 109;
float position_row(std::size_t i) { return kPositionTop + 20 * static_cast<float>(i); }

kelvanor::ui_component::game::PosEdit pos_edit(std::string name, std::string tax) {
  kelvanor::ui_component::game::PosEdit e;
  e.name_input.text = std::move(name);
  e.tax_input.text = std::move(tax);
  e.position_id = 4;
  e.ranking = 0xFFFFFFF0U;
  e.rights = 0x111;
  return e;
}

TEST(GuildWindow, StagedPositionsTrimNamesAndReadTaxesAsSigned32BitNumbers) {
  struct Case {
    std::string name;
    std::string tax;
    std::string sent_name;
    std::int32_t sent_tax;
  };
  const std::string thirty(30, 'n');
  const std::vector<Case> cases = {
      {"  Cap  ", "10", "Cap", 10},
      {thirty, "0", std::string(23, 'n'), 0},
      {"\xC3\xA9" + std::string(25, 'e'), "", "\xC3\xA9" + std::string(22, 'e'), 0},
      {"Cap", "+5", "Cap", 5},
      {"Cap", " -3 ", "Cap", -3},
      {"Cap", "99999999999", "Cap", 0},
      {"Cap", "2147483647", "Cap", 2147483647},
      {"Cap", "-2147483648", "Cap", -2147483647 - 1},
      {"Cap", "2147483648", "Cap", 0},
      {"Cap", "+-5", "Cap", 0},
      {"Cap", "+", "Cap", 0},
      {"Cap", "5a", "Cap", 0},
  };
  std::vector<kelvanor::ui_component::game::PosEdit> rows;
  for (const auto& c : cases) rows.push_back(pos_edit(c.name, c.tax));
  const auto sent = GuildWindow::staged_positions(rows);
  ASSERT_EQ(sent.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name + " / " + cases[i].tax);
    EXPECT_EQ(sent[i].name, cases[i].sent_name);
    EXPECT_EQ(sent[i].pay_rate, cases[i].sent_tax);
    EXPECT_EQ(sent[i].position_id, 4);
    EXPECT_EQ(sent[i].ranking, 0xFFFFFFF0U);
    EXPECT_EQ(sent[i].rights, 0x111U);
  }
}

TEST(GuildWindow, PositionRowsFollowTheGuildByIdAndOnlyManagersEditThem) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    // Membro (listed first, shown last) with a tax and three rights bits.
    const auto membro = [](GuildView& view) {
      view.guild().positions.update(2, [](auto& position) {
        position.pay_rate = 7;
        position.rights = 0x111;
      });
      (void)view.show_tab(2);
    };
    GuildView v(textured);
    membro(v);
    auto f = v.frame();
    // Sorted by id; carets at the ends.
    ASSERT_EQ(v.window.pos_edits.size(), 3U);
    EXPECT_EQ(v.window.pos_edits[0].name_input.text, "Mestre");
    EXPECT_EQ(v.window.pos_edits[1].name_input.text, "Oficial");
    EXPECT_EQ(v.window.pos_edits[2].name_input.text, "Membro");
    EXPECT_EQ(v.window.pos_edits[2].tax_input.text, "7");
    EXPECT_EQ(v.window.pos_edits[1].name_input.cursor, 7U);
    const auto id = find_text(f.calls(), "1");
    ASSERT_TRUE(id);
    EXPECT_FLOAT_EQ(id->x, 88);
    EXPECT_FLOAT_EQ(id->y, position_row(1) + 14);
    // The master's row is highlighted.
    const auto shapes = kelvanor::test_support::shapes(f.calls());
    const auto master = std::find_if(shapes.begin(), shapes.end(), [](const auto& s) {
      return s.bounds == Rect{82, kPositionTop, 485, 19};
    });
    ASSERT_NE(master, shapes.end());
    kelvanor::test_support::expect_color(master->top, {0.451F, 0.620F, 0.937F, 1});

    // The master's boxes only show; another row's "Punir" toggles bit 4
    // alone.
    (void)v.click(311, position_row(0) + 9);
    EXPECT_EQ(v.window.pos_edits[0].rights, 0x11U);
    EXPECT_FALSE(v.window.positions_dirty);
    (void)v.click(379, position_row(2) + 9);
    EXPECT_EQ(v.window.pos_edits[2].rights, 0x101U);
    EXPECT_TRUE(v.window.positions_dirty);
    (void)v.click(311, position_row(2) + 9);
    EXPECT_EQ(v.window.pos_edits[2].rights, 0x100U);

    // The footer's OK sends every row in order and lets the guild back in.
    f = v.click(555, 348);
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kPositionsSaved});
    const auto& sent = f.events[0].get_if<events::SetGuildPositions>()->positions;
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[0].name, "Mestre");
    EXPECT_EQ(sent[0].rights, 0x11U);
    EXPECT_EQ(sent[1].position_id, 1);
    EXPECT_EQ(sent[1].ranking, 1U);
    EXPECT_EQ(sent[2].name, "Membro");
    EXPECT_EQ(sent[2].rights, 0x100U);
    EXPECT_EQ(sent[2].pay_rate, 7);
    EXPECT_FALSE(v.window.positions_dirty);
    (void)v.frame();
    EXPECT_EQ(v.window.pos_edits[2].rights, 0x111U);

    // A plain member reads the rows: names and "{} %" as text, no fields.
    GuildView member(textured, false);
    membro(member);
    f = member.frame();
    for (const auto& [text, x, y] : std::vector<std::tuple<std::string, float, float>>{
             {"Oficial", 138, position_row(1) + 14}, {"7 %", 507, position_row(2) + 14}}) {
      const auto placed = find_text(f.calls(), text);
      ASSERT_TRUE(placed) << text;
      EXPECT_FLOAT_EQ(placed->x, x) << text;
      EXPECT_FLOAT_EQ(placed->y, y) << text;
    }
    (void)member.click(200, position_row(1) + 9);
    (void)member.click(379, position_row(2) + 9);
    EXPECT_FALSE(member.window.positions_dirty);
    EXPECT_EQ(member.window.pos_edits[2].rights, 0x111U);
  }
}

TEST(GuildWindow, FocusingAPositionFieldFreezesTheRowsUntilASwitchOrASave) {
  GuildView v;
  (void)v.show_tab(2);
  // A click into Membro's name field, no typing.
  (void)v.click(200, position_row(2) + 9);
  EXPECT_TRUE(v.window.positions_dirty);
  v.guild().positions.update(2, [](auto& position) { position.name = "Recruta"; });
  auto f = v.frame();
  EXPECT_EQ(v.window.pos_edits[2].name_input.text, "Membro");
  EXPECT_FALSE(f.shows("Recruta"));

  // Typing goes into the frozen row and is what the save sends.
  v.s.type("s");
  (void)v.frame();
  const std::string typed = v.window.pos_edits[2].name_input.text;
  EXPECT_EQ(typed.size(), 7U);
  f = v.click(555, 348);
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kPositionsSaved});
  EXPECT_EQ(f.events[0].get_if<events::SetGuildPositions>()->positions[2].name, typed);
  EXPECT_FALSE(v.window.positions_dirty);
  (void)v.frame();
  EXPECT_EQ(v.window.pos_edits[2].name_input.text, "Recruta");

  // The same through a tab switch, from the tax field.
  (void)v.click(515, position_row(2) + 9);
  EXPECT_TRUE(v.window.positions_dirty);
  v.guild().positions.update(2, [](auto& position) { position.name = "Aspirante"; });
  (void)v.frame();
  EXPECT_EQ(v.window.pos_edits[2].name_input.text, "Recruta");
  (void)v.show_tab(3);
  EXPECT_FALSE(v.window.positions_dirty);
  (void)v.frame();
  EXPECT_EQ(v.window.pos_edits[2].name_input.text, "Aspirante");
}

TEST(GuildWindow, PositionListScrollsFromTwelveRowsWithDistinctIdsForEveryRow) {
  struct Case {
    std::size_t positions;
    std::size_t scroll;  // after asking for row 20
  };
  for (const auto& c : {Case{11, 0}, Case{12, 1}, Case{25, 14}}) {
    SCOPED_TRACE(c.positions);
    GuildView v;
    v.guild().positions.clear();
    for (std::size_t i = 0; i < c.positions; ++i) {
      v.guild().positions.append(
          {fmt::format("P{}", i), static_cast<std::int32_t>(i), 0x100, 0, 0});
    }
    (void)v.show_tab(2);
    v.window.positions_scroll = 20;
    const auto f = v.frame();
    EXPECT_EQ(v.window.positions_scroll, c.scroll);
    // The last row is reachable and the eleventh visible one.
    const auto last = find_text(f.calls(), fmt::format("{}", c.positions - 1));
    ASSERT_TRUE(last);
    EXPECT_FLOAT_EQ(last->y, position_row(10) + 14);
    if (c.positions == 25) {
      // A box of the last row (its ids from the far band) toggles that row
      // alone.
      (void)v.click(379, position_row(10) + 9);
      for (std::size_t j = 0; j < 25; ++j) {
        EXPECT_EQ(v.window.pos_edits[j].rights, j == 24 ? 0x110U : 0x100U) << j;
      }
    }
  }

  std::set<std::uint32_t> ids;
  for (std::size_t j = 0; j < 25; ++j) {
    const auto row = gw::position_row_ids(j);
    for (const auto id : {row.name, row.tax, row.invite, row.expel}) {
      EXPECT_TRUE(ids.insert(id).second) << "row " << j << " id " << id;
      // Past the twentieth row, clear of every window's band.
      if (j >= 20) {
        EXPECT_GT(id, 0x0D480000U) << j;
      }
    }
  }
  EXPECT_EQ(gw::position_row_ids(0), (gw::PositionRowIds{5400, 5420, 5440, 5460}));
  EXPECT_EQ(gw::position_row_ids(19), (gw::PositionRowIds{5419, 5439, 5459, 5479}));
  EXPECT_EQ(gw::position_row_ids(20).name, 0x0D480000U + 80);
}

// ---- "Habilidades": skill row r from y 94 + 28 r, its "+" at
// (504, row + 4); "Aplicar" at (480, 311), "Restaurar" at (530, 311).

constexpr float kSkillTop = 94;
float skill_row(int r) { return kSkillTop + 28 * static_cast<float>(r); }

kelvanor::game::guild::GuildSkill guild_skill(kelvanor::models::enums::SkillEnum skill,
                                              std::uint16_t level, bool upgradable) {
  kelvanor::game::guild::GuildSkill s;
  s.skill = skill;
  s.level = level;
  s.upgradable = upgradable;
  return s;
}

struct SkillsView : GuildView {
  explicit SkillsView(bool textured = false, bool manager = true) : GuildView(textured, manager) {
    using kelvanor::models::enums::SkillEnum;
    guild().skills = {guild_skill(SkillEnum::GdApproval, 1, true),
                      guild_skill(SkillEnum::GdKafracontract, 0, true),
                      guild_skill(SkillEnum::GdGuardresearch, 0, false)};
    guild().skill_points = 3;
    (void)show_tab(3);
  }
  Frame raise(int r) { return click(513, skill_row(r) + 13); }
};

TEST(GuildWindow, SkillPointsStageLevelsThatApplySendsOneByOne) {
  using kelvanor::models::enums::SkillEnum;
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    SkillsView v(textured);
    auto f = v.frame();
    EXPECT_TRUE(find_text(f.calls(), "Pontos de habilidade: 3"));
    EXPECT_EQ(std::count(f.texts.begin(), f.texts.end(), "+"), 2) << "not the third skill";
    EXPECT_FALSE(f.shows("Aplicar"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(v.raise(0).events.empty());
    f = v.frame();
    const auto level = find_text(f.calls(), "Lv : 4");
    ASSERT_TRUE(level);
    EXPECT_FLOAT_EQ(level->x, 125);
    EXPECT_FLOAT_EQ(level->y, skill_row(0) + 25);
    const auto points = find_text(f.calls(), "Pontos de habilidade: 0");
    ASSERT_TRUE(points);
    EXPECT_FLOAT_EQ(points->x, 90);
    EXPECT_FLOAT_EQ(points->y, 324);
    EXPECT_FALSE(f.shows("+"));
    EXPECT_TRUE(f.shows("Aplicar"));
    EXPECT_TRUE(f.shows("Restaurar"));

    // Staged levels survive a tab switch.
    (void)v.show_tab(0);
    (void)v.show_tab(3);
    EXPECT_TRUE(find_text(v.frame().calls(), "Lv : 4"));

    f = v.click(501, 321);
    ASSERT_EQ(event_kinds(f.events),
              (std::vector<GameEventKind>{kSkillRaised, kSkillRaised, kSkillRaised}));
    for (const auto& e : f.events) {
      EXPECT_EQ(e.get_if<events::UpgradeGuildSkill>()->guild_skill_id,
                SkillEnum(SkillEnum::GdApproval).id());
    }
    EXPECT_TRUE(v.window.pending_skills.empty());
    EXPECT_TRUE(find_text(v.frame().calls(), "Pontos de habilidade: 3"));
  }
}

TEST(GuildWindow, RestoreDropsStagedLevelsAndNonManagersOnlyStage) {
  SkillsView v;
  (void)v.raise(1);
  (void)v.raise(0);
  (void)v.raise(1);
  ASSERT_EQ(v.window.pending_skills.size(), 2U);
  EXPECT_EQ(v.window.pending_skills[0].second, 2);
  EXPECT_TRUE(find_text(v.frame().calls(), "Pontos de habilidade: 0"));
  EXPECT_TRUE(v.click(551, 321).events.empty());
  EXPECT_TRUE(v.window.pending_skills.empty());
  EXPECT_TRUE(find_text(v.frame().calls(), "Pontos de habilidade: 3"));

  SkillsView member(false, false);
  EXPECT_TRUE(member.raise(1).events.empty());
  const auto f = member.frame();
  EXPECT_TRUE(find_text(f.calls(), "Lv : 1"));
  EXPECT_FALSE(f.shows("Aplicar"));
  EXPECT_FALSE(f.shows("Restaurar"));
  EXPECT_EQ(member.window.pending_skills.size(), 1U);
}

TEST(GuildWindow, UnlearnedSkillsAreDimmedUntilALevelIsStaged) {
  using kelvanor::models::enums::SkillEnum;
  SkillsView v;
  const std::string icon =
      kelvanor::game::skill::skill_icon_path(SkillEnum(SkillEnum::GdKafracontract));
  const auto icon_tint = [&](const Frame& f) -> std::optional<kelvanor::ui_core::Color> {
    for (const auto& call : f.calls()) {
      if (image_of(call) == icon) {
        EXPECT_EQ(kelvanor::test_support::bounds(call), (Rect{95, skill_row(1), 24, 24}));
        return kelvanor::test_support::top_color(call);
      }
    }
    return std::nullopt;
  };
  auto f = v.frame();
  ASSERT_TRUE(icon_tint(f));
  kelvanor::test_support::expect_color(*icon_tint(f), {0.5F, 0.5F, 0.5F, 0.5F});
  kelvanor::test_support::expect_color(find_text(f.calls(), "Lv : 0")->color,
                                       {0.5F, 0.5F, 0.5F, 1});
  (void)v.raise(1);
  f = v.frame();
  kelvanor::test_support::expect_color(*icon_tint(f), {1, 1, 1, 1});
  kelvanor::test_support::expect_color(find_text(f.calls(), "Lv : 1")->color, {0, 0, 0, 1});

  v.guild().skills.clear();
  f = v.frame();
  const auto none = find_text(f.calls(), "No guild skills.");
  ASSERT_TRUE(none);
  EXPECT_FLOAT_EQ(none->y, kContentTop + 20);
  EXPECT_EQ(content_texts(f), std::vector<std::string>{"Noguildskills."});
}

TEST(GuildWindow, SkillListScrollsFromEightSkills) {
  using kelvanor::models::enums::SkillEnum;
  for (const std::size_t count : {7U, 8U}) {
    SkillsView v;
    v.guild().skills.assign(count, guild_skill(SkillEnum::GdApproval, 1, true));
    v.window.skills_scroll = 5;
    (void)v.frame();
    EXPECT_EQ(v.window.skills_scroll, count == 7 ? 0U : 1U) << count;
  }
}

// ---- the notice body's lines

std::string repeated_e_acute(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += "\xC3\xA9";
  return out;
}

TEST(GuildWindow, WrapTextKeepsShortPiecesAndFillsLongOnesWordByWord) {
  const std::string sixty_with_spaces = std::string(29, 'a') + " " + std::string(30, 'b');
  const std::string sixty_one = std::string(30, 'a') + " " + std::string(30, 'b');
  const std::string long_word(70, 'w');
  const std::string over = std::string(40, 'c') + "  " + std::string(30, 'd');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {""}},
      {"a\n", {"a", ""}},
      {"a\r\nb", {"a\r", "b"}},
      {sixty_with_spaces, {sixty_with_spaces}},
      {sixty_one, {std::string(30, 'a'), std::string(30, 'b')}},
      {"x " + long_word, {"x", long_word}},
      {long_word, {long_word}},
      {std::string(61, ' '), {}},
      {std::string(3, ' ') + std::string(58, 'e'), {std::string(58, 'e')}},
      // Two spaces make an empty word, which keeps its space.
      {over, {std::string(40, 'c') + " ", std::string(30, 'd')}},
      // Characters, not bytes: sixty two-byte letters stay one line.
      {repeated_e_acute(60), {repeated_e_acute(60)}},
      {repeated_e_acute(30) + " " + repeated_e_acute(30),
       {repeated_e_acute(30), repeated_e_acute(30)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(gw::wrap_text(c.text), c.lines);
  }
}

// ---- "Expulsões" and "Aviso da guilda"

TEST(GuildWindow, ExpulsionsListTwelveEntriesAtMost) {
  GuildView v;
  (void)v.show_tab(4);
  auto f = v.frame();
  const auto none = find_text(f.calls(), "Nenhum membro expulso.");
  ASSERT_TRUE(none);
  EXPECT_FLOAT_EQ(none->y, kContentTop + 36);
  for (int i = 0; i < 13; ++i) {
    v.guild().ban_list.append(
        {fmt::format("N{}", i), fmt::format("conta{}", i), fmt::format("R{}", i)});
  }
  f = v.frame();
  EXPECT_FALSE(f.shows("Nenhummembroexpulso."));
  for (const auto& [text, x, y] : std::vector<std::tuple<std::string, float, float>>{
           {"N0", 88, 122}, {"R0", 190, 122}, {"N11", 88, 122 + 18 * 11}}) {
    const auto placed = find_text(f.calls(), text);
    ASSERT_TRUE(placed) << text;
    EXPECT_FLOAT_EQ(placed->x, x) << text;
    EXPECT_FLOAT_EQ(placed->y, y) << text;
  }
  EXPECT_FALSE(f.shows("N12"));
  EXPECT_FALSE(f.shows("conta0"));
}

// The notice tab: the body box from (89, 142), its lines from y 155, the
// caret 12 high from y 145 on its line.
TEST(GuildWindow, ManagersEditTheNoticeAndTheSaveTrimsIt) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    GuildView v(textured);
    v.guild().notice_subject = "  Aviso  ";
    v.guild().notice = "  corpo  ";
    (void)v.show_tab(5);
    // A click into the body takes the keys.
    (void)v.click(300, 250);
    v.s.type("!");
    (void)v.frame();
    EXPECT_EQ(v.window.notice_body.text, "  corpo  !");
    auto f = v.frame();
    const auto line = find_text(f.calls(), "corpo!");
    ASSERT_TRUE(line);
    EXPECT_FLOAT_EQ(line->y, kContentTop + 65);

    f = v.click(555, 348);
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kNoticeSaved});
    const auto* saved = f.events[0].get_if<events::SetGuildNotice>();
    EXPECT_EQ(saved->subject, "Aviso");
    EXPECT_EQ(saved->notice, "corpo  !");
    EXPECT_EQ(v.window.notice_title.text, "  Aviso  ");
    EXPECT_EQ(v.window.notice_body.text, "  corpo  !");
  }
}

TEST(GuildWindow, NoticeCaretStandsAfterTheLastLine) {
  const kelvanor::test_support::FakeFontAtlas font;
  struct Case {
    std::string body;
    float x;
    float y;
  };
  const std::vector<Case> cases = {
      {"abc", 93 + font.measure_text("abc"), kContentTop + 55},
      {"a\n", 93, kContentTop + 55 + 14},
      {std::string(61, ' '), 93, kContentTop + 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    GuildView v;
    v.guild().notice = c.body;
    (void)v.show_tab(5);
    (void)v.click(300, 250);
    const auto caret = [&](const Frame& f) {
      const auto shapes = kelvanor::test_support::shapes(f.calls());
      return std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) {
               return s.bounds.width == 1 && s.bounds.height == 12;
             }) != shapes.end();
    };
    v.s.time = 2.25F;
    const auto f = v.frame();
    const auto shapes = kelvanor::test_support::shapes(f.calls());
    const auto at = std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) {
      return s.bounds == Rect{c.x, c.y, 1, 12};
    });
    EXPECT_NE(at, shapes.end());
    v.s.time = 2.75F;
    EXPECT_FALSE(caret(v.frame()));
  }
}

TEST(GuildWindow, OtherMembersReadTheGuildsOwnNotice) {
  GuildView v(false, false);
  v.guild().notice_subject = "Aviso";
  v.guild().notice = "corpo";
  (void)v.show_tab(5);
  v.window.notice_body.text = "editado";
  (void)v.click(300, 250);
  v.s.type("x");
  const auto f = v.frame();
  EXPECT_EQ(v.window.notice_body.text, "editado");
  EXPECT_FALSE(f.shows("editado"));
  for (const auto& [text, x, y] : std::vector<std::tuple<std::string, float, float>>{
           {"Aviso", 134, kContentTop + 25}, {"corpo", 93, kContentTop + 65}}) {
    const auto placed = find_text(f.calls(), text);
    ASSERT_TRUE(placed) << text;
    EXPECT_FLOAT_EQ(placed->x, x) << text;
    EXPECT_FLOAT_EQ(placed->y, y) << text;
  }
}

TEST(GuildWindow, WithoutAGuildTheLaterTabsShowOnlyTheirLine) {
  for (const bool textured : {false, true}) {
    GuildView v(textured);
    v.guild().skills = {guild_skill(kelvanor::models::enums::SkillEnum::GdApproval, 0, true)};
    v.guild().skill_points = 1;
    v.records.guild.reset();
    for (const int tab : {2, 3, 4, 5}) {
      SCOPED_TRACE(testing::Message() << "textured " << textured << " tab " << tab);
      (void)v.show_tab(tab);
      const auto f = v.frame();
      const auto line = find_text(f.calls(), "Not in a guild.");
      ASSERT_TRUE(line);
      EXPECT_FLOAT_EQ(line->y, kContentTop + 20);
      EXPECT_EQ(content_texts(f), std::vector<std::string>{"Notinaguild."});
      EXPECT_TRUE(v.window.pos_edits.empty());
      for (const auto& [px, py] : std::vector<std::pair<float, float>>{
               {513, skill_row(0) + 13}, {200, position_row(0) + 9}, {300, 250}, {555, 348}}) {
        EXPECT_TRUE(v.click(px, py).events.empty());
      }
    }
  }
}

TEST(GuildWindow, TexturePathsAreKnownArchivePaths) {
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto path : GuildWindow::grf_texture_paths()) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
  EXPECT_EQ(GuildWindow::grf_texture_paths().size(), 31U);
}

}  // namespace
}  // namespace guild_window_test
