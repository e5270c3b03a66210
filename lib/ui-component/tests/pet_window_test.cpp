#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/pet.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pet_window_test {
namespace {

namespace events = kelvanor::game::event;
namespace pw = kelvanor::ui_component::game::pet_window;
namespace ts = kelvanor::test_support;
using events::GameEventKind;
using kelvanor::ui_component::game::PetWindow;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;

const std::string kRenameImage = "data/texture/유저인터페이스/btn_rewrite.bmp";

// The window stands at its default place (250, 140).
constexpr float kX = 250;
constexpr float kY = 140;

struct Pet {
  ts::Screen s;
  ts::GameRecords records;
  PetWindow window;

  explicit Pet(bool textured = false) {
    auto& pet = records.pet;
    pet.name = "Poring";
    pet.class_id = 1002;
    pet.level = 5;
    pet.fullness = 50;
    pet.intimacy = 300;
    window.open = true;
    window.set_has_grf_textures(textured);
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  auto click(float x, float y) {
    s.pointer(x, y);
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
};

// The value texts of the four rows (level, hunger, intimacy, accessory)
// when the first row's line is at `first_line`.
std::vector<std::string> row_values(const std::vector<UiDrawCall>& calls, float first_line) {
  std::vector<std::string> out;
  for (int j = 0; j < 4; ++j) {
    std::optional<ts::PlacedText> value;
    for (const auto& run : ts::placed_texts(calls)) {
      if (run.y == first_line + 18 * static_cast<float>(j) && run.x > kX + 150) value = run;
    }
    out.push_back(value ? value->text : std::string("<none>"));
  }
  return out;
}

std::optional<Rect> call_box_at(const std::vector<UiDrawCall>& calls, float x, float y) {
  for (const auto& call : calls) {
    if (ts::is_text(call) || call.vertices.empty()) continue;
    const auto box = ts::bounds(call);
    if (box.x == x && box.y == y) return box;
  }
  return std::nullopt;
}

TEST(PetWindow, HungerAndIntimacyWordsByBand) {
  const struct {
    std::int16_t value;
    std::string_view hunger;
    std::string_view intimacy;
  } cases[] = {
      {-1, "Very Hungry", "Awkward"}, {9, "Very Hungry", "Awkward"}, {10, "Hungry", "Awkward"},
      {24, "Hungry", "Awkward"},      {25, "Neutral", "Awkward"},    {75, "Satisfied", "Awkward"},
      {90, "Stuffed", "Awkward"},     {99, "Stuffed", "Awkward"},    {100, "Stuffed", "Shy"},
      {250, "Stuffed", "Neutral"},    {750, "Stuffed", "Cordial"},   {900, "Stuffed", "Loyal"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pw::hunger_word(c.value), c.hunger) << c.value;
    EXPECT_EQ(pw::intimacy_word(c.value), c.intimacy) << c.value;
  }
}

TEST(PetWindow, RowsReadTheRecordsUnsignedValuesAsSigned) {
  Pet p;
  p.records.pet.level = 65535;  // -1
  p.records.pet.fullness = 24;
  p.records.pet.intimacy = 65535;
  p.records.pet.accessory = 10013;
  const auto f = p.frame();
  // Spaces have no glyph.
  EXPECT_EQ(row_values(f.calls(), kY + 55),
            (std::vector<std::string>{"-1", "Hungry", "Awkward", "Equipped"}));
  const auto label = ts::find_text(f.calls(), "Hunger");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->x, kX + 112);
  EXPECT_EQ(label->y, kY + 73);
  ts::expect_color(label->color, {0.45F, 0.65F, 1.0F, 1.0F});
}

TEST(PetWindow, DrawsWithoutAPetAndTheDefaultIllustrationWhenTextured) {
  for (const bool textured : {false, true}) {
    Pet p(textured);
    p.records.pet = {};
    const auto f = p.frame();
    EXPECT_EQ(p.s.window_rect(PetWindow::kId), (Rect{kX, kY, 280, 160}));
    EXPECT_EQ(row_values(f.calls(), kY + 55),
              (std::vector<std::string>{"0", "VeryHungry", "Awkward", "Notequipped"}));
    const auto illustration = std::find_if(f.calls().begin(), f.calls().end(), [](const auto& c) {
      return ts::image_of(c) == kelvanor::game::pet::kDefaultIllustPath;
    });
    EXPECT_EQ(illustration != f.calls().end(), textured);
    if (textured) {
      EXPECT_EQ(ts::bounds(*illustration), (Rect{kX + 6, kY + 23, 100, 110}));
    }
    if (textured) {
      ts::expect_color(ts::find_text(f.calls(), "Level")->color, {0.14F, 0.2F, 0.38F, 1.0F});
    }
  }
}

TEST(PetWindow, RenameFieldAndButtonFollowTheButtonTexture) {
  const struct {
    std::optional<kelvanor::ui_core::TextureSize> texture;
    Rect field;
    Rect button;
  } cases[] = {
      {std::nullopt, {kX + 112, kY + 23, 116, 14}, {kX + 232, kY + 23, 42, 16}},
      {kelvanor::ui_core::TextureSize{150, 12},
       {kX + 112, kY + 23, 40, 14},
       {kX + 156, kY + 23, 150, 12}},
  };
  for (const auto& c : cases) {
    Pet p(true);
    if (c.texture) p.window.set_texture_sizes(ts::size_lookup({{kRenameImage, *c.texture}}));
    const auto f = p.frame();
    // Textured, the field is a flat dark box over its rectangle.
    EXPECT_EQ(call_box_at(f.calls(), c.field.x, c.field.y), c.field);
    EXPECT_EQ(ts::captioned_button(f.calls(), "Name"), c.button);
  }
}

TEST(PetWindow, UsedRenameShowsTheShadowedNameAndMovesTheRowsUp) {
  for (const bool renamed : {false, true}) {
    Pet p;
    p.records.pet.name_changed = renamed;
    const auto f = p.frame();
    const float step = renamed ? 18 : 20;
    EXPECT_EQ(row_values(f.calls(), kY + 35 + step),
              (std::vector<std::string>{"5", "Neutral", "Neutral", "Notequipped"}));
    EXPECT_EQ(call_box_at(f.calls(), kX + 112, kY + 97 + step),
              (Rect{kX + 112, kY + 97 + step, 162, 16}))
        << "the command box";
    EXPECT_EQ(ts::captioned_button(f.calls(), "Name").has_value(), !renamed);
    std::vector<ts::PlacedText> names;
    for (const auto& run : ts::placed_texts(f.calls())) {
      if (run.text == "Poring") names.push_back(run);
    }
    if (!renamed) {
      EXPECT_TRUE(names.empty());
      continue;
    }
    ASSERT_EQ(names.size(), 2U);
    EXPECT_EQ(names[0].x, kX + 113);  // the green shadow first
    ts::expect_color(names[0].color, {0.0F, 1.0F, 0.0F, 1.0F});
    EXPECT_EQ(names[1].x, kX + 112);
    EXPECT_EQ(names[1].y, kY + 35);
  }
}

TEST(PetWindow, RenameSendsTheTrimmedNameAndEmptiesTheField) {
  Pet p;
  p.click(kX + 130, kY + 30);
  p.s.type(" Bolinha ");
  p.frame();
  auto f = p.click(kX + 240, kY + 30);
  ASSERT_EQ(f.events.size(), 1U);
  const auto* rename = f.events[0].get_if<events::RenamePet>();
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->name, "Bolinha");
  EXPECT_TRUE(p.window.name_input.text.empty());

