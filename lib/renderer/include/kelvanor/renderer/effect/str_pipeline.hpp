// The cache of STR effect animations with their textures, loaded on demand.
// This form keeps the texture filter the loads use; the loading itself comes
// with the STR effects.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace kelvanor::formats::grf {
class GrfArchive;
}  // namespace kelvanor::formats::grf

namespace kelvanor::formats {
using grf::GrfArchive;
}  // namespace kelvanor::formats

namespace kelvanor::renderer {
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

}  // namespace kelvanor::renderer::effect
