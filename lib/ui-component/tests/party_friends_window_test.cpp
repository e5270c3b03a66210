#include <kelvanor/game/events/social.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::party_friends_window_test {
namespace {

namespace events = ::kelvanor::game::event;
using ::kelvanor::game::party::Party;
using ::kelvanor::game::party::PartyMember;
using ::kelvanor::test_support::find_text;
using ::kelvanor::test_support::GameRecords;
using ::kelvanor::test_support::image_of;
using ::kelvanor::test_support::Screen;
using ::kelvanor::test_support::Shape;
using ::kelvanor::ui_component::game::PartyFriendsTab;
using ::kelvanor::ui_component::game::PartyFriendsWindow;
using ::kelvanor::ui_core::Color;
using ::kelvanor::ui_core::Rect;

constexpr std::uint32_t kOwnAccount = 2000001;
// The window kept at its own place (60, 60), as a saved layout keeps it
// (its first place is the first places' rule's): rows from y 81, the button
// bar at y 197 with its slots 26 wide from x 63, the tabs at y 220.
constexpr float kRowX = 150;
constexpr float kBarY = 207;
constexpr float kSlot0X = 76;
constexpr float kSlotWidth = 26;

// The events of a frame as short texts: the kind's number, then the payload.
std::string party_event_text(const events::GameEvent& e) {
  const auto kind = std::to_string(static_cast<int>(e.kind()));
  if (const auto* p = e.get_if<events::TogglePartyMemberMenu>()) {
    return kind + ":" + std::to_string(p->member_slot);
  }
  if (const auto* p = e.get_if<events::StartWhisperTo>()) return kind + ":" + p->name;
  if (const auto* p = e.get_if<events::RemoveFriend>()) {
    return kind + ":" + std::to_string(p->account_id) + "," + std::to_string(p->character_id);
  }
  if (const auto* p = e.get_if<events::ExpelPartyMember>()) {
    return kind + ":" + p->name + "," + std::to_string(p->account_id);
  }
  if (const auto* p = e.get_if<events::ChangePartyLeader>()) {
    return kind + ":" + std::to_string(p->account_id);
  }
  return e.has_payload() ? kind + ":?" : kind;
}

std::vector<std::string> party_event_texts(const std::vector<events::GameEvent>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(party_event_text(e));
  return out;
}

PartyMember party_member(std::string name, std::uint32_t account, bool leader, bool online,
                         std::string map = "mapa01.gat") {
  PartyMember m;
  m.name = std::move(name);
  m.map_name = std::move(map);
  m.account_id = account;
  m.leader = leader ? 1 : 0;
  m.status = online ? 1 : 0;
  return m;
}

struct PartyFriends {
  Screen s;
  GameRecords records;
  PartyFriendsWindow window;

