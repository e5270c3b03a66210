// The walk of the loose-file folder: every file below it is indexed under
// the path it is reached by, a folder that links lead to under each of its
// names. Only a folder already on the chain above is not entered again (a
// loop); an item that cannot be read is skipped and its listing goes on.
// Every file outside links is listed before any name through a link, and a
// name through fewer links before one through more, so that the bound on
// items is never spent on the names a fan of links makes while a real file
// waits. The walk keeps its own stack of open listings, bounded in depth,
// and lists a bounded number of items in all, so that no folder tree,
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

// Folders below the indexed one that the walk enters; a folder deeper still
// is left out with a warning.
inline constexpr std::size_t kMaxWalkDepth = 32;
// Items listed in one walk, counted under every name a link gives them;
// past it the walk ends with a warning naming the first item left out,
// keeping what it indexed. A data folder holds some hundreds of thousands
// of files; at the bound the index of names takes about 230 MB (paths of
// some 50 bytes), held for the archive's life.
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
