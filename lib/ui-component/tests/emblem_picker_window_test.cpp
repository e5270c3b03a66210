#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/emblem_picker_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace emblem_picker_window_test {
namespace {

namespace events = kelvanor::game::event;
namespace ep = kelvanor::ui_component::game::emblem_picker;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::EmblemEntry;
using kelvanor::ui_component::game::EmblemPickerWindow;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiFrame;

// The picker at its default place (100, 70): cell d, the k-th drawn, at
// (110 + 46 (d mod 4), 97 + 52 floor(k / 4)), 42 x 48; the preview's name
// at (312, 205), its status lines from y 221; OK at (326, 305), Cancel at
// (372, 305), both 42 x 20; the close box at (408, 73).
constexpr float kLeft = 100;
constexpr float kTop = 70;

Rect cell(std::size_t d, std::size_t k) {
  return {kLeft + 10 + 46 * static_cast<float>(d % 4), kTop + 27 + 52 * static_cast<float>(k / 4),
          42, 48};
}

EmblemEntry emblem(std::string name, bool valid, std::string message = {}) {
  EmblemEntry e;
  e.path = "/home/p/emblems/" + name;
  e.texture_key = "__emblem_file_" + name;
  e.name = std::move(name);
  e.message = std::move(message);
  e.valid = valid;
  return e;
}

// `count` entries named "e00.bmp" on, valid unless listed.
std::vector<EmblemEntry> emblems(std::size_t count, std::vector<std::size_t> invalid = {}) {
  std::vector<EmblemEntry> out;
  for (std::size_t i = 0; i < count; ++i) {
    const bool bad = std::find(invalid.begin(), invalid.end(), i) != invalid.end();
    out.push_back(emblem(fmt::format("e{:02}.bmp", i), !bad, bad ? "Not a 24x24 bitmap" : ""));
  }
  return out;
}

struct Picker {
  Screen s;
  GameRecords records;
  EmblemPickerWindow window;