  explicit PartyFriends(PartyFriendsTab tab, bool textured = false) {
    s.saved[PartyFriendsWindow::kId] = {60.0F, 60.0F};
    records.account_id = kOwnAccount;
    window.set_has_grf_textures(textured);
    window.open_on(tab);
  }
  void add_friends(int count) {
    for (int i = 0; i < count; ++i) {
      records.friends.upsert({"amigo" + std::to_string(i), 3000000U + static_cast<std::uint32_t>(i),
                              150000U + static_cast<std::uint32_t>(i), i % 2 == 0});
    }
  }
  // A party led by the player: the player, Bia and Caio, all online.
  void lead_party() {
    records.party.emplace("Aventura");
    records.party->members = {party_member("Eu", kOwnAccount, true, true),
                              party_member("Bia", 2000002, false, true),
                              party_member("Caio", 2000003, false, true)};
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  auto click(float x, float y) {
    s.pointer(x, y);
    frame();  // the pointer's window is known from the frame before
    s.press();
    auto out = frame();
    s.release();
    return out;
  }
  auto click_slot(int slot) {
    return click(kSlot0X + kSlotWidth * static_cast<float>(slot), kBarY);
  }
  void select_row(std::size_t row, float height) {
    (void)click(kRowX, 81 + height * static_cast<float>(row) + 4);
  }
};

TEST(PartyFriendsWindow, ClosedDrawsNothingAndEscapeCloses) {
  PartyFriends w(PartyFriendsTab::Party);
  w.window.open = false;
  const auto data = w.records.data();
  EXPECT_FALSE(w.window.wants_escape(data));
  EXPECT_TRUE(w.frame().calls().empty());
  w.window.open = true;
  EXPECT_TRUE(w.window.wants_escape(data));
  EXPECT_TRUE(w.window.on_escape(data).empty());
  EXPECT_FALSE(w.window.open);
}

TEST(PartyFriendsWindow, FriendsViewTitleRowsAndEmptyList) {
  {
    PartyFriends w(PartyFriendsTab::Friends);
    const auto f = w.frame();
    EXPECT_EQ(w.s.window_rect(PartyFriendsWindow::kId), (Rect{60, 60, 240, 178}));
    const auto title = find_text(f.calls(), "Amigos (0)");
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->x, 77);
    EXPECT_FLOAT_EQ(title->y, 74);
    const auto none = find_text(f.calls(), "Nenhum amigo");
    ASSERT_TRUE(none);
    EXPECT_FLOAT_EQ(none->x, 68);
    EXPECT_FLOAT_EQ(none->y, 95);
  }
  // Seven friends: the title counts them all, six rows fit and can be
  // chosen; the place of a seventh row selects nothing.
  PartyFriends w(PartyFriendsTab::Friends);
  w.add_friends(7);
  auto f = w.frame();
  EXPECT_TRUE(find_text(f.calls(), "Amigos (7)"));
  EXPECT_FALSE(f.shows("Nenhumamigo"));
  for (int i = 0; i < 6; ++i) {
    const auto row = find_text(f.calls(), "amigo" + std::to_string(i));
    ASSERT_TRUE(row) << i;
    EXPECT_FLOAT_EQ(row->x, 82);
    EXPECT_FLOAT_EQ(row->y, 93 + 18 * i);
  }
  EXPECT_FALSE(f.shows("amigo6"));
  w.select_row(5, 18);
  EXPECT_EQ(w.window.selected, 5U);
  w.window.selected.reset();
  w.select_row(6, 18);
  EXPECT_FALSE(w.window.selected.has_value());
}

TEST(PartyFriendsWindow, FriendRowsShowTheOnlineStateAndTheSelection) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    PartyFriends w(PartyFriendsTab::Friends, textured);
    w.add_friends(2);  // amigo0 online, amigo1 offline
    w.select_row(1, 18);
    const auto f = w.frame();
    const auto online = find_text(f.calls(), "amigo0");
    const auto offline = find_text(f.calls(), "amigo1");
    ASSERT_TRUE(online && offline);
    test_support::expect_color(online->color, {0.063F, 0.145F, 0.314F, 1});
    test_support::expect_color(offline->color, {0.5F, 0.5F, 0.5F, 1});
    // The highlight behind the second row, the icon by the online one.
    const auto shapes = test_support::shapes(f.calls());
    const auto highlight = std::find_if(shapes.begin(), shapes.end(), [](const Shape& s) {
      return s.top[0] > 0.45F && s.top[0] < 0.46F && s.top[2] > 0.93F;
    });
    ASSERT_NE(highlight, shapes.end());
    EXPECT_EQ(highlight->bounds, (Rect{62, 99, 236, 16}));
    std::vector<Rect> icons;
    for (const auto& call : f.calls()) {
      if (image_of(call).ends_with("grp_online.bmp")) icons.push_back(test_support::bounds(call));
    }
    const std::vector<Rect> want = {{63, 81, 16, 16}};
    EXPECT_EQ(icons, textured ? want : std::vector<Rect>());
  }
}

TEST(PartyFriendsWindow, FriendButtonsActOnTheSelectedFriend) {
  struct Case {
    const char* name;
    std::optional<std::size_t> selected;
    int slot;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"Add", std::nullopt, 0, {"290:3"}},
      {"Chat", 1, 1, {"300:amigo1"}},
      {"Del", 1, 2, {"299:3000001,150001"}},
      {"Chat, nothing selected", std::nullopt, 1, {}},
      {"Del, nothing selected", std::nullopt, 2, {}},
      // The list shrank under the selection.
      {"Chat, selection past the end", 2, 1, {}},
      {"Del, selection past the end", 2, 2, {}},
  };
  for (const bool textured : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (textured ? ", textured" : ""));
      PartyFriends w(PartyFriendsTab::Friends, textured);
      w.add_friends(2);
      w.window.selected = c.selected;
      const auto f = w.click_slot(c.slot);
      EXPECT_EQ(party_event_texts(f.events), c.events);
      EXPECT_TRUE(w.window.open);
    }
  }
}

