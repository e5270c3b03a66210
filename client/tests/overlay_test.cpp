// The overhead overlays: bars, name plates, emblems, bubbles, boards, the
// floor-item label, cut-ins, unit boxes and the skill-target list, read
// back from the draw lists they build with a fixed-advance font (advance 8,
// line height 16, glyph top 9 above the baseline).
#include <kelvanor/client_core/overlay.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::client_core::overlay {
namespace {

using game::Entity;
using game::EntityState;
using game::EntityType;
using models::enums::SkillEnum;
using ui_core::UiDrawCall;

// A quad's rectangle and colour.
struct Quad {
  float x = 0, y = 0, w = 0, h = 0;
  Color color{};
};

Quad quad_of(const UiDrawCall& call) {
  const auto& tl = call.vertices.at(0);
  const auto& br = call.vertices.at(3);
  return {tl.position[0], tl.position[1], br.position[0] - tl.position[0],
          br.position[1] - tl.position[1],
          Color{tl.color[0], tl.color[1], tl.color[2], tl.color[3]}};
}

bool is_white(const UiDrawCall& call) {
  return std::holds_alternative<ui_core::texture_ref::White>(call.texture);
}

std::vector<Quad> flat_quads(const DrawList& list) {
  std::vector<Quad> out;
  for (const auto& call : list) {
    if (is_white(call)) out.push_back(quad_of(call));
  }
  return out;
}

// The text runs drawn in their own colour (outline copies left out): the
// pen's x, the baseline and the number of glyphs.
struct Run {
  float x = 0, baseline = 0;
  std::size_t glyphs = 0;
  Color color{};
};

constexpr Color kOutline{0.0F, 0.0F, 0.0F, 1.0F};

std::vector<Run> text_runs(const DrawList& list) {
  std::vector<Run> out;
  for (const auto& call : list) {
    if (!std::holds_alternative<ui_core::texture_ref::FontAtlas>(call.texture)) continue;
    const auto& v = call.vertices.at(0);
    const Color color{v.color[0], v.color[1], v.color[2], v.color[3]};
    if (color == kOutline) continue;
    out.push_back({v.position[0] - 1.0F, v.position[1] + 9.0F, call.vertices.size() / 4, color});
  }
  return out;
}

std::vector<std::string> picture_paths(const DrawList& list) {
  std::vector<std::string> out;
  for (const auto& call : list) {
    if (const auto* path = std::get_if<ui_core::texture_ref::Path>(&call.texture)) {
      out.push_back(path->path);
    }
  }
  return out;
}

const Color kHpFill{0x10 / 255.0F, 0xEF / 255.0F, 0x21 / 255.0F, 1.0F};
const Color kHpLow{1.0F, 0.0F, 0.0F, 1.0F};
const Color kBorder{0x10 / 255.0F, 0x18 / 255.0F, 0x9C / 255.0F, 1.0F};
const Color kBackground{0x42 / 255.0F, 0x42 / 255.0F, 0x42 / 255.0F, 1.0F};

// ---- render_bar

struct BarCase {
  float fraction;
  float fill_width;
  Color fill;
};

TEST(RenderBar, FillIsClampedAndGoesLowBelowAQuarter) {
  const BarStyle style;  // 60 × 5, the HP bar's colours
  const std::vector<BarCase> cases{
      {1.5F, 58.0F, kHpFill}, {-0.2F, 0.0F, kHpLow},         {0.25F, 14.5F, kHpFill},
      {0.2F, 11.6F, kHpLow},  {std::nanf(""), 0.0F, kHpLow},
  };
  for (const auto& c : cases) {
    DrawList list;
    render_bar(100.0F, 40.0F, c.fraction, style, list);
    const auto quads = flat_quads(list);
    ASSERT_EQ(quads.size(), 3U) << c.fraction;
    EXPECT_FLOAT_EQ(quads[0].x, 70.0F);
    EXPECT_FLOAT_EQ(quads[0].y, 40.0F);
    EXPECT_FLOAT_EQ(quads[0].w, 60.0F);
    EXPECT_FLOAT_EQ(quads[0].h, 5.0F);
    EXPECT_EQ(quads[0].color, kBorder);
    EXPECT_FLOAT_EQ(quads[1].x, 71.0F);
    EXPECT_FLOAT_EQ(quads[1].y, 41.0F);
    EXPECT_FLOAT_EQ(quads[1].w, 58.0F);
    EXPECT_FLOAT_EQ(quads[1].h, 3.0F);
    EXPECT_EQ(quads[1].color, kBackground);
    EXPECT_FLOAT_EQ(quads[2].x, 71.0F);
    EXPECT_NEAR(quads[2].w, c.fill_width, 1e-4) << c.fraction;
    EXPECT_FLOAT_EQ(quads[2].h, 3.0F);
    EXPECT_EQ(quads[2].color, c.fill) << c.fraction;
  }
}

// ---- the scene

// Units with render entries, the settings, the hover record and the
// renderer's part (font, cached textures, a 320 × 240 screen).
struct Scene {
  static constexpr std::uint32_t kPlayer = 100;