  explicit Picker(std::vector<EmblemEntry> entries, bool textured = false) {
    window.set_has_grf_textures(textured);
    window.open(std::move(entries));
    s.pointer(-100, -100);
    (void)frame();
  }
  using Frame = kelvanor::test_support::WindowFrame<std::vector<GameEvent>>;
  Frame frame() { return s.windows_frame(records.data(), window); }
  Frame click(float x, float y) {
    s.pointer(x, y);
    (void)frame();
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
  Frame click(const Rect& r) { return click(r.x + r.width / 2, r.y + r.height / 2); }
};

const Rect kOk{kLeft + 226, kTop + 235, 42, 20};
const Rect kCancel{kLeft + 272, kTop + 235, 42, 20};

TEST(EmblemPickerWindow, ThirteenEntriesScrollByOneRowTwelveDoNot) {
  struct Case {
    std::size_t entries;
    std::size_t scroll;  // after asking for row 5
    bool bar;
  };
  for (const bool textured : {false, true}) {
    for (const auto& c : {Case{12, 0, false}, Case{13, 1, true}, Case{17, 2, true}}) {
      SCOPED_TRACE(testing::Message() << c.entries << (textured ? " textured" : ""));
      Picker p(emblems(c.entries), textured);
      EXPECT_EQ(*p.s.window_rect(EmblemPickerWindow::kId), (Rect{kLeft, kTop, 322, 258}));
      p.window.scroll_row = 5;
      const auto f = p.frame();
      EXPECT_EQ(p.window.scroll_row, c.scroll);
      // The first drawn cell is entry 4 * scroll, in the top-left cell.
      const auto first = find_text(f.calls(), fmt::format("e{:02}.bmp", 4 * c.scroll));
      ASSERT_TRUE(first);
      EXPECT_FLOAT_EQ(first->x, cell(0, 0).x + 2);
      EXPECT_FLOAT_EQ(first->y, cell(0, 0).y + 45);
      // The bar's arrows lie at x 293 when the bar is there.
      const bool bar = std::any_of(f.calls().begin(), f.calls().end(), [](const auto& call) {
        return !call.vertices.empty() && kelvanor::test_support::bounds(call).x == kLeft + 193;
      });
      EXPECT_EQ(bar, c.bar);
    }
  }
}

TEST(EmblemPickerWindow, OpeningPreselectsTheFirstValidEntryWithoutScrolling) {
  Picker p(emblems(16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(p.window.selected, std::optional<std::size_t>(13));
  EXPECT_EQ(p.window.scroll_row, 0U);
  const auto f = p.frame();
  // The grid shows the first twelve; the selection only in the preview.
  EXPECT_TRUE(f.shows("e00.bmp"));
  EXPECT_FALSE(f.shows("e12.bmp"));
  EXPECT_EQ(std::count(f.texts.begin(), f.texts.end(), "e13.bmp"), 1);
  const auto preview = find_text(f.calls(), "e13.bmp");
  ASSERT_TRUE(preview);
  EXPECT_FLOAT_EQ(preview->x, kLeft + 212);
  EXPECT_FLOAT_EQ(preview->y, kTop + 135);
  EXPECT_EQ(kelvanor::test_support::image_quads(f.calls(), "__emblem_file_e13.bmp"), 1U);
  // Its picture over the preview square.
  for (const auto& call : f.calls()) {
    if (image_of(call) == "__emblem_file_e13.bmp") {
      EXPECT_EQ(kelvanor::test_support::bounds(call), (Rect{kLeft + 221, kTop + 39, 80, 80}));
    }
  }

  // Opening again replaces the list; with no valid entry nothing is
  // selected.
  p.window.open_ = false;
  p.window.scroll_row = 1;
  p.window.open(emblems(2, {0, 1}));
  EXPECT_FALSE(p.window.selected);
  EXPECT_EQ(p.window.entries.size(), 2U);
  EXPECT_TRUE(p.window.open_);
}

TEST(EmblemPickerWindow, NamesAreCutUnderTheCellsAndWholeInThePreview) {
  const std::string twenty = "abcdefghijklmnop.bmp";
  Picker p({emblem("ok.bmp", true), emblem(twenty, false, "File is not a valid bitmap")});
  (void)p.click(cell(1, 1));
  EXPECT_EQ(p.window.selected, std::optional<std::size_t>(1));
  const auto f = p.frame();
  const auto cut = find_text(f.calls(), "abcdefgh");
  ASSERT_TRUE(cut);
  EXPECT_FLOAT_EQ(cut->x, cell(1, 1).x + 2);
  kelvanor::test_support::expect_color(cut->color, {0.7F, 0.1F, 0.1F, 1});
  kelvanor::test_support::expect_color(find_text(f.calls(), "ok.bmp")->color, {0, 0, 0, 1});
  const auto whole = find_text(f.calls(), twenty);
  ASSERT_TRUE(whole);
  EXPECT_FLOAT_EQ(whole->y, kTop + 135);
  // The error under it, 16 characters a line at most, in red.
  const auto runs = kelvanor::test_support::placed_texts(f.calls());
  std::vector<std::string> status;
  for (const auto& run : runs) {
    if (run.x == kLeft + 212 && run.y >= kTop + 151) {
      status.push_back(run.text);
      kelvanor::test_support::expect_color(run.color, {0.7F, 0.1F, 0.1F, 1});
    }
  }
  EXPECT_EQ(status, (std::vector<std::string>{"Fileisnota", "validbitmap"}));
  EXPECT_FALSE(f.shows("OK")) << "no OK for an invalid file";
}

TEST(EmblemPickerWindow, StatusWrapsAtSixteenCharacters) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"Valid 24x24 emblem", {"Valid 24x24", "emblem"}},
      {"abcdefgh abcdefg", {"abcdefgh abcdefg"}},
      {"abcdefgh abcdefgh", {"abcdefgh", "abcdefgh"}},
      {"a-word-longer-than-sixteen x", {"a-word-longer-than-sixteen", "x"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ep::wrap_status(c.text), c.lines);
  }
  Picker p({emblem("ok.bmp", true)});
  const auto f = p.frame();
  const auto first = find_text(f.calls(), "Valid 24x24");
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->y, kTop + 151);
  kelvanor::test_support::expect_color(first->color, {0.06F, 0.42F, 0.12F, 1});
  EXPECT_FLOAT_EQ(find_text(f.calls(), "emblem")->y, kTop + 164);
}

TEST(EmblemPickerWindow, OkSendsTheValidSelectionAndEveryWayOutCloses) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    // OK on the preselected valid entry.
    Picker p({emblem("bad.bmp", false, "Bad"), emblem("good.bmp", true)}, textured);
    auto f = p.click(kOk);
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::ImportGuildEmblem});
    EXPECT_EQ(f.events[0].get_if<events::ImportGuildEmblem>()->file_path,
              "/home/p/emblems/good.bmp");
    EXPECT_FALSE(p.window.open_);
    EXPECT_TRUE(p.frame().calls().empty());
    EXPECT_EQ(p.window.entries.size(), 2U) << "the entries stay until the next opening";

    // No selection (no valid file) and an invalid selection offer no OK.
    Picker none(emblems(2, {0, 1}), textured);
    EXPECT_FALSE(none.frame().shows("OK"));
    EXPECT_TRUE(none.click(kOk).events.empty());
    Picker invalid({emblem("bad.bmp", false, "Bad"), emblem("good.bmp", true)}, textured);
    (void)invalid.click(cell(0, 0));
    EXPECT_EQ(invalid.window.selected, std::optional<std::size_t>(0));
    EXPECT_TRUE(invalid.click(kOk).events.empty());
    EXPECT_TRUE(invalid.window.open_);

    // Cancel, the close box and Escape close without intent.
    EXPECT_TRUE(invalid.click(kCancel).events.empty());
    EXPECT_FALSE(invalid.window.open_);
    invalid.window.open_ = true;
    EXPECT_TRUE(invalid.click(kLeft + 313, kTop + 8).events.empty());
    EXPECT_FALSE(invalid.window.open_);
    invalid.window.open_ = true;
    const auto data = invalid.records.data();
    EXPECT_TRUE(invalid.window.wants_escape(data));
    EXPECT_TRUE(invalid.window.on_escape(data).empty());
    EXPECT_FALSE(invalid.window.open_);
    EXPECT_FALSE(invalid.window.wants_escape(data));
  }
}