  p.click(kX + 130, kY + 30);
  p.s.type("  ");
  p.frame();
  EXPECT_TRUE(p.click(kX + 240, kY + 30).events.empty());
  EXPECT_EQ(p.window.name_input.text, "  ");
}

TEST(PetWindow, CommandListGivesAskToFeedOrThePetCommand) {
  // The box at (362, 257); its list opens below, 16 pixels a line.
  const struct {
    std::size_t line;
    GameEventKind kind;
    std::optional<std::uint8_t> command;
  } cases[] = {
      {0, GameEventKind::AskFeedPet, std::nullopt},
      {1, GameEventKind::PetCommand, 2},
      {2, GameEventKind::PetCommand, 3},
      {3, GameEventKind::PetCommand, 4},
  };
  for (const auto& c : cases) {
    Pet p;
    const auto opening = p.click(kX + 150, kY + 122);
    EXPECT_TRUE(opening.events.empty());
    EXPECT_TRUE(p.window.command_dropdown.open);
    EXPECT_TRUE(opening.shows("FeedPet") && opening.shows("ReturntoEggShell"));
    // Kept open across frames.
    EXPECT_TRUE(p.frame().events.empty());
    const auto f = p.click(kX + 150, kY + 125 + 16 * static_cast<float>(c.line + 1));
    ASSERT_EQ(f.events.size(), 1U) << c.line;
    EXPECT_EQ(f.events[0].kind(), c.kind);
    if (c.command) {
      EXPECT_EQ(f.events[0].get_if<events::PetCommand>()->command, *c.command);
    }
    EXPECT_FALSE(p.window.command_dropdown.open);
    // The box keeps its own label.
    EXPECT_TRUE(f.shows("Command"));
  }
}

TEST(PetWindow, ClosesByItsBoxAndByEscape) {
  Pet p;
  const auto f = p.click(kX + 270, kY + 7);
  EXPECT_FALSE(p.window.open);
  EXPECT_TRUE(ts::find_text(f.calls(), "Pet Information"));
  EXPECT_TRUE(p.frame().calls().empty());

  Pet q;
  const auto data = q.records.data();
  EXPECT_TRUE(q.window.wants_escape(data));
  EXPECT_TRUE(q.window.on_escape(data).empty());
  EXPECT_FALSE(q.window.open);
  EXPECT_FALSE(q.window.wants_escape(data));
}

TEST(PetWindow, TextureSizesChangeOnlyTheRenameButton) {
  PetWindow w;
  w.set_texture_sizes(ts::size_lookup({{"data/texture/유저인터페이스/btn_rewrite_a.bmp", {9, 9}}}));
  EXPECT_EQ(w.rename_button_size, (kelvanor::ui_core::Vec2{42, 20}));
  w.set_texture_sizes(ts::size_lookup({{kRenameImage, {50, 18}}}));
  EXPECT_EQ(w.rename_button_size, (kelvanor::ui_core::Vec2{50, 18}));
  EXPECT_EQ(w.window_size(), (kelvanor::ui_core::Vec2{280, 160}));
}

}  // namespace
}  // namespace pet_window_test
