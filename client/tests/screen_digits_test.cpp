// Sprites drawn straight onto the screen: the pet-capture roulette at the
// centre, the PK rank and points on PK maps, and the digit clock. Each glyph
// image has its own width, so a call tells which glyph it shows.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/game/pk_rank.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <gtest/gtest.h>

#include <variant>

#include "scene_fixture.hpp"

namespace kelvanor::client_core::screen_digits_test {
namespace {

using ui_core::UiDrawCall;

constexpr std::uint32_t kWidth = 160;
constexpr std::uint32_t kHeight = 120;

// Eleven actions (the digits and the separator), each one frame with one
// layer showing the image of the same number; image i is 4 + i wide.
FixedSprite glyph_font() {
  FixedSprite font;
  std::vector<std::array<std::uint32_t, 2>> sizes;
  for (std::int32_t glyph = 0; glyph <= 10; ++glyph) {
    formats::act::Motion frame;
    frame.layers.push_back({});
    frame.layers.back().sprite_index = glyph;
    font.act.actions.push_back({{frame}});
    sizes.push_back({static_cast<std::uint32_t>(4 + glyph), 10});
  }
  font.textures = kelvanor::test_support::textures_of_sizes(std::move(sizes), 11);
  return font;
}

std::uint64_t glyph_of(const UiDrawCall& c) {
  return static_cast<std::uint64_t>(c.vertices[1].position[0] - c.vertices[0].position[0]) - 4;
}
std::array<float, 2> centre_of(const UiDrawCall& c) {
  return {(c.vertices[0].position[0] + c.vertices[1].position[0]) / 2.0F,
          (c.vertices[0].position[1] + c.vertices[2].position[1]) / 2.0F};
}

void expect_indices_inside(const std::vector<UiDrawCall>& calls, std::size_t textures) {
  for (const auto& c : calls) {
    const auto* ref = std::get_if<ui_core::texture_ref::FrameTexture>(&c.texture);
    ASSERT_NE(ref, nullptr);
    EXPECT_LT(ref->index, textures);
  }
}

// The calls show exactly these glyphs, each centred where its quad says.
void expect_glyphs(const std::vector<UiDrawCall>& calls,
                   const std::vector<game::show_digit::DigitQuad>& quads) {
  ASSERT_EQ(calls.size(), quads.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(glyph_of(calls[i]), quads[i].glyph) << i;
    EXPECT_FLOAT_EQ(centre_of(calls[i])[0], quads[i].x) << i;
    EXPECT_FLOAT_EQ(centre_of(calls[i])[1], quads[i].y) << i;
  }
}

struct Screen {
  std::unique_ptr<App> app = testing::windowed_app(kWidth, kHeight);
  GameState& state = app->game.game_state;

  void add_player(std::uint32_t rank, std::uint32_t points) {
    auto player = game::Entity::new_player(1, 7, 1, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0);
    player.pk_rank = rank;
    player.pk_points = points;
    state.world.entities.insert(std::move(player));
    state.world.entities.set_player_id(1);
  }