  Scene() { state.world.entities.set_player_id(kPlayer); }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A unit whose entry stands at (x, y1) with its head 60 above.
  Entity& add(std::uint32_t id, EntityType type, std::uint16_t class_id, float x = 100.0F,
              float y1 = 100.0F) {
    state.world.entities.insert(
        Entity::new_(id, type, class_id, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150));
    RenderEntry e;
    e.id = id;
    e.x = x;
    e.y = y1;
    e.x0 = x - 20.0F;
    e.x1 = x + 20.0F;
    e.y0 = y1 - 60.0F;
    e.y1 = y1;
    e.head_offset = 60.0F;
    e.scale = 1.0F;
    units.push_back(e);
    return *state.world.entities.get_mut(id);
  }
  // The local player with full HP (100) and SP (50).
  Entity& add_player() {
    state.character.hp = state.character.max_hp = 100;
    state.character.sp = state.character.max_sp = 50;
    return add(kPlayer, EntityType::Player, 0);
  }

  [[nodiscard]] DrawList build() const {
    return build_overlay_list(state, config, hover, view, units, floor_items);
  }

  GameState state = GameState::create(false);
  client::config::Config config = client::config::Config::default_();
  HoverRecord hover;
  test_support::FakeFontAtlas font;
  std::set<std::string> textures;
  OverlayView view{font,
                   [this](const std::string& path) -> std::optional<ui_core::TextureSize> {
                     if (!textures.contains(path)) return std::nullopt;
                     return ui_core::TextureSize{24, 24};
                   },
                   320.0F,
                   240.0F,
                   nullptr,
                   {}};
  std::vector<RenderEntry> units;
  std::vector<RenderEntry> floor_items;
};

class Overlays : public ::testing::Test, public Scene {};

// ---- the focus unit

struct FocusCase {
  const char* what;
  std::function<std::uint32_t(Scene&)> setup;  // returns the focus unit
  std::vector<float> bar_tops;                 // one per bar drawn
  std::optional<float> name_baseline;
};

class FocusUnit : public Overlays, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusUnit, BarsAndNamePlate) {
  const auto& c = GetParam();
  hover.focus_unit = c.setup(*this);
  const auto list = build();
  const auto quads = flat_quads(list);
  std::vector<float> tops;
  for (std::size_t i = 0; i < quads.size(); i += 3) tops.push_back(quads[i].y);
  EXPECT_EQ(tops, c.bar_tops) << c.what;
  const auto runs = text_runs(list);
  if (c.name_baseline) {
    ASSERT_FALSE(runs.empty()) << c.what;
    EXPECT_FLOAT_EQ(runs[0].baseline, *c.name_baseline) << c.what;
  } else {
    EXPECT_TRUE(runs.empty()) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusUnit,
                         ::testing::Values(
                             // HP 100 .. 105, SP 105 .. 110; the plate after both bars; block 4
                             // draws no second pair.
                             FocusCase{"local player",
                                       [](Scene& s) {
                                         s.add_player().name = "Me";
                                         return Scene::kPlayer;
                                       },
                                       {100.0F, 105.0F},
                                       100.0F + 5.0F + 5.0F + 13.0F},
                             FocusCase{
                                 "monster with a known HP percentage",
                                 [](Scene& s) {
                                   auto& m = s.add(7, EntityType::Monster, 1002);
                                   m.name = "Poring";
                                   m.monster_information = game::mob_info::MobInfo{{}, {}, 50};
                                   return 7U;
                                 },
                                 {100.0F},
                                 100.0F + 5.0F + 13.0F},
                             FocusCase{"cloaked player keeps the plate, without bars",
                                       [](Scene& s) {
                                         auto& p = s.add(8, EntityType::Player, 0);
                                         p.name = "Sneak";
                                         p.hp = p.max_hp = 10;
                                         p.effect_state = 0x4;
                                         return 8U;
                                       },
                                       {},
                                       100.0F + 5.0F + 5.0F + 13.0F},
                             FocusCase{"class 111 never has a plate",
                                       [](Scene& s) {
                                         s.add(9, EntityType::Npc, 111).name = "Hidden";
                                         return 9U;
                                       },
                                       {},
                                       std::nullopt},
                             FocusCase{"unit without a known HP has no bar",
                                       [](Scene& s) {
                                         s.add(10, EntityType::Player, 0).name = "Other";
                                         return 10U;
                                       },
                                       {},
                                       100.0F + 5.0F + 5.0F + 13.0F},
                             FocusCase{"player on a siege map has no plate",
                                       [](Scene& s) {
                                         s.state.session.map_property_type = 3;
                                         s.add(11, EntityType::Player, 0).name = "Knight";
                                         return 11U;
                                       },
                                       {},
                                       std::nullopt},
                             FocusCase{"monster on a siege map keeps its plate",
                                       [](Scene& s) {
                                         s.state.session.map_property_flags = 0x4;
                                         s.add(12, EntityType::Monster, 1002).name = "Poring";
                                         return 12U;
                                       },
                                       {},
                                       100.0F + 5.0F + 5.0F + 13.0F},
                             FocusCase{"NPC on a siege map keeps its plate",
                                       [](Scene& s) {
                                         s.state.session.map_property_type = 3;
                                         s.add(13, EntityType::Npc, 60).name = "Guard";
                                         return 13U;
                                       },
                                       {},
                                       100.0F + 5.0F + 5.0F + 13.0F},
                             FocusCase{"hidden monster names",
                                       [](Scene& s) {
                                         s.config.display.hide_name_monster = true;
                                         s.add(14, EntityType::Monster, 1002).name = "Poring";
                                         return 14U;
                                       },
                                       {},
                                       std::nullopt}));

struct ColorCase {
  std::uint32_t option;
  bool gm_look;
  EntityType type;
  std::uint16_t class_id;
  Color expected;
};

TEST_F(Overlays, NameColourByFlagsThenLookThenType) {
  const std::vector<ColorCase> cases{
      {0x100000, true, EntityType::Player, 0, {1.0F, 0.0F, 0.0F, 1.0F}},
      {0x80000, true, EntityType::Player, 0, {1.0F, 0.392F, 0.722F, 1.0F}},
      {0, true, EntityType::Monster, 1002, {1.0F, 1.0F, 0.0F, 1.0F}},
      {0, false, EntityType::Npc, 60, {0.584F, 0.722F, 0.969F, 1.0F}},
      {0, false, EntityType::Monster, 1002, {1.0F, 0.765F, 0.765F, 1.0F}},
      {0, false, EntityType::Mercenary, 6017, {1.0F, 1.0F, 1.0F, 1.0F}},
  };
  for (const auto& c : cases) {
    units.clear();
    auto& unit = add(20, c.type, c.class_id);
    unit.name = "Name";
    unit.effect_state = c.option;
    unit.gm_look = c.gm_look;
    hover.focus_unit = 20;
    const auto runs = text_runs(build());
    ASSERT_EQ(runs.size(), 1U) << c.option;
    EXPECT_EQ(runs[0].color, c.expected) << c.option << " " << c.class_id;
    // Centred on the entry: four glyphs of 8.
    EXPECT_FLOAT_EQ(runs[0].x, 100.0F - 16.0F);
  }
}

TEST_F(Overlays, GuildLineAndEmblemBesideThePlate) {
  auto& unit = add(30, EntityType::Player, 0);
  unit.name = "Abc";          // 24 wide: from 88
  unit.guild_name = "Alpha";  // "<Alpha> [Chief]": 15 glyphs, 120 wide: from 40
  unit.position_name = "Chief";
  unit.guild_id = 5;
  unit.emblem_id = 2;
  hover.focus_unit = 30;
  const auto key = game::guild::emblem_texture_key(5, 2);

  // Not cached yet: no picture, the two lines all the same.
  auto list = build();
  EXPECT_TRUE(picture_paths(list).empty());
  auto runs = text_runs(list);
  ASSERT_EQ(runs.size(), 2U);
  const float y1 = 100.0F + 5.0F + 5.0F + 13.0F;
  EXPECT_FLOAT_EQ(runs[1].baseline, y1 + 16.0F);
  EXPECT_FLOAT_EQ(runs[1].x, 40.0F);
  EXPECT_EQ(runs[1].glyphs, 15U - 1U);  // the blank has no ink
  EXPECT_EQ(runs[1].color, (Color{0.8F, 1.0F, 0.753F, 1.0F}));

  textures.insert(key);
  list = build();
  ASSERT_EQ(picture_paths(list), std::vector<std::string>{key});
  for (const auto& call : list) {
    if (!std::holds_alternative<ui_core::texture_ref::Path>(call.texture)) continue;
    const auto q = quad_of(call);
    EXPECT_FLOAT_EQ(q.x, 40.0F - 24.0F - 3.0F);
    EXPECT_FLOAT_EQ(q.y, (y1 + y1 + 16.0F) / 2.0F - 12.0F);
    EXPECT_FLOAT_EQ(q.w, 24.0F);
    EXPECT_FLOAT_EQ(q.h, 24.0F);
  }
}

TEST(SecondPlateLine, GuildNameTitleOrMonsterDetails) {
  struct Case {
    std::optional<std::string> guild, title;
    bool gm_look;
    bool monster;
    std::optional<std::string> text;
    Color color;
  };
  const Color guild{0.8F, 1.0F, 0.753F, 1.0F};
  const Color gm{1.0F, 1.0F, 0.0F, 1.0F};
  const Color details{0.9F, 0.9F, 0.9F, 1.0F};
  const std::vector<Case> cases{
      {"Alpha", "", false, false, "<Alpha>", guild},
      {"Alpha", "Chief", false, true, "<Alpha> [Chief]", guild},
      {"Alpha", std::nullopt, true, false, "<Alpha>", gm},
      {std::nullopt, "Chief", false, false, std::nullopt, {}},
      {std::nullopt, std::nullopt, false, true, "Lv. 3 | HP: 50%", details},
  };
  for (const auto& c : cases) {
    auto unit = Entity::new_(1, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 150);
    unit.guild_name = c.guild;
    unit.position_name = c.title;
    unit.gm_look = c.gm_look;
    if (c.monster) unit.monster_information = game::mob_info::MobInfo{{}, 3, 50};
    const auto line = second_plate_line(unit);
    ASSERT_EQ(line.has_value(), c.text.has_value()) << c.title.value_or("-");
    if (!line) continue;
    EXPECT_EQ(line->first, *c.text);
    EXPECT_EQ(line->second, c.color);
  }
}

TEST_F(Overlays, BoldPlatesDrawBoldGlyphsWithThreeOutlinePasses) {
  EXPECT_EQ(bold_text("A b\xC3\xA9"), "\xEF\x81\x81\xEF\x80\xA0\xEF\x81\xA2\xC3\xA9");
  config.accessibility.bold_name_plates = true;
  font.scale_value = 2.0F;
  font.advance = 8.0F;
  add(40, EntityType::Player, 0).name = "Ab";
  hover.focus_unit = 40;
  const auto list = build();
  ASSERT_EQ(list.size(), 2U);
  // Three passes of eight copies of two glyphs, then the text.
  ASSERT_EQ(list[0].vertices.size(), 3U * 8U * 2U * 4U);
  ASSERT_EQ(list[1].vertices.size(), 2U * 4U);
  // The first copy sits one logical pixel left: two physical pixels (the
  // rounded scale) per offset unit.
  EXPECT_FLOAT_EQ(list[0].vertices[0].position[0] - list[1].vertices[0].position[0], -1.0F);
}

// ---- HP ratios and the persistent bars

TEST_F(Overlays, HpRatioTakesTheFirstRuleThatApplies) {
  struct Case {
    const char* what;
    std::function<std::uint32_t(Scene&)> setup;
    std::optional<float> expected;
  };
  const std::vector<Case> cases{
      {"local player",
       [](Scene& s) {
         s.state.character.hp = 30;
         s.state.character.max_hp = 120;
         return kPlayer;
       },
       0.25F},
      {"local player without max HP",
       [](Scene& s) {
         s.state.character.hp = 30;
         s.state.character.max_hp = 0;
         return kPlayer;
       },
       0.0F},
      {"homunculus record over its unit",
       [](Scene& s) {
         auto h = game::companion::HomunculusState::new_(50);
         h.hp = 10;
         h.max_hp = 40;
         s.state.companions.homunculus = std::move(h);
         s.add(50, EntityType::Homunculus, 6001).hp = 40;
         return 50U;
       },
       0.25F},
      {"unit not in view", [](Scene&) { return 51U; }, std::nullopt},
      {"monster HP and max",
       [](Scene& s) {
         s.add(52, EntityType::Monster, 1002).monster_information =
             game::mob_info::MobInfo{std::pair{30U, 60U}, {}, 10};
         return 52U;
       },
       0.5F},
      {"monster details without HP",
       [](Scene& s) {
         auto& m = s.add(53, EntityType::Monster, 1002);
         m.monster_information = game::mob_info::MobInfo{{}, 3, {}};
         m.hp = 5;
         m.max_hp = 10;
         return 53U;
       },
       std::nullopt},
      {"own HP",
       [](Scene& s) {
         auto& m = s.add(54, EntityType::Player, 0);
         m.hp = 3;
         m.max_hp = 4;
         return 54U;
       },
       0.75F},
      {"own max HP 0",
       [](Scene& s) {
         auto& m = s.add(55, EntityType::Player, 0);
         m.hp = 3;
         m.max_hp = 0;
         return 55U;
       },
       std::nullopt},
  };
  for (const auto& c : cases) {
    const auto id = c.setup(*this);
    EXPECT_EQ(entity_hp_ratio(state, id), c.expected) << c.what;
  }
}

TEST_F(Overlays, PersistentBarsOfPartyMembersCompanionsAndMonsters) {
  struct Case {
    const char* what;
    std::function<void(Entity&, Scene&)> setup;
    // Fill widths of the bars drawn over the unit, in order.
    std::vector<float> fills;
  };
  const std::vector<Case> cases{
      {"party member",
       [](Entity& u, Scene& s) {
         u.hp = 1;
         u.max_hp = 2;
         s.state.party.emplace().members.append({.account_id = u.id});
       },
       {29.0F}},
      {"party member listed by the account aliased to its unit",
       [](Entity& u, Scene& s) {
         u.hp = 1;
         u.max_hp = 2;
         s.state.world.entities.register_account_id(2000060, u.id);
         s.state.party.emplace().members.append({.account_id = 2000060});
       },
       {29.0F}},
      {"dead party member",
       [](Entity& u, Scene& s) {
         u.hp = u.max_hp = 2;
         u.state = EntityState::Dead;
         s.state.party.emplace().members.append({.account_id = u.id});
       },
       {}},
      {"fading party member",
       [](Entity& u, Scene& s) {
         u.hp = u.max_hp = 2;
         u.fade_out = game::EntityFade{0.1F, 1.0F};
         s.state.party.emplace().members.append({.account_id = u.id});
       },
       {}},
      {"dying party member",
       [](Entity& u, Scene& s) {
         u.hp = u.max_hp = 2;
         u.dead_pending = true;
         s.state.party.emplace().members.append({.account_id = u.id});
       },
       {}},
      {"stranger with a known HP", [](Entity& u, Scene&) { u.hp = u.max_hp = 2; }, {}},
      {"monster at half by percentage",
       [](Entity& u, Scene&) {
         u.type = EntityType::Monster;
         u.monster_information = game::mob_info::MobInfo{{}, {}, 50};
       },
       {29.0F}},
      {"cloaked monster",
       [](Entity& u, Scene&) {
         u.type = EntityType::Monster;
         u.monster_information = game::mob_info::MobInfo{{}, {}, 50};
         u.effect_state = 0x4000;
       },
       {}},
      {"mercenary without max SP",
       [](Entity& u, Scene& s) {
         auto m = game::companion::MercenaryState::new_(u.id);
         m.hp = m.max_hp = 10;
         m.sp = 5;
         m.max_sp = 0;
         s.state.companions.mercenary = std::move(m);
       },
       {58.0F, 0.0F}},
  };
  for (const auto& c : cases) {
    Scene scene;
    c.setup(scene.add(60, EntityType::Player, 0), scene);
    std::vector<float> fills;
    const auto quads = flat_quads(scene.build());
    for (std::size_t i = 2; i < quads.size(); i += 3) fills.push_back(quads[i].w);
    EXPECT_EQ(fills, c.fills) << c.what;
  }
}

TEST_F(Overlays, LocalPlayerBarsWhenAnotherUnitHasTheFocus) {
  add_player();
  state.character.sp = 25;
  add(70, EntityType::Npc, 60, 200.0F).name = "Guide";
  hover.focus_unit = 70;
  const auto quads = flat_quads(build());
  ASSERT_EQ(quads.size(), 6U);
  EXPECT_FLOAT_EQ(quads[0].y, 100.0F);
  EXPECT_EQ(quads[2].color, kHpFill);
  EXPECT_FLOAT_EQ(quads[3].y, 105.0F);
  EXPECT_FLOAT_EQ(quads[5].w, 29.0F);
}

TEST_F(Overlays, CastBarsOverTheHeadOfCastersShown) {
  struct Case {
    const char* what;
    bool show_others;
    std::optional<SkillEnum> skill;
    std::vector<std::uint32_t> casters_with_bars;
  };
  const std::vector<Case> cases{
      {"everyone", true, std::nullopt, {kPlayer, 80}},
      {"own cast only", false, std::nullopt, {kPlayer}},
      {"a cast that shows no bar", true, SkillEnum::KnBrandishspear, {}},
  };
  for (const auto& c : cases) {
    Scene scene;
    scene.config.display.show_other_cast_bars = c.show_others;
    scene.state.character.max_hp = scene.state.character.max_sp = 0;
    for (const std::uint32_t id : {kPlayer, 80U}) {
      auto& unit = scene.add(id, EntityType::Player, 0, id == kPlayer ? 100.0F : 200.0F);
      unit.cast_total = 2.0F;
      unit.cast_remaining = 0.5F;
      unit.skill_in_use = c.skill;
    }
    scene.hover.focus_unit = kPlayer;  // its HP and SP bars are 5 high
    std::vector<float> cast_centres;
    const auto quads = flat_quads(scene.build());
    for (std::size_t i = 0; i < quads.size(); i += 3) {
      // Cast bars are 7 high, with their bottom 2 above the head at 100 − 60.
      if (quads[i].h != 7.0F) continue;
      EXPECT_FLOAT_EQ(quads[i].y, 100.0F - 60.0F - 7.0F - 2.0F);
      EXPECT_FLOAT_EQ(quads[i + 2].w, 0.75F * 58.0F);
      cast_centres.push_back(quads[i].x + 30.0F);
    }
    std::vector<float> expected;
    for (const auto id : c.casters_with_bars) expected.push_back(id == kPlayer ? 100.0F : 200.0F);
    EXPECT_EQ(cast_centres, expected) << c.what;
  }
}

TEST_F(Overlays, ProgressBarOverThePlayer) {
  add_player();
  auto bar = game::progress_bar::ProgressBar::new_(1000);
  bar.elapsed_ms = 250;
  state.session.progress_bar = bar;
  const auto quads = flat_quads(build());
  ASSERT_EQ(quads.size(), 9U);  // HP, SP, then the progress bar
  EXPECT_FLOAT_EQ(quads[6].y, 100.0F - 60.0F - 9.0F);
  EXPECT_FLOAT_EQ(quads[6].h, 7.0F);
  EXPECT_FLOAT_EQ(quads[8].w, 0.25F * 58.0F);
}

TEST_F(Overlays, SiegeEmblemsOverPlayersAndGuildUnits) {
  state.session.map_property_type = 3;
  const std::vector<std::tuple<std::uint32_t, EntityType, std::uint16_t, std::uint32_t>> units_made{
      {90, EntityType::Player, 0, 0},      // emblem
      {91, EntityType::Npc, 1286, 0},      // guild unit: emblem
      {92, EntityType::Monster, 1002, 0},  // other class: none
      {93, EntityType::Player, 0, 0x2},    // hidden: none
  };
  for (const auto& [id, type, class_id, option] : units_made) {
    auto& unit = add(id, type, class_id, static_cast<float>(id));
    unit.guild_id = 7;
    unit.emblem_id = 1;
    unit.effect_state = option;
  }
  textures.insert(game::guild::emblem_texture_key(7, 1));
  std::vector<float> xs;
  for (const auto& call : build()) {
    if (std::holds_alternative<ui_core::texture_ref::Path>(call.texture)) {
      const auto q = quad_of(call);
      EXPECT_FLOAT_EQ(q.y, 100.0F - 60.0F - 24.0F - 4.0F);
      xs.push_back(q.x);
    }
  }
  EXPECT_EQ(xs, (std::vector<float>{90.0F - 12.0F, 91.0F - 12.0F}));
}

// ---- bubbles, boards, labels, cut-ins and boxes

TEST(SpeechBubble, WrapsCentresEveryLineAndSitsOnTheAnchor) {
  test_support::FakeFontAtlas font;  // line height 16
  struct Case {
    std::string text;
    float width, height;
    std::vector<float> line_widths;
  };
  const std::vector<Case> cases{
      // 21 characters are 168 wide: over the 150 limit, one word a line.
      {"aaaaaaaaaa bbbbbbbbbb cccccccccc", 88.0F, 56.0F, {80.0F, 80.0F, 80.0F}},
      {"hi", 24.0F, 24.0F, {16.0F}},
      {"", 8.0F, 8.0F, {}},
  };
  for (const auto& c : cases) {
    DrawList list;
    build_speech_bubble(c.text, 200.0F, 150.0F, font, list);
    ASSERT_FALSE(list.empty());
    const auto box = quad_of(list[0]);
    EXPECT_FLOAT_EQ(box.w, c.width) << c.text;
    EXPECT_FLOAT_EQ(box.h, c.height) << c.text;
    EXPECT_FLOAT_EQ(box.x, 200.0F - c.width / 2.0F);
    EXPECT_FLOAT_EQ(box.y + box.h, 150.0F);
    EXPECT_EQ(box.color, (Color{0.0F, 0.0F, 0.0F, 0.8F}));
    const auto runs = text_runs(list);
    ASSERT_EQ(runs.size(), c.line_widths.size()) << c.text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_FLOAT_EQ(runs[i].x, 200.0F - c.line_widths[i] / 2.0F);
      EXPECT_FLOAT_EQ(runs[i].baseline, box.y + 4.0F + 8.0F + 16.0F * static_cast<float>(i));
    }
  }
}

