// What effects hand the renderer each frame: their draw records, gathered
// into the frame's draw list in front of and behind the unit sprites.
//
// Threads: plain values, built and read on the main thread.
// Failure: nothing here fails.
#pragma once

#include <utility>
#include <vector>

namespace kelvanor::effects {

// One primitive an effect wants drawn this frame. The record kinds come with
// the effect interface; until then a draw carries nothing.
struct EffectPrimitiveDraw {
  friend bool operator==(const EffectPrimitiveDraw&, const EffectPrimitiveDraw&) = default;
};

// The frame's effect primitives: `behind` is drawn before the unit sprites,
// `front` after the water and the overlay sprites.
struct EffectDrawList {
  std::vector<EffectPrimitiveDraw> front;
  std::vector<EffectPrimitiveDraw> behind;

  void push(EffectPrimitiveDraw draw) { front.push_back(std::move(draw)); }
  void push_behind(EffectPrimitiveDraw draw) { behind.push_back(std::move(draw)); }

  // A list whose front is a copy of this list's behind list, so that the
  // record builder, which reads only the front, can build the behind pass.
  [[nodiscard]] EffectDrawList behind_as_list() const { return EffectDrawList{behind, {}}; }
};

}  // namespace kelvanor::effects
