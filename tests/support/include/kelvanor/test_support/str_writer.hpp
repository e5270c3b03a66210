// Effect animation (STR) files laid out byte by byte: a 36-byte header
// ("STRM", version, frame rate, last frame, layer count, 16 reserved bytes),
// then per layer its texture names in 128-byte fields and its keyframes of
// 124 bytes. Test-only.
#pragma once

#include <kelvanor/test_support/fixture_writer.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::test_support {

struct StrKeyLayout {
  std::int32_t frame = 0;
  std::int32_t kind = 0;  // 0 values, 1 changes per frame
  std::array<float, 2> position{320.0F, 320.0F};
  std::array<float, 4> corner_x{-8.0F, 8.0F, 8.0F, -8.0F};
  std::array<float, 4> corner_y{-8.0F, -8.0F, 8.0F, 8.0F};
  float texture = 0.0F;
  std::int32_t texture_mode = 0;
  float texture_speed = 0.0F;
  float angle = 0.0F;  // 1024 per turn
  std::array<float, 4> color{255.0F, 255.0F, 255.0F, 255.0F};
  std::int32_t source_blend = 5;
  std::int32_t destination_blend = 6;
};

struct StrLayerLayout {
  std::vector<std::string> textures;
  std::vector<StrKeyLayout> keys;
};

inline std::vector<std::uint8_t> write_str(const std::vector<StrLayerLayout>& layers,
                                           std::uint32_t frame_rate = 30,
                                           std::uint32_t last_frame = 30) {
  FixtureWriter w;
  w.text("STRM").bytes({0x94, 0x00, 0x00, 0x00}).u32(frame_rate).u32(last_frame);
  w.u32(static_cast<std::uint32_t>(layers.size())).zeros(16);
  for (const auto& layer : layers) {
    w.i32(static_cast<std::int32_t>(layer.textures.size()));
    for (const auto& name : layer.textures) w.fixed_text(name, 128);
    w.i32(static_cast<std::int32_t>(layer.keys.size()));
    for (const auto& k : layer.keys) {
      w.i32(k.frame).i32(k.kind);
      w.f32(k.position[0]).f32(k.position[1]);
      w.zeros(8 * 4);  // texture coordinates, unused
      for (const float x : k.corner_x) w.f32(x);
      for (const float y : k.corner_y) w.f32(y);
      w.f32(k.texture).i32(k.texture_mode).f32(k.texture_speed).f32(k.angle);
      for (const float c : k.color) w.f32(c);
      w.i32(k.source_blend).i32(k.destination_blend).i32(0);
    }
  }
  return w.take();
}

}  // namespace kelvanor::test_support
