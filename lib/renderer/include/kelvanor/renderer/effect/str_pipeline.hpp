// The cache of STR effect animations with their textures, loaded on demand.
// This form keeps the texture filter the loads use; the loading itself comes
// with the STR effects.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

namespace kelvanor::renderer::effect {

class StrEffectCache {
 public:
  // A change of the filter empties the cache, so that effects reload with it.
  void set_filtering(bool linear) { filtering_ = linear; }
  // True: linear filtering; false: nearest.
  [[nodiscard]] bool filtering() const { return filtering_; }

 private:
  bool filtering_ = true;
};

}  // namespace kelvanor::renderer::effect
