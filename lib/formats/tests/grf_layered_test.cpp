#include "data_dir_walk.hpp"
#include "grf_test_archive.hpp"

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace grf_layered_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::GrfArchive;
using kelvanor::formats::GrfFileInfo;
using kelvanor::formats::IoErrorKind;
using namespace kelvanor::formats::testing;
using kelvanor::test_support::LogCapture;
namespace detail = kelvanor::formats::grf::detail;
namespace folder = kelvanor::common::folder;
namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::StartsWith;

class LayeredArchive : public ::testing::Test {
 protected:
  fs::path archive(const std::string& file, const std::vector<TestEntry>& entries) {
    return dir_.write(file, build_grf_200(entries));
  }
  TempDir dir_;
};

TEST_F(LayeredArchive, OpenFailuresAndLogLines) {
  LogCapture log;
  const auto empty = GrfArchive::open_layered({}, std::nullopt);
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().io().kind, IoErrorKind::InvalidInput);
  EXPECT_EQ(empty.error().to_string(), "io error: grf_paths is empty");

  const auto missing = dir_.path() / "missing.grf";
  const auto only_missing = GrfArchive::open_layered({missing}, std::nullopt);
  ASSERT_FALSE(only_missing);
  EXPECT_EQ(only_missing.error().io().kind, IoErrorKind::NotFound);

  const auto primary = archive("p.grf", {entry("a", bytes_of("1"))});
  const auto not_a_folder = dir_.write("file.txt", bytes_of("x"));
  const auto layered = GrfArchive::open_layered({primary, missing}, not_a_folder);
  ASSERT_TRUE(layered) << layered.error().debug();
  EXPECT_TRUE(layered->overlays().empty());
  EXPECT_FALSE(layered->data_dir_index());
  EXPECT_EQ(log.texts(spdlog::level::err),
            std::vector<std::string>{"Failed to open overlay GRF " + missing.string() +
                                     ": io error: No such file or directory"});
  EXPECT_EQ(log.texts(spdlog::level::warn),
            std::vector<std::string>{"data_dir " + not_a_folder.string() +
                                     " is not a directory, ignoring"});
  for (const auto& line : log.lines()) EXPECT_EQ(line.target, "kelvanor_formats::grf");
}

TEST_F(LayeredArchive, LayersAnswerInOrder) {
  const auto primary = archive("p.grf", {entry("Data\\Shared.TXT", bytes_of("primary")),
                                         entry("data/primary_only.txt", bytes_of("p"))});
  const auto overlay1 = archive("o1.grf", {entry("DATA/SHARED.txt", bytes_of("overlay1")),
                                           entry("data\\Overlay.txt", bytes_of("first overlay"))});
  const auto overlay2 = archive("o2.grf", {entry("data/overlay.txt", bytes_of("second overlay")),
                                           entry("data/second.txt", bytes_of("o2"))});
  dir_.write("loose/Shared.txt", bytes_of("loose"));
  dir_.write("loose/Texture/Foo.BMP", bytes_of("loose bmp"));

  auto plain = GrfArchive::open_layered({primary, overlay1, overlay2}, std::nullopt);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->read_file("data\\shared.txt"), bytes_of("primary"));
  EXPECT_EQ(plain->read_file("DATA\\OVERLAY.TXT"), bytes_of("first overlay"));
  EXPECT_EQ(plain->read_file("data/second.txt"), bytes_of("o2"));

  auto layered = GrfArchive::open_layered({primary, overlay1, overlay2}, dir_.path() / "loose");
  ASSERT_TRUE(layered);
  for (const char* name : {"data/texture/foo.bmp", "DATA\\TEXTURE\\FOO.BMP", "texture/foo.bmp"}) {
    EXPECT_EQ(layered->read_file(name), bytes_of("loose bmp")) << name;
    EXPECT_TRUE(layered->entry_exists(name)) << name;
  }
  EXPECT_EQ(layered->read_file("Data/Shared.txt"), bytes_of("loose"));
  layered->set_override("Data\\Shared.TXT", bytes_of("override"));
  EXPECT_EQ(layered->read_file("data/shared.txt"), bytes_of("override"));
  EXPECT_EQ(layered->read_file_direct("DATA/SHARED.TXT"), bytes_of("override"));
  EXPECT_EQ(layered->read_file("data/primary_only.txt"), bytes_of("p"));

  // The primary file alone does not know what only an overlay holds.
  const auto direct = layered->read_archive_entry("Data\\Second.txt");
  ASSERT_FALSE(direct);
  EXPECT_EQ(direct.error().to_string(), "io error: file not found in archive: Data\\Second.txt");

  // A listed loose file that has gone fails, even though the primary holds it.
  auto before_removal = GrfArchive::open_layered({primary}, dir_.path() / "loose");
  ASSERT_TRUE(before_removal);
  fs::remove(dir_.path() / "loose/Shared.txt");
  const auto gone = before_removal->read_file_direct("data/shared.txt");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().io().kind, IoErrorKind::NotFound);
}