TEST(PartyFriendsWindow, ButtonsShowTheirTooltipsAndCaptions) {
  PartyFriends w(PartyFriendsTab::Friends);
  w.s.pointer(kSlot0X + kSlotWidth * 2, kBarY);
  (void)w.frame();
  const auto f = w.frame();
  EXPECT_TRUE(f.output.pointer_on_control);
  EXPECT_EQ(f.overlay_texts, std::vector<std::string>{"Excluir"});
  for (const char* caption : {"Add", "Chat", "Del"}) EXPECT_TRUE(f.shows(caption)) << caption;
}

TEST(PartyFriendsWindow, TabClickClearsTheSelectionAndSwitchesFromTheNextFrame) {
  PartyFriends w(PartyFriendsTab::Party);
  w.lead_party();
  w.add_friends(1);
  w.select_row(1, 24);
  ASSERT_EQ(w.window.selected, 1U);
  // "Amigos": this frame still lists the party.
  auto f = w.click(90, 227);
  EXPECT_EQ(w.window.tab, PartyFriendsTab::Friends);
  EXPECT_FALSE(w.window.selected.has_value());
  EXPECT_TRUE(f.shows("Bia"));
  f = w.frame();
  EXPECT_FALSE(f.shows("Bia"));
  EXPECT_TRUE(f.shows("amigo0"));
  // "Grupo" back.
  w.select_row(0, 18);
  ASSERT_EQ(w.window.selected, 0U);
  (void)w.click(160, 227);
  EXPECT_EQ(w.window.tab, PartyFriendsTab::Party);
  EXPECT_FALSE(w.window.selected.has_value());
  EXPECT_TRUE(w.frame().shows("Bia"));
}

TEST(PartyFriendsWindow, TabMarksFollowTheShownList) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    PartyFriends w(PartyFriendsTab::Friends, textured);
    const auto f = w.frame();
    if (textured) {
      std::vector<std::pair<std::string, Rect>> marks;
      for (const auto& call : f.calls()) {
        const auto path = image_of(call);
        if (path.find("radiobtn") != std::string::npos) {
          marks.emplace_back(path, test_support::bounds(call));
        }
      }
      const std::vector<std::pair<std::string, Rect>> want = {
          {"data/texture/유저인터페이스/radiobtn_on.bmp", {66, 220, 12, 12}},
          {"data/texture/유저인터페이스/radiobtn_off.bmp", {136, 220, 12, 12}}};
      EXPECT_EQ(marks, want);
    } else {
      std::vector<Shape> marks;
      for (const auto& s : test_support::shapes(f.calls())) {
        if (s.bounds.width == 10 && s.bounds.height == 10) marks.push_back(s);
      }
      ASSERT_EQ(marks.size(), 2U);
      EXPECT_EQ(marks[0].bounds, (Rect{66, 222, 10, 10}));
      test_support::expect_color(marks[0].top, {0.3F, 0.6F, 0.9F, 1});
      EXPECT_EQ(marks[1].bounds, (Rect{136, 222, 10, 10}));
      test_support::expect_color(marks[1].top, {0.3F, 0.3F, 0.35F, 1});
    }
  }
}

