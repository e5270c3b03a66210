// Units, carts and falcons in the scene: who is visible to whom, shadows and
// silhouettes, the body's alpha and tint, and the afterimages of a moving
// unit.
#include "support/fake_effect_holder.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/game/shadow.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace kelvanor::client_core::unit_scene_test {
namespace {

using game::Entity;
using game::EntityState;
using game::EntityType;
using renderer::SpriteBatch;

constexpr std::uint32_t kUnit = 7;
constexpr float kScale = 2.0F;
constexpr std::array<std::uint32_t, 2> kBodySize{10, 20};
constexpr std::array<std::uint32_t, 2> kShadowSize{30, 6};

// Sixteen rows (groups 0 and 1) of eight frames each showing image 0.
formats::act::ActFile rows_of_frames() {
  formats::act::ActFile act;
  for (int row = 0; row < 16; ++row) {
    formats::act::Action action;
    for (int f = 0; f < 8; ++f) {
      formats::act::Motion frame;
      frame.layers.emplace_back();
      action.frames.push_back(frame);
    }
    act.actions.push_back(action);
  }
  return act;
}

// A body of one 10 × 20 quad with a 30 × 6 shadow.
SharedSprite body_with_shadow() {
  renderer::EntitySprite sprite;
  sprite.body_textures = kelvanor::test_support::textures_of_sizes({kBodySize}, 1);
  sprite.body_animation = rows_of_frames();
  renderer::SpriteLayer shadow;
  shadow.textures = kelvanor::test_support::textures_of_sizes({kShadowSize}, 1);
  shadow.animation = rows_of_frames();
  sprite.shadow = shadow;
  return std::make_shared<UnitSprite>(std::move(sprite));
}

float width_of(const SpriteBatch& b) {
  return b.vertices[1].position[0] - b.vertices[0].position[0];
}

std::array<float, 4> colour_of(const SpriteBatch& b) {
  const auto& c = b.vertices[0].color;
  return {c[0], c[1], c[2], c[3]};
}

RenderEntry entry_for(std::uint32_t id, std::uint8_t kind = kEntryUnit) {
  RenderEntry e;
  e.id = id;
  e.kind = kind;
  e.x = 100.0F;
  e.y = 100.0F;
  e.depth = 0.5F;
  e.scale = kScale;
  e.head_offset = 40.0F;
  return e;
}

struct Scene {
  std::unique_ptr<App> app =
      App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  GameState& state = app->game.game_state;