TEST_F(LayeredArchive, RedirectionIsASecondChance) {
  const auto primary = archive(
      "p.grf", {entry("data\\resnametable.txt",
                      bytes_of("texture\\A.BMP#texture\\b.bmp#\r\nmissing.txt#nowhere.txt#\n"
                               "shared#from primary#\nbroken.txt#target.txt#\n")),
                entry("data/texture/texture/b.bmp", bytes_of("b")),
                entry("data/target.txt", bytes_of("target")),
                entry("data/from loose.txt", bytes_of("loose wins"))});
  const auto overlay = archive(
      "o.grf",
      {entry("data/resnametable.txt", bytes_of("shared#from overlay#\nonly#target.txt#\n"))});
  dir_.write("loose/resnametable.txt", bytes_of("shared#from loose.txt#\n"));
  auto damaged = entry("data/broken.txt", {});
  damaged.stored = bytes_of("not a stream");
  const auto with_damaged = archive("d.grf", {damaged});

  LogCapture log;
  auto layered = GrfArchive::open_layered({primary, overlay, with_damaged}, dir_.path() / "loose");
  ASSERT_TRUE(layered);
  EXPECT_EQ(layered->read_file("Data\\Texture\\Texture\\A.bmp"), bytes_of("b"));
  EXPECT_EQ(log.texts(spdlog::level::debug),
            std::vector<std::string>{
                "Resource Data\\Texture\\Texture\\A.bmp redirected to data/texture/texture/b.bmp"});
  EXPECT_EQ(log.texts(spdlog::level::info),
            std::vector<std::string>{"Loaded resource name table (5 entries)"});
  EXPECT_EQ(layered->read_file("data/shared"), bytes_of("loose wins"));
  EXPECT_EQ(layered->read_file("data/only"), bytes_of("target"));
  // An entry that exists but does not inflate is retried through the table.
  EXPECT_EQ(layered->read_file("data/broken.txt"), bytes_of("target"));

  const auto redirected_missing = layered->read_file("data/missing.txt");
  ASSERT_FALSE(redirected_missing);
  EXPECT_EQ(redirected_missing.error().to_string(),
            "io error: file not found in archive: data/nowhere.txt");
  const auto plain_missing = layered->read_file("Data/Unknown.TXT");
  EXPECT_EQ(plain_missing.error().to_string(),
            "io error: file not found in archive: Data/Unknown.TXT");

  EXPECT_TRUE(layered->file_exists("data/texture/texture/a.bmp"));
  EXPECT_FALSE(layered->entry_exists("data/texture/texture/a.bmp"));
  EXPECT_FALSE(layered->file_exists("data/missing.txt"));
  EXPECT_EQ(log.texts(spdlog::level::info).size(), 1u);  // built once
}

TEST_F(LayeredArchive, NoRedirectionTableMeansNoSecondTry) {
  LogCapture log;
  auto layered =
      GrfArchive::open_layered({archive("p.grf", {entry("a", bytes_of("1"))})}, std::nullopt);
  const auto missing = layered->read_file("data/b");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(log.texts(spdlog::level::debug).empty());
  EXPECT_EQ(log.texts(spdlog::level::info),
            std::vector<std::string>{"Loaded resource name table (0 entries)"});
}

