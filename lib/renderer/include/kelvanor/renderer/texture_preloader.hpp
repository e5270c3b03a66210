// What the interface needs of the texture cache when it prepares a window's
// look: load a list of archive bitmaps, and answer the size of a loaded
// one. The renderer implements it; headless code takes any implementation.
//
// Threads: the thread that owns the renderer (the main thread).
// Failure: a bitmap that cannot be read or decoded makes the preload answer
// false; the other bitmaps of the list are still loaded.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::renderer {

class TexturePreloader {
 public:
  TexturePreloader() = default;
  TexturePreloader(const TexturePreloader&) = delete;
  TexturePreloader& operator=(const TexturePreloader&) = delete;
  virtual ~TexturePreloader() = default;

  // Loads every listed texture not cached yet, trying all of them; true
  // when every one is available (an empty list gives true).
  virtual bool preload_textures(std::span<const std::string> names,
                                const formats::GrfArchive& archive) = 0;
  // The pixel size of a cached texture; none when it is not loaded.
  [[nodiscard]] virtual std::optional<ui_core::TextureSize> texture_size(
      std::string_view name) const = 0;
};

}  // namespace kelvanor::renderer