TEST_F(Overlays, BubblesOverUnitsAndTalkBoxes) {
  add(110, EntityType::Player, 0).chat_bubble = game::ChatBubble{"hi", 0.0F};
  state.world.talk_boxes[3] = TalkBoxBubble{{1.0F, 2.0F, 3.0F}, "yo", 1.0F};
  state.world.talk_boxes[4] = TalkBoxBubble{{9.0F, 9.0F, 9.0F}, "behind", 1.0F};
  view.project = [](const std::array<float, 3>& p) -> std::optional<std::array<float, 2>> {
    if (p[0] > 5.0F) return std::nullopt;
    return std::array<float, 2>{p[0] * 10.0F, p[2] * 10.0F};
  };
  std::vector<std::array<float, 2>> bottoms;
  for (const auto& call : build()) {
    if (!is_white(call)) continue;
    const auto q = quad_of(call);
    bottoms.push_back({q.x + q.w / 2.0F, q.y + q.h});
  }
  EXPECT_EQ(bottoms, (std::vector<std::array<float, 2>>{{100.0F, 100.0F - 60.0F - 10.0F},
                                                        {10.0F, 30.0F - 20.0F}}));
}

TEST_F(Overlays, VendingAndChatRoomBoardsAboveTheHead) {
  add(120, EntityType::Player, 0, 100.0F).shop_sign = "Cheap potions";
  add(121, EntityType::Player, 0, 250.0F);
  state.chat_rooms.upsert({"Party!", 1, 121, 20, 3, 1});
  state.chat_rooms.upsert({"Nobody here", 2, 999, 20, 3, 1});  // owner not in view
  const auto list = build();
  // Each board without its pictures: a body and four edges.
  const auto quads = flat_quads(list);
  ASSERT_EQ(quads.size(), 10U);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& body = quads[i * 5];
    EXPECT_FLOAT_EQ(body.x, (i == 0 ? 100.0F : 250.0F) - 70.0F);
    EXPECT_FLOAT_EQ(body.y, 100.0F - 60.0F - 5.0F - 32.0F);
    EXPECT_FLOAT_EQ(body.w, 140.0F);
    EXPECT_FLOAT_EQ(body.h, 32.0F);
  }
  // The room's title carries its member count.
  const auto runs = text_runs(list);
  ASSERT_EQ(runs.size(), 2U);
  EXPECT_EQ(runs[1].glyphs, std::string("Party!(3/20)").size());
}

