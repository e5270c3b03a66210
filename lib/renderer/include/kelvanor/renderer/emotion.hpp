// The emotion icons the interface asks for under names beginning with
// "@emo/": one picture per emotion, made from the emotion sprite.
//
// Threads: main thread (uploads textures).
// Failure: missing or damaged sprite files give an empty set, silently.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/renderer/gpu.hpp>

#include <cstdint>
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

// The icon set. Compositing the sprite's frames comes with the emblem and
// emotion textures; until then the set is empty.
[[nodiscard]] std::vector<EmotionIcon> load_emotion_icons(const formats::GrfArchive& archive,
                                                          RenderDevice& device,
                                                          const gpu::BindGroupLayout& layout);

}  // namespace emotion
}  // namespace kelvanor::renderer
