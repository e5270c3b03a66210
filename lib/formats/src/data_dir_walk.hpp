// The walk of the loose-file folder: every file below it is indexed under
// the path it is reached by, a folder that links lead to under each of its
// names. Only a folder already on the chain above is not entered again (a
// loop); an item that cannot be read is skipped and its listing goes on.
// The walk keeps its own stack of open listings, bounded in depth, and
// lists a bounded number of items in all, so that no folder tree, however
// deep or however often linked, reaches the call stack or runs without end.
#pragma once

#include <kelvanor/formats/grf.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kelvanor::formats::grf::detail {

// One read of a folder's listing.
struct ListingStep {
  enum class Kind : std::uint8_t { Item, Failed, End };
  Kind kind = Kind::End;
  std::string name;  // the item's name in its folder (`Item` only)
};

// A folder's listing, read one item at a time; a failed read names no item
// and the next read goes on after it.
class FolderListing {
 public:
  FolderListing() = default;
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;
  virtual ~FolderListing() = default;
  virtual ListingStep next() = 0;
};

// The listing of a folder; none when it cannot be listed.
using ListingOpener = std::function<std::unique_ptr<FolderListing>(const std::filesystem::path&)>;

// The file system's listing of `folder` ("." and ".." left out).
std::unique_ptr<FolderListing> open_folder_listing(const std::filesystem::path& folder);

// Folders below the indexed one that the walk enters; a folder deeper still
// is left out with a warning.
inline constexpr std::size_t kMaxWalkDepth = 32;
// Items listed in one walk, counted under every name a link gives them;
// past it the walk ends with a warning, keeping what it indexed.
inline constexpr std::size_t kMaxWalkItems = std::size_t{1} << 20;
// Failed reads in a row after which a listing is given up with a warning:
// a listing whose reads keep failing would otherwise never end.
inline constexpr std::size_t kMaxFailedReads = 16;

struct WalkBounds {
  std::size_t depth = kMaxWalkDepth;
  std::size_t items = kMaxWalkItems;
  std::size_t failed_reads = kMaxFailedReads;
};

// Adds every file below `folder` to the index, keyed by its path relative
// to `root`, reading listings through `open`.
void walk_folder(const std::filesystem::path& root, const std::filesystem::path& folder,
                 DataDirIndex& index, const ListingOpener& open, const WalkBounds& bounds = {});

}  // namespace kelvanor::formats::grf::detail
