// What effects hand the renderer each frame: their draw records, gathered
// into the frame's draw list in front of and behind the unit sprites.
//
// Threads: plain values, built and read on the main thread.
// Failure: nothing here fails.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::effects {

// A sprite file (an SPR and its ACT) drawn at a world point, aimed at a
// second point.
struct SpriteFileDraw {
  std::string sprite_path;  // without extension
  std::array<float, 3> position{0.0F, 0.0F, 0.0F};
  std::array<float, 3> target{0.0F, 0.0F, 0.0F};
  std::array<float, 4> colour{1.0F, 1.0F, 1.0F, 1.0F};
  float scale = 1.0F;

  friend bool operator==(const SpriteFileDraw&, const SpriteFileDraw&) = default;
};

// A textured quad lying in the world: four corners with their texture
// coordinates, sampled from a texture by name or texture-cache key.
struct WorldQuadDraw {
  std::string texture;
  std::array<std::array<float, 3>, 4> corners{};
  std::array<std::array<float, 2>, 4> tex_coords{};
  std::array<float, 3> colour{1.0F, 1.0F, 1.0F};
  float alpha = 1.0F;

  friend bool operator==(const WorldQuadDraw&, const WorldQuadDraw&) = default;
};

// One primitive an effect wants drawn this frame. The effects' own shapes
// join the forms with the effect interface; an empty draw carries nothing.
struct EffectPrimitiveDraw {
  std::variant<std::monostate, SpriteFileDraw, WorldQuadDraw> form;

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

// Afterimages an effect asks for behind its unit: the alpha a new ghost
// starts with, the alpha it loses per sixtieth of a second, and the colour
// its red, green and blue are multiplied by (bytes / 255).
struct AfterimageParams {
  float start_alpha = 1.0F;
  float fade_per_frame = 0.0F;
  std::array<std::uint8_t, 3> color{255, 255, 255};

  friend bool operator==(const AfterimageParams&, const AfterimageParams&) = default;
};

}  // namespace kelvanor::effects
