// Loading a window's archive bitmaps before its first build: a window type
// lists its bitmaps (`grf_texture_paths`); once all of them are in the
// texture cache the window draws its archive look, and a type with a size
// step reads the sizes of its bitmaps then. A window whose load failed keeps
// the texture-less look and is tried again at the next map entry; one that
// loaded is never loaded again. The windows are also preloaded by name:
// the names of the map entry's list (`zone::kPreloadOrder`), the transient
// dialogs' shared textures and the account screens below.
//
// Threads: main thread. Failure: a missing or undecodable bitmap only
// leaves the window's flag false; nothing is reported.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/renderer/texture_preloader.hpp>
#include <kelvanor/ui_component/window.hpp>

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::client_core {
struct App;
}  // namespace kelvanor::client_core

namespace kelvanor::client_core::events {

// The account screens' windows, preloaded when they open.
inline constexpr std::string_view kCharacterSelect = "character select";
inline constexpr std::string_view kCharacterCreation = "character creation";

template <class W>
concept PreloadedWindow = std::derived_from<W, ui_component::Window> && requires {
  { W::grf_texture_paths() } -> std::convertible_to<std::span<const std::string_view>>;
  { W::kTextureSizeStep } -> std::convertible_to<bool>;
};

// Loads the list of archive bitmaps; true when every one is in the cache.
bool preload_paths(renderer::TexturePreloader& renderer, const formats::GrfArchive& archive,
                   std::span<const std::string_view> paths);

// Loads the bitmaps of W into the cache unless the window has them, stores
// the outcome as the window's flag and, when all loaded and W takes them,
// hands the window the bitmap sizes. A type without bitmaps counts as not
// loaded.
template <PreloadedWindow W>
void preload_window(W& window, renderer::TexturePreloader& renderer,
                    const formats::GrfArchive& archive) {
  if (window.has_grf_textures()) return;
  const auto paths = W::grf_texture_paths();
  const bool loaded = !paths.empty() && preload_paths(renderer, archive, paths);
  window.set_has_grf_textures(loaded);
  if constexpr (W::kTextureSizeStep) {
    if (loaded) {
      window.set_texture_sizes(
          [&renderer](const std::string& path) { return renderer.texture_size(path); });
    }
  }
}

// Preloads the window (or shared textures) named `name` of `app`; false for
// a name that names nothing.
bool preload_named_window(App& app, std::string_view name, renderer::TexturePreloader& renderer,
                          const formats::GrfArchive& archive);

}  // namespace kelvanor::client_core::events