  Entity& add_unit(std::uint32_t id, std::uint16_t job = 7) {
    state.world.entities.insert(
        Entity::new_(id, EntityType::Player, job, 1, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150));
    state.sprites.unit_sprites[id] = body_with_shadow();
    return *state.world.entities.get_mut(id);
  }
  void make_player(std::uint32_t id) { state.world.entities.set_player_id(id); }
  void add_party_member(std::uint32_t id) {
    if (!state.party) state.party.emplace("party");
    game::party::PartyMember member;
    member.account_id = id;
    state.party->members.append(member);
  }
  void grant_clairvoyance() {
    game::ActiveStatus status;
    status.status_id = kClairvoyanceStatus;
    state.character.active_statuses.push_back(status);
  }
  // The frame's sprite lists as batches.
  struct Drawn {
    std::vector<renderer::SpriteBatch> shadows;
    std::vector<renderer::SpriteBatch> actors;
    std::vector<renderer::SpriteBatch> silhouettes;
  };
  // The lists once the renderer asked for the silhouettes.
  Drawn draw(const RenderEntry& entry) {
    ComposedFrame frame;
    if (entry.kind == kEntryUnit) {
      app->draw_unit_entry(entry, frame);
    } else {
      app->draw_attached_entry(entry, frame);
    }
    complete_silhouettes(frame);
    return {renderer::batches_of(frame.shadows), renderer::batches_of(frame.actors),
            renderer::batches_of(frame.silhouettes)};
  }
  // Measures the unit's frame into its own composition, as the frame's
  // render list does before the scene is drawn.
  void measure(const RenderEntry& entry) {
    auto& frames = app->assets.scene_storage.unit_frames;
    auto& own = frames.entry_at(*state.world.entities.place_of(entry.id), entry.id);
    own.listed = ++frames.lists;
    own.sprite = state.sprites.unit_sprites.at(entry.id);
    const auto* unit = state.world.entities.get(entry.id);
    (void)own.sprite->measure({}, true, entry.view_direction, unit->head_direction,
                              {entry.x, entry.y}, entry.depth, entry.scale, 768, own.frame);
  }
};

// Every corner's place, in batch order.
std::vector<std::array<float, 3>> corners_of(const std::vector<SpriteBatch>& batches) {
  std::vector<std::array<float, 3>> out;
  for (const auto& b : batches) {
    for (const auto& v : b.vertices) out.push_back({v.position[0], v.position[1], v.position[2]});
  }
  return out;
}

TEST(UnitVisibility, OneRowPerCase) {
  const float cloaked = 100.0F / 255.0F;
  struct Case {
    const char* name;
    std::uint32_t option;
    bool own, party, clair;
    std::optional<UnitVisibility> expected;
  };
  const Case cases[] = {
      {"hiding, own", 0x2, true, false, false, UnitVisibility{true, false, false, 1.0F, true}},
      {"hiding, own, seeing", 0x2, true, false, true,
       UnitVisibility{true, false, false, 1.0F, true}},
      {"hiding, party, seeing", 0x2, false, true, true,
       UnitVisibility{false, false, true, 1.0F, false}},
      {"hiding, party", 0x2, false, true, false, std::nullopt},
      {"hiding and cloaking, stranger", 0x6, false, false, false, std::nullopt},
      {"plain", 0x0, false, false, false, UnitVisibility{true, true, false, 1.0F, false}},
      {"other bits only", 0x10, false, false, true, UnitVisibility{true, true, false, 1.0F, false}},
      {"cloaking, stranger, seeing", 0x4, false, false, true,
       UnitVisibility{false, false, true, 1.0F, false}},
      {"chase walk, stranger", 0x4000, false, false, false, std::nullopt},
      {"cloaking, party", 0x4, false, true, false,
       UnitVisibility{false, false, false, cloaked, false}},
      {"chase walk, own, seeing", 0x4000, true, false, true,
       UnitVisibility{false, false, false, cloaked, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unit_visibility(c.option, c.own, c.party, c.clair), c.expected) << c.name;
  }
}

TEST(UnitEntry, VisibilityDecidesShadowSilhouetteBodyAlphaAndTint) {
  const float cloaked = 100.0F / 255.0F;
  using Colour = std::array<float, 4>;
  struct Case {
    const char* name;
    std::uint32_t option = 0;
    bool own = false;
    bool party = false;
    bool clair = false;
    EntityState state = EntityState::Standing;
    std::uint16_t job = 7;
    bool fading = false;
    bool shadow = false;
    bool silhouette = false;
    std::optional<Colour> body;  // none: no body
    bool held = false;           // locked by a blade stop
  };
  const float grey = 64.0F / 255.0F;
  const Case cases[] = {
      {"local player hiding shows only its shadow", 0x2, true, false, false, EntityState::Standing,
       7, false, true, false, std::nullopt},
      {"another player hiding is invisible", 0x2, false, false, false, EntityState::Standing, 7,
       false, false, false, std::nullopt},
      {"clairvoyance shows a hiding player black without shadow", 0x2, false, false, true,
       EntityState::Standing, 7, false, false, false, Colour{0, 0, 0, 1}},
      {"a plain unit has everything", 0, false, false, false, EntityState::Standing, 7, false, true,
       true, Colour{1, 1, 1, 1}},
      {"a cloaked stranger is invisible", 0x4, false, false, false, EntityState::Standing, 7, false,
       false, false, std::nullopt},
      {"clairvoyance shows a cloaked stranger black", 0x4, false, false, true,
       EntityState::Standing, 7, false, false, false, Colour{0, 0, 0, 1}},
      {"a cloaked party member is faint", 0x4, false, true, false, EntityState::Standing, 7, false,
       false, false, Colour{1, 1, 1, cloaked}},
      {"the local player chase walking is faint", 0x4000, true, false, false, EntityState::Standing,
       7, false, false, false, Colour{1, 1, 1, cloaked}},
      {"a sitting unit has no shadow", 0, false, false, false, EntityState::Sitting, 7, false,
       false, true, Colour{1, 1, 1, 1}},
      {"a sitting hovering job keeps its shadow", 0, false, false, false, EntityState::Sitting,
       kHoveringJob, false, true, true, Colour{1, 1, 1, 1}},
      {"a dead unit has neither shadow nor silhouette", 0, false, false, false, EntityState::Dead,
       7, false, false, false, Colour{1, 1, 1, 1}},
      {"a fading unit loses shadow and silhouette", 0, false, false, false, EntityState::Standing,
       7, true, false, false, Colour{1, 1, 1, 0.25F}},
      {"a unit held by a blade stop is drawn grey", 0, false, false, false, EntityState::Standing,
       7, false, true, true, Colour{grey, grey, grey, 1}, true},
  };
  for (const auto& c : cases) {
    Scene scene;
    auto& unit = scene.add_unit(kUnit, c.job);
    unit.effect_state = c.option;
    unit.state = c.state;
    if (c.fading) unit.fade_out = game::EntityFade{0.75F, 1.0F};
    unit.incapacitated = c.held;
    if (c.own) scene.make_player(kUnit);
    if (c.party) scene.add_party_member(kUnit);
    if (c.clair) scene.grant_clairvoyance();
    const auto frame = scene.draw(entry_for(kUnit));

    EXPECT_EQ(!frame.shadows.empty(), c.shadow) << c.name;
    if (!frame.shadows.empty()) {
      EXPECT_FLOAT_EQ(width_of(frame.shadows[0]),
                      kShadowSize[0] * kScale * 1.2F * game::shadow::shadow_size(c.job))
          << c.name;
    }
    EXPECT_EQ(!frame.silhouettes.empty(), c.silhouette) << c.name;
    EXPECT_EQ(!frame.actors.empty(), c.body.has_value()) << c.name;
    if (c.body && !frame.actors.empty()) {
      const auto colour = colour_of(frame.actors[0]);
      for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(colour[k], (*c.body)[k], 1e-6) << c.name;
      EXPECT_FLOAT_EQ(width_of(frame.actors[0]), kBodySize[0] * kScale) << c.name;
    }
  }
}

TEST(UnitEntry, AMeasuredFrameLeavesItsSilhouetteToTheRendererUnlessTheBodyMovedIt) {
  struct Case {
    const char* name;
    std::uint16_t job;
    bool lifted;  // the body composes its frame raised
  };
  for (const auto& c : {Case{"standing", 7, false}, Case{"hovering", kHoveringJob, true}}) {
    Scene scene;
    auto& unit = scene.add_unit(kUnit, c.job);
    unit.hover.height = 10;
    const auto entry = entry_for(kUnit);
    const auto alone = scene.draw(entry);
    scene.measure(entry);
    ComposedFrame frame;
    scene.app->draw_unit_entry(entry, frame);
    // A frame the body left as measured waits; a raised one is laid out
    // at once, from the frame composed again where the unit stands.
    EXPECT_EQ(frame.silhouette_requests.size(), c.lifted ? 0U : 1U) << c.name;
    EXPECT_EQ(frame.silhouettes.empty(), !c.lifted) << c.name;
    complete_silhouettes(frame);
    EXPECT_TRUE(frame.silhouette_requests.empty()) << c.name;
    EXPECT_EQ(corners_of(renderer::batches_of(frame.silhouettes)), corners_of(alone.silhouettes))
        << c.name;
    EXPECT_EQ(corners_of(renderer::batches_of(frame.actors)), corners_of(alone.actors)) << c.name;
    EXPECT_EQ(corners_of(renderer::batches_of(frame.shadows)), corners_of(alone.shadows)) << c.name;

    // The next frame, a step to the right: what the entry kept of the last
    // place is laid out anew.
    auto moved = entry;
    moved.x += 1.0F;
    Scene fresh;
    fresh.add_unit(kUnit, c.job).hover.height = 10;
    const auto there = fresh.draw(moved);
    scene.measure(moved);
    frame = {};
    scene.app->draw_unit_entry(moved, frame);
    complete_silhouettes(frame);
    EXPECT_EQ(corners_of(renderer::batches_of(frame.shadows)), corners_of(there.shadows)) << c.name;
    EXPECT_EQ(corners_of(renderer::batches_of(frame.actors)), corners_of(there.actors)) << c.name;
    EXPECT_EQ(corners_of(renderer::batches_of(frame.silhouettes)), corners_of(there.silhouettes))
        << c.name;
  }
}

TEST(UnitEntry, HoveringJobIsLiftedByItsHoverAndAilmentsTintTheBody) {
  Scene scene;
  auto& hover = scene.add_unit(1, kHoveringJob);
  hover.hover.height = 10;
  hover.hover.angle = 90;
  auto& frozen = scene.add_unit(2);
  frozen.body_state = 2;
  ComposedFrame frame;  // camera distance 200 without a renderer
  scene.app->draw_unit_entry(entry_for(1), frame);
  // 400 × (10 + 4 × sin 90°) / 200 pixels higher; the body quad is centred
  // on its anchor.
  const auto body = renderer::batches_of(frame.actors).at(0);
  const float centre_y = (body.vertices[0].position[1] + body.vertices[2].position[1]) / 2.0F;
  EXPECT_NEAR(centre_y, 100.0F - 28.0F, 1e-3);

  frame = {};
  scene.app->draw_unit_entry(entry_for(2), frame);
  const auto colour = colour_of(renderer::batches_of(frame.actors).at(0));
  EXPECT_NEAR(colour[0], 0.0F, 1e-6);
  EXPECT_NEAR(colour[1], 128.0F / 255.0F, 1e-6);
  EXPECT_NEAR(colour[2], 1.0F, 1e-6);
}

TEST(FollowerEntry, HiddenOrCloakedOwnersHideTheirCartsAndFalcons) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    std::uint32_t option;
    bool fading;
    bool drawn;
  };
  const Case cases[] = {
      {"cart of a plain owner", kEntryCart, 0, false, true},
      {"falcon of a plain owner", kEntryFalcon, 0, false, true},
      {"cart of a hiding owner", kEntryCart, 0x2, false, false},
      {"cart of a cloaked owner", kEntryCart, 0x4, false, false},
      {"falcon of a chase-walking owner", kEntryFalcon, 0x4000, false, false},
      {"cart of a fading owner", kEntryCart, 0, true, true},
  };
  for (const auto& c : cases) {
    Scene scene;
    auto& owner = scene.add_unit(kUnit);
    owner.effect_state = c.option;
    if (c.fading) owner.fade_out = game::EntityFade{0.5F, 1.0F};
    auto cart = std::make_shared<CartVisual>();
    cart->sprite = body_with_shadow();
    scene.state.sprites.carts[kUnit] = cart;
    auto falcon = std::make_shared<FalconVisual>();
    falcon->sprite = body_with_shadow();
    scene.state.sprites.falcons[kUnit] = falcon;
    const auto frame = scene.draw(entry_for(kUnit, c.kind));
    EXPECT_TRUE(frame.shadows.empty()) << c.name;
    EXPECT_EQ(!frame.actors.empty(), c.drawn) << c.name;
    // A silhouette only at full fade.
    EXPECT_EQ(!frame.silhouettes.empty(), c.drawn && !c.fading) << c.name;
    if (!frame.actors.empty()) {
      EXPECT_FLOAT_EQ(colour_of(frame.actors[0])[3], c.fading ? 0.5F : 1.0F) << c.name;
    }
  }
  Scene scene;  // no owner: nothing
  auto cart = std::make_shared<CartVisual>();
  cart->sprite = body_with_shadow();
  scene.state.sprites.carts[kUnit] = cart;
  EXPECT_TRUE(scene.draw(entry_for(kUnit, kEntryCart)).actors.empty());
}