TEST(PartyFriendsWindow, PartyButtonsByThePlayersPlace) {
  struct Case {
    const char* name;
    std::function<void(GameRecords&)> setup;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
  };
  const Case cases[] = {
      {"no party", [](GameRecords&) {}, {"New"}, {"Chat", "Out", "End", "Inv"}},
      {"a party without members",
       [](GameRecords& r) { r.party.emplace("Vazio"); },
       {"New"},
       {"Chat", "Out", "End"}},
      // The creator too, while no member carries the flag.
      {"no leader flag",
       [](GameRecords& r) {
         r.party.emplace("Aventura");
         r.party->members = {party_member("Eu", kOwnAccount, false, true),
                             party_member("Bia", 2000002, false, true)};
       },
       {"Chat", "Out"},
       {"New", "Inv", "Set", "Kick", "Lead", "End"}},
      {"another leads",
       [](GameRecords& r) {
         r.party.emplace("Aventura");
         r.party->members = {party_member("Eu", kOwnAccount, false, true),
                             party_member("Bia", 2000002, true, true)};
       },
       {"Chat", "Out"},
       {"New", "Inv", "Set", "Kick", "Lead", "End"}},
      {"the player leads",
       [](GameRecords& r) {
         r.party.emplace("Aventura");
         r.party->members = {party_member("Eu", kOwnAccount, true, true)};
       },
       {"Inv", "Set", "Chat", "Kick", "Lead", "End"},
       {"New", "Out"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartyFriends w(PartyFriendsTab::Party);
    c.setup(w.records);
    const auto f = w.frame();
    for (const char* caption : c.shown) EXPECT_TRUE(f.shows(caption)) << caption;
    for (const char* caption : c.hidden) EXPECT_FALSE(f.shows(caption)) << caption;
  }
}

TEST(PartyFriendsWindow, PartyTitleNamesTheParty) {
  PartyFriends w(PartyFriendsTab::Party);
  const auto alone = find_text(w.frame().calls(), "Grupo");
  ASSERT_TRUE(alone);
  EXPECT_FLOAT_EQ(alone->x, 77);
  EXPECT_FLOAT_EQ(alone->y, 74);
  EXPECT_TRUE(
      w.frame().shows("Voc\xEAn\xE3oest\xE1"
                      "emumgrupo"));
  w.lead_party();
  const auto f = w.frame();
  EXPECT_TRUE(find_text(f.calls(), "Grupo  Aventura"));
  EXPECT_FALSE(
      f.shows("Voc\xEAn\xE3oest\xE1"
              "emumgrupo"));
}

TEST(PartyFriendsWindow, PartyButtonsEmitTheirIntents) {
  struct Case {
    const char* name;
    bool leads;
    std::optional<std::size_t> selected;
    int slot;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"New", false, std::nullopt, 0, {"290:0"}},
      {"Inv", true, std::nullopt, 0, {"290:1"}},
      {"Set", true, std::nullopt, 1, {"290:2"}},
      {"Chat", true, 1, 2, {"300:Bia"}},
      {"Kick", true, 2, 3, {"284:Caio,2000003"}},
      {"Lead", true, 1, 4, {"288:2000002"}},
      {"End", true, std::nullopt, 5, {"283"}},
      // The player's own row.
      {"Kick on oneself", true, 0, 3, {}},
      {"Lead on oneself", true, 0, 4, {}},
      {"Chat on oneself", true, 0, 2, {"300:Eu"}},
      // No selection, or one the list no longer holds.
      {"Kick without a selection", true, std::nullopt, 3, {}},
      {"Lead past the end", true, 3, 4, {}},
      {"Chat past the end", true, 3, 2, {}},
  };
  for (const bool textured : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (textured ? ", textured" : ""));
      PartyFriends w(PartyFriendsTab::Party, textured);
      if (c.leads) w.lead_party();
      w.window.selected = c.selected;
      const auto f = w.click_slot(c.slot);
      EXPECT_EQ(party_event_texts(f.events), c.events);
    }
  }
  // A member who does not lead leaves with "Out", the same intent.
  PartyFriends w(PartyFriendsTab::Party);
  w.lead_party();
  w.records.account_id = 2000002;
  EXPECT_EQ(party_event_texts(w.click_slot(5).events), std::vector<std::string>{"283"});
  EXPECT_EQ(w.frame().overlay_texts, std::vector<std::string>{"Sairdogrupo"});
}

