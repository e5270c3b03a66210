#include "grf_test_archive.hpp"

#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/grf.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

namespace grf_writer_test {
namespace {

using kelvanor::formats::ByteCursor;
using kelvanor::formats::FormatError;
using kelvanor::formats::GrfArchive;
using kelvanor::formats::IoErrorKind;
using kelvanor::formats::zlib_decompress;
using namespace kelvanor::formats::testing;
namespace fs = std::filesystem;

std::uint32_t u32_at(const Bytes& bytes, std::size_t at) {
  ByteCursor c(bytes);
  c.set_position(at);
  return *c.read_u32();
}

// The inflated table records of an archive file, as stored.
Bytes raw_records(const fs::path& path) {
  const Bytes file = read_all(path);
  const std::size_t table = u32_at(file, 30) + 46;
  const std::uint32_t compressed = u32_at(file, table);
  return *zlib_decompress(
      Bytes(file.begin() + static_cast<std::ptrdiff_t>(table + 8),
            file.begin() + static_cast<std::ptrdiff_t>(table + 8 + compressed)));
}

class GrfWriter : public ::testing::Test {
 protected:
  fs::path path(const std::string& name = "w.grf") { return dir_.path() / name; }
  TempDir dir_;
};

TEST_F(GrfWriter, CreateWritesTheEmptyArchive) {
  auto created = GrfArchive::create(path());
  ASSERT_TRUE(created) << created.error().debug();
  EXPECT_TRUE(created->writable());
  EXPECT_EQ(created->table_position(), 46u);
  kelvanor::test_support::FixtureWriter expected;
  expected.text("Master of Magic").u8(0).zeros(14).u32(0).u32(0).u32(7).u32(0x200);
  expected.u32(8).u32(0).bytes({0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  EXPECT_EQ(read_all(path()), expected.data());
  EXPECT_EQ(read_all(path()).size(), 62u);

  const auto again = GrfArchive::create(path());
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().io().kind, IoErrorKind::AlreadyExists);

  ASSERT_TRUE(created->save());
  const Bytes saved = read_all(path());
  EXPECT_EQ(u32_at(saved, 34), 0u);
  EXPECT_EQ(u32_at(saved, 38), 7u);
  auto reopened = GrfArchive::open(path());
  ASSERT_TRUE(reopened) << reopened.error().debug();
  EXPECT_TRUE(reopened->entries().empty());
}

TEST_F(GrfWriter, AddedFileIsStoredAfterTheEmptyTable) {
  const Bytes content = sample_bytes(100);
  {
    auto archive = GrfArchive::create(path());
    ASSERT_TRUE(archive->add_file("Data\\Readme.TXT", content));
    ASSERT_TRUE(archive->save());
  }
  auto archive = GrfArchive::open(path());
  ASSERT_TRUE(archive);
  ASSERT_EQ(archive->entries().size(), 1u);
  const auto& e = entry_of(archive->entries(), "data/readme.txt");
  EXPECT_EQ(e.real_size, 100u);
  EXPECT_EQ(e.flags, 1u);
  EXPECT_EQ(e.offset, 16u);
  EXPECT_EQ(e.compressed_size, e.aligned_size);
  EXPECT_EQ(archive->read_file("data/readme.txt"), content);
  // Names are stored with backslashes and read back with slashes.
  const Bytes records = raw_records(path());
  const std::string stored(records.begin(), records.begin() + 15);
  EXPECT_EQ(stored, "data\\readme.txt");
}

TEST_F(GrfWriter, ReplaceRemoveAndRepack) {
  auto archive = GrfArchive::create(path());
  ASSERT_TRUE(archive);
  const Bytes first = sample_bytes(3000, 1);
  const Bytes second = sample_bytes(2000, 2);
  ASSERT_TRUE(archive->add_file("Data\\A.txt", first));
  ASSERT_TRUE(archive->add_file("data/a.TXT", second));
  ASSERT_TRUE(archive->add_file("data/gone.txt", first));
  EXPECT_EQ(archive->remove_file("data\\GONE.txt"), true);
  EXPECT_EQ(archive->remove_file("data/never.txt"), false);
  ASSERT_EQ(archive->entries().size(), 1u);
  EXPECT_EQ(archive->read_file("data/a.txt"), second);
  ASSERT_TRUE(archive->save());

  ASSERT_TRUE(archive->repack());
  const auto stream = kelvanor::formats::zlib_compress(second);
  const Bytes file = read_all(path());
  EXPECT_EQ(entry_of(archive->entries(), "data/a.txt").offset, 0u);
  EXPECT_EQ(u32_at(file, 30), stream.size());  // the table follows the one stream
  EXPECT_EQ(
      Bytes(file.begin() + 46, file.begin() + 46 + static_cast<std::ptrdiff_t>(stream.size())),
      stream);
  EXPECT_EQ(archive->read_file("data/a.txt"), second);

  auto reopened = GrfArchive::open(path());
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->file_names(), std::vector<std::string>{"data/a.txt"});
  EXPECT_EQ(reopened->read_file("data/a.txt"), second);
  // Nothing of the temporary file is left beside the archive.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

TEST_F(GrfWriter, RoundTripsThroughReopening) {
  std::vector<std::pair<std::string, Bytes>> files = {
      {"data/empty.txt", {}},
      {"data/one.bin", {42}},
      {"data/sprite/big.spr", sample_bytes(1 << 20, 3)},
      {"data/\xEA\xB0\x80\xEB\x82\x98.txt", bytes_of("korean name")},
  };
  {
    auto archive = GrfArchive::create(path());
    for (const auto& [name, bytes] : files) ASSERT_TRUE(archive->add_file(name, bytes));
    ASSERT_TRUE(archive->save());
  }
  {
    auto archive = GrfArchive::open_rw(path());
    ASSERT_TRUE(archive) << archive.error().debug();
    files.emplace_back("data/later.txt", sample_bytes(777, 9));
    ASSERT_TRUE(archive->add_file(files.back().first, files.back().second));
    ASSERT_TRUE(archive->save());
    ASSERT_TRUE(archive->repack());
  }
  auto archive = GrfArchive::open(path());
  ASSERT_TRUE(archive);
  ASSERT_EQ(archive->entries().size(), files.size());
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    EXPECT_EQ(archive->read_file(name), bytes);
    EXPECT_EQ(entry_of(archive->entries(), name).real_size, bytes.size());
  }
}

TEST_F(GrfWriter, UnsavedChangesLeaveThePreviousArchiveIntact) {
  const Bytes kept = sample_bytes(4000, 4);
  {
    auto archive = GrfArchive::create(path());
    ASSERT_TRUE(archive->add_file("data/kept.txt", kept));
    ASSERT_TRUE(archive->save());
  }
  const Bytes saved = read_all(path());
  auto writer = GrfArchive::open_rw(path());
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->add_file("data/kept.txt", sample_bytes(100, 5)));
  ASSERT_TRUE(writer->add_file("data/new.txt", sample_bytes(100, 6)));
  ASSERT_TRUE(writer->remove_file("data/kept.txt"));

