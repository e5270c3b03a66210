#include "grf_test_archive.hpp"

#include <kelvanor/formats/grf.hpp>

#include <gtest/gtest.h>

namespace grf_test {
namespace {

using kelvanor::formats::FormatError;
using kelvanor::formats::GrfArchive;
using kelvanor::formats::GrfEntry;
using kelvanor::formats::IoErrorKind;
using namespace kelvanor::formats::testing;
using kelvanor::formats::zlib_compress;

class GrfReader : public ::testing::Test {
 protected:
  kelvanor::formats::FormatResult<GrfArchive> open(const Bytes& bytes) {
    const auto path = dir_.write("a" + std::to_string(++files_) + ".grf", bytes);
    return GrfArchive::open(path);
  }
  TempDir dir_;
  int files_ = 0;
};

TEST_F(GrfReader, RejectsBadHeaders) {
  Bytes good = build_grf_200({});
  ASSERT_TRUE(open(good));

  Bytes no_zero = good;
  no_zero[15] = ' ';
  EXPECT_EQ(open(no_zero).error(), FormatError::invalid_magic());
  EXPECT_EQ(open(Bytes(good.begin(), good.begin() + 45)).error(), FormatError::unexpected_eof());

  struct Version {
    std::uint32_t version;
    std::optional<FormatError> error;
  };
  const Version versions[] = {
      {0x100, std::nullopt},
      {0x103, std::nullopt},
      {0x1FF, std::nullopt},
      {0x200, std::nullopt},
      {0xFF, FormatError::unsupported_version(0, 255)},
      {0x201, FormatError::unsupported_version(2, 1)},
      {0x300, FormatError::unsupported_version(3, 0)},
  };
  for (const auto& v : versions) {
    SCOPED_TRACE(v.version);
    const Bytes bytes = v.version >= 0x200
                            ? build_grf_200({}, Grf200Options().with_version(v.version))
                            : build_grf_1xx({}, Grf1xxOptions().with_version(v.version));
    const auto archive = open(bytes);
    if (v.error) {
      EXPECT_EQ(archive.error(), *v.error);
    } else {
      ASSERT_TRUE(archive) << archive.error().debug();
      EXPECT_TRUE(archive->entries().empty());
    }
  }
}

TEST_F(GrfReader, EntryCountIsRawCountLessSeedLessSeven) {
  const std::vector<TestEntry> three = {entry("a", bytes_of("1")), entry("b", bytes_of("2")),
                                        entry("c", bytes_of("3"))};
  EXPECT_EQ(
      open(build_grf_200(three, Grf200Options().with_count(0).with_seed(1000)))->entries().size(),
      0u);
  EXPECT_EQ(open(build_grf_200(three, Grf200Options().with_count(3)))->entries().size(), 3u);
  // Two extra records after the counted ones are ignored.
  EXPECT_EQ(open(build_grf_200(three, Grf200Options().with_count(1)))->entries().size(), 1u);
  // A table that ends inside the third record.
  const auto cut = build_grf_200(three, Grf200Options().with_cut_records_at(19 * 2 + 10));
  EXPECT_EQ(open(cut).error(), FormatError::unexpected_eof());
  // A count the table cannot hold (raw count below seven wraps around).
  const auto wrapped = build_grf_200(three, Grf200Options().with_count(0xFFFFFFFFu));
  EXPECT_EQ(open(wrapped).error(), FormatError::unexpected_eof());
}

TEST_F(GrfReader, NamesAreNormalisedAndTheLaterRecordWins) {
  auto first = entry("Data\\Sprite\\A.SPR", bytes_of("first"));
  auto second = entry("data/sprite/a.spr", bytes_of("second!"));
  auto bad = entry("", bytes_of("x"));
  bad.name = {'d', '/', 0xC9, 0x41, 0x80};
  auto korean = entry("", bytes_of("k"));
  korean.name = {'D', '\\', 0xB0, 0xA1, '.', 'T', 'X', 'T'};
  auto archive = open(build_grf_200({first, second, bad, korean}));
  ASSERT_TRUE(archive) << archive.error().debug();
  EXPECT_EQ(archive->entries().size(), 3u);
  EXPECT_EQ(entry_of(archive->entries(), "data/sprite/a.spr").real_size, 7u);
  EXPECT_EQ(archive->read_file("DATA\\SPRITE\\A.spr"), bytes_of("second!"));
  EXPECT_TRUE(archive->entries().contains("d/\uFFFDa\uFFFD"));
  EXPECT_EQ(archive->read_file("d\\가.txt"), bytes_of("k"));
}

TEST_F(GrfReader, ReadsPlainAndCipheredEntries) {
  const auto big = sample_bytes(50000);
  const auto small = sample_bytes(100, 2);
  auto padded = entry("padded.bin", big);
  padded.padding = 13;
  auto lying = entry("lying.bin", big);
  lying.real_size = 10;  // the output need not match the recorded size
  auto huge_claim = entry("claim.bin", small);
  huge_claim.real_size = 0xFFFFFFFFu;
  // Read in this order, entries of every size reuse the read buffer of the
  // ones before: larger, smaller, and one far larger than it keeps.
  const std::vector<TestEntry> entries = {
      entry("plain.bin", big),
      entry("mixed.bin", big, 3),
      entry("header.bin", big, 5),
      entry("both.bin", big, 7),
      entry("odd_mixed.bin", small, 3),
      entry("large_mixed.bin", sample_bytes(std::size_t{3} << 20, 3), 3),
      entry("after_large.bin", small),
      padded,
      lying,
      huge_claim,
      entry("empty.bin", {}),
  };
  auto archive = open(build_grf_200(entries));
  ASSERT_TRUE(archive) << archive.error().debug();
  for (const auto& e : entries) {
    const std::string name(e.name.begin(), e.name.end());
    SCOPED_TRACE(name);
    const auto bytes = archive->read_file(name);
    ASSERT_TRUE(bytes) << bytes.error().debug();
    EXPECT_EQ(*bytes, e.content);
  }
}

TEST_F(GrfReader, DamagedEntriesFailCleanly) {
  auto corrupt = entry("corrupt.bin", {});
  corrupt.stored = zlib_compress(sample_bytes(5000));
  (*corrupt.stored)[corrupt.stored->size() / 2] ^= 0x55;
  (*corrupt.stored)[corrupt.stored->size() / 2 + 1] ^= 0x55;
  auto not_zlib = entry("notzlib.bin", {});
  not_zlib.stored = bytes_of("this is not a zlib stream");
  auto bomb = entry("bomb.bin", {});
  bomb.stored = zlib_compress(Bytes(std::size_t{300} << 20, 0));
  bomb.real_size = 100;
  auto archive = open(build_grf_200({corrupt, not_zlib, bomb, entry("ok", bytes_of("ok"))}));
  ASSERT_TRUE(archive);

  for (const char* name : {"corrupt.bin", "notzlib.bin"}) {
    const auto r = archive->read_file(name);
    ASSERT_FALSE(r) << name;
    EXPECT_EQ(r.error().kind(), FormatError::Kind::DecompressionFailed);
    EXPECT_FALSE(r.error().text().empty());
  }
  EXPECT_EQ(archive->read_file("notzlib.bin").error().text(), "incorrect header check");
  const auto bombed = archive->read_file("bomb.bin");
  ASSERT_FALSE(bombed);
  EXPECT_EQ(bombed.error().kind(), FormatError::Kind::DecompressionFailed);

  // Stored bytes that lie past the end of the file.
  auto far = entry("far.bin", sample_bytes(1000));
  far.offset = 0xFFFFFF00u;
  auto near_end = entry("near.bin", sample_bytes(1000));
  near_end.offset = 10;  // inside the file, but its stored bytes run past the end
  auto cut = open(build_grf_200({far, near_end}));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->read_file("far.bin").error(), FormatError::unexpected_eof());
  const auto r = cut->read_file("near.bin");
  ASSERT_FALSE(r);
}

TEST_F(GrfReader, MissingNameErrorKeepsTheNameAsGiven) {
  auto archive = open(build_grf_200({entry("a", bytes_of("1"))}));
  const auto r = archive->read_archive_entry("Data\\Missing.TXT");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind(), FormatError::Kind::Io);
  EXPECT_EQ(r.error().io().kind, IoErrorKind::NotFound);
  EXPECT_EQ(r.error().to_string(), "io error: file not found in archive: Data\\Missing.TXT");
}