// The board is drawn with the room's type byte as the registry keeps it: a
// room with a password shows the closed sign, a type 3 room no count.
TEST_F(Overlays, ChatRoomBoardFollowsTheRoomsTypeByte) {
  struct Case {
    std::uint8_t type;
    const char* icon;
    std::string sign;
  };
  const Case cases[] = {
      {0, "data/texture/유저인터페이스/chat_close.bmp", "Party!(3/20)"},
      {1, "data/texture/유저인터페이스/chat_open.bmp", "Party!(3/20)"},
      {3, "data/texture/유저인터페이스/chat_open.bmp", "Party!"},
  };
  textures = {"data/texture/유저인터페이스/chat_open.bmp",
              "data/texture/유저인터페이스/chat_close.bmp"};
  add(121, EntityType::Player, 0, 250.0F);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    state.chat_rooms.upsert({"Party!", 1, 121, 20, 3, c.type});
    const auto list = build();
    EXPECT_EQ(picture_paths(list), std::vector<std::string>{c.icon});
    // With its icon the sign's text is drawn in black: every glyph counts.
    std::size_t glyphs = 0;
    for (const auto& call : list) {
      if (std::holds_alternative<ui_core::texture_ref::FontAtlas>(call.texture)) {
        glyphs += call.vertices.size() / 4;
      }
    }
    EXPECT_EQ(glyphs, c.sign.size());
  }
}