  // The process could die here: the file only grew, and still opens as before.
  const Bytes after_add = read_all(path());
  ASSERT_GT(after_add.size(), saved.size());
  EXPECT_EQ(Bytes(after_add.begin(), after_add.begin() + static_cast<std::ptrdiff_t>(saved.size())),
            saved);
  auto reader = GrfArchive::open(path());
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->file_names(), std::vector<std::string>{"data/kept.txt"});
  EXPECT_EQ(reader->read_file("data/kept.txt"), kept);

  ASSERT_TRUE(writer->save());
  auto switched = GrfArchive::open(path());
  ASSERT_TRUE(switched);
  EXPECT_EQ(switched->file_names(), std::vector<std::string>{"data/new.txt"});
  EXPECT_EQ(switched->read_file("data/new.txt"), sample_bytes(100, 6));
}

TEST_F(GrfWriter, RefusesWhatItCannotWrite) {
  // Read-only archives: every writing operation fails and the file stays.
  {
    auto created = GrfArchive::create(path());
    ASSERT_TRUE(created->add_file("a", bytes_of("a")));
    ASSERT_TRUE(created->save());
  }
  const Bytes before = read_all(path());
  auto reader = GrfArchive::open(path());
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->add_file("b", bytes_of("b")).error(), FormatError::read_only());
  EXPECT_EQ(reader->remove_file("a").error(), FormatError::read_only());
  EXPECT_EQ(reader->save().error(), FormatError::read_only());
  EXPECT_EQ(reader->repack().error(), FormatError::read_only());
  EXPECT_EQ(read_all(path()), before);

  // Older archives would become unreadable under a new table.
  const auto old = dir_.write("old.grf", build_grf_1xx({entry("a.txt", bytes_of("a"))}));
  EXPECT_EQ(GrfArchive::open_rw(old).error(), FormatError::read_only());

  // A name EUC-KR cannot hold could not be read back by that name.
  auto writer = GrfArchive::open_rw(path());
  ASSERT_TRUE(writer);
  EXPECT_EQ(writer->add_file("data/smile\xF0\x9F\x98\x80.txt", bytes_of("x")).error(),
            FormatError::invalid_string());
  EXPECT_FALSE(writer->entry_exists("data/smile\xF0\x9F\x98\x80.txt"));
}

TEST_F(GrfWriter, OffsetsPastFourGibibytesAreRefused) {
  {
    auto created = GrfArchive::create(path());
    ASSERT_TRUE(created);
  }
  // A sparse tail puts the end of the file past what a 32-bit offset holds.
  ASSERT_EQ(::truncate(path().c_str(), (std::int64_t{1} << 32) + 100), 0);
  auto writer = GrfArchive::open_rw(path());
  ASSERT_TRUE(writer) << writer.error().debug();
  const auto added = writer->add_file("data/a.txt", bytes_of("a"));
  ASSERT_FALSE(added);
  EXPECT_EQ(added.error().kind(), FormatError::Kind::Io);
  const auto saved = writer->save();
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().kind(), FormatError::Kind::Io);
  EXPECT_TRUE(GrfArchive::open(path()));
}

TEST_F(GrfWriter, OverridesAreNeverSaved) {
  auto archive = GrfArchive::create(path());
  ASSERT_TRUE(archive->add_file("data/real.txt", bytes_of("real")));
  archive->set_override("Data\\Real.TXT", bytes_of("override"));
  archive->set_override("data/virtual.txt", bytes_of("virtual"));
  EXPECT_EQ(archive->read_file("data/real.txt"), bytes_of("override"));
  EXPECT_TRUE(archive->entry_exists("data/virtual.txt"));
  ASSERT_TRUE(archive->save());
  auto reopened = GrfArchive::open(path());
  EXPECT_EQ(reopened->file_names(), std::vector<std::string>{"data/real.txt"});
  EXPECT_EQ(reopened->read_file("data/real.txt"), bytes_of("real"));
}

}  // namespace
}  // namespace grf_writer_test
