// Effect animations (STR files): the cache that loads them with their
// textures on demand, and the sprite batches of the frame's STR effects, one
// textured, coloured, turned quad per visible layer, for the overlay sprite
// renderer.
//
// Screen units are logical pixels, origin top left, y downward; depth is the
// normalised device depth (smaller is nearer).
//
// Threads: main thread only; loading needs the device's GL context current.
// Failure: a missing or damaged STR file is logged at warning level, remembered
// and never read again; a texture that cannot be read or decoded is logged
// and leaves its slot empty, and the layers that would use it are not drawn.
// Nothing fails at draw time.
#pragma once

#include <kelvanor/formats/error.hpp>
#include <kelvanor/formats/str_effect.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::formats::grf {
class GrfArchive;
}  // namespace kelvanor::formats::grf

namespace kelvanor::renderer {
class Camera;
class RenderDevice;
}  // namespace kelvanor::renderer

namespace kelvanor::renderer::effect {

// One loaded effect animation with its textures.
struct StrEffectEntry {
  formats::str_effect::StrEffectFile file;
  // Per layer, its texture names.
  std::vector<std::vector<std::string>> texture_names;
  // Per layer, one slot per texture name; empty where the texture could not
  // be loaded.
  std::vector<std::vector<std::optional<gpu::BindGroup>>> textures;
};

// The effect animations by the name they were asked for. Entries are only
// added between frames and only a filter change drops them, so a frame's
// batches may point into them until the frame is rendered.
class StrEffectCache {
 public:
  // Reads one archive file by its path.
  using FileReader =
      std::function<formats::FormatResult<std::vector<std::uint8_t>>(std::string_view path)>;

  // Empty, filtering linearly.
  StrEffectCache() = default;

  // The entry loaded under that name, or null.
  [[nodiscard]] const StrEffectEntry* get(std::string_view name) const;
  // Whether loading that name failed; it is not tried again.
  [[nodiscard]] bool failed(std::string_view name) const { return failed_.contains(name); }

  // Reads "data/texture/effect/{name}.str", or the first alias that reads
  // and parses, with every texture of its layers, and stores it under
  // `name`. True when the entry exists afterwards: at once, without reading,
  // when it already did; false at once for a name that failed before.
  bool load(std::string_view name, std::span<const std::string_view> aliases,
            const formats::grf::GrfArchive& archive, RenderDevice& device,
            const gpu::BindGroupLayout& layout);
  // The same, reading through `read`.
  bool load(std::string_view name, std::span<const std::string_view> aliases,
            const FileReader& read, RenderDevice& device, const gpu::BindGroupLayout& layout);
  // Stores an entry made elsewhere (batches without a GPU).
  void insert(std::string name, StrEffectEntry entry);
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

  // A change of the filter drops every entry, so that the live effects load
  // again with it; the names that failed stay failed.
  void set_filtering(bool linear);
  // True: linear filtering; false: nearest.
  [[nodiscard]] bool filtering() const { return filtering_; }

 private:
  std::map<std::string, StrEffectEntry, std::less<>> entries_;
  std::set<std::string, std::less<>> failed_;
  bool filtering_ = true;
};

// One STR effect of the frame; the name is borrowed from its snapshot.
struct StrEmitterInput {
  std::string_view name;
  std::array<float, 3> position{0.0F, 0.0F, 0.0F};
  float elapsed = 0.0F;  // seconds
  bool loop = false;
};

// One batch per visible layer of every input whose name is cached and whose
// point projects, in input and layer order. `size_factor` is the map's
// ground tile size; at 10 an effect has the scale of a sprite effect.
// The batches point to textures of the cache's entries.
[[nodiscard]] std::vector<SpriteBatch> build_str_effect_batches(
    std::span<const StrEmitterInput> inputs, const StrEffectCache& cache, const Camera& camera,
    float width, float height, float size_factor);

}  // namespace kelvanor::renderer::effect