TEST_F(Overlays, HoveredFloorItemLabelBelowTheItem) {
  state.tables.messages.texts.resize(184);
  state.tables.messages.texts[183] = "%s: %d";
  game::FloorItem item;
  item.object_id = 5;
  item.name = "Apple";
  item.amount = 3;
  state.world.floor_items.insert_or_assign(5, item);
  RenderEntry e;
  e.id = 5;
  e.x = 60.0F;
  e.y = 80.0F;
  e.scale = 0.5F;
  floor_items.push_back(e);
  EXPECT_TRUE(text_runs(build()).empty());  // not hovered
  hover.hovered_floor_item = 5;
  const auto runs = text_runs(build());
  ASSERT_EQ(runs.size(), 1U);
  EXPECT_FLOAT_EQ(runs[0].baseline, 80.0F + 14.0F);
  EXPECT_FLOAT_EQ(runs[0].x, 60.0F - 8.0F * 8.0F / 2.0F);  // "Apple: 3"
  EXPECT_EQ(runs[0].color, (Color{1.0F, 0.937F, 0.584F, 1.0F}));
  state.world.floor_items.clear();  // picked up since
  EXPECT_TRUE(text_runs(build()).empty());
}

TEST_F(Overlays, CutInsNeverLeaveTheScreen) {
  struct Case {
    std::size_t slot;
    std::uint32_t w, h;
    float x, y;
  };
  const std::vector<Case> cases{
      {0, 100, 50, 0.0F, 190.0F}, {1, 100, 50, 110.0F, 190.0F}, {2, 100, 50, 220.0F, 190.0F},
      {2, 400, 50, 0.0F, 190.0F}, {1, 100, 300, 110.0F, 0.0F},
  };
  for (const auto& c : cases) {
    state.cutins = {};
    state.cutins[c.slot] = "face";
    view.texture_size = [&c](const std::string& path) -> std::optional<ui_core::TextureSize> {
      if (path.find("illust/face.bmp") == std::string::npos) return std::nullopt;
      return ui_core::TextureSize{c.w, c.h};
    };
    const auto list = build();
    ASSERT_EQ(list.size(), 1U);
    const auto q = quad_of(list[0]);
    EXPECT_FLOAT_EQ(q.x, c.x) << c.slot << " " << c.w;
    EXPECT_FLOAT_EQ(q.y, c.y) << c.slot << " " << c.h;
    EXPECT_FLOAT_EQ(q.w, static_cast<float>(c.w));
  }
  // Not loaded yet: nothing, and a board still gets its plain frame.
  view.texture_size = nullptr;
  EXPECT_TRUE(build().empty());
  add(1, EntityType::Player, 0).shop_sign = "Shop";
  EXPECT_EQ(flat_quads(build()).size(), 5U);
}