TEST_F(GrfReader, OlderTablesDecipherNamesAndChooseTheCipherByExtension) {
  const auto content = sample_bytes(3000, 3);
  auto folder = entry("data\\folder", {});
  folder.folder = true;
  const std::vector<TestEntry> entries = {
      entry("data\\Foo.GAT", content),
      entry("data\\foo.gat.bak", content),
      entry("gat", content),
      entry("data\\foo.", content),
      folder,
      entry("data\\long name that spans several blocks.str", content),
  };
  auto archive = open(build_grf_1xx(entries));
  ASSERT_TRUE(archive) << archive.error().debug();
  EXPECT_EQ(archive->entries().size(), 5u);
  const std::pair<const char*, int> flags[] = {{"data/foo.gat", 5},
                                               {"data/foo.gat.bak", 3},
                                               {"gat", 5},
                                               {"data/foo.", 3},
                                               {"data/long name that spans several blocks.str", 5}};
  for (const auto& [name, f] : flags) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(archive->entries().contains(name));
    EXPECT_EQ(entry_of(archive->entries(), name).flags, f);
    EXPECT_EQ(archive->read_file(name), content);
  }
  EXPECT_FALSE(archive->entries().contains("data/folder"));
}

TEST_F(GrfReader, OlderTableRecordWithLengthOf262HasAnEmptyName) {
  auto archive = open(
      build_grf_1xx({entry("ignored.txt", bytes_of("data"))}, Grf1xxOptions().with_forced_l(262)));
  ASSERT_TRUE(archive) << archive.error().debug();
  ASSERT_TRUE(archive->entries().contains(""));
  EXPECT_EQ(entry_of(archive->entries(), "").real_size, 4u);
  // A record cut before its fixed fields.
  Bytes bytes = build_grf_1xx({entry("a.txt", bytes_of("data"))});
  bytes.resize(bytes.size() - 3);
  EXPECT_EQ(open(bytes).error(), FormatError::unexpected_eof());
}

}  // namespace
}  // namespace grf_test