std::vector<std::uint32_t> ghost_frames(const App& app) {
  std::vector<std::uint32_t> out;
  for (const auto& s : app.assets.effect_holder.afterimages()) out.push_back(s.state.frame);
  return out;
}

TEST(Afterimages, MovingUnitLeavesAGhostOfEveryFrameItPassed) {
  Scene scene;
  auto& unit = scene.add_unit(kUnit);
  unit.state = EntityState::Moving;
  auto& holder = scene.app->assets.effect_holder;
  testing::FakeEffects fx(holder);
  fx.spawn(models::enums::EffectId::Hit1, kUnit)->afterimage =
      effects::AfterimageParams{0.8F, 0.05F, {255, 51, 0}};
  auto& clock = scene.app->game.sprite_animation_clocks[kUnit];
  clock.group = 1;
  clock.frame = 3;

  scene.draw(entry_for(kUnit));
  EXPECT_EQ(ghost_frames(*scene.app), (std::vector<std::uint32_t>{3}));
  clock.frame = 6;
  scene.draw(entry_for(kUnit));
  EXPECT_EQ(ghost_frames(*scene.app), (std::vector<std::uint32_t>{3, 4, 5, 6}));
  // The same frame again leaves none.
  scene.draw(entry_for(kUnit));
  EXPECT_EQ(ghost_frames(*scene.app), (std::vector<std::uint32_t>{3, 4, 5, 6}));
  // An earlier frame starts a new run.
  clock.frame = 1;
  scene.draw(entry_for(kUnit));
  EXPECT_EQ(ghost_frames(*scene.app), (std::vector<std::uint32_t>{3, 4, 5, 6, 1}));

  const auto& first = holder.afterimages().front();
  EXPECT_FLOAT_EQ(first.alpha, 0.8F);
  EXPECT_FLOAT_EQ(first.fade_per_second, 3.0F);
  EXPECT_EQ(first.unit_id, kUnit);
  EXPECT_EQ(first.state.group, 1U);

  // Standing: nothing new, but every ghost is still drawn before the body,
  // additive, coloured and as faint as it is.
  unit.state = EntityState::Standing;
  clock.frame = 7;
  const auto frame = scene.draw(entry_for(kUnit));
  EXPECT_EQ(ghost_frames(*scene.app), (std::vector<std::uint32_t>{3, 4, 5, 6, 1}));
  ASSERT_EQ(frame.actors.size(), 6U);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(frame.actors[i].additive) << i;
    const auto colour = colour_of(frame.actors[i]);
    EXPECT_NEAR(colour[0], 1.0F, 1e-6);
    EXPECT_NEAR(colour[1], 0.2F, 1e-6);
    EXPECT_NEAR(colour[2], 0.0F, 1e-6);
    EXPECT_NEAR(colour[3], 0.8F, 1e-6);
  }
  EXPECT_FALSE(frame.actors[5].additive);
  EXPECT_EQ(colour_of(frame.actors[5]), (std::array<float, 4>{1, 1, 1, 1}));
}

TEST(Afterimages, NoneWithoutParametersAndTheyFadeWithTime) {
  Scene scene;
  auto& unit = scene.add_unit(kUnit);
  unit.state = EntityState::Moving;
  scene.draw(entry_for(kUnit));
  auto& holder = scene.app->assets.effect_holder;
  EXPECT_TRUE(holder.afterimages().empty());

  testing::FakeEffects fx(holder);
  fx.spawn(models::enums::EffectId::Hit1, kUnit)->afterimage =
      effects::AfterimageParams{0.5F, 0.1F, {255, 255, 255}};
  scene.draw(entry_for(kUnit));
  ASSERT_EQ(holder.afterimages().size(), 1U);
  // 6 alpha a second: 0.2 left after 0.05 s, gone after 0.1 s.
  holder.age_afterimages(0.05F);
  ASSERT_EQ(holder.afterimages().size(), 1U);
  EXPECT_NEAR(holder.afterimages()[0].alpha, 0.2F, 1e-6);
  holder.age_afterimages(0.05F);
  EXPECT_TRUE(holder.afterimages().empty());
}

}  // namespace
}  // namespace kelvanor::client_core::unit_scene_test