TEST_F(Overlays, UnitBoxesFiveQuadsPerEntryUnitsFirst) {
  add(130, EntityType::Player, 0, 100.0F);
  add(131, EntityType::Monster, 1002, 200.0F);
  RenderEntry item;
  item.id = 1;
  item.x0 = 10.0F;
  item.y0 = 20.0F;
  item.x1 = 30.0F;
  item.y1 = 35.0F;
  item.x = 20.0F;
  item.y = 35.0F;
  floor_items.push_back(item);
  EXPECT_TRUE(flat_quads(build()).empty());
  state.show_unit_boxes = true;
  const auto quads = flat_quads(build());
  ASSERT_EQ(quads.size(), 15U);
  const std::span<const Quad> f = std::span(quads).subspan(10);
  EXPECT_FLOAT_EQ(quads[0].x, 80.0F);  // the first unit's top edge
  EXPECT_FLOAT_EQ(quads[5].x, 180.0F);
  const std::vector<std::array<float, 4>> expected{
      {10, 20, 20, 1}, {10, 34, 20, 1}, {10, 20, 1, 15}, {29, 20, 1, 15}, {17, 32, 6, 6}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ((std::array<float, 4>{f[i].x, f[i].y, f[i].w, f[i].h}), expected[i]) << i;
    EXPECT_EQ(f[i].color, (Color{1.0F, 0.0F, 0.0F, 0.7F}));
  }
}

