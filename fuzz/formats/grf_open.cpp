// Opens an archive made of arbitrary bytes and reads every entry of it.
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/fuzz/seeds.hpp>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = ::memfd_create("grf", MFD_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t written = 0;
  while (written < size) {
    const auto n = ::write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  if (written == size) {
    auto archive = kelvanor::formats::GrfArchive::open("/proc/self/fd/" + std::to_string(fd));
    if (archive) {
      for (const auto& name : archive->entry_names()) {
        (void)archive->read_archive_entry(name);
      }
      (void)archive->file_list();
    }
  }
  ::close(fd);
  return 0;
}

namespace grf_open_seeds {
// Archives written by the archive writer: one empty, one of a few files (a
// text that compresses and a few bytes that do not), with folder names.
// A writer that fails gives no bytes, and a seed of no bytes fails the seeds.
kelvanor::fuzz::Bytes archive(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string dir = (std::filesystem::temp_directory_path() / "grf_open_seeds_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) return {};
  const auto path = std::filesystem::path(dir) / "seed.grf";
  kelvanor::fuzz::Bytes bytes;
  if (auto created = kelvanor::formats::GrfArchive::create(path)) {
    bool ok = true;
    for (const auto& [name, text] : files) {
      ok = ok &&
           created->add_file(
               name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    if (ok && created->save()) {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return bytes;
}
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.input("empty", archive({}));
  seeds.input("three-files", archive({{"data\\prontera.gat", std::string(200, 'g')},
                                      {"data\\texture\\wall.bmp", "BM\x01\x02\x03"},
                                      {"data\\readme.txt", "a readme, a readme, a readme"}}));
  seeds.token("Master of Magic");
  for (const std::uint32_t version : {0x102, 0x103, 0x200, 0x300}) seeds.le32(version);
  for (const std::uint8_t flags : {0x01, 0x02, 0x03, 0x05})
    seeds.token(kelvanor::fuzz::Bytes{flags});
}
}  // namespace grf_open_seeds
KELVANOR_FUZZ_SEEDS(grf_open_seeds::fill)
