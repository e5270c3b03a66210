// A map's water: a wave-animated, semi-transparent sheet at the water level
// over every ground cell the waves can reach, drawn in the frame's "water"
// pass after the world and the sprites, with a 32-frame animated texture.
//
// Coordinates are the ground's: grid point (i, j) at x = i × zoom,
// z = j × zoom; y grows downward, so a smaller y is higher.
//
// Threads: the `water::` functions are pure (any thread); the renderer
// lives on the main thread.
// Failure: a frame whose texture is missing from the archive is not drawn
// (the cache logs the failed load); a map without water settings, with a
// negative water type or with no reachable cell has no water renderer.
#pragma once

#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/renderer/gpu.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::renderer {

class GlobalUniforms;
class RenderDevice;
class TextureCache;

// The vertex of the "water" pipeline.
struct WaterVertex {
  std::array<float, 3> position{};  // (x, level, z)
  std::array<float, 2> tex_coord{};
  float floor_y = 0.0F;    // the deepest of the cell's four corner heights
  float phase_pos = 0.0F;  // world x + z of the cell's centre
};
static_assert(sizeof(WaterVertex) == 28);
static_assert(offsetof(WaterVertex, tex_coord) == 12);
static_assert(offsetof(WaterVertex, floor_y) == 20);
static_assert(offsetof(WaterVertex, phase_pos) == 24);

// The "water_uniforms" buffer, as the shader reads it.
struct WaterUniforms {
  float wave_height = 0.0F;
  float wave_pitch_per_unit = 0.0F;
  float wave_offset = 0.0F;
  float opacity = 0.0F;
  float ambient_tint = 0.0F;
  float pad0 = 0.0F;
  float pad1 = 0.0F;
  float pad2 = 0.0F;

  friend bool operator==(const WaterUniforms&, const WaterUniforms&) = default;
};
static_assert(sizeof(WaterUniforms) == 32);

namespace water {

inline constexpr std::uint32_t kFrameCount = 32;
// The opaque, ambient-tinted water type (lava).
inline constexpr std::int32_t kLavaType = 4;

// The values the renderer keeps from a map's water settings.
struct WaterParams {
  float level = 0.0F;
  std::int32_t type = 0;
  float wave_height = 1.0F;
  float wave_pitch_per_unit = 0.0F;
  float wave_speed = 2.0F;       // degrees per tick, within (-360, 360)
  float animation_speed = 3.0F;  // ticks per texture frame
  float opacity = 0.0F;
  float ambient_tint = 0.0F;

  friend bool operator==(const WaterParams&, const WaterParams&) = default;
};

// Nothing without a water level or with a negative type; unset values take
// their defaults (wave height 1, speed 2, pitch 50, animation speed 3).
[[nodiscard]] std::optional<WaterParams> params_from_settings(const formats::rsw::RswFile& rsw,
                                                              float zoom);

// The wave phase in degrees at `time` seconds, for a wave speed in degrees
// per tick of 1/120 s, in (-180, 180].
[[nodiscard]] float wave_phase(float time, float wave_speed);
// The texture frame (0..31) shown at `time` seconds for an animation speed
// in ticks per frame; 0 when the speed is not positive.
[[nodiscard]] std::uint32_t texture_frame(float time, float animation_speed);
// The uniform values with the wave phase for `time` seconds.
[[nodiscard]] WaterUniforms uniforms_at(const WaterParams& params, float time);

// "data/texture/워터/water" + type + frame with at least two digits + ".jpg".
[[nodiscard]] std::string water_texture_name(std::int32_t type, std::uint32_t frame);
// Empty for a negative type; else per frame the type's own name, followed
// by the name of type mod 6 when that differs.
[[nodiscard]] std::vector<std::string> water_texture_candidates(std::int32_t type);

struct WaterMesh {
  std::vector<WaterVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// One quad at the water level per cell with a top surface and at least one
// corner at or below the highest wave crest (level - wave height). A cube
// list shorter than width × height builds nothing.
[[nodiscard]] WaterMesh build_water_mesh(const formats::gnd::GndFile& gnd, float level,
                                         float wave_height);

}  // namespace water

class WaterRenderer {
 public:
  // Loads the frames' textures, builds the sheet and takes the device's
  // "water" pipeline; nothing when the map has no water or no cell the water
  // reaches.
  [[nodiscard]] static std::optional<WaterRenderer> from_water_settings(
      const formats::rsw::RswFile& rsw, const formats::gnd::GndFile& gnd,
      const formats::GrfArchive& archive, RenderDevice& device, const GlobalUniforms& globals,
      TextureCache& textures, gpu::TextureFormat color_format);

  // Writes the wave uniform with the phase for `time` seconds.
  void update(float time);
  // Records the water draw; nothing when the frame's texture is missing.
  void render(gpu::RenderPass& pass, const gpu::BindGroup& globals, const TextureCache& textures,
              float time) const;

  [[nodiscard]] float wave_speed() const { return params_.wave_speed; }
  [[nodiscard]] const water::WaterParams& params() const { return params_; }
  [[nodiscard]] const std::array<std::string, water::kFrameCount>& texture_names() const {
    return texture_names_;
  }
  [[nodiscard]] std::uint32_t index_count() const { return index_count_; }
  [[nodiscard]] const gpu::Buffer* uniform_buffer() const { return uniforms_.get(); }

 private:
  WaterRenderer() = default;

  water::WaterParams params_;
  std::array<std::string, water::kFrameCount> texture_names_;
  std::shared_ptr<const gpu::Pipeline> pipeline_;
  std::shared_ptr<gpu::Buffer> vertices_;
  std::shared_ptr<gpu::Buffer> indices_;
  std::shared_ptr<gpu::Buffer> uniforms_;
  gpu::BindGroup bind_group_;
  std::uint32_t index_count_ = 0;
};

}  // namespace kelvanor::renderer
