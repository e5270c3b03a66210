#include <kelvanor/game/events/production.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace world_map_window_test {
namespace {

namespace events = kelvanor::game::event;
using kelvanor::game::data_table::WorldMapRect;
using kelvanor::game::party::Party;
using kelvanor::game::party::PartyMember;
using kelvanor::test_support::Color;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Rect;
using kelvanor::test_support::Screen;
using kelvanor::test_support::shapes;
using kelvanor::ui_component::game::WorldMapWindow;
using kelvanor::ui_core::UiDrawCall;

const std::string kWorldImage = "data/texture/유저인터페이스/worldmap.bmp";
const std::string kPronteraPreview = "data/texture/유저인터페이스/map/prontera.bmp";
const std::string kGeffenPreview = "data/texture/유저인터페이스/map/geffen.bmp";
// On a 1024 x 768 screen the 1280 x 1024 picture is scaled by 716 / 1024
// and the window stands at (64, 16); its image area starts 20 lower.
constexpr float kScale = 0.69921875F;
constexpr float kLeft = 64.0F;
constexpr float kImageTop = 36.0F;

std::vector<std::string> requests(const std::vector<events::GameEvent>& intents) {
  std::vector<std::string> paths;
  for (const auto& intent : intents) {
    if (const auto* p = intent.get<events::LoadWorldMapTexture>()) paths.push_back(p->texture_path);
  }
  return paths;
}

// The screen point of a world-picture pixel.
float screen_x(float px) { return kLeft + px * kScale; }
float screen_y(float py) { return kImageTop + py * kScale; }

PartyMember member(std::string name, std::string map, std::uint32_t id, std::uint16_t x,
                   std::uint16_t y, std::uint8_t status = 1) {
  PartyMember m;
  m.name = std::move(name);
  m.map_name = std::move(map);
  m.account_id = id;
  m.x = x;
  m.y = y;
  m.status = status;
  m.has_position = true;
  return m;
}

// The world map open on a 1024 x 768 screen over two maps side by side:
// "prontera" (display name "Prontera") and "geffen", the player on
// prontera, a 100 x 100 map.
struct WorldMap {
  Screen s;
  GameRecords records;
  WorldMapWindow window;

  WorldMap() {
    s.ctx.screen_size = {1024, 768};
    window.open = true;
    window.current_map = "prontera";
    window.map_size = {100, 100};
    records.account_id = 1;
    auto& tables = records.tables;
    tables.map_positions.rects["prontera"] = WorldMapRect{100, 100, 300, 300};
    tables.map_positions.rects["geffen"] = WorldMapRect{400, 100, 600, 300};
    tables.map_names.names["prontera"] = "Prontera";
  }
  auto frame() { return s.windows_frame(records.data(), window); }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
  }
};

bool is_color(const Color& got, const Color& want) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(got[i] - want[i]) > 1e-6F) return false;
  }
  return true;
}

// The centres of the white 6 x 6 squares (the party dots' rims).
std::vector<std::pair<float, float>> dot_centres(const std::vector<UiDrawCall>& calls) {
  std::vector<std::pair<float, float>> out;
  for (const auto& shape : shapes(calls)) {
    if (shape.bounds.width == 6 && shape.bounds.height == 6 && is_color(shape.top, {1, 1, 1, 1})) {
      out.emplace_back(shape.bounds.x + 3, shape.bounds.y + 3);
    }
  }
  return out;
}

