// The skinned-model loader over archives made in the test: what one load
// gives and logs, one job per path, generations, and the worker under load.
#include <kelvanor/client_core/gr2_loader.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/test_support/gr2_container_writer.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "scene_fixture.hpp"
#include "support/skinned_model_file.hpp"

namespace kelvanor::client_core::gr2_loader_test {
namespace {

using game::gr2_model::animation_file_path;
using game::gr2_model::gr2_model_path;
using test_support::LogCapture;
using testing::action_file;
using testing::archive_of;
using testing::Files;
using testing::skinned_model_file;
using testing::SkinnedModelLayout;

// Waits (a bounded number of polls) until the loader hands back something.
std::vector<gr2_loader::Ready> wait_ready(Gr2Loader& loader) {
  for (int i = 0; i < 5000; ++i) {
    auto ready = loader.take_ready();
    if (!ready.empty()) return ready;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the loader answered nothing";
  return {};
}

std::vector<std::string> warnings(LogCapture& log) {
  std::vector<std::string> out;
  for (auto& line : log.lines()) {
    if (line.level == spdlog::level::warn && line.target == "kelvanor_client::gr2_loader") {
      out.push_back(line.text);
    }
  }
  return out;
}

SkinnedModelLayout without(bool SkinnedModelLayout::*part) {
  SkinnedModelLayout layout;
  layout.*part = false;
  return layout;
}

// A container that reads, holding a root type whose first member has no
// known kind: the content does not read.
std::vector<std::uint8_t> container_of_bad_type() {
  test_support::gr2::ContainerLayout layout;
  test_support::gr2::ContainerSector sector;
  sector.contents.assign(64, 0);
  sector.contents[0] = 0xFF;
  layout.sectors.push_back(sector);
  return test_support::gr2::write_container(layout);
}

class Gr2LoaderTest : public ::testing::Test {
 protected:
  std::shared_ptr<const formats::GrfArchive> open(const Files& files) {
    auto archive = archive_of(dir, files);
    EXPECT_TRUE(archive);
    return archive;
  }

  test_support::TempDir dir;
};

// Cases: the file under the path (none: missing), the model name, the
// warning logged (empty: none) and which of the five clips come out. Models
// of the known bone type that get as far as their action files also name
// the damaged one.
TEST_F(Gr2LoaderTest, LoadGivesTheModelOrOneWarning) {
  const std::string path = gr2_model_path("guard_12.gr2");
  struct Case {
    const char* what;
    std::optional<std::vector<std::uint8_t>> file;
    std::string name;
    std::string warning;
    std::array<bool, 5> clips;
    bool reads_action_files = false;
  };
  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l'};
  const std::vector<Case> cases = {
      {"known bone type: the action files that parse give clips",
       skinned_model_file({}),
       "Guard_12.gr2",
       "",
       {true, true, true, false, false},
       true},
      {"unknown bone type: only the model's own clip",
       skinned_model_file({}),
       "Statue.gr2",
       "",
       {true, false, false, false, false}},
      {"a model without animation",
       skinned_model_file({.animation = std::nullopt}),
       "Statue.gr2",
       "",
       {false, false, false, false, false}},
      {"missing file", std::nullopt, "Guard_12.gr2", "cannot read gr2 model " + path + ": ", {}},
      {"not a container",
       garbage,
       "Guard_12.gr2",
       "gr2 container parse failed for " + path + ": ",
       {}},
      {"content that does not read",
       container_of_bad_type(),
       "Guard_12.gr2",
       "gr2 extract failed for " + path + ": ",
       {}},
      {"no skeleton",
       skinned_model_file(without(&SkinnedModelLayout::skeleton)),
       "Guard_12.gr2",
       "gr2 model " + path + " has no skeleton",
       {}},
      {"no mesh",
       skinned_model_file(without(&SkinnedModelLayout::mesh)),
       "Guard_12.gr2",
       "gr2 model " + path + " produced no renderable geometry",
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Action files: move and attack parse, dead is missing, damage is not a
    // model file.
    Files files = {{*animation_file_path(12, 1), action_file(0.5F)},
                   {*animation_file_path(12, 2), action_file(0.75F)},
                   {*animation_file_path(12, 4), garbage}};
    if (c.file) files.emplace_back(path, *c.file);
    test_support::TempDir case_dir;
    const auto archive = archive_of(case_dir, files);
    ASSERT_TRUE(archive);
    LogCapture log;
    const auto asset = gr2_loader::load_gr2_asset(*archive, c.name, path);
    const auto logged = warnings(log);
    std::vector<std::string> expected;
    if (c.reads_action_files) {
      expected.push_back("gr2 container parse failed for " + *animation_file_path(12, 4) + ": ");
    }
    if (!c.warning.empty()) expected.push_back(c.warning);
    ASSERT_EQ(logged.size(), expected.size()) << ::testing::PrintToString(logged);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_TRUE(logged[i].starts_with(expected[i])) << logged[i];
    }
    if (!c.warning.empty()) {
      EXPECT_FALSE(asset.has_value());
      continue;
    }
    ASSERT_TRUE(asset.has_value());
    for (std::size_t slot = 0; slot < 5; ++slot) {
      EXPECT_EQ(asset->clips[slot].has_value(), c.clips[slot]) << "slot " << slot;
    }
    if (c.clips[1]) {
      EXPECT_FLOAT_EQ(asset->clips[1]->duration, 0.5F);
    }
    if (c.clips[2]) {
      EXPECT_FLOAT_EQ(asset->clips[2]->duration, 0.75F);
    }
    EXPECT_EQ(asset->skeleton.bone_names, (std::vector<std::string>{"root", "arm"}));
    EXPECT_EQ(asset->geometry.bone_count, 2U);
    EXPECT_FALSE(asset->geometry.indices.empty());
    ASSERT_EQ(asset->textures.size(), 1U);
    EXPECT_EQ(asset->textures[0].pixels, (std::vector<std::uint8_t>{200, 100, 50, 255}));
    EXPECT_FALSE(asset->emblem.has_value());
  }
}

TEST_F(Gr2LoaderTest, OneJobPerPathAnsweredForEveryWaitingUnit) {
  const std::string present = gr2_model_path("guard.gr2");
  const std::string missing = gr2_model_path("ghost.gr2");
  const auto archive = open({{present, skinned_model_file({})}});
  LogCapture log;
  {
    auto loader = Gr2Loader::spawn(archive);
    ASSERT_TRUE(loader.has_value());
    for (std::uint32_t unit = 1; unit <= 10; ++unit) {
      loader->request(unit, "ghost.gr2", missing);
      loader->request(unit, "ghost.gr2", missing);  // a unit waits once
    }
    for (std::uint32_t unit = 11; unit <= 20; ++unit) loader->request(unit, "guard.gr2", present);
    EXPECT_TRUE(loader->is_waiting(1));
    EXPECT_TRUE(loader->is_waiting(20));
    EXPECT_FALSE(loader->is_waiting(21));

    // Jobs are answered in order: once the second path is back, so is the
    // first.
    std::vector<gr2_loader::Ready> ready;
    while (ready.size() < 2) {
      auto more = wait_ready(*loader);
      if (more.empty()) break;
      ready.insert(ready.end(), std::make_move_iterator(more.begin()),
                   std::make_move_iterator(more.end()));
    }
    ASSERT_EQ(ready.size(), 2U);
    EXPECT_EQ(ready[0].path, missing);
    EXPECT_FALSE(ready[0].asset.has_value());
    EXPECT_EQ(ready[0].units, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(ready[1].path, present);
    EXPECT_TRUE(ready[1].asset.has_value());
    EXPECT_EQ(ready[1].units, (std::vector<std::uint32_t>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_FALSE(loader->is_waiting(1));
    EXPECT_FALSE(loader->is_waiting(20));
    EXPECT_TRUE(loader->take_ready().empty());
  }
  // The missing model was looked for once, for all ten units.
  const auto logged = warnings(log);
  ASSERT_EQ(logged.size(), 1U) << ::testing::PrintToString(logged);
  EXPECT_TRUE(logged[0].starts_with("cannot read gr2 model " + missing)) << logged[0];
}

TEST_F(Gr2LoaderTest, ResultOfAnOlderGenerationIsDropped) {
  const std::string path = gr2_model_path("guard.gr2");
  auto loader = Gr2Loader::spawn(open({{path, skinned_model_file({})}}));
  ASSERT_TRUE(loader.has_value());
  loader->request(1, "guard.gr2", path);
  loader->invalidate();
  EXPECT_FALSE(loader->is_waiting(1));
  EXPECT_EQ(loader->generation(), 1U);
  // The same path asked again after the change sends a new job; the old
  // job's answer, which comes first, is dropped.
  loader->request(2, "guard.gr2", path);
  const auto ready = wait_ready(*loader);
  ASSERT_EQ(ready.size(), 1U);
  EXPECT_EQ(ready[0].units, (std::vector<std::uint32_t>{2}));
  EXPECT_TRUE(ready[0].asset.has_value());
  EXPECT_TRUE(loader->take_ready().empty());
}

// The program ends without loading the models still queued: dropping the
// loader finishes at most the load in progress. Each load here reads a
// large entry that is no model, and logs one warning.
TEST_F(Gr2LoaderTest, DroppingTheLoaderDropsTheQueuedLoads) {
  const std::string path = gr2_model_path("big.gr2");
  const auto archive = open({{path, std::vector<std::uint8_t>(2U << 20U, 0)}});
  LogCapture log;
  constexpr std::size_t kQueued = 200;
  {
    auto loader = Gr2Loader::spawn(archive);
    ASSERT_TRUE(loader.has_value());
    for (std::size_t i = 0; i < kQueued; ++i) {
      loader->request(1, "big.gr2", path);
      loader->invalidate();  // so that the same path is sent again
    }
  }
  EXPECT_LT(warnings(log).size(), kQueued / 2);
}

// Under the address and undefined-behaviour sanitizers: the main thread asks,
// takes and forgets while the worker decodes, then drops the loader with
// jobs still queued; the worker must end and be joined, leaking nothing.
TEST_F(Gr2LoaderTest, WorkerSurvivesBusyMainThreadAndEndsWhenDropped) {
  Files files;
  std::vector<std::string> paths;
  for (int i = 0; i < 24; ++i) {
    paths.push_back(gr2_model_path("unit" + std::to_string(i) + ".gr2"));
    // Every third model is missing.
    if (i % 3 != 0) files.emplace_back(paths.back(), skinned_model_file({}));
  }
  const auto archive = open(files);
  LogCapture log;
  for (int round = 0; round < 3; ++round) {
    auto loader = Gr2Loader::spawn(archive);
    ASSERT_TRUE(loader.has_value());
    std::set<std::uint32_t> asked;
    for (std::uint32_t unit = 0; unit < 400; ++unit) {
      const auto& path = paths[unit % paths.size()];
      loader->request(unit, "unit.gr2", path);
      asked.insert(unit);
      if (unit % 50 == 49) {
        loader->invalidate();
        asked.clear();
      }
      for (const auto& ready : loader->take_ready()) {
        for (const auto id : ready.units) {
          EXPECT_TRUE(asked.contains(id)) << "unit " << id << " was forgotten";
          EXPECT_FALSE(loader->is_waiting(id));
        }
        const auto at = std::find(paths.begin(), paths.end(), ready.path) - paths.begin();
        EXPECT_EQ(ready.asset.has_value(), at % 3 != 0) << ready.path;
      }
    }
    // Dropped here, with work in flight.
  }
}

}  // namespace
}  // namespace kelvanor::client_core::gr2_loader_test
