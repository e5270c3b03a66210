// The walk of the loose-file folder, and its one statement of the rule
// (order and bounds) that every other account of it points to:
// - every file below the folder is indexed under the path it is reached
//   by, a folder that links lead to under each of its names; only a folder
//   already on the chain above is not entered again (a loop);
// - every file outside links is listed before any name through a link, and
//   a name through fewer links before one through more, so that the bound
//   on items is never spent on the names a fan of links makes while a real
//   file waits;
// - an item that cannot be read, and a folder that cannot be listed, are
//   skipped without a word; a listing whose reads keep failing is given up
//   with a warning (common::folder::kMaxFailedReads in a row);
// - it enters folders at most kMaxWalkDepth below the indexed one and lists
//   at most kMaxWalkItems items in all, an item counted under every name a
//   link gives it; past either it warns, naming the first folder or item it
//   leaves out, and keeps what it indexed.
// The walk keeps its own stack of open listings, so that no folder tree,
// however deep or however often linked, reaches the call stack or runs
// without end.
#pragma once

#include <kelvanor/common/folder_listing.hpp>
#include <kelvanor/formats/grf.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

namespace kelvanor::formats::grf::detail {

// The reads of a folder's listing; none when it cannot be listed.
using ListingOpener =
    std::function<std::unique_ptr<common::folder::Reader>(const std::filesystem::path&)>;

inline constexpr std::size_t kMaxWalkDepth = 32;
// A data folder holds some hundreds of thousands of files; at this bound
// the index of names takes about 230 MB (paths of some 50 bytes), held for
// the archive's life.
inline constexpr std::size_t kMaxWalkItems = std::size_t{1} << 20;

struct WalkBounds {
  std::size_t depth = kMaxWalkDepth;
  std::size_t items = kMaxWalkItems;
};

// Adds every file below `folder` to the index, keyed by its path relative
// to `root`, reading listings through `open`.
void walk_folder(const std::filesystem::path& root, const std::filesystem::path& folder,
                 DataDirIndex& index, const ListingOpener& open, const WalkBounds& bounds = {});

}  // namespace kelvanor::formats::grf::detail
