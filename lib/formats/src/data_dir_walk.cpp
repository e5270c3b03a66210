#include "data_dir_walk.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/res_name_table.hpp>
#include <kelvanor/formats/text.hpp>

#include <sys/stat.h>
#include <deque>
#include <limits>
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

// The place of a folder among those the walk has met.
using FolderPlace = std::size_t;
constexpr FolderPlace kNoFolder = std::numeric_limits<FolderPlace>::max();

// A folder the walk has entered or keeps for later: its name in the folder
// above and that folder's place. A folder kept for later costs no more
// than this; its path, and the chain above it that the loop check reads,
// are found again through the places.
struct Folder {
  FolderId id;
  std::string name;  // empty for the walked folder
  FolderPlace above = kNoFolder;
  std::size_t depth = 0;  // folders between the walked one and this one, this one counted
};

// A folder being listed, on the chain from where a walk started down.
struct OpenFolder {
  std::filesystem::path path;
  FolderPlace place;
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
  index.insert(normalize(text), file.native());
}

// The walk in two orders: within the folders reached by the same number of
// links it goes depth first, listing each folder as it meets it; a folder a
// link leads to waits until every folder reached by fewer links is done.
// So every file outside links is indexed before the first name through a
// link is listed, and no fan of links can spend the bound on their names
// while a real file waits.
class Walk {
 public:
  Walk(const std::filesystem::path& root, const std::filesystem::path& folder, DataDirIndex& index,
       const ListingOpener& open, const WalkBounds& bounds)
      : root_(root),
        folder_(folder),
        index_(index),
        open_(open),
        bounds_(bounds),
        log_(common::logger(kWalkLogTarget)) {}

  void run(FolderId id, std::unique_ptr<common::folder::Reader> reader) {
    folders_.push_back({id, {}, kNoFolder, 0});
    if (!list_from(0, folder_, std::move(reader))) return;
    while (!later_.empty()) {
      const FolderPlace place = later_.front();
      later_.pop_front();
      auto path = path_of(place);
      auto below = open_(path);
      if (below && !list_from(place, std::move(path), std::move(below))) return;
    }
  }

 private:
  // Lists everything below the folder at `place` that no link leads to
  // from there, and keeps the folders links lead to for later. False when
  // the bound on items stopped the walk.
  bool list_from(FolderPlace start, std::filesystem::path path,
                 std::unique_ptr<common::folder::Reader> reader) {
    std::vector<OpenFolder> chain;
    chain.push_back({std::move(path), start, common::folder::Listing(std::move(reader))});
    while (!chain.empty()) {
      auto& top = chain.back();
      auto name = top.listing.next();
      if (!name) {
        if (top.listing.gave_up()) {
          log_->warn(
              "data_dir {}: reading the listing of {} failed {} times in a row; the rest of "
              "it is not indexed",
              root_.string(), top.path.string(), common::folder::kMaxFailedReads);
        }
        chain.pop_back();
        continue;
      }
      auto item = top.path / *name;
      if (++items_ > bounds_.items) {
        log_->warn(
            "data_dir {}: more than {} items; the walk stopped at {}: it and every name not yet "
            "listed are not indexed{}",
            root_.string(), bounds_.items, item.string(),
            start == 0 ? "" : ", all reached through links");
        return false;
      }
      const FolderPlace above = top.place;
      struct stat st {};
      // An item whose kind cannot be read (a dangling link, a link loop, no
      // permission) is skipped.
      if (::lstat(item.c_str(), &st) != 0) continue;
      const bool link = S_ISLNK(st.st_mode);
      if (link && ::stat(item.c_str(), &st) != 0) continue;
      if (!S_ISDIR(st.st_mode)) {
        index_file(root_, item, index_);
        continue;
      }
      const FolderId id{st.st_dev, st.st_ino};
      // Only a folder on the chain above makes a loop; one reached before
      // under another name is indexed under this one too.
      if (on_chain(above, id)) continue;
      const std::size_t depth = folders_[above].depth + 1;
      if (depth > bounds_.depth) {
        if (!std::exchange(depth_warned_, true)) {
          log_->warn("data_dir {}: folders more than {} deep are not indexed (the first: {})",
                     root_.string(), bounds_.depth, item.string());
        }
        continue;
      }
      if (link) {
        later_.push_back(folders_.size());
        folders_.push_back({id, std::move(*name), above, depth});
        continue;
      }
      auto below = open_(item);
      if (!below) continue;
      chain.push_back(
          {std::move(item), folders_.size(), common::folder::Listing(std::move(below))});
      folders_.push_back({id, std::move(*name), above, depth});
    }
    return true;
  }

  [[nodiscard]] bool on_chain(FolderPlace place, const FolderId& id) const {
    for (; place != kNoFolder; place = folders_[place].above) {
      if (folders_[place].id == id) return true;
    }
    return false;
  }

  [[nodiscard]] std::filesystem::path path_of(FolderPlace place) const {
    std::vector<const std::string*> names;
    for (; place != 0; place = folders_[place].above) names.push_back(&folders_[place].name);
    auto path = folder_;
    for (auto name = names.rbegin(); name != names.rend(); ++name) path /= **name;
    return path;
  }

  const std::filesystem::path& root_;
  const std::filesystem::path& folder_;
  DataDirIndex& index_;
  const ListingOpener& open_;
  const WalkBounds& bounds_;
  std::shared_ptr<spdlog::logger> log_;
  // Every folder met; the walked one first. A deque: no copy as it grows.
  std::deque<Folder> folders_;
  // Folders links lead to, in the order met: those reached by fewer links
  // come first.
  std::deque<FolderPlace> later_;
  std::size_t items_ = 0;
  bool depth_warned_ = false;
};

}  // namespace
}  // namespace data_dir_walk

void walk_folder(const std::filesystem::path& root, const std::filesystem::path& folder,
                 DataDirIndex& index, const ListingOpener& open, const WalkBounds& bounds) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return;
  auto reader = open(folder);
  if (!reader) return;
  data_dir_walk::Walk(root, folder, index, open, bounds)
      .run({st.st_dev, st.st_ino}, std::move(reader));
}

}  // namespace kelvanor::formats::grf::detail