TEST_F(LayeredArchive, Listings) {
  auto make = [](std::string_view name, std::size_t size) {
    return entry(name, sample_bytes(size));
  };
  const auto primary = archive(
      "p.grf", {make("b", 10), make("C", 20), make("data/x.SPR", 1), make("data/yxspr", 2)});
  const auto overlay = archive("o.grf", {make("a", 30), make("b", 40)});
  auto layered = GrfArchive::open_layered({primary, overlay}, std::nullopt);
  ASSERT_TRUE(layered);

  std::vector<std::string> layered_names;
  for (const auto& row : layered->layered_file_list()) layered_names.push_back(row.name);
  EXPECT_EQ(layered_names, (std::vector<std::string>{"b", "c", "data/x.spr", "data/yxspr", "a"}));
  EXPECT_EQ(layered->layered_file_list()[0].real_size, 10u);
  EXPECT_EQ(layered->layered_file_list()[4].real_size, 30u);

  EXPECT_EQ(layered->file_names(),
            (std::vector<std::string>{"b", "c", "data/x.spr", "data/yxspr"}));
  const auto list = layered->file_list();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1].name, "c");
  EXPECT_EQ(list[1].real_size, 20u);
  EXPECT_EQ(list[1].flags, 1u);
  EXPECT_EQ(layered->entry_names().size(), 4u);

  EXPECT_EQ(layered->files_with_extension(".SPR"), std::vector<std::string>{"data/x.spr"});
  auto spr = layered->files_with_extension("spr");
  std::sort(spr.begin(), spr.end());
  EXPECT_EQ(spr, (std::vector<std::string>{"data/x.spr", "data/yxspr"}));
  EXPECT_EQ(layered->find_first_with_extension(".Spr"), std::optional<std::string>("data/x.spr"));
  EXPECT_EQ(layered->find_first_with_extension(".gat"), std::nullopt);
}

TEST_F(LayeredArchive, AFolderIsIndexedUnderEveryNameALinkGivesItButALoopIsNotEntered) {
  const auto loose = dir_.path() / "loose";
  dir_.write("loose/sub/a.txt", bytes_of("a"));
  dir_.write("loose/sub/deeper/c.txt", bytes_of("c"));
  dir_.write("elsewhere/b.txt", bytes_of("b"));
  dir_.write("loose/x/f.txt", bytes_of("f"));
  dir_.write("loose/y/g.txt", bytes_of("g"));
  fs::create_directory_symlink(loose / "sub", loose / "again");
  fs::create_directory_symlink(dir_.path() / "elsewhere", loose / "linked");
  // Links to a folder above: the top, and two folders up.
  fs::create_directory_symlink(loose, loose / "sub/back");
  fs::create_directory_symlink(loose / "sub", loose / "sub/deeper/up");
  // Two folders that each lead to the other.
  fs::create_directory_symlink(loose / "y", loose / "x/to_y");
  fs::create_directory_symlink(loose / "x", loose / "y/to_x");
  auto layered = GrfArchive::open_layered({archive("p.grf", {})}, loose);
  ASSERT_TRUE(layered);
  const std::pair<const char*, const char*> reads[] = {
      {"data/sub/a.txt", "a"},          {"data/again/a.txt", "a"},  {"data/sub/deeper/c.txt", "c"},
      {"data/again/deeper/c.txt", "c"}, {"data/linked/b.txt", "b"}, {"data/x/f.txt", "f"},
      {"data/x/to_y/g.txt", "g"},       {"data/y/g.txt", "g"},      {"data/y/to_x/f.txt", "f"},
  };
  for (const auto& [name, text] : reads)
    EXPECT_EQ(layered->read_file(name), bytes_of(text)) << name;
  // Nothing more: no name passes through a loop.
  EXPECT_EQ(layered->data_dir_index()->size(), std::size(reads));
}

// A listing whose reads fail `failures` times before each of its steps.
class FailingReads final : public folder::Reader {
 public:
  FailingReads(std::unique_ptr<folder::Reader> reader, std::size_t failures)
      : reader_(std::move(reader)), failures_(failures), left_(failures) {}
  folder::ReadStep read() override {
    if (left_ > 0) {
      --left_;
      return {folder::ReadStep::Kind::Failed, {}};
    }
    left_ = failures_;
    return reader_->read();
  }

 private:
  std::unique_ptr<folder::Reader> reader_;
  std::size_t failures_;
  std::size_t left_;
};

