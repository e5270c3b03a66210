#include <kelvanor/ui_component/game/hotkey_config_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace hotkey_config_window_test {
namespace {

namespace hcw = kelvanor::ui_component::game::hotkey_config_window;
using hcw::EmotionRow;
using hcw::RowTarget;
using kelvanor::game::keybinding::EmotionKeys;
using kelvanor::game::keybinding::HotkeyAction;
using kelvanor::game::keybinding::KeyBindings;
using kelvanor::game::keybinding::KeyChord;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::placed_texts;
using kelvanor::test_support::PlacedText;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::HotkeyConfigWindow;

// The window's default place on the 800 x 600 screen.
constexpr float kX = 210;
constexpr float kY = 74.5F;
// The footer buttons, 42 x 20 until their bitmaps are sized: "ok",
// "cancelar", "fechar" from the right edge, "restaurar" on the left.
constexpr float kButtonY = kY + 421 + 5 + 10;
constexpr float kOkX = kX + 380 - 8 - 3 * 42 - 8 + 21;
constexpr float kCancelX = kX + 380 - 8 - 2 * 42 - 4 + 21;
constexpr float kShutX = kX + 380 - 8 - 42 + 21;
constexpr float kResetX = kX + 8 + 21;

// The text runs on a row's baseline, left to right; the window stands half
// a pixel down, which the glyphs round away.
std::vector<PlacedText> runs_at(const std::vector<kelvanor::ui_core::UiDrawCall>& calls,
                                float baseline) {
  std::vector<PlacedText> out;
  for (auto& run : placed_texts(calls)) {
    if (std::fabs(run.y - baseline) <= 0.5F) out.push_back(run);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  return out;
}

KeyChord chord(std::string key, bool alt = false, bool ctrl = false, bool shift = false) {
  return KeyChord{std::move(key), alt, ctrl, shift};
}

struct KeysScreen {
  Screen s;
  GameRecords records;
  HotkeyConfigWindow window;

  KeysScreen() { window.open = true; }
  auto frame() { return s.windows_frame(records.data(), window); }
  // A click at screen point (x, y); the frame that sees it.
  auto click(float x, float y) {
    return s.click_at(x, y, [this] { return frame(); });
  }
  // The key cell of row `k` of the page: left column for the first half.
  auto click_cell(std::size_t k, std::size_t left_rows) {
    const bool right = k >= left_rows;
    const float cx = kX + (right ? 190.0F : 8.0F) + 100 + 40;
    const float top = kY + 45 + 20.0F * static_cast<float>(right ? k - left_rows : k);
    return click(cx, top + 8);
  }
};

TEST(HotkeyConfigWindow, CaptureChecksReservedKeysAndConflictsPerMap) {
  const KeyBindings defaults = KeyBindings::defaults();
  const KeyChord skills = *defaults.get(HotkeyAction::ToggleSkillTree);
  const KeyChord inventory = *defaults.get(HotkeyAction::ToggleInventory);
  struct Case {
    const char* name;
    RowTarget row;
    KeyChord pressed;
    std::optional<std::string> message;  // none: stored
  };
  const Case cases[] = {
      {"a letter alone on an action", HotkeyAction::ToggleInventory, chord("KeyQ"),
       "Tecla reservada"},
      {"a letter alone on an emote", EmotionRow{5}, chord("KeyQ"), std::nullopt},
      {"Ctrl + Q on an action", HotkeyAction::ToggleInventory, chord("KeyQ", false, true),
       std::nullopt},
      {"Ctrl + Q on an emote", EmotionRow{5}, chord("KeyQ", false, true), std::nullopt},
      {"F5 on an action", HotkeyAction::ToggleQuest, chord("F5"), "Tecla reservada"},
      {"Ctrl + Alt + Shift + F5 on an action", HotkeyAction::ToggleQuest,
       chord("F5", true, true, true), "Tecla reservada"},
      {"F5 on an emote", EmotionRow{5}, chord("F5"), std::nullopt},
      {"Enter on an emote", EmotionRow{5}, chord("Enter", false, false, true), "Tecla reservada"},
      {"Ctrl + P on an emote", EmotionRow{5}, chord("KeyP", false, true), "Tecla reservada"},
      {"the Skills chord on another action", HotkeyAction::ToggleInventory, skills,
       "Já atribuída a Skills"},
      {"an emote's chord on an action", HotkeyAction::ToggleInventory, chord("KeyJ", false, true),
       std::nullopt},
      {"an action's chord on an emote", EmotionRow{5}, skills, std::nullopt},
      {"a row's own chord", HotkeyAction::ToggleInventory, inventory, std::nullopt},
      {"an emote's own chord", EmotionRow{2}, chord("KeyJ", false, true), std::nullopt},
      {"another emote's chord", EmotionRow{5}, chord("KeyJ", false, true), "Já atribuída a /ho"},
      {"an unnamed emotion's chord", EmotionRow{5}, chord("KeyK", false, true),
       "Já atribuída a emoção 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HotkeyConfigWindow window;
    EmotionKeys emotions;
    emotions.set(2, chord("KeyJ", false, true));
    emotions.set(13, chord("KeyK", false, true));
    window.set_bindings(defaults, emotions);
    window.capturing = c.row;
    window.capture_key(c.pressed);
    EXPECT_EQ(window.message, c.message);
    EXPECT_EQ(window.is_capturing(), c.message.has_value());
    if (c.message) {
      EXPECT_EQ(window.bindings, defaults);
      EXPECT_EQ(window.emotion_bindings, emotions);
      continue;
    }
    if (const auto* action = std::get_if<HotkeyAction>(&c.row)) {
      ASSERT_NE(window.bindings.get(*action), nullptr);
      EXPECT_EQ(*window.bindings.get(*action), c.pressed);
      EXPECT_EQ(window.emotion_bindings, emotions);
    } else {
      const auto emotion = std::get<EmotionRow>(c.row).emotion;
      ASSERT_NE(window.emotion_bindings.get(emotion), nullptr);
      EXPECT_EQ(*window.emotion_bindings.get(emotion), c.pressed);
      EXPECT_EQ(window.bindings, defaults);
    }
  }
  // Without a capture a chord changes nothing.
  HotkeyConfigWindow idle;
  idle.capture_key(chord("KeyQ", false, true));
  EXPECT_EQ(idle.bindings, defaults);
  EXPECT_FALSE(idle.message);
}

TEST(HotkeyConfigWindow, EmoteLabelsComeFromTheEmotionTable) {
  const std::pair<int, const char*> cases[] = {{0, "/!"},         {14, "/lv2"},
                                               {80, "/whisp"},    {81, "emoção 81"},
                                               {13, "emoção 13"}, {255, "emoção 255"}};
  for (const auto& [emotion, label] : cases) {
    EXPECT_EQ(hcw::emote_label(static_cast<std::uint8_t>(emotion)), label) << emotion;
  }
  EXPECT_EQ(hcw::action_label(HotkeyAction::ToggleSkillTree), "Skills");
  EXPECT_EQ(hcw::action_label(HotkeyAction::ToggleWorldMap), "World Map");
}

TEST(HotkeyConfigWindow, OnlyOkHandsTheCopiesOver) {
  struct Case {
    const char* name;
    float x, y;  // a click, or none for Escape
    bool escape;
  };
  const Case cases[] = {
      {"cancelar", kCancelX, kButtonY, false},
      {"fechar", kShutX, kButtonY, false},
      {"the close box", kX + 366 + 5, kY + 3 + 5, false},
      {"Escape", 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeysScreen w;
    (void)w.click_cell(0, 11);
    w.window.capture_key(chord("KeyQ", false, true));
    ASSERT_FALSE(w.window.is_capturing());
    if (c.escape) {
      const auto data = w.records.data();
      ASSERT_TRUE(w.window.wants_escape(data));
      EXPECT_TRUE(w.window.on_escape(data).empty());
    } else {
      EXPECT_TRUE(w.click(c.x, c.y).events.empty());
    }
    EXPECT_FALSE(w.window.open);
    EXPECT_FALSE(w.window.take_dirty_bindings());
  }

  KeysScreen w;
  (void)w.click(kOkX, kButtonY);
  EXPECT_FALSE(w.window.open);
  const auto taken = w.window.take_dirty_bindings();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->first, KeyBindings::defaults());
  EXPECT_FALSE(w.window.take_dirty_bindings());
}

TEST(HotkeyConfigWindow, CellClickStartsACaptureAndEscapeIsItsFirst) {
  KeysScreen w;
  w.window.message = "Tecla reservada";
  // "Party", the twelfth action, heads the right column.
  (void)w.click_cell(11, 11);
  ASSERT_TRUE(w.window.capturing);
  EXPECT_EQ(*w.window.capturing, RowTarget{HotkeyAction::ToggleParty});
  EXPECT_FALSE(w.window.message);
  const auto capturing = w.frame();
  const auto row = runs_at(capturing.calls(), kY + 45 + 12);
  ASSERT_EQ(row.size(), 4U);
  EXPECT_EQ(row[0].text, "Inventory");
  EXPECT_EQ(row[1].text, "Alt+E");
  EXPECT_EQ(row[2].text, "Party");
  EXPECT_FLOAT_EQ(row[2].x, kX + 190);
  EXPECT_EQ(row[3].text, "...");

  const auto data = w.records.data();
  EXPECT_FALSE(w.window.wants_escape(data));
  w.window.cancel_capture();
  EXPECT_TRUE(w.window.open);
  EXPECT_TRUE(w.window.wants_escape(data));
  (void)w.window.on_escape(data);
  EXPECT_FALSE(w.window.open);
}

TEST(HotkeyConfigWindow, TabsPagesAndRestore) {
  KeysScreen w;
  EmotionKeys emotions;
  emotions.set(0, chord("KeyJ", false, true));
  KeyBindings edited = KeyBindings::defaults();
  edited.set(HotkeyAction::ToggleInventory, chord("Insert"));
  w.window.set_bindings(edited, emotions);

  // Interface: 22 rows, 11 a column, no page controls.
  auto interface = w.frame();
  EXPECT_FALSE(find_text(interface.calls(), "<"));
  EXPECT_EQ(runs_at(interface.calls(), kY + 45 + 20 * 10 + 12).size(), 4U);
  EXPECT_TRUE(runs_at(interface.calls(), kY + 45 + 20 * 11 + 12).empty());

  // Emoções: 64 rows on two pages, 18 a column on the first.
  (void)w.click(kX + 190 + 95, kY + 27);
  EXPECT_EQ(w.window.tab, HotkeyConfigWindow::kEmotionTabIndex);
  auto first_page = w.frame();
  EXPECT_TRUE(find_text(first_page.calls(), "1 / 2"));
  EXPECT_TRUE(find_text(first_page.calls(), "<"));
  const auto top = runs_at(first_page.calls(), kY + 45 + 12);
  ASSERT_EQ(top.size(), 4U);
  EXPECT_EQ(top[0].text, "/!");
  EXPECT_EQ(top[1].text, "Ctrl+J");
  EXPECT_EQ(runs_at(first_page.calls(), kY + 45 + 20 * 17 + 12).size(), 4U);
  (void)w.click(kX + 360 + 8, kY + 19 + 7);
  EXPECT_EQ(w.window.page, 1U);
  auto second_page = w.frame();
  EXPECT_TRUE(find_text(second_page.calls(), "2 / 2"));
  EXPECT_EQ(runs_at(second_page.calls(), kY + 45 + 20 * 13 + 12).size(), 4U);
  EXPECT_TRUE(runs_at(second_page.calls(), kY + 45 + 20 * 14 + 12).empty());

  // Restoring the emotions empties their map only; "ok" hands that over.
  (void)w.click(kResetX, kButtonY);
  EXPECT_TRUE(w.window.emotion_bindings.entries().empty());
  EXPECT_EQ(w.window.bindings, edited);
  (void)w.click(kOkX, kButtonY);
  auto taken = w.window.take_dirty_bindings();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->first, edited);
  EXPECT_TRUE(taken->second.entries().empty());

  // Opening again resets the page and keeps the tab; restoring the
  // interface gives the defaults.
  w.window.set_bindings(edited, emotions);
  w.window.toggle();
  EXPECT_EQ(w.window.page, 0U);
  EXPECT_EQ(w.window.tab, HotkeyConfigWindow::kEmotionTabIndex);
  (void)w.click(kX + 95, kY + 27);
  (void)w.click(kResetX, kButtonY);
  EXPECT_EQ(w.window.bindings, KeyBindings::defaults());
  EXPECT_EQ(w.window.emotion_bindings, emotions);
}

TEST(HotkeyConfigWindow, FooterButtonsTakeTheBitmapSizes) {
  HotkeyConfigWindow window;
  window.set_texture_sizes(
      [](const std::string& path) -> std::optional<kelvanor::ui_core::TextureSize> {
        if (path == "data/texture/유저인터페이스/btn_ok.bmp")
          return kelvanor::ui_core::TextureSize{44, 22};
        return std::nullopt;
      });
  EXPECT_EQ(window.ok_button_size, (kelvanor::ui_core::Vec2{44, 22}));
  EXPECT_EQ(window.reset_button_size, (kelvanor::ui_core::Vec2{42, 20}));
}

}  // namespace
}  // namespace hotkey_config_window_test
