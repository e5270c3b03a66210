#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sound_options_window_test {
namespace {

namespace events = kelvanor::game::event;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::SoundOptionsWindow;

// The window's default place on the 800 x 600 screen.
constexpr float kX = 270;
constexpr float kY = 210;

struct SoundScreen {
  Screen s;
  GameRecords records;
  SoundOptionsWindow window;

  SoundScreen() {
    window.open = true;
    window.bgm_volume = 0.8F;
    window.sfx_volume = 0.6F;
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  // A click at (x, y) of the window; the frame that sees it.
  auto click(float x, float y) {
    auto out = s.click_at(kX + x, kY + y, [this] { return frame(); });
    (void)frame();
    return out;
  }
};

std::vector<events::ApplySoundSettings> applied(const std::vector<events::GameEvent>& intents) {
  std::vector<events::ApplySoundSettings> out;
  for (const auto& e : intents) {
    const auto* p = e.get<events::ApplySoundSettings>();
    EXPECT_NE(p, nullptr);
    if (p != nullptr) out.push_back(*p);
  }
  return out;
}

TEST(SoundOptionsWindow, DraggingTheMusicSliderFollowsEachMoveAndEndsFinal) {
  SoundScreen w;
  (void)w.frame();
  // The music slider: (60, 32) in the window, 150 wide.
  w.s.pointer(kX + 60 + 75, kY + 40);
  w.s.press();
  auto first = applied(w.frame().events);
  ASSERT_EQ(first.size(), 1U);
  EXPECT_NEAR(first[0].music_volume, 0.5F, 1e-6F);
  EXPECT_FALSE(first[0].save);
  EXPECT_FLOAT_EQ(first[0].effect_volume, 0.6F);

  w.s.pointer(kX + 60 + 30, kY + 40);
  auto second = applied(w.frame().events);
  ASSERT_EQ(second.size(), 1U);
  EXPECT_NEAR(second[0].music_volume, 0.2F, 1e-6F);
  EXPECT_FALSE(second[0].save);
  // Held still: nothing changes, nothing is sent.
  EXPECT_TRUE(w.frame().events.empty());

  w.s.release();
  auto released = applied(w.frame().events);
  ASSERT_EQ(released.size(), 1U);
  EXPECT_TRUE(released[0].save);
  EXPECT_NEAR(released[0].music_volume, 0.2F, 1e-6F);
  EXPECT_TRUE(w.frame().events.empty());
}

TEST(SoundOptionsWindow, EachBoxSendsAllValuesFinal) {
  struct Case {
    const char* name;
    float x, y;  // the box in the window
    bool music_on, effects_on, stereo, unfocused;
  };
  const Case cases[] = {
      {"music off keeps its volume", 224, 41, false, true, true, false},
      {"effects off", 224, 81, true, false, true, false},
      {"stereo off", 18, 121, true, true, false, false},
      {"play when unfocused", 18, 145, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SoundScreen w;
    w.window.bgm_enabled = true;
    w.window.sfx_enabled = true;
    w.window.stereo = true;
    w.window.play_when_unfocused = false;
    const auto out = applied(w.click(c.x, c.y).events);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].music_on, c.music_on);
    EXPECT_EQ(out[0].effects_on, c.effects_on);
    EXPECT_EQ(out[0].stereo, c.stereo);
    EXPECT_EQ(out[0].play_when_unfocused, c.unfocused);
    EXPECT_FLOAT_EQ(out[0].music_volume, 0.8F);
    EXPECT_FLOAT_EQ(out[0].effect_volume, 0.6F);
    EXPECT_TRUE(out[0].save);
  }
}

TEST(SoundOptionsWindow, ReloadedCopiesAreWhatTheNextIntentCarries) {
  SoundScreen w;
  (void)w.frame();
  w.window.bgm_volume = 0.25F;
  w.window.sfx_enabled = false;
  const auto out = applied(w.click(18, 121).events);
  ASSERT_EQ(out.size(), 1U);
  EXPECT_FLOAT_EQ(out[0].music_volume, 0.25F);
  EXPECT_FALSE(out[0].effects_on);
}

TEST(SoundOptionsWindow, CloseBoxEndsTheFrameAndEscapeCloses) {
  SoundScreen w;
  const auto shown = w.frame();
  EXPECT_TRUE(find_text(shown.calls(), "Som"));
  EXPECT_TRUE(find_text(shown.calls(), "BGM"));
  EXPECT_EQ(w.s.window_rect(SoundOptionsWindow::kId), (kelvanor::ui_core::Rect{kX, kY, 260, 180}));

  const auto closing = w.click(245 + 5, 4 + 5);
  EXPECT_TRUE(closing.events.empty());
  EXPECT_FALSE(find_text(closing.calls(), "BGM"));
  EXPECT_FALSE(w.window.open);
  EXPECT_TRUE(w.frame().calls().empty());

  w.window.open = true;
  const auto data = w.records.data();
  EXPECT_TRUE(w.window.wants_escape(data));
  EXPECT_TRUE(w.window.on_escape(data).empty());
  EXPECT_FALSE(w.window.open);
  EXPECT_FALSE(w.window.wants_escape(data));
}

}  // namespace
}  // namespace sound_options_window_test