// A listing read in name order, so that which item a walk meets first does
// not depend on the file system.
class SortedReads final : public folder::Reader {
 public:
  explicit SortedReads(std::unique_ptr<folder::Reader> reader) {
    for (auto step = reader->read(); step.kind != folder::ReadStep::Kind::End;
         step = reader->read()) {
      if (step.kind == folder::ReadStep::Kind::Name) names_.push_back(std::move(step.name));
    }
    std::sort(names_.begin(), names_.end(), std::greater<>());
  }
  folder::ReadStep read() override {
    if (names_.empty()) return {};
    auto name = std::move(names_.back());
    names_.pop_back();
    return {folder::ReadStep::Kind::Name, std::move(name)};
  }

 private:
  std::vector<std::string> names_;  // the last is read first
};

std::unique_ptr<folder::Reader> open_sorted(const fs::path& folder) {
  auto reader = folder::open_reader(folder);
  if (!reader) return reader;
  return std::make_unique<SortedReads>(std::move(reader));
}

// Three links in each of six nested folders, each to the next one down,
// make thousands of paths; read in name order, the fan comes before the
// real files beside it. Every file outside links is indexed whatever the
// fan, and a file one link away before any name two links away.
TEST_F(LayeredArchive, AFanOfLinksCannotKeepARealFileOut) {
  const auto loose = dir_.path() / "loose";
  std::vector<fs::path> fan{loose / "a1"};
  for (int level = 2; level <= 6; ++level)
    fan.push_back(fan.back() / ("a" + std::to_string(level)));
  dir_.write(fan.back() / "deep.txt", bytes_of("deep"));
  for (std::size_t level = 0; level + 1 < fan.size(); ++level) {
    for (const char* link : {"l0", "l1", "l2"})
      fs::create_directory_symlink(fan[level + 1], fan[level] / link);
  }
  dir_.write("loose/b/real.txt", bytes_of("b"));
  dir_.write("loose/zz.txt", bytes_of("z"));
  dir_.write("elsewhere/only.txt", bytes_of("o"));
  fs::create_directory_symlink(dir_.path() / "elsewhere", loose / "a0");

  LogCapture log;
  kelvanor::formats::DataDirIndex index;
  detail::walk_folder(loose, loose, index, open_sorted, {.items = 200});
  for (const auto& file : {fan.back() / "deep.txt", loose / "b/real.txt", loose / "zz.txt"})
    EXPECT_EQ(index.lookup(file.lexically_relative(loose).string()), file) << file;
  EXPECT_EQ(index.lookup("a0/only.txt"), loose / "a0/only.txt");
  EXPECT_THAT(
      log.texts(spdlog::level::warn),
      ElementsAre(AllOf(StartsWith("data_dir " + loose.string() +
                                   ": more than 200 items; the walk stopped at " + loose.string()),
                        EndsWith(": it and every name not yet listed are not indexed, all reached "
                                 "through links"))));
}

// Cases: how often the reads of one folder's listing fail before each of
// its items; its items are indexed while the failures stay under the
// bound, and the rest of the tree whatever they are. Items whose kind
// cannot be read (a link to nothing, a link to itself) are skipped.
TEST_F(LayeredArchive, AnItemThatCannotBeReadIsSkippedWhileItsListingGoesOn) {
  const auto loose = dir_.path() / "loose";
  dir_.write("loose/top.txt", bytes_of("t"));
  dir_.write("loose/sub/one.txt", bytes_of("1"));
  dir_.write("loose/sub/two.txt", bytes_of("2"));
  dir_.write("loose/other/o.txt", bytes_of("o"));
  fs::create_symlink(dir_.path() / "nowhere", loose / "gone.txt");
  fs::create_symlink(loose / "sub/self", loose / "sub/self");
  struct Case {
    std::size_t failures;
    bool sub_indexed;
  };
  for (const auto& c : {Case{0, true}, Case{1, true}, Case{folder::kMaxFailedReads - 1, true},
                        Case{folder::kMaxFailedReads, false}}) {
    SCOPED_TRACE(c.failures);
    LogCapture log;
    kelvanor::formats::DataDirIndex index;
    detail::walk_folder(loose, loose, index, [&](const fs::path& folder) {
      auto reader = folder::open_reader(folder);
      if (!reader || folder != loose / "sub") return reader;
      return std::unique_ptr<folder::Reader>(
          std::make_unique<FailingReads>(std::move(reader), c.failures));
    });
    EXPECT_EQ(index.lookup("top.txt"), loose / "top.txt");
    EXPECT_EQ(index.lookup("other/o.txt"), loose / "other/o.txt");
    EXPECT_EQ(index.lookup("sub/one.txt").has_value(), c.sub_indexed);
    EXPECT_EQ(index.lookup("sub/two.txt").has_value(), c.sub_indexed);
    EXPECT_EQ(index.size(), c.sub_indexed ? 4U : 2U);
    std::vector<std::string> warnings;
    if (!c.sub_indexed) {
      warnings.push_back("data_dir " + loose.string() + ": reading the listing of " +
                         (loose / "sub").string() +
                         " failed 16 times in a row; the rest of it is not indexed");
    }
    EXPECT_EQ(log.texts(spdlog::level::warn), warnings);
  }
}