TEST_F(Overlays, BlocksComeInTheirOrder) {
  state.cutins[0] = "face";
  textures.insert("data/texture/유저인터페이스/illust/face.bmp");
  auto& unit = add_player();
  unit.name = "Me";
  unit.chat_bubble = game::ChatBubble{"hello", 0.0F};
  unit.shop_sign = "Shop";
  hover.focus_unit = kPlayer;
  state.show_unit_boxes = true;
  const auto list = build();
  ASSERT_GT(list.size(), 10U);
  EXPECT_TRUE(std::holds_alternative<ui_core::texture_ref::Path>(list[0].texture));
  // Then the bars (a 60 wide border first), the plate, the bubble, the
  // board and finally the boxes.
  EXPECT_FLOAT_EQ(quad_of(list[1]).w, 60.0F);
  std::vector<float> widths;
  for (const auto& q : flat_quads(list)) widths.push_back(q.w);
  ASSERT_EQ(widths.size(), 6U + 1U + 5U + 5U);
  EXPECT_FLOAT_EQ(widths[6], 5.0F * 8.0F + 8.0F);  // the bubble
  EXPECT_FLOAT_EQ(widths[7], 140.0F);              // the board
  EXPECT_FLOAT_EQ(widths[12], 40.0F);              // the unit box's top edge
  EXPECT_FLOAT_EQ(quad_of(list.back()).w, 6.0F);
}