TEST(EmblemPickerWindow, AnEmptyFolderSaysSoAndOffersNoOk) {
  Picker p({});
  const auto f = p.frame();
  const auto line = find_text(f.calls(), "No .bmp emblems found.");
  ASSERT_TRUE(line);
  EXPECT_FLOAT_EQ(line->x, kLeft + 12);
  EXPECT_FLOAT_EQ(line->y, kTop + 41);
  EXPECT_FALSE(f.shows("OK"));
  EXPECT_TRUE(f.shows("Voltar"));
  EXPECT_TRUE(p.click(kOk).events.empty());
  EXPECT_TRUE(p.window.open_);
}

TEST(EmblemPickerWindow, TexturesAreKnownArchivePathsAndTheFramesFlagComesBack) {
  for (const bool textured : {false, true}) {
    Picker p(emblems(13), textured);
    const auto data = p.records.data();
    (void)p.s.frame([&](UiFrame& f) {
      f.textures_loaded = !textured;
      (void)p.window.build(f, data);
      EXPECT_EQ(f.textures_loaded, !textured);
    });
  }

  const auto paths = EmblemPickerWindow::grf_texture_paths();
  EXPECT_EQ(paths.size(), 18U);
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto path : paths) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
  EXPECT_EQ(EmblemPickerWindow{}.window_size(), (kelvanor::ui_core::Vec2{322, 258}));
}

}  // namespace
}  // namespace emblem_picker_window_test
