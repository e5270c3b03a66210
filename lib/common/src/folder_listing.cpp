#include <kelvanor/common/folder_listing.hpp>

#include <dirent.h>
#include <cerrno>
#include <string_view>
#include <utility>

namespace kelvanor::common::folder {

namespace folder_listing {
namespace {

class DirectoryReader final : public Reader {
 public:
  explicit DirectoryReader(DIR* dir) : dir_(dir) {}
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;
  ~DirectoryReader() override { ::closedir(dir_); }

  ReadStep read() override {
    for (;;) {
      // readdir tells a failure from the end by errno alone.
      errno = 0;
      const dirent* entry = ::readdir(dir_);
      if (entry == nullptr) return {errno == 0 ? ReadStep::Kind::End : ReadStep::Kind::Failed, {}};
      const std::string_view name(entry->d_name);
      if (name == "." || name == "..") continue;
      return {ReadStep::Kind::Name, std::string(name)};
    }
  }

 private:
  DIR* dir_;
};

}  // namespace
}  // namespace folder_listing

std::unique_ptr<Reader> open_reader(const std::filesystem::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return nullptr;
  return std::make_unique<folder_listing::DirectoryReader>(dir);
}

std::optional<std::string> Listing::next() {
  if (!reader_) return std::nullopt;
  std::size_t failed = 0;
  for (;;) {
    auto step = reader_->read();
    if (step.kind == ReadStep::Kind::Name) return std::move(step.name);
    if (step.kind == ReadStep::Kind::End || ++failed >= max_failed_reads_) {
      gave_up_ = step.kind == ReadStep::Kind::Failed;
      reader_.reset();
      return std::nullopt;
    }
  }
}

}  // namespace kelvanor::common::folder
