// Model arrivals, sprite retries and trap models, with the window and
// renderer under Xvfb and archives made in the test.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/trap_models.hpp>
#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/rsm_writer.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "scene_fixture.hpp"
#include "support/map_archive.hpp"
#include "support/receive_event.hpp"
#include "support/skinned_model_file.hpp"

namespace kelvanor::client_core {
namespace {

using game::Entity;
using game::EntityType;
using game::gr2_model::gr2_model_path;
using test_support::LogCapture;
using testing::skinned_model_file;
using testing::SkinnedModelLayout;

constexpr std::uint16_t kModelClass = 1900;

std::vector<std::string> warnings_of(LogCapture& log, std::string_view target) {
  std::vector<std::string> out;
  for (auto& line : log.lines()) {
    if (line.level == spdlog::level::warn && line.target == target) out.push_back(line.text);
  }
  return out;
}

// The retry lines logged so far, sorted (units are retried in the
// collection's order).
std::vector<std::string> retry_lines(LogCapture& log) {
  std::vector<std::string> out;
  for (auto& text : log.texts(spdlog::level::info)) {
    if (text.starts_with("Retrying")) out.push_back(text);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class ModelArrivals : public ::testing::Test {
 protected:
  // Opens the archive and starts the loader over it.
  void open(const testing::ArchiveFiles& files) {
    // A new file each time: an archive is never written over.
    const auto name = "data" + std::to_string(++archives) + ".grf";
    app->assets.archive = testing::write_archive(dir.path() / name, files);
    ASSERT_TRUE(app->assets.archive);
    auto loader = Gr2Loader::spawn(app->assets.archive);
    ASSERT_TRUE(loader);
    app->assets.model_loader.emplace(std::move(*loader));
    // The models' units and their emblems are of the map on screen.
    app->game.game_state.session.screen = screen::kInGame;
  }
  GameState& state() { return app->game.game_state; }
  void add_unit(std::uint32_t id, std::uint16_t class_id = kModelClass) {
    state().world.entities.insert(
        Entity::new_(id, EntityType::Monster, class_id, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 150));
  }
  void show(std::uint32_t id, std::uint16_t class_id = kModelClass) {
    app->load_entity_sprite(id, EntityType::Monster, class_id, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  // Runs the arrival step until `unit` waits no more.
  void arrive(std::uint32_t unit) {
    auto& loader = *app->assets.model_loader;
    for (int i = 0; i < 5000 && loader.is_waiting(unit); ++i) {
      app->take_model_arrivals();
      if (loader.is_waiting(unit)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(loader.is_waiting(unit)) << "no model came for unit " << unit;
  }

  test_support::TempDir dir;
  int archives = 0;
  std::unique_ptr<App> app = testing::windowed_app();
};

TEST_F(ModelArrivals, WaitingUnitsStillPresentGetInstances) {
  const auto path = gr2_model_path("Guard.gr2");
  auto files = testing::base_files();
  files[path] = skinned_model_file({});
  open(files);
  state().tables.names.names = {{kModelClass, "Guard.gr2"}};
  for (std::uint32_t id = 1; id <= 10; ++id) {
    add_unit(id);
    show(id);
  }
  // Unit 10 leaves before its model arrives.
  state().world.entities.remove(10);
  arrive(1);

  auto& renderer = *app->view.renderer;
  ASSERT_TRUE(renderer.skinned_assets().contains(path));
  ASSERT_TRUE(state().sprites.gr2_assets.contains(path));
  const auto& asset = state().sprites.gr2_assets.at(path);
  EXPECT_EQ(asset->skeleton.bone_names.size(), 2U);
  EXPECT_TRUE(asset->clips[0].has_value());
  for (std::uint32_t id = 1; id <= 9; ++id) {
    ASSERT_TRUE(state().sprites.gr2_instances.contains(id)) << id;
    EXPECT_EQ(state().sprites.gr2_instances.at(id).asset, asset);
    EXPECT_TRUE(renderer.skinned_instances().contains(id)) << id;
  }
  EXPECT_FALSE(state().sprites.gr2_instances.contains(10));
  EXPECT_FALSE(renderer.skinned_instances().contains(10));
  EXPECT_FALSE(state().sprites.no_model.contains(10));
  EXPECT_TRUE(state().sprites.no_model.empty());

  // A later unit of the class takes the loaded model at once.
  add_unit(11);
  show(11);
  EXPECT_TRUE(state().sprites.gr2_instances.contains(11));
  EXPECT_FALSE(app->assets.model_loader->is_waiting(11));
}

// A unit shown as a skinned model is picked by the model's posed screen
// bounds, not by the fixed box of a unit without sprite or model.
TEST_F(ModelArrivals, ASkinnedUnitIsPickedByItsModelsScreenBounds) {
  const auto path = gr2_model_path("Guard.gr2");
  auto files = testing::base_files();
  files[path] = skinned_model_file({});
  open(files);
  state().tables.names.names = {{kModelClass, "Guard.gr2"}};
  add_unit(1);
  show(1);
  arrive(1);
  ASSERT_TRUE(state().sprites.gr2_instances.contains(1));

  testing::load_flat_map(state(), 6);
  const auto& session = state().session;
  auto& camera = app->view.renderer->camera();
  const auto& unit = *state().world.entities.get(1);
  const auto ground = session.coordinates->cell_to_world(unit.movement.position().x + 0.5F,
                                                         unit.movement.position().y + 0.5F);
  camera.target = camera.goal_target = {ground.x, 0.0F, ground.z};
  camera.distance = camera.goal_distance = 60.0F;
  // The frame's updates pose the model before the render list measures it.
  app->animate_gr2_instances(0.0F, 0.0F);

  const auto list = app->compute_render_list();
  ASSERT_EQ(list.size(), 1U);
  const auto& e = list[0];
  const float least = app->logical_size()[0] * 40.0F / 640.0F;
  const float width = e.x1 - e.x0;
  const float height = e.y1 - e.y0;
  EXPECT_GE(width, least);
  EXPECT_LE(width, 200.0F);
  EXPECT_GE(height, least);
  EXPECT_LE(height, 250.0F);
  EXPECT_FALSE(width == 100.0F && height == 100.0F) << "the fixed box";
  EXPECT_NEAR(e.x0 + width / 2.0F, e.x, 1e-3F);
  EXPECT_LE(e.y1, e.y + 10.0F);
  EXPECT_FLOAT_EQ(e.head_offset, height);

  // Without its model the unit falls back to the fixed box.
  app->view.renderer->skinned_instances().erase(1);
  const auto fixed = app->compute_render_list();
  ASSERT_EQ(fixed.size(), 1U);
  EXPECT_FLOAT_EQ(fixed[0].x1 - fixed[0].x0, 100.0F);
  EXPECT_FLOAT_EQ(fixed[0].head_offset, 100.0F);
}

// Cases: the file under the model path and the warning that marks its
// units without a model.
TEST_F(ModelArrivals, FailedModelsPutTheirUnitsInTheNoModelSetForGood) {
  const auto path = gr2_model_path("Guard.gr2");
  struct Case {
    const char* what;
    std::optional<std::vector<std::uint8_t>> file;
    std::string target;
    std::string warning;
  };
  SkinnedModelLayout bare;
  bare.texture = false;
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, "kelvanor_client::gr2_loader",
       "cannot read gr2 model " + path},
      {"nothing to draw with", skinned_model_file(bare), "kelvanor_client::models",
       "gr2 model " + path + " produced no renderable geometry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!app) app = testing::windowed_app();
    auto files = testing::base_files();
    if (c.file) files[path] = *c.file;
    LogCapture log;
    open(files);
    state().tables.names.names = {{kModelClass, "Guard.gr2"}};
    for (const std::uint32_t id : {1U, 2U}) {
      add_unit(id);
      show(id);
    }
    arrive(1);
    EXPECT_EQ(state().sprites.no_model, (std::set<std::uint32_t>{1, 2}));
    EXPECT_TRUE(state().sprites.gr2_instances.empty());
    EXPECT_TRUE(app->view.renderer->skinned_instances().empty());
    const auto logged = warnings_of(log, c.target);
    ASSERT_EQ(logged.size(), 1U) << ::testing::PrintToString(logged);
    EXPECT_TRUE(logged[0].starts_with(c.warning)) << logged[0];

    // They are not tried again.
    app->retry_missing_sprites();
    EXPECT_EQ(retry_lines(log), std::vector<std::string>{});
    EXPECT_FALSE(app->assets.model_loader->is_waiting(1));
    app.reset();  // the loader goes while the capture still stands
  }
}

TEST_F(ModelArrivals, UnitsWithoutSpritesAreRetriedOnce) {
  const auto base = game::sprite_path::monster_sprite_path("poring");
  auto files = testing::base_files();
  files[base + ".spr"] = test_support::spr_file();
  files[base + ".act"] = test_support::act_file(1);
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  state().tables.names.names = {{1002, "poring"}, {1003, "lunatic"}};
  auto& units = state().world.entities;
  units.insert(Entity::new_player(1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0));
  units.set_player_id(1U);
  add_unit(2, 1002);  // its sprite is in the archive
  add_unit(3, 1003);  // its sprite is not

  LogCapture log;
  app->retry_missing_sprites();
  EXPECT_TRUE(state().sprites.unit_sprites.contains(2));
  EXPECT_FALSE(state().sprites.unit_sprites.contains(3));
  EXPECT_EQ(state().sprites.no_model, (std::set<std::uint32_t>{3}));
  const std::vector<std::string> retried = {
      "Retrying sprite load for entity gid=2 job=1002 type=Monster",
      "Retrying sprite load for entity gid=3 job=1003 type=Monster"};
  EXPECT_EQ(retry_lines(log), retried);

  // Nothing is left to retry: neither the loaded unit nor the failed one.
  app->retry_missing_sprites();
  EXPECT_EQ(retry_lines(log), retried);
}

// One flat triangle, textured by a file the archive lacks (the model is
// still built, untextured).
std::vector<std::uint8_t> trap_model_file() {
  return test_support::write_rsm(test_support::kRsmV15,
                                 test_support::flat_triangle_model("trap.bmp"));
}

TEST_F(ModelArrivals, TrapModelsFollowTheSkillUnitTable) {
  auto files = testing::base_files();
  files["data\\model\\외부소품\\트랩01.rsm"] = trap_model_file();  // kind 145
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  auto& traps = state().world.skill_units;
  traps.insert_or_assign(1, {4, 4, 146});  // no model at all
  traps.insert_or_assign(2, {5, 5, 145, {25, 0, 25}});
  traps.insert_or_assign(3, {6, 6, 144});  // its model is missing
  traps.insert_or_assign(4, {7, 7, 30});   // not a trap kind
  const auto& renderer = *app->view.renderer;

  LogCapture log;
  for (int frame = 1; frame <= 2; ++frame) {
    SCOPED_TRACE(frame);
    app->update_trap_models();
    EXPECT_TRUE(renderer.has_skill_unit_model(2));
    for (const std::uint32_t id : {1U, 3U, 4U}) EXPECT_FALSE(renderer.has_skill_unit_model(id));
    // Only the missing model is named, once however often it is looked for.
    const auto logged = warnings_of(log, "kelvanor_client::models");
    ASSERT_EQ(logged.size(), 1U) << ::testing::PrintToString(logged);
    EXPECT_TRUE(
        logged.back().starts_with("trap model read failed data\\model\\외부소품\\트랩02.rsm: "))
        << logged.back();
  }

  // A trap that leaves the table loses its model.
  traps.erase(2);
  app->update_trap_models();
  EXPECT_FALSE(renderer.has_skill_unit_model(2));
}

TEST_F(ModelArrivals, TrapModelParseFailureIsLogged) {
  auto files = testing::base_files();
  files["data\\model\\외부소품\\트랩05.rsm"] = {'G', 'R', 'S', 'M', 9, 9};  // kind 153
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  state().world.skill_units.insert_or_assign(8, {1, 1, 153});
  LogCapture log;
  app->update_trap_models();
  EXPECT_FALSE(app->view.renderer->has_skill_unit_model(8));
  const auto logged = warnings_of(log, "kelvanor_client::models");
  ASSERT_EQ(logged.size(), 1U) << ::testing::PrintToString(logged);
  EXPECT_TRUE(logged[0].starts_with("trap model parse failed data\\model\\외부소품\\트랩05.rsm: "))
      << logged[0];
}

// A trap model that fails is looked for again on every frame while its
// trap lies there, and named once a run: a loose file that went missing and
// one that is damaged are each drawn the frame after they are mended.
TEST_F(ModelArrivals, AFailingTrapModelIsTriedEachFrameAndNamedOnce) {
  const auto loose = dir.path() / "loose";
  const std::string missing = "model/외부소품/트랩02.rsm";  // kind 144
  const std::string damaged = "model/외부소품/트랩05.rsm";  // kind 153
  const auto write = [&](const std::string& name, std::span<const std::uint8_t> bytes) {
    (void)dir.write(std::filesystem::path("loose") / name, bytes);
  };

  const auto model = trap_model_file();
  write(missing, model);
  write(damaged, std::vector<std::uint8_t>{'G', 'R', 'S', 'M', 9, 9});
  const auto grf = dir.path() / "data.grf";
  ASSERT_TRUE(testing::write_archive(grf, testing::base_files()));
  auto opened = formats::GrfArchive::open_layered({grf}, loose);
  ASSERT_TRUE(opened) << opened.error().to_string();
  app->assets.archive = std::make_shared<const formats::GrfArchive>(std::move(*opened));
  std::filesystem::remove(loose / missing);
  auto& traps = state().world.skill_units;
  traps.insert_or_assign(1, {4, 4, 144});
  traps.insert_or_assign(2, {5, 5, 153});
  const auto& renderer = *app->view.renderer;

  LogCapture log;
  for (int frame = 0; frame < 60; ++frame) app->update_trap_models();
  EXPECT_FALSE(renderer.has_skill_unit_model(1));
  EXPECT_FALSE(renderer.has_skill_unit_model(2));
  auto logged = warnings_of(log, "kelvanor_client::models");
  std::sort(logged.begin(), logged.end());
  ASSERT_EQ(logged.size(), 2U) << ::testing::PrintToString(logged);
  EXPECT_TRUE(logged[0].starts_with("trap model parse failed data\\model\\외부소품\\트랩05.rsm: "))
      << logged[0];
  EXPECT_TRUE(logged[1].starts_with("trap model read failed data\\model\\외부소품\\트랩02.rsm: "))
      << logged[1];

  write(missing, model);
  write(damaged, model);
  app->update_trap_models();
  EXPECT_TRUE(renderer.has_skill_unit_model(1));
  EXPECT_TRUE(renderer.has_skill_unit_model(2));
  EXPECT_EQ(warnings_of(log, "kelvanor_client::models").size(), 2U);
}

// Many traps of one kind cost one read of its file a frame, whatever the
// file is: a good model is read and parsed once for all of them; one cut
// short in the archive or as a loose file, or one that parses but builds
// nothing (every face names a vertex its node lacks), is read again at most
// once a frame, parsed again only when its bytes change, and named once. A
// mended loose file is drawn the next frame.
TEST_F(ModelArrivals, ManyTrapsOfAKindReadItsFileOnceAFrame) {
  enum class Where { Archive, Loose };
  const auto good = trap_model_file();
  const std::vector<std::uint8_t> cut(good.begin(),
                                      good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  auto hollow_model = test_support::flat_triangle_model("trap.bmp");
  for (auto& face : hollow_model.nodes.at(0).faces) face.vertex_ids = {0, 1, 7};
  const auto hollow = test_support::write_rsm(test_support::kRsmV15, hollow_model);
  struct Row {
    const char* name;
    Where where;
    std::vector<std::uint8_t> bytes;
    bool builds;
    std::vector<std::string> warnings;  // what each warning starts with
  };
  const std::string path = "data\\model\\외부소품\\트랩01.rsm";  // kind 145
  const std::vector<Row> rows = {
      {"good in the archive", Where::Archive, good, true, {}},
      {"cut in the archive", Where::Archive, cut, false, {"trap model parse failed " + path}},
      {"cut as a loose file", Where::Loose, cut, false, {"trap model parse failed " + path}},
      {"builds nothing",
       Where::Loose,
       hollow,
       false,
       {"trap model " + path + " is damaged (face 0 of node 0 names vertex 7 of 3)",
        "trap model " + path + " produced no renderable geometry"}},
  };
  constexpr std::uint32_t kTraps = 400;
  constexpr std::uint64_t kFrames = 5;
  const std::string loose_name = "model/외부소품/트랩01.rsm";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts without models and without traps.
    state().sprites.trap_models = TrapModelCache{};
    state().world.skill_units.clear();
    app->update_trap_models();
    const auto folder = dir.path() / row.name;
    const auto loose = folder / "loose";
    (void)dir.write(std::filesystem::path(row.name) / "loose" / loose_name, row.bytes);
    auto files = testing::base_files();
    if (row.where == Where::Archive) files[path] = row.bytes;
    const auto grf = folder / "data.grf";
    ASSERT_TRUE(testing::write_archive(grf, files));
    auto opened = formats::GrfArchive::open_layered(
        {grf}, row.where == Where::Loose ? std::optional(loose) : std::nullopt);
    ASSERT_TRUE(opened) << opened.error().to_string();
    app->assets.archive = std::make_shared<const formats::GrfArchive>(std::move(*opened));
    auto& traps = state().world.skill_units;
    for (std::uint32_t id = 1; id <= kTraps; ++id) traps.insert_or_assign(id, {4, 4, 145});
    const auto& renderer = *app->view.renderer;
    const auto& cache = state().sprites.trap_models;
    const auto built = [&] {
      std::uint32_t count = 0;
      for (std::uint32_t id = 1; id <= kTraps; ++id) count += renderer.has_skill_unit_model(id);
      return count;
    };

    LogCapture log;
    for (std::uint64_t frame = 1; frame <= kFrames; ++frame) {
      app->update_trap_models();
      const auto counts = cache.counts(path);
      ASSERT_EQ(counts.reads, row.builds ? 1 : frame) << "frame " << frame;
      ASSERT_EQ(counts.parses, 1U) << "frame " << frame;
    }
    EXPECT_EQ(built(), row.builds ? kTraps : 0);
    auto logged = warnings_of(log, "kelvanor_client::models");
    ASSERT_EQ(logged.size(), row.warnings.size()) << ::testing::PrintToString(logged);
    for (std::size_t i = 0; i < logged.size(); ++i) {
      EXPECT_TRUE(logged[i].starts_with(row.warnings[i])) << logged[i];
    }
    if (row.where != Where::Loose) continue;

    (void)dir.write(std::filesystem::path(row.name) / "loose" / loose_name, good);
    app->update_trap_models();
    EXPECT_EQ(built(), kTraps);
    EXPECT_EQ(cache.counts(path), (TrapModelCache::Counts{kFrames + 1, 2}));
    EXPECT_EQ(warnings_of(log, "kelvanor_client::models").size(), row.warnings.size());
  }
}

// The table's rows against the model names written out by hand: kinds 143
// to 153 but 146 have a model under "data\model\".
TEST(TrapModels, PathOfEachKind) {
  const std::vector<std::pair<int, std::optional<std::string>>> cases = {
      {143, "외부소품\\트랩03_3.rsm"},
      {144, "외부소품\\트랩02.rsm"},
      {145, "외부소품\\트랩01.rsm"},
      {146, std::nullopt},
      {147, "외부소품\\트랩03.rsm"},
      {148, "외부소품\\트랩03_6.rsm"},
      {149, "외부소품\\트랩03_4.rsm"},
      {150, "외부소품\\트랩03_5.rsm"},
      {151, "외부소품\\트랩03_2.rsm"},
      {152, "외부소품\\트랩04.rsm"},
      {153, "외부소품\\트랩05.rsm"},
      {142, std::nullopt},
      {154, std::nullopt},
      {0, std::nullopt},
      {255, std::nullopt},
      {141, std::nullopt},
  };
  for (const auto& [kind, model] : cases) {
    const auto path = trap_model_path(static_cast<std::uint8_t>(kind));
    if (!model) {
      EXPECT_FALSE(path.has_value()) << kind;
      continue;
    }
    EXPECT_EQ(path, "data\\model\\" + *model) << kind;
  }
}

// A skinned model that came through the loader, drawn at its unit's cell on
// the test map: the pixel under its centre shows its texture.
TEST_F(ModelArrivals, ArrivedModelIsDrawnAtItsUnitsCell) {
  constexpr test_support::Rgba kSkin{40, 180, 90, 255};
  const auto path = gr2_model_path("Guard.gr2");
  auto files = testing::base_files();
  testing::add_map(files, "town");
  SkinnedModelLayout layout;
  layout.colour = {kSkin.r, kSkin.g, kSkin.b, kSkin.a};
  files[path] = skinned_model_file(layout);
  open(files);
  app->load_map("town");
  ASSERT_TRUE(state().session.coordinates.has_value());
  state().tables.names.names = {{kModelClass, "Guard.gr2"}};
  add_unit(1);
  show(1);
  arrive(1);

  auto& renderer = *app->view.renderer;
  ASSERT_TRUE(renderer.skinned_instances().contains(1));
  const auto& coordinates = *state().session.coordinates;
  const auto* walk_grid = state().session.walk_grid ? &*state().session.walk_grid : nullptr;
  const auto transform = game::gr2_model::model_world_transform(3, 3, walk_grid, coordinates, 0);
  renderer.skinned_instances().at(1).set_transform(renderer::Mat4{transform});

  // Look straight at the unit, lit by ambient light alone so that texels
  // come out as they are.
  const auto centre = coordinates.cell_to_world(3.5F, 3.5F);
  auto& camera = renderer.camera();
  camera.target = camera.goal_target = {centre.x, 0, centre.z};
  camera.distance = camera.goal_distance = 150.0F;
  renderer::LightUniforms light;
  light.diffuse_color[0] = light.diffuse_color[1] = light.diffuse_color[2] = 0.0F;
  light.ambient_color[0] = light.ambient_color[1] = light.ambient_color[2] = 1.0F;
  renderer.global_uniforms().update_light(light);

  const auto& config = renderer.device().config();
  renderer.render_into(renderer::gpu::View::surface(), renderer::gpu::View::surface(),
                       renderer::RenderDevice::depth_view(), config.width, config.height,
                       renderer.clear_color(), {});
  const auto pixels = renderer.device().read_pixels();
  const auto at = camera.world_to_screen(centre.x, -testing::kSquareLift, centre.z, config.width,
                                         config.height);
  ASSERT_TRUE(at.has_value());
  const auto seen = test_support::pixel_at(pixels, static_cast<int>(config.width),
                                           static_cast<int>(at->x), static_cast<int>(at->y));
  EXPECT_TRUE(test_support::colors_close(seen, kSkin)) << seen;
  // Beside the square lies the ground.
  const auto beside = camera.world_to_screen(centre.x + 3 * testing::kSquareHalfSize, 0, centre.z,
                                             config.width, config.height);
  ASSERT_TRUE(beside.has_value());
  EXPECT_FALSE(test_support::colors_close(
      test_support::pixel_at(pixels, static_cast<int>(config.width), static_cast<int>(beside->x),
                             static_cast<int>(beside->y)),
      kSkin));
}

// A guild emblem goes onto the models of the units wearing its pair, and
// only where the model has an emblem slot; a pair already stored is put on
// later wearers without being decoded again.
TEST_F(ModelArrivals, GuildEmblemGoesOntoTheModelsOfItsWearers) {
  const auto path = gr2_model_path("Guard.gr2");
  auto files = testing::base_files();
  SkinnedModelLayout with_slot;
  with_slot.texture_name = "Guild_Emblem.tga";
  files[path] = skinned_model_file(with_slot);
  open(files);
  state().tables.names.names = {{kModelClass, "Guard.gr2"}};
  const auto wear = [&](std::uint32_t id, std::uint32_t guild) {
    add_unit(id);
    auto* unit = state().world.entities.get_mut(id);
    unit->guild_id = guild;
    unit->emblem_id = 3;
    show(id);
    arrive(id);
  };
  wear(1, 5);
  wear(2, 6);
  const auto send = [&](std::vector<std::uint8_t> bytes) {
    EventLoop loop;
    testing::receive(*app, loop,
                     GameEvent::make(game::event::GuildEmblemReceived{std::move(bytes), 5, 3}));
  };
  app->request_entity_guild_emblem(5, 3);
  send(formats::zlib_compress(testing::solid_bmp(24, 24, {0, 0, 255})));
  auto& instances = app->view.renderer->skinned_instances();
  ASSERT_TRUE(instances.contains(1) && instances.contains(2));
  EXPECT_TRUE(instances.at(1).has_emblem());
  EXPECT_FALSE(instances.at(2).has_emblem());

  LogCapture capture;
  wear(3, 5);
  send({1, 2, 3});
  EXPECT_TRUE(capture.texts(spdlog::level::warn).empty());
  ASSERT_TRUE(instances.contains(3));
  EXPECT_TRUE(instances.at(3).has_emblem());
}

// A model without an emblem slot takes no emblem.
TEST_F(ModelArrivals, ModelWithoutAnEmblemSlotTakesNoEmblem) {
  const auto path = gr2_model_path("Guard.gr2");
  auto files = testing::base_files();
  files[path] = skinned_model_file({});
  open(files);
  state().tables.names.names = {{kModelClass, "Guard.gr2"}};
  add_unit(1);
  state().world.entities.get_mut(1)->guild_id = 5;
  state().world.entities.get_mut(1)->emblem_id = 3;
  show(1);
  arrive(1);
  app->request_entity_guild_emblem(5, 3);
  EventLoop loop;
  testing::receive(*app, loop,
                   GameEvent::make(game::event::GuildEmblemReceived{
                       formats::zlib_compress(testing::solid_bmp(24, 24, {0, 0, 255})), 5, 3}));
  ASSERT_TRUE(app->view.renderer->skinned_instances().contains(1));
  EXPECT_FALSE(app->view.renderer->skinned_instances().at(1).has_emblem());
}

}  // namespace
}  // namespace kelvanor::client_core
