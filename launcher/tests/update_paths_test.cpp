// The path rules of the update run and the digest of a file.
#include <merovance/update.hpp>

#include "update_fixture.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

namespace update_paths_test {
namespace {

using merovance::testing::pattern;
using merovance::testing::sha256_hex;
using merovance::testing::TempDir;
using merovance::testing::write_text;

TEST(SafeRelativePath, AcceptsPlainPathsAndRefusesTheRest) {
  struct Case {
    std::string text;
    std::string result;  // the joined path, or the error
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"data\\DATA.GRF", "data/DATA.GRF", true},
      {"data/data.grf", "data/data.grf", true},
      {"a//b/./c/", "a/b/c", true},
      {"readme", "readme", true},
      {"data/extra.grf", "GRF não autorizado pelo atualizador: data/extra.grf", false},
      {"data.grf", "GRF não autorizado pelo atualizador: data.grf", false},
      {"data//data.grf", "GRF não autorizado pelo atualizador: data//data.grf", false},
      {"DATA\\Extra.Grf", "GRF não autorizado pelo atualizador: DATA\\Extra.Grf", false},
      {"../x", "caminho inseguro: ../x", false},
      {"./x", "caminho inseguro: ./x", false},
      {"\\x", "caminho inseguro: \\x", false},
      {"/x", "caminho inseguro: /x", false},
      {"a/../b", "caminho inseguro: a/../b", false},
      {"../" + std::string(20000, 'a'),
       "caminho inseguro: ../" + std::string(96, 'a') + "…" + std::string(100, 'a'), false},
      {"a\\..", "caminho inseguro: a\\..", false},
      {"C:x", "caminho inseguro: C:x", false},
      {"C:\\x", "caminho inválido no manifesto", false},
      {"c:/x", "caminho inválido no manifesto", false},
      {"\\\\srv\\x", "caminho inválido no manifesto", false},
      {"//srv/x", "caminho inválido no manifesto", false},
      {"", "caminho inválido no manifesto", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const auto got = merovance::safe_relative_path(c.text);
    ASSERT_EQ(got.has_value(), c.accepted);
    EXPECT_EQ(c.accepted ? got->string() : to_string(got.error()), c.result);
  }
  EXPECT_FALSE(merovance::safe_relative_path(std::string_view("x.grf\0.txt", 10)).has_value())
      << "a NUL byte would cut the name short";
}

TEST(UpdatePaths, PartFilesAndBackupsReplaceTheExtension) {
  struct Case {
    const char* path;
    const char* part;
    const char* backup;
  };
  const Case cases[] = {
      {"data/data.grf", ".update/data/data.part", "data/data.merovance-backup"},
      {"readme", ".update/readme.part", "readme.merovance-backup"},
      {"a/b.tar.gz", ".update/a/b.tar.part", "a/b.tar.merovance-backup"},
      {".hidden", ".update/.hidden.part", ".hidden.merovance-backup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(merovance::part_file_path(".update", c.path).string(), c.part);
    EXPECT_EQ(merovance::backup_path(c.path).string(), c.backup);
  }
}

// Read from the descriptor's offset to the end, in blocks.
TEST(Sha256Descriptor, DigestsFilesInBlocks) {
  const TempDir dir;
  write_text(dir / "empty", "");
  write_text(dir / "abc", "abc");
  const auto big = pattern((1U << 20) + 7, 5);
  write_text(dir / "big", big);
  const auto digest_of = [&](const char* name, off_t from = 0) {
    const int fd = ::open((dir / name).c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << name;
    EXPECT_EQ(::lseek(fd, from, SEEK_SET), from);
    auto digest = merovance::sha256_descriptor(fd);
    ::close(fd);
    return digest ? *digest : to_string(digest.error());
  };
  EXPECT_EQ(digest_of("empty"), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(digest_of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(digest_of("big"), sha256_hex(big));
  EXPECT_EQ(digest_of("big", 7), sha256_hex(big.substr(7)));
  const auto folder = merovance::sha256_descriptor(::open(dir.path().c_str(), O_RDONLY));
  ASSERT_FALSE(folder.has_value());
  EXPECT_EQ(to_string(folder.error()), std::error_code(EISDIR, std::system_category()).message());
}

}  // namespace
}  // namespace update_paths_test
