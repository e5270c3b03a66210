#include <kelvanor/game/events/social.hpp>
#include <kelvanor/ui_component/game/party_helper_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::ui_component::party_helper_window_test {
namespace {

namespace events = ::kelvanor::game::event;
using ::kelvanor::test_support::find_text;
using ::kelvanor::test_support::GameRecords;
using ::kelvanor::test_support::image_of;
using ::kelvanor::test_support::Screen;
using ::kelvanor::ui_component::game::PartyHelperWindow;
using ::kelvanor::ui_core::Color;
using ::kelvanor::ui_core::Rect;

// The window at its default place (320, 60); its body starts at y 77 and
// its content at y 83, 10 pixels in from the left edge.
constexpr float kHelperLeft = 335;  // inside a radio line
constexpr float kHelperOkX = 403;
constexpr float kHelperCancelX = 447;

// The body's height by mode.
float helper_body(std::uint8_t mode) {
  switch (mode) {
    case 0:
      return 156;
    case 1:
    case 3:
      return 48;
    case 2:
      return 170;
    default:
      return 8;
  }
}

std::string helper_event_text(const events::GameEvent& e) {
  const auto kind = std::to_string(static_cast<int>(e.kind()));
  if (const auto* p = e.get_if<events::CreateParty>()) {
    return kind + ":" + p->party_name + "," + std::to_string(p->item_pickup_option) + "," +
           std::to_string(p->item_share_option);
  }
  if (const auto* p = e.get_if<events::InviteToPartyByName>()) return kind + ":" + p->name;
  if (const auto* p = e.get_if<events::SetPartyExpShare>()) {
    return kind + ":" + std::to_string(p->share_flag);
  }
  if (const auto* p = e.get_if<events::AddFriend>()) return kind + ":" + p->name;
  return kind;
}

std::vector<std::string> helper_event_texts(const std::vector<events::GameEvent>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(helper_event_text(e));
  return out;
}

struct Helper {
  Screen s;
  GameRecords records;
  PartyHelperWindow window;

  explicit Helper(std::uint8_t mode, bool textured = false, bool editable = true) {
    window.set_has_grf_textures(textured);
    window.open_with(mode, editable, 0, 0, 0);
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  auto click(float x, float y) {
    s.pointer(x, y);
    frame();
    s.press();
    auto out = frame();
    s.release();
    return out;
  }
  auto click_ok() { return click(kHelperOkX, 91 + helper_body(window.mode)); }
  auto click_cancel() { return click(kHelperCancelX, 91 + helper_body(window.mode)); }
};

TEST(PartyHelperWindow, ModesTitlesLabelsAndHeights) {
  struct Case {
    std::uint8_t mode;
    const char* title;
    const char* label;  // "" without a name field
    bool exp_group;
    bool item_groups;
  };
  const Case cases[] = {
      {0, "Create Party", "Party Name:", false, true},
      {1, "Party Invitation", "Player Name:", false, false},
      {2, "Party Setup", "", true, true},
      {3, "Add Friend", "Player Name:", false, false},
      {9, "Party Setup", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Helper h(c.mode);
    const auto f = h.frame();
    EXPECT_EQ(h.s.window_rect(PartyHelperWindow::kId),
              (Rect{320, 60, 150, 17 + helper_body(c.mode) + 27}));
    const auto title = find_text(f.calls(), c.title);
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->x, 337);
    EXPECT_FLOAT_EQ(title->y, 74);
    if (*c.label != '\0') {
      const auto label = find_text(f.calls(), c.label);
      ASSERT_TRUE(label);
      EXPECT_FLOAT_EQ(label->x, 330);
      EXPECT_FLOAT_EQ(label->y, 94);
    } else {
      EXPECT_FALSE(find_text(f.calls(), "Player Name:") || find_text(f.calls(), "Party Name:"));
    }
    EXPECT_EQ(f.shows("HowtoshareEXP"), c.exp_group);
    EXPECT_EQ(f.shows("HowtoshareItems"), c.item_groups);
    EXPECT_EQ(f.shows("Individual"), c.item_groups);
    EXPECT_TRUE(f.shows("OK"));
    EXPECT_TRUE(f.shows("Voltar"));  // the toolkit's "Cancel"
  }
  // The setup groups line up under each other.
  Helper h(2);
  const auto f = h.frame();
  const std::pair<const char*, float> lines[] = {
      {"How to share EXP", 94}, {"Even Share", 126},        {"How to share Items", 148},
      {"Party Share", 180},     {"Item Sharing type", 202}, {"Shared", 234},
  };
  for (const auto& [text, y] : lines) {
    const auto run = find_text(f.calls(), text);
    ASSERT_TRUE(run) << text;
    EXPECT_FLOAT_EQ(run->y, y) << text;
  }
}

TEST(PartyHelperWindow, OkSendsTheIntentOfTheMode) {
  struct Case {
    const char* name;
    std::uint8_t mode;
    const char* typed;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"invite, padded", 1, "  Ana  ", {"289:Ana"}},
      {"invite, blanks", 1, " \t  ", {}},
      {"invite, empty", 1, "", {}},
      {"create", 0, " Festa ", {"287:Festa,1,0"}},
      {"create, blanks", 0, "   ", {}},
      {"setup", 2, "", {"285:1"}},
      {"add friend", 3, "Bia", {"297:Bia"}},
      {"add friend, blanks", 3, "  ", {}},
      {"another mode", 7, "Ana", {}},
  };
  for (const bool textured : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (textured ? ", textured" : ""));
      Helper h(c.mode, textured);
      h.window.open_with(c.mode, true, 1, 1, 0);
      h.window.name.text = c.typed;
      const auto f = h.click_ok();
      EXPECT_EQ(helper_event_texts(f.events), c.events);
      EXPECT_FALSE(h.window.open);
      // The field keeps its text until the next opening.
      EXPECT_EQ(h.window.name.text, c.typed);
    }
  }
}