// The walk goes 32 folders deep and lists a bounded number of items,
// warning once of what it leaves out.
TEST_F(LayeredArchive, TheWalkOfTheLooseFolderIsBounded) {
  const auto loose = dir_.path() / "loose";
  fs::path deep;
  for (std::size_t level = 0; level < detail::kMaxWalkDepth; ++level) deep /= "d";
  dir_.write("loose" / deep / "deep.txt", bytes_of("deep"));
  dir_.write("loose" / deep / "d/deeper.txt", bytes_of("deeper"));
  dir_.write("loose" / deep / "d/d/deepest.txt", bytes_of("deepest"));
  {
    LogCapture log;
    auto layered = GrfArchive::open_layered({archive("p.grf", {})}, loose);
    ASSERT_TRUE(layered);
    EXPECT_EQ(layered->read_file(("data" / deep / "deep.txt").string()), bytes_of("deep"));
    EXPECT_EQ(layered->data_dir_index()->size(), 1U);
    EXPECT_EQ(log.texts(spdlog::level::warn),
              std::vector<std::string>{"data_dir " + loose.string() +
                                       ": folders more than 32 deep are not indexed (the first: " +
                                       (loose / deep / "d").string() + ")"});
  }

  // The warning names the first item left out.
  const auto few = dir_.path() / "few";
  for (const char* name : {"a", "b", "c", "e", "f"}) dir_.write(few / name, {});
  LogCapture log;
  kelvanor::formats::DataDirIndex index;
  detail::walk_folder(few, few, index, open_sorted, {.items = 3});
  EXPECT_EQ(index.size(), 3U);
  EXPECT_EQ(index.lookup("c"), few / "c");
  EXPECT_EQ(log.texts(spdlog::level::warn),
            std::vector<std::string>{
                "data_dir " + few.string() + ": more than 3 items; the walk stopped at " +
                (few / "e").string() + ": it and every name not yet listed are not indexed"});
}

TEST_F(LayeredArchive, ConcurrentReadsThroughEveryLayer) {
  const auto big = sample_bytes(200000);
  const auto primary = archive(
      "p.grf", {entry("Data\\Same.BIN", sample_bytes(5000, 7)), entry("data/big.bin", big, 3),
                entry("data/resnametable.txt", bytes_of("alias.bin#big.bin#\n"))});
  const auto overlay = archive("o.grf", {entry("data/same.bin", bytes_of("overlay")),
                                         entry("DATA\\Only.bin", bytes_of("only overlay"))});
  dir_.write("loose/Loose.bin", bytes_of("loose"));
  auto shared = GrfArchive::open_layered({primary, overlay}, dir_.path() / "loose");
  ASSERT_TRUE(shared);
  const GrfArchive& archive = *shared;

  auto reader = [&](int seed) {
    int failures = 0;
    for (int i = 0; i < 40; ++i) {
      const int which = (i + seed) % 4;
      bool ok = false;
      if (which == 0) ok = archive.read_file("data/same.bin") == sample_bytes(5000, 7);
      if (which == 1) ok = archive.read_file("data\\alias.bin") == big;
      if (which == 2) ok = archive.read_file("data/only.BIN") == bytes_of("only overlay");
      if (which == 3) ok = archive.read_file("loose.bin") == bytes_of("loose");
      if (!ok) ++failures;
    }
    return failures;
  };
  int failures_a = -1;
  int failures_b = -1;
  {
    std::jthread a([&] { failures_a = reader(1); });
    std::jthread b([&] { failures_b = reader(2); });
  }
  EXPECT_EQ(failures_a, 0);
  EXPECT_EQ(failures_b, 0);
}

}  // namespace
}  // namespace grf_layered_test
