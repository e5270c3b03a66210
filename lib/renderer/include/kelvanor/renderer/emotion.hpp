// The emotion icons the interface asks for under names beginning with
// "@emo/": one picture per action of the emotion sprite, its layers of one
// frame composited into a single picture.
//
// Threads: the compositing is pure (any thread); `load_emotion_icons`
// uploads textures (main thread).
// Failure: missing or damaged sprite files give an empty set, silently; a
// layer whose picture is missing is left out, and an action with nothing
// left gets no icon.
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/spr.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::renderer {

class RenderDevice;

namespace emotion {

struct EmotionIcon {
  std::string name;  // "@emo/…"
  gpu::BindGroup bind_group;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// One picture placed with its top-left corner at (left, top).
struct PlacedLayer {
  const formats::spr::RgbaImageData* image = nullptr;
  std::int64_t left = 0;
  std::int64_t top = 0;
};

// The layers over a transparent canvas that just holds them, in order,
// each blended over what lies below by its own alpha; none when the canvas
// would be empty (or larger than an image may be).
[[nodiscard]] std::optional<RgbaImage> composite_emote_frame(std::span<const PlacedLayer> layers);

struct EmotionPicture {
  std::size_t action = 0;
  RgbaImage image;
};

// One picture per action that has frames, from its frame (count div 5).
[[nodiscard]] std::vector<EmotionPicture> compose_emotion_pictures(
    const formats::spr::SprFile& sprite, const formats::act::ActFile& act);

// The icon set from the archive's emotion sprite, uploaded nearest,
// clamp-to-edge, sRGB, one level.
[[nodiscard]] std::vector<EmotionIcon> load_emotion_icons(const formats::GrfArchive& archive,
                                                          RenderDevice& device,
                                                          const gpu::BindGroupLayout& layout);

}  // namespace emotion
}  // namespace kelvanor::renderer