TEST(WorldMapWindow, LaysThePictureOutToFitTheScreen) {
  struct Case {
    const char* name;
    kelvanor::ui_core::Vec2 screen;
    std::optional<kelvanor::ui_core::TextureSize> picture;  // in the texture cache
    kelvanor::ui_core::Vec2 outer;
    kelvanor::ui_core::Vec2 at;
  };
  const std::vector<Case> cases = {
      {"default picture", {1024, 768}, std::nullopt, {895, 736}, {64, 16}},
      {"loaded picture",
       {1024, 768},
       kelvanor::ui_core::TextureSize{2048, 1024},
       {992, 516},
       {16, 126}},
      {"zero-sized answer",
       {1024, 768},
       kelvanor::ui_core::TextureSize{0, 1024},
       {895, 736},
       {64, 16}},
      // The area never drops below 64 x 64: s = min(64 / 1280, 64 / 1024).
      {"tiny screen", {90, 110}, std::nullopt, {64, 71}, {13, 19}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    s.ctx.screen_size = c.screen;
    GameRecords records;
    WorldMapWindow window;
    std::map<std::string, kelvanor::ui_core::TextureSize> cached;
    if (c.picture) cached[kWorldImage] = *c.picture;
    window.set_texture_sizes(kelvanor::test_support::size_lookup(cached));
    window.open = true;
    (void)s.windows_frame(records.data(), window);
    EXPECT_EQ(window.outer_size, c.outer);
    const auto placed = s.window_rect(WorldMapWindow::kId);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(*placed, (Rect{c.at.x, c.at.y, c.outer.x, c.outer.y}));
  }
}

TEST(WorldMapWindow, AsksForTheWorldPictureOnceAndShowsItOnceLoaded) {
  WorldMap m;
  m.records.tables.map_positions.rects.clear();
  auto first = m.frame();
  EXPECT_EQ(requests(first.events), std::vector{kWorldImage});
  // Without the picture, the image area is the dark fill.
  const auto calls = first.calls();
  const auto fill = std::find_if(calls.begin(), calls.end(), [](const UiDrawCall& call) {
    return kelvanor::test_support::bounds(call) == Rect{kLeft, kImageTop, 895, 716};
  });
  ASSERT_NE(fill, calls.end());
  EXPECT_TRUE(kelvanor::test_support::is_white(*fill));
  EXPECT_TRUE(is_color(kelvanor::test_support::top_color(*fill), {0.05F, 0.06F, 0.09F, 1.0F}));
  EXPECT_TRUE(m.frame().events.empty());
  m.window.texture_loaded(kWorldImage, false);
  EXPECT_TRUE(m.frame().events.empty()) << "a failed picture is not asked for again";
  EXPECT_EQ(kelvanor::test_support::image_quads(m.frame().calls(), kWorldImage), 0U);
  m.window.texture_loaded(kWorldImage, true);
  const auto loaded = m.frame();
  EXPECT_TRUE(loaded.events.empty());
  const auto image =
      std::find_if(loaded.calls().begin(), loaded.calls().end(),
                   [](const UiDrawCall& call) { return image_of(call) == kWorldImage; });
  ASSERT_NE(image, loaded.calls().end());
  EXPECT_EQ(kelvanor::test_support::bounds(*image), (Rect{kLeft, kImageTop, 895, 716}));
}

TEST(WorldMapWindow, WorldPictureIsAKnownArchivePath) {
  const auto known = kelvanor::resources::all_static_paths();
  EXPECT_EQ(WorldMapWindow::kWorldImage, kWorldImage);
  EXPECT_NE(std::find(known.begin(), known.end(), WorldMapWindow::kWorldImage), known.end());
}

TEST(WorldMapWindow, TitleNamesTheCurrentMap) {
  struct Case {
    std::optional<std::string> map;
    const char* title;  // as read back, without spaces
  };
  for (const auto& c : std::vector<Case>{{"prontera", "WorldMap-Prontera"},
                                         {"payon", "WorldMap-payon"},
                                         {std::nullopt, "WorldMap"},
                                         {"", "WorldMap"}}) {
    WorldMap m;
    m.window.current_map = c.map;
    EXPECT_TRUE(m.frame().shows(c.title)) << c.title;
  }
}

TEST(WorldMapWindow, ClickedMapIsPreviewedAndItsMinimapAskedForOnce) {
  WorldMap m;
  (void)m.frame();
  m.click(screen_x(200), screen_y(200));
  auto first = m.frame();
  EXPECT_EQ(requests(first.events), std::vector{kPronteraPreview});
  EXPECT_EQ(m.window.selected_map, "prontera");
  m.s.release();
  m.click(screen_x(250), screen_y(150));
  auto again = m.frame();
  EXPECT_TRUE(requests(again.events).empty());
  EXPECT_TRUE(again.shows("nominimap"));
  m.s.release();
  m.click(screen_x(500), screen_y(200));
  auto other = m.frame();
  EXPECT_EQ(requests(other.events), std::vector{kGeffenPreview});
  EXPECT_EQ(m.window.selected_map, "geffen");
  // The preview names the selected map centred under its picture.
  const auto name = kelvanor::test_support::find_text(other.calls(), "geffen");
  ASSERT_TRUE(name.has_value());
  EXPECT_GT(name->y, kImageTop + 716 - 160);
  m.s.release();
  m.window.texture_loaded(kGeffenPreview, true);
  auto shown = m.frame();
  EXPECT_FALSE(shown.shows("nominimap"));
  EXPECT_EQ(kelvanor::test_support::image_quads(shown.calls(), kGeffenPreview), 1U);
  m.window.on_map_changed();
  EXPECT_EQ(m.window.selected_map, std::nullopt);
  EXPECT_EQ(kelvanor::test_support::image_quads(m.frame().calls(), kGeffenPreview), 0U);
}

TEST(WorldMapWindow, PartyDotsStandOnTheirMaps) {
  WorldMap m;
  auto& party = m.records.party.emplace("Friends");
  party.members = {
      member("Me", "prontera", 1, 50, 50),       // the local player: no dot
      member("Bea", "prontera.gat", 7, 50, 25),  // here, inside
      member("Cid", "prontera", 8, 600, 700),    // beyond the map: on the edge
      member("Dan", "geffen", 9, 10, 10),        // another map: its centre
      member("Eve", "geffen", 10, 10, 10, 0),    // offline
      member("Fay", "nowhere", 11, 10, 10),      // no rectangle
  };
  const float rx = screen_x(100);
  const float ry = screen_y(100);
  const float rw = 200 * kScale;
  const auto dots = dot_centres(m.frame().calls());
  const std::vector<std::pair<float, float>> want = {
      {rx + rw * 0.5F, ry + rw * (1.0F - 0.25F)},
      {rx + rw, ry},
      {kLeft + 500 * kScale, kImageTop + 200 * kScale},
  };
  ASSERT_EQ(dots.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(dots[i].first, want[i].first, 1e-3) << i;
    EXPECT_NEAR(dots[i].second, want[i].second, 1e-3) << i;
  }
  EXPECT_TRUE(is_color(WorldMapWindow::party_dot_color(7), {1.0F, 0.6F, 0.2F, 1.0F}));
  EXPECT_TRUE(is_color(WorldMapWindow::party_dot_color(9), {1.0F, 0.45F, 0.85F, 1.0F}));
}

TEST(WorldMapWindow, TooltipNamesTheMapAndTheMembersInIt) {
  WorldMap m;
  m.window.current_map = "geffen";
  auto& party = m.records.party.emplace("Friends");
  party.members = {member("Bea", "prontera", 7, 50, 50), member("Cid", "prontera", 8, 1, 1),
                   member("Dan", "geffen", 9, 50, 50), member("Fay", "payon", 11, 1, 1)};
  (void)m.frame();
  m.s.pointer(screen_x(150), screen_y(150));
  auto hovered = m.frame();
  EXPECT_EQ(hovered.overlay_texts, std::vector<std::string>{"Prontera/Bea/Cid"});
  m.s.pointer(screen_x(590), screen_y(110));
  EXPECT_EQ(m.frame().overlay_texts, std::vector<std::string>{"geffen/Dan"});
  m.s.pointer(screen_x(900), screen_y(900));
  EXPECT_TRUE(m.frame().overlay_texts.empty()) << "no map under the pointer";
}

TEST(WorldMapWindow, CloseButtonEndsTheFrameAndDropsThePreview) {
  WorldMap m;
  m.window.selected_map = "geffen";
  m.window.player_position = std::array{50.0F, 50.0F};
  const auto before = m.frame();
  EXPECT_TRUE(before.shows("nominimap"));
  EXPECT_EQ(kelvanor::test_support::image_quads(before.calls(),
                                                "data/texture/유저인터페이스/map/map_arrow.bmp"),
            1U);
  m.click(kLeft + 895 - 10, 16 + 9);
  const auto closing = m.frame();
  EXPECT_FALSE(m.window.open);
  EXPECT_EQ(m.window.selected_map, std::nullopt);
  EXPECT_FALSE(closing.shows("nominimap"));
  for (const auto& shape : shapes(closing.calls())) {
    EXPECT_FALSE(is_color(shape.top, {1.0F, 0.85F, 0.2F, 1.0F})) << "no gold mark after the close";
  }
  EXPECT_EQ(kelvanor::test_support::image_quads(closing.calls(),
                                                "data/texture/유저인터페이스/map/map_arrow.bmp"),
            0U);
  m.s.release();
  EXPECT_TRUE(m.frame().calls().empty());
}

TEST(WorldMapWindow, KeyAndEscapeOpenAndClose) {
  WorldMap m;
  const auto data = m.records.data();
  m.window.selected_map = "geffen";
  EXPECT_TRUE(m.window.wants_escape(data));
  EXPECT_TRUE(m.window.on_escape(data).empty());
  EXPECT_FALSE(m.window.open);
  EXPECT_EQ(m.window.selected_map, std::nullopt);
  EXPECT_FALSE(m.window.wants_escape(data));
  m.window.toggle();
  EXPECT_TRUE(m.window.open);
  m.window.selected_map = "geffen";
  m.window.toggle();
  EXPECT_FALSE(m.window.open);
  EXPECT_EQ(m.window.selected_map, std::nullopt);
}

TEST(WorldMapWindow, PlayerArrowSitsAtThePlayersPlaceInTheMap) {
  WorldMap m;
  m.window.player_position = std::array{25.0F, 75.0F};
  m.window.player_direction = 4;  // facing up: turned by pi
  const auto calls = m.frame().calls();
  const auto arrow = std::find_if(calls.begin(), calls.end(), [](const UiDrawCall& call) {
    return image_of(call) == "data/texture/유저인터페이스/map/map_arrow.bmp";
  });
  ASSERT_NE(arrow, calls.end());
  const float cx = screen_x(100) + 200 * kScale * 0.25F;
  const float cy = screen_y(100) + 200 * kScale * 0.25F;
  EXPECT_NEAR(arrow->vertices[0].position[0], cx + 6, 1e-3);
  EXPECT_NEAR(arrow->vertices[0].position[1], cy + 6, 1e-3);
  EXPECT_NEAR(arrow->vertices[3].position[0], cx - 6, 1e-3);
  EXPECT_NEAR(arrow->vertices[3].position[1], cy - 6, 1e-3);
}

}  // namespace
}  // namespace world_map_window_test