// ---- the skill-target list

TEST(SkillTarget, BoxNamesTheAimedSkillAndTheCursorShowsTheLevel) {
  struct Case {
    std::uint16_t level;
    bool learned;
    std::string label;
    std::string name_box;
  };
  const std::vector<Case> cases{
      {0, true, "Lv 0", "SM_BASH"},
      {3, true, "Lv 3", "SM_BASH(Lv 3)"},
      {3, false, "Lv 3", ""},
  };
  for (const auto& c : cases) {
    Scene scene;
    auto& state = scene.state;
    scene.view.cursor = {40.0, 60.0};
    EXPECT_TRUE(build_skill_target_list(state, scene.config, scene.view).empty());
    state.actions.targeting_mode = 0;
    state.actions.targeting_skill = static_cast<std::uint16_t>(SkillEnum(SkillEnum::SmBash).id());
    state.actions.targeting_level = c.level;
    if (c.learned) {
      game::skill::SkillData data;
      data.skill = SkillEnum::SmBash;
      data.level = 5;
      state.skills.add_skill(data);
    }
    const auto list = build_skill_target_list(state, scene.config, scene.view);
    const auto runs = text_runs(list);
    ASSERT_EQ(runs.size(), c.name_box.empty() ? 1U : 2U) << c.level;
    EXPECT_FLOAT_EQ(runs[0].x, 60.0F);
    EXPECT_FLOAT_EQ(runs[0].baseline, 62.0F);
    EXPECT_EQ(runs[0].glyphs, c.label.size() - 1);  // the blank has no ink
    if (c.name_box.empty()) continue;
    const float tw = 8.0F * static_cast<float>(c.name_box.size()) + 8.0F;
    const auto box = flat_quads(list).at(0);
    EXPECT_FLOAT_EQ(box.x, std::floor((320.0F - tw) / 2.0F));
    EXPECT_FLOAT_EQ(box.y, 80.0F);
    EXPECT_FLOAT_EQ(box.w, tw);
    EXPECT_FLOAT_EQ(box.h, 24.0F);
    EXPECT_FLOAT_EQ(runs[1].x, box.x + 4.0F);
    EXPECT_FLOAT_EQ(runs[1].baseline, 92.0F);
    EXPECT_EQ(runs[1].color, (Color{0.0F, 1.0F, 0.0F, 1.0F}));
  }
}

}  // namespace
}  // namespace kelvanor::client_core::overlay