TEST(PartyFriendsWindow, MapNamesLoseTrailingMapSuffixes) {
  const std::pair<const char*, const char*> cases[] = {
      {"mapa01.gat", "mapa01"},
      {"a.rsw.gat", "a"},
      {"a.gat.rsw", "a.gat"},
      {"", ""},
      {"b.gat.gat", "b"},
      {"c.rsw.rsw.gat", "c"},
      {"d.GAT", "d.GAT"},
      {"gat", "gat"},
      {".gat", ""},
  };
  for (const auto& [map, shown] : cases) {
    EXPECT_EQ(game::party_friends_window::map_label(map), shown) << map;
  }
  // Drawn right-aligned to x 292, for offline members too.
  PartyFriends w(PartyFriendsTab::Party);
  w.records.party.emplace("Aventura");
  w.records.party->members = {party_member("Eu", kOwnAccount, true, true, "mapa01.gat"),
                              party_member("Bia", 2000002, false, false, "")};
  const auto f = w.frame();
  const auto first = find_text(f.calls(), "(mapa01)");
  const auto second = find_text(f.calls(), "()");
  ASSERT_TRUE(first && second);
  EXPECT_FLOAT_EQ(first->y, 92);
  EXPECT_FLOAT_EQ(second->y, 116);
  test_support::expect_color(second->color, {0.5F, 0.5F, 0.5F, 1});
  const auto right_edge = [&](const std::string& text, float pen_y) {
    float right = 0;
    for (const auto& call : f.calls()) {
      if (test_support::is_text(call) && test_support::glyph_text(call) == text) {
        const auto b = test_support::bounds(call);
        if (b.y < pen_y && b.y > pen_y - 20) right = b.x + b.width;
      }
    }
    return right;
  };
  EXPECT_LE(right_edge("(mapa01)", 92), 292.0F);
  EXPECT_GT(right_edge("(mapa01)", 92), 286.0F);
}

TEST(PartyFriendsWindow, HitPointBarsOfOnlineMembers) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> hp;
    std::optional<std::int32_t> max_hp;
    std::optional<float> fill_width;  // none: the background alone
    Color fill;
    const char* text;  // "" for none
  };
  const Color red = {0.8F, 0.2F, 0.2F, 1};
  const Color green = {0.2F, 0.6F, 0.3F, 1};
  const Case cases[] = {
      {"10 of 100", 10, 100, 6.0F, red, "10/100"},
      {"25 of 100", 25, 100, 15.0F, green, "25/100"},
      {"24 of 100", 24, 100, 14.4F, red, "24/100"},
      {"above the maximum", 150, 100, 60.0F, green, "150/100"},
      {"no maximum", 10, std::nullopt, std::nullopt, {}, ""},
      {"no current", std::nullopt, 100, std::nullopt, {}, ""},
      {"maximum 0", 10, 0, std::nullopt, {}, ""},
      {"negative maximum", 10, -100, std::nullopt, {}, ""},
      {"negative current", -5, 100, std::nullopt, {}, "-5/100"},
      {"current 0", 0, 100, 0.0F, red, "0/100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartyFriends w(PartyFriendsTab::Party);
    w.records.party.emplace("Aventura");
    auto member = party_member("Ana", kOwnAccount, true, true);
    member.hp = c.hp;
    member.max_hp = c.max_hp;
    w.records.party->members = {member};
    const auto f = w.frame();
    std::vector<Shape> bar;
    for (const auto& s : test_support::shapes(f.calls())) {
      if (s.bounds.x == 82 && s.bounds.y == 95 && s.bounds.height == 5) bar.push_back(s);
    }
    ASSERT_FALSE(bar.empty());
    EXPECT_FLOAT_EQ(bar[0].bounds.width, 60);
    test_support::expect_color(bar[0].top, {0.15F, 0.15F, 0.15F, 0.9F});
    ASSERT_EQ(bar.size(), c.fill_width ? 2U : 1U);
    if (c.fill_width) {
      EXPECT_NEAR(bar[1].bounds.width, *c.fill_width, 1e-4);
      test_support::expect_color(bar[1].top, c.fill);
    }
    const auto text = find_text(f.calls(), c.text);
    if (*c.text == '\0') {
      EXPECT_FALSE(std::any_of(f.texts.begin(), f.texts.end(), [](const std::string& t) {
        return t.find('/') != std::string::npos;
      }));
    } else {
      ASSERT_TRUE(text);
      EXPECT_FLOAT_EQ(text->x, 148);
      EXPECT_FLOAT_EQ(text->y, 102);
    }
  }
}

