// A built interface-font atlas kept on disk, so that a start with the Korean
// character set (some 17,000 glyphs) reads the picture instead of drawing it
// again. A file is keyed by everything the build reads: the font (its bytes,
// or the digest of a font built into the program) and face, the built-in
// bold face, the size, the scale, the character list and the version of the
// build itself.
//
// Threads: any; a cache file may be read and written by several processes
// at once (each writes its own temporary file and renames it over).
// Failure: a missing, damaged or foreign file is never trusted: the atlas is
// built and the file written again. A file that cannot be written is a
// warning; the built atlas is used all the same.
#pragma once

#include <kelvanor/renderer/font_atlas.hpp>

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::renderer::font_atlas_cache {

// The cache file in the client's folder.
inline constexpr const char* kFileName = "font_atlas.cache";

struct Key {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

// The key of an atlas built from face `face_index` of the font `font` names
// (the font's bytes, or the digest of one built into the program) with the
// built-in bold face, at `font_size` and `scale`, with `extra` characters.
[[nodiscard]] Key key_of(std::span<const std::uint8_t> font, long face_index, float font_size,
                         float scale, std::span<const char32_t> extra);

// The file's bytes for `atlas` under `key`; nothing for a picture whose
// side is not that of its texels.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> encode(const FontAtlas& atlas,
                                                              const Key& key);

// Why a file's atlas is not used: `stale` when the file is whole but of
// another key or version, else the file is damaged.
struct DecodeError {
  bool stale = false;
  std::string message;
};

// The atlas a file holds, when the file is whole and was written under `key`.
[[nodiscard]] tl::expected<FontAtlas, DecodeError> decode(std::span<const std::uint8_t> bytes,
                                                          const Key& key);

// The atlas cached at `path` under `key`; else what `build()` makes,
// written to `path` when it succeeded.
[[nodiscard]] tl::expected<FontAtlas, std::string> load_or_build(
    const std::filesystem::path& path, const Key& key,
    const std::function<tl::expected<FontAtlas, std::string>()>& build);

}  // namespace kelvanor::renderer::font_atlas_cache
