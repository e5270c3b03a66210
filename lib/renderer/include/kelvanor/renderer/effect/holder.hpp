// The holder of every live visual effect. This form keeps only what the
// client's frame reads of it every frame: the sounds that effects emitted
// during the updates, which the client moves into its sound queue.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/effects/sfx.hpp>

#include <utility>
#include <vector>

namespace kelvanor::renderer::effect {

class EffectHolder {
 public:
  // The sounds emitted since the last call, in order; the list is left empty.
  [[nodiscard]] std::vector<effects::SfxEmission> take_pending_sounds() {
    return std::exchange(pending_sounds_, {});
  }
  void push_sound(effects::SfxEmission sound) { pending_sounds_.push_back(std::move(sound)); }
  // Removes every live effect and every pending sound.
  void clear() { pending_sounds_.clear(); }

 private:
  std::vector<effects::SfxEmission> pending_sounds_;
};

}  // namespace kelvanor::renderer::effect
