// The cache of effect sprites (SPR/ACT pairs drawn by sprite effects). This
// form keeps the texture filter its uploads use; the entries come with the
// sprite effects.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

namespace kelvanor::renderer {

struct EffectSpriteCache {
  // Texture filter for uploads: true linear, false nearest.
  bool filtering = true;
};

}  // namespace kelvanor::renderer
