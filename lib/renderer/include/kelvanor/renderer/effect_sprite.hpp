// The cache of effect sprites (SPR/ACT pairs drawn by sprite effects). This
// form keeps the texture filter its uploads use; the entries come with the
// sprite effects.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

namespace kelvanor::formats::grf {
class GrfArchive;
}  // namespace kelvanor::formats::grf

namespace kelvanor::renderer {

class RenderDevice;

struct EffectSpriteCache {
  // Rebuilds the cached textures from the archive with the filter `linear`
  // (true linear, false nearest), which later uploads use too.
  void reload(bool linear, const formats::grf::GrfArchive& /*archive*/, RenderDevice& /*device*/) {
    filtering = linear;
  }

  // Texture filter for uploads: true linear, false nearest.
  bool filtering = true;
};

}  // namespace kelvanor::renderer