TEST(PartyFriendsWindow, MemberRowsByLeadershipAndPresence) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    PartyFriends w(PartyFriendsTab::Party, textured);
    w.records.party.emplace("Aventura");
    auto bia = party_member("Bia", 2000002, false, true);
    bia.hp = 50;
    bia.max_hp = 100;
    auto caio = party_member("Caio", 2000003, false, false);
    caio.hp = 50;
    caio.max_hp = 100;
    auto dani = party_member("Dani", 2000004, true, false);
    w.records.party->members = {party_member("Eu", kOwnAccount, true, true), bia, caio, dani,
                                party_member("Edu", 2000005, false, true)};
    const auto f = w.frame();
    const std::pair<const char*, Color> names[] = {
        {"Eu", {0.031F, 0.192F, 0.482F, 1}},
        {"Bia", {0.0F, 0.482F, 0.482F, 1}},
        {"Caio", {0.5F, 0.5F, 0.5F, 1}},
        {"Dani", {0.5F, 0.5F, 0.5F, 1}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
      const auto row = find_text(f.calls(), names[i].first);
      ASSERT_TRUE(row) << names[i].first;
      EXPECT_FLOAT_EQ(row->x, 82);
      EXPECT_FLOAT_EQ(row->y, 92 + 24 * static_cast<float>(i));
      test_support::expect_color(row->color, names[i].second);
    }
    // Four rows fit; the fifth member is not shown.
    EXPECT_FALSE(f.shows("Edu"));
    // Icons and bars for the two online members only; offline ones show
    // no hit points.
    std::vector<std::pair<std::string, float>> icons;
    for (const auto& call : f.calls()) {
      const auto path = image_of(call);
      if (path.find("grp_") != std::string::npos) {
        icons.emplace_back(path.substr(path.rfind('/') + 1), test_support::bounds(call).y);
      }
    }
    const std::vector<std::pair<std::string, float>> want_icons = {{"grp_leader.bmp", 81},
                                                                   {"grp_online.bmp", 105}};
    EXPECT_EQ(icons, textured ? want_icons : decltype(icons){});
    int bars = 0;
    for (const auto& s : test_support::shapes(f.calls())) {
      bars += s.bounds.x == 82 && s.bounds.width == 60 && s.bounds.height == 5 ? 1 : 0;
    }
    EXPECT_EQ(bars, 2);
    EXPECT_TRUE(f.shows("50/100"));
    EXPECT_EQ(std::count(f.texts.begin(), f.texts.end(), "50/100"), 1);
  }
}

TEST(PartyFriendsWindow, CloseBoxClosesAtOnceAndTheLookFlagComesBack) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    PartyFriends w(PartyFriendsTab::Party, textured);
    w.lead_party();
    w.s.textures_loaded = !textured;
    bool seen_inside = false;
    const auto data = w.records.data();
    (void)w.s.frame([&](ui_core::UiFrame& f) {
      (void)w.window.build(f, data);
      EXPECT_EQ(f.textures_loaded, !textured);
      seen_inside = true;
    });
    EXPECT_TRUE(seen_inside);
    const auto f = w.click(291, 68);
    EXPECT_FALSE(w.window.open);
    EXPECT_TRUE(f.events.empty());
    // Nothing below the title bar was drawn in that frame.
    EXPECT_FALSE(f.shows("Amigos"));
    EXPECT_FALSE(f.shows("Bia"));
  }
}

TEST(PartyFriendsWindow, TexturedDrawsOnlyItsOwnImages) {
  PartyFriends w(PartyFriendsTab::Party, true);
  w.lead_party();
  w.s.pointer(291, 68);  // the close box lit
  const auto paths = PartyFriendsWindow::grf_texture_paths();
  for (int frame = 0; frame < 2; ++frame) {
    const auto f = w.frame();
    for (const auto& call : f.calls()) {
      const auto path = image_of(call);
      if (path.empty()) continue;
      EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
    }
  }
}

}  // namespace
}  // namespace kelvanor::ui_component::party_friends_window_test