TEST(PartyHelperWindow, CancelAndTheCloseBoxCloseSilently) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    Helper cancelled(1, textured);
    cancelled.window.name.text = "Ana";
    EXPECT_TRUE(cancelled.click_cancel().events.empty());
    EXPECT_FALSE(cancelled.window.open);
    Helper boxed(2, textured);
    const auto f = boxed.click(461, 68);
    EXPECT_TRUE(f.events.empty());
    EXPECT_FALSE(boxed.window.open);
    EXPECT_FALSE(f.shows("OK"));  // the build ended at the box
  }
  Helper h(1);
  const auto data = h.records.data();
  EXPECT_TRUE(h.window.wants_escape(data));
  EXPECT_TRUE(h.window.on_escape(data).empty());
  EXPECT_FALSE(h.window.open);
  EXPECT_FALSE(h.window.wants_escape(data));
  EXPECT_TRUE(h.frame().calls().empty());
}

TEST(PartyHelperWindow, SetupRadiosChangeTheRulesButOkSendsTheExpRuleAlone) {
  Helper h(2);
  h.window.open_with(2, true, 0, 0, 0);
  (void)h.click(kHelperLeft, 99 + 8);  // "Each Take", already chosen
  EXPECT_FALSE(h.window.exp_share);
  (void)h.click(kHelperLeft, 115 + 8);  // "Even Share"
  EXPECT_TRUE(h.window.exp_share);
  (void)h.click(kHelperLeft, 169 + 8);  // "Party Share"
  (void)h.click(kHelperLeft, 223 + 8);  // "Shared"
  EXPECT_EQ(h.window.item_pickup, 1);
  EXPECT_EQ(h.window.item_share, 1);
  EXPECT_EQ(helper_event_texts(h.click_ok().events), std::vector<std::string>{"285:1"});

  // Only "Shared" changed: the EXP rule goes out as it was.
  Helper only_items(2);
  (void)only_items.click(kHelperLeft, 223 + 8);
  EXPECT_EQ(only_items.window.item_share, 1);
  EXPECT_EQ(helper_event_texts(only_items.click_ok().events), std::vector<std::string>{"285:0"});
}

TEST(PartyHelperWindow, CreatePromptSendsTheChosenItemRules) {
  Helper h(0);
  h.window.name.text = "Festa";
  (void)h.click(kHelperLeft, 155 + 8);  // "Party Share"
  (void)h.click(kHelperLeft, 209 + 8);  // "Shared"
  EXPECT_EQ(helper_event_texts(h.click_ok().events), std::vector<std::string>{"287:Festa,1,1"});
}

