// Every named texture of the renderer and the interface, as ready-to-bind
// group-1 bind groups with their pixel sizes: loaded from the archive on
// first request, or inserted by code that builds its own pictures. Ground
// textures live in a map of their own. Also holds the "texture" layout that
// every group-1 texture bind group follows (a filterable 2D texture at
// binding 0, its sampler at binding 1).
//
// Threads: main thread only.
// Failure: a texture that cannot be read or decoded is logged once (by the
// texture module) and nothing is stored; it is read again at the first
// request of a later frame, never for each model or window asking in the
// frame it failed.
#pragma once

#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::renderer {

class RenderDevice;

class TextureCache {
 public:
  // Empty, with world filtering on. The device must outlive the cache.
  explicit TextureCache(RenderDevice& device);

  // A new frame: the textures that failed may be read again.
  void next_frame() { failed_now_.clear(); }

  // The cached entry, or the texture loaded now. `interface` marks
  // interface textures (plain, clamped); world textures repeat, and BMP
  // world textures get the mip chain while world filtering is on. Names
  // beginning with "@emo/" come from the emotion icon set.
  const gpu::BindGroup* get_or_load(std::string_view name, const formats::GrfArchive& archive,
                                    bool interface);
  // A ground texture: always colour-keyed and clamped.
  const gpu::BindGroup* get_or_load_ground(std::string_view path,
                                           const formats::GrfArchive& archive);

  [[nodiscard]] const gpu::BindGroup* get(std::string_view name) const;
  [[nodiscard]] const gpu::BindGroup* get_ground(std::string_view path) const;
  [[nodiscard]] std::optional<ui_core::TextureSize> texture_size(std::string_view name) const;

  // Stores (or replaces) a texture built elsewhere.
  void insert(std::string name, gpu::BindGroup bind_group, std::uint32_t width,
              std::uint32_t height);
  // Forgets a name of the main map and its size (not a ground texture).
  void remove(std::string_view name);
  // How many named textures are held (ground textures aside).
  [[nodiscard]] std::size_t size() const { return bind_groups_.size(); }

  // A change with an archive reloads every world and ground texture with the
  // new filtering; without one, later loads use it.
  void set_world_filtering(bool on, const formats::GrfArchive* archive);
  [[nodiscard]] bool world_filtering() const { return world_filtering_; }

  [[nodiscard]] const gpu::BindGroupLayout& layout() const { return layout_; }
  // The world textures loaded so far, in load order.
  [[nodiscard]] const std::vector<std::string>& world_names() const { return world_names_; }

 private:
  // Names carry numbers a server picks (guild, emblem and unit ids).
  template <typename T>
  using NameMap = common::ServerKeyedMap<std::string, T>;

  RenderDevice& device_;
  std::vector<std::string> world_names_;
  NameMap<gpu::BindGroup> bind_groups_;
  NameMap<ui_core::TextureSize> sizes_;
  NameMap<gpu::BindGroup> ground_;
  gpu::BindGroupLayout layout_;
  bool world_filtering_ = true;
  // The names whose failure was logged: a window or a map asks for a
  // missing picture every time it is built.
  common::ReportedOnce<std::string> failed_;
  // The names that failed in this frame: not read again until the next.
  common::ServerKeyedSet<std::string> failed_now_;
};

}  // namespace kelvanor::renderer
