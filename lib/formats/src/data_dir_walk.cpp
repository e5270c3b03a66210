#include "data_dir_walk.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/res_name_table.hpp>
#include <kelvanor/formats/text.hpp>

#include <sys/stat.h>
#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::formats::grf::detail {

namespace data_dir_walk {
namespace {

constexpr const char* kWalkLogTarget = "kelvanor_formats::grf";

// A folder as the file system knows it, whatever name reached it.
struct FolderId {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FolderId&, const FolderId&) = default;
};

// A folder on the chain from the indexed folder down to the one listed.
struct OpenFolder {
  std::filesystem::path path;
  FolderId id;
  common::folder::Listing listing;
};

// A file's key: its path relative to the root, as text, normalised.
void index_file(const std::filesystem::path& root, const std::filesystem::path& file,
                DataDirIndex& index) {
  // Lexical: a file reached through a link keeps the path it was found at.
  const auto relative = file.lexically_relative(root);
  if (relative.empty()) return;
  const std::string& raw = relative.native();
  const auto text =
      decode_utf8_lossy(std::span(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
  index.insert(normalize(text), file);
}

}  // namespace
}  // namespace data_dir_walk

void walk_folder(const std::filesystem::path& root, const std::filesystem::path& folder,
                 DataDirIndex& index, const ListingOpener& open, const WalkBounds& bounds) {
  using data_dir_walk::FolderId;
  using data_dir_walk::OpenFolder;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return;
  auto reader = open(folder);
  if (!reader) return;
  const auto log = common::logger(data_dir_walk::kWalkLogTarget);
  std::vector<OpenFolder> chain;
  chain.push_back(
      {folder, FolderId{st.st_dev, st.st_ino}, common::folder::Listing(std::move(reader))});
  std::size_t items = 0;
  bool depth_warned = false;
  while (!chain.empty()) {
    auto& top = chain.back();
    auto name = top.listing.next();
    if (!name) {
      if (top.listing.gave_up()) {
        log->warn(
            "data_dir {}: reading the listing of {} failed {} times in a row; the rest of "
            "it is not indexed",
            root.string(), top.path.string(), common::folder::kMaxFailedReads);
      }
      chain.pop_back();
      continue;
    }
    if (++items > bounds.items) {
      log->warn("data_dir {}: more than {} items; the rest is not indexed", root.string(),
                bounds.items);
      return;
    }
    auto item = top.path / *name;
    // An item whose kind cannot be read (a dangling link, a link loop, no
    // permission) is skipped.
    if (::stat(item.c_str(), &st) != 0) continue;
    if (!S_ISDIR(st.st_mode)) {
      data_dir_walk::index_file(root, item, index);
      continue;
    }
    const FolderId id{st.st_dev, st.st_ino};
    // Only a folder on the chain above makes a loop; one reached before
    // under another name is indexed under this one too.
    if (std::any_of(chain.begin(), chain.end(),
                    [&](const OpenFolder& above) { return above.id == id; })) {
      continue;
    }
    if (chain.size() > bounds.depth) {
      if (!std::exchange(depth_warned, true)) {
        log->warn("data_dir {}: folders more than {} deep are not indexed (the first: {})",
                  root.string(), bounds.depth, item.string());
      }
      continue;
    }
    auto below = open(item);
    if (!below) continue;
    chain.push_back({std::move(item), id, common::folder::Listing(std::move(below))});
  }
}

}  // namespace kelvanor::formats::grf::detail