TEST(PartyHelperWindow, DisabledRadiosReportHoverButIgnoreClicks) {
  Helper h(2, false, false);
  h.window.open_with(2, false, 1, 0, 1);
  h.s.pointer(kHelperLeft, 99 + 8);  // "Each Take"
  (void)h.frame();
  EXPECT_TRUE(h.frame().output.pointer_on_control);
  (void)h.click(kHelperLeft, 99 + 8);
  (void)h.click(kHelperLeft, 153 + 8);  // "Each Take" of the pickup rule
  (void)h.click(kHelperLeft, 207 + 8);  // "Individual"
  EXPECT_TRUE(h.window.exp_share);
  EXPECT_EQ(h.window.item_pickup, 0);
  EXPECT_EQ(h.window.item_share, 1);
  const auto f = h.frame();
  const Color grey = {0.53F, 0.53F, 0.53F, 1};
  for (const char* label : {"Each Take", "Even Share", "Party Share", "Individual", "Shared"}) {
    const auto run = find_text(f.calls(), label);
    ASSERT_TRUE(run) << label;
    test_support::expect_color(run->color, grey);
  }
  EXPECT_EQ(helper_event_texts(h.click_ok().events), std::vector<std::string>{"285:1"});
}

TEST(PartyHelperWindow, LabelColoursWithAndWithoutTextures) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    Helper h(0, textured);
    const auto f = h.frame();
    const Color label = textured ? Color{0.14F, 0.2F, 0.38F, 1} : Color{0.45F, 0.65F, 1.0F, 1};
    for (const char* text : {"Party Name:", "How to share Items", "Item Sharing type"}) {
      const auto run = find_text(f.calls(), text);
      ASSERT_TRUE(run) << text;
      test_support::expect_color(run->color, label);
    }
    for (const char* text : {"Create Party", "Each Take", "Individual"}) {
      const auto run = find_text(f.calls(), text);
      ASSERT_TRUE(run) << text;
      test_support::expect_color(run->color, {0, 0, 0, 1});
    }
  }
}

TEST(PartyHelperWindow, RadioMarksShowTheCurrentValues) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    Helper h(2, textured);
    h.window.open_with(2, true, 1, 0, 1);
    const auto f = h.frame();
    // Chosen, top to bottom: "Even Share", "Each Take", "Shared".
    const std::vector<bool> want = {false, true, true, false, false, true};
    std::vector<bool> chosen;
    std::vector<float> tops;
    if (textured) {
      for (const auto& call : f.calls()) {
        const auto path = image_of(call);
        if (path.find("radiobtn_") == std::string::npos) continue;
        chosen.push_back(path.ends_with("radiobtn_on.bmp"));
        const auto b = test_support::bounds(call);
        EXPECT_EQ(b.width, 12);
        tops.push_back(b.y);
      }
    } else {
      for (const auto& s : test_support::shapes(f.calls())) {
        if (s.bounds.width != 10 || s.bounds.height != 10) continue;
        chosen.push_back(s.top[1] > 0.5F);
        tops.push_back(s.bounds.y - 2);
      }
    }
    EXPECT_EQ(chosen, want);
    EXPECT_EQ(tops, (std::vector<float>{99, 115, 153, 169, 207, 223}));
  }
}

TEST(PartyHelperWindow, NameFieldTakesTypedTextUpToItsLimit) {
  Helper h(1);
  (void)h.click(380, 109);  // the field
  h.s.type("abcdefghijklmnopqrstuvwxyz0123");
  (void)h.frame();
  EXPECT_EQ(h.window.name.text, "abcdefghijklmnopqrstuvwx");
  EXPECT_FALSE(h.window.owns_keyboard(h.records.data()));
}

TEST(PartyHelperWindow, LookFlagComesBackAndTexturedDrawsOnlyItsOwnImages) {
  for (const bool textured : {false, true}) {
    Helper h(0, textured);
    h.s.textures_loaded = !textured;
    const auto data = h.records.data();
    (void)h.s.frame([&](ui_core::UiFrame& f) {
      (void)h.window.build(f, data);
      EXPECT_EQ(f.textures_loaded, !textured);
    });
  }
  Helper h(2, true);
  h.s.pointer(461, 68);  // the close box lit
  const auto paths = PartyHelperWindow::grf_texture_paths();
  for (int frame = 0; frame < 2; ++frame) {
    const auto f = h.frame();
    for (const auto& call : f.calls()) {
      const auto path = image_of(call);
      if (path.empty()) continue;
      EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
    }
  }
}

}  // namespace
}  // namespace kelvanor::ui_component::party_helper_window_test