  std::vector<UiDrawCall> digits() {
    std::vector<UiDrawCall> calls;
    std::vector<renderer::gpu::BindGroup> bind_groups;
    app->draw_screen_digits(calls, bind_groups);
    expect_indices_inside(calls, bind_groups.size());
    return calls;
  }
};

TEST(ScreenDigits, PkRankShowsOnPkMapsForTheLocalPlayer) {
  Screen s;
  s.state.assets.rank_font = glyph_font();
  s.state.session.map_property_type = 1;
  EXPECT_TRUE(s.digits().empty()) << "no local player";

  s.add_player(3, 42);
  const auto quads = game::pk_rank::pk_rank_hud_quads(3, 42, kWidth, kHeight);
  // Points least significant first, the separator, then the rank.
  ASSERT_EQ(quads.size(), 4U);
  EXPECT_EQ(quads[2].glyph, game::show_digit::DigitQuad::kSeparator);
  expect_glyphs(s.digits(), quads);

  s.state.session.map_property_type = 5;
  expect_glyphs(s.digits(), quads);

  for (const std::uint8_t type : {0, 2, 3, 6}) {
    s.state.session.map_property_type = type;
    EXPECT_TRUE(s.digits().empty()) << "map type " << int{type};
  }

  s.state.session.map_property_type = 1;
  s.state.world.entities.get_mut(1)->pk_points = 0;
  EXPECT_TRUE(s.digits().empty()) << "no points";
  s.state.world.entities.get_mut(1)->pk_points = 42;
  s.state.assets.rank_font.reset();
  EXPECT_TRUE(s.digits().empty()) << "no rank font";
}

TEST(ScreenDigits, DigitClockUsesTheTimeFont) {
  Screen s;
  s.state.digit_clock.emplace(game::show_digit::ShowDigitClock::kCountDown, 75);
  EXPECT_TRUE(s.digits().empty()) << "no time font";

  s.state.assets.time_font = glyph_font();
  const auto quads = s.state.digit_clock->quads(kWidth);
  // 01:15
  ASSERT_EQ(quads.size(), 5U);
  EXPECT_EQ(quads[0].glyph, 0U);
  EXPECT_EQ(quads[3].glyph, 1U);
  expect_glyphs(s.digits(), quads);

  // A glyph the font lacks is skipped; the others stay.
  s.state.assets.time_font->act.actions.resize(5);
  EXPECT_EQ(s.digits().size(), 3U);
}

TEST(ScreenDigits, DamageNumbersThenPkRankThenClockAtTheOverlaysEnd) {
  Screen s;
  s.state.assets.rank_font = glyph_font();
  s.state.assets.time_font = glyph_font();
  s.state.session.map_property_type = 1;
  s.add_player(2, 7);
  s.state.digit_clock.emplace(game::show_digit::ShowDigitClock::kFixed, 9);

  ComposeInputs inputs;
  inputs.overlays.resize(1);
  inputs.window_calls.resize(2);
  const auto frame = s.app->compose_scene(std::move(inputs));
  // The input overlay, "7", separator, "2", the clock's "09", then the
  // two window calls.
  ASSERT_EQ(frame.interface_calls.size(), 1U + 3U + 2U + 2U);
  std::vector<std::uint64_t> glyphs;
  for (std::size_t i = 1; i <= 5; ++i) glyphs.push_back(glyph_of(frame.interface_calls[i]));
  EXPECT_EQ(glyphs, (std::vector<std::uint64_t>{7, 10, 2, 0, 9}));
  EXPECT_TRUE(frame.interface_calls[6].vertices.empty());
  EXPECT_TRUE(frame.interface_calls[7].vertices.empty());
  expect_indices_inside({frame.interface_calls.begin() + 1, frame.interface_calls.begin() + 6},
                        frame.bind_groups.size());
}

// Four actions of two frames; frame 1 of action 2 shows image 1 (8 × 6),
// every other frame image 0 (4 × 4), and one extra layer names an image the
// sprite does not have.
CaptureRouletteAnimation roulette_animation() {
  CaptureRouletteAnimation animation;
  formats::act::ActFile act;
  for (int action = 0; action < 4; ++action) {
    formats::act::Action row;
    for (int frame = 0; frame < 2; ++frame) {
      formats::act::Motion motion;
      motion.layers.push_back({});
      if (action == 2 && frame == 1) {
        motion.layers.back().sprite_index = 1;
        motion.layers.push_back({});
        motion.layers.back().sprite_index = 7;
      }
      row.frames.push_back(motion);
    }
    act.actions.push_back(row);
  }
  animation.act = std::move(act);
  animation.textures = kelvanor::test_support::textures_of_sizes({{4, 4}, {8, 6}}, 2);
  return animation;
}

TEST(CaptureRoulette, CurrentFrameAtTheScreenCentreWhileOpen) {
  Screen s;
  auto& companions = s.state.companions;
  auto draw = [&] {
    ComposedFrame frame;
    s.app->draw_capture_roulette(frame);
    expect_indices_inside(frame.interface.roulette, frame.bind_groups.size());
    return frame.interface.roulette;
  };
  s.app->open_capture_roulette(9);
  EXPECT_TRUE(draw().empty()) << "animation not loaded";
  // Opening starts the spin from its first frame.
  companions.roulette.action = 2;
  companions.roulette.frame = 1;

  s.app->game.capture_roulette = roulette_animation();
  auto calls = draw();
  ASSERT_EQ(calls.size(), 1U) << "the layer without an image is dropped";
  EXPECT_FLOAT_EQ(calls[0].vertices[1].position[0] - calls[0].vertices[0].position[0], 8.0F);
  EXPECT_FLOAT_EQ(centre_of(calls[0])[0], kWidth / 2.0F);
  EXPECT_FLOAT_EQ(centre_of(calls[0])[1], kHeight / 2.0F);

  companions.capture_roulette = game::pet::PetRoulette::kClosing;
  EXPECT_EQ(draw().size(), 1U) << "shown while it closes";

  struct Case {
    std::uint32_t action;
    std::uint32_t frame;
  };
  for (const auto& [action, frame] : {Case{4, 0}, Case{2, 2}}) {
    companions.roulette.action = action;
    companions.roulette.frame = frame;
    EXPECT_TRUE(draw().empty()) << action << "/" << frame;
  }

  companions.roulette.action = 2;
  companions.roulette.frame = 1;
  companions.capture_roulette = Companions::kRouletteClosed;
  EXPECT_TRUE(draw().empty()) << "closed";
}

TEST(CaptureRoulette, DrawnAboveEveryOtherInterfaceCall) {
  Screen s;
  s.app->game.capture_roulette = roulette_animation();
  s.app->open_capture_roulette(9);
  ComposeInputs inputs;
  inputs.overlays.resize(1);
  inputs.window_calls.resize(2);
  inputs.target_name_box.resize(1);
  const auto frame = s.app->compose_scene(std::move(inputs));
  ASSERT_EQ(frame.interface_calls.size(), 5U);
  const auto& last = frame.interface_calls.back();
  ASSERT_FALSE(last.vertices.empty());
  EXPECT_FLOAT_EQ(centre_of(last)[0], kWidth / 2.0F);
  expect_indices_inside({last}, frame.bind_groups.size());
}

}  // namespace
}  // namespace kelvanor::client_core::screen_digits_test
