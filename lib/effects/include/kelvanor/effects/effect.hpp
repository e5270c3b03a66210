// What effects hand the renderer each frame: their draw records, gathered
// into the frame's draw list in front of and behind the unit sprites.
//
// Threads: plain values, built and read on the main thread.
// Failure: nothing here fails.
#pragma once

#include <array>
#include <cstdint>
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

// One ghost copy of a unit's body sprite that an effect asks for.
struct BodyCopy {
  std::array<float, 2> offset{0.0F, 0.0F};  // screen pixels added to every vertex
  std::array<float, 2> scale{1.0F, 1.0F};   // about the body's centre; only while `outline` is 0
  float outline = 0.0F;  // pixels the copy's quads grow on every side; replaces `scale`
  float alpha = 1.0F;
  std::array<std::uint8_t, 3> color{255, 255, 255};
  std::uint8_t additive = 0;   // boolean: additive blending
  std::uint8_t behind = 1;     // boolean: drawn before the body, else after it
  std::uint8_t body_only = 0;  // boolean: without weapon, weapon trail and shield

  friend bool operator==(const BodyCopy&, const BodyCopy&) = default;
};

}  // namespace kelvanor::effects
