// The cache of STR effect animations with their textures, loaded on demand,
// and the sprite batches of the frame's STR effects. This form keeps the
// texture filter the loads use and draws no STR effect yet; the loading and
// the batches come with the STR effects.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::formats::grf {
class GrfArchive;
}  // namespace kelvanor::formats::grf

namespace kelvanor::formats {
using grf::GrfArchive;
}  // namespace kelvanor::formats

namespace kelvanor::renderer {
class Camera;
class Renderer;
}  // namespace kelvanor::renderer

namespace kelvanor::renderer::effect {

class StrEffectCache {
 public:
  // A change of the filter empties the cache, so that effects reload with it.
  void set_filtering(bool linear) {
    if (linear != filtering_) loaded_.clear();
    filtering_ = linear;
  }
  // True: linear filtering; false: nearest.
  [[nodiscard]] bool filtering() const { return filtering_; }

  // --- loading on demand ---

  // Whether the effect of that STR name is loaded.
  [[nodiscard]] bool get(std::string_view name) const { return loaded_.contains(name); }
  // Loads the STR effect from the archive for the renderer; a name already
  // loaded is kept.
  void load(std::string_view name, const formats::GrfArchive& /*archive*/, Renderer& /*renderer*/) {
    loaded_.emplace(name);
  }

 private:
  bool filtering_ = true;
  std::set<std::string, std::less<>> loaded_;
};

// One STR effect of the frame; the name is borrowed from its snapshot.
struct StrEmitterInput {
  std::string_view name;
  std::array<float, 3> position{0.0F, 0.0F, 0.0F};
  float elapsed = 0.0F;  // seconds
  bool loop = false;
};

// The overlay sprite batches of the STR effects, in input order; none yet.
[[nodiscard]] inline std::vector<SpriteBatch> build_str_effect_batches(
    std::span<const StrEmitterInput> /*inputs*/, const StrEffectCache& /*cache*/,
    const Camera& /*camera*/, float /*width*/, float /*height*/, float /*size_factor*/) {
  return {};
}

}  // namespace kelvanor::renderer::effect
