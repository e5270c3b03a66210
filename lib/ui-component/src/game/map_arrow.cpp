#include "game/map_arrow.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace kelvanor::ui_component::game {

float map_arrow_angle(std::uint8_t direction) {
  const auto step = static_cast<std::uint8_t>(static_cast<std::uint8_t>(4U - direction) & 7U);
  constexpr float kPi = std::numbers::pi_v<float>;
  return static_cast<float>(step) * (kPi / 4.0F) + kPi;
}

void push_map_arrow(std::vector<ui_core::UiDrawCall>& calls, float cx, float cy,
                    std::uint8_t direction, float alpha) {
  const float theta = map_arrow_angle(direction);
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  constexpr std::array<std::array<float, 2>, 4> kCorners{{{-6, -6}, {6, -6}, {-6, 6}, {6, 6}}};
  constexpr std::array<std::array<float, 2>, 4> kUv{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
  ui_core::UiDrawCall call;
  for (std::size_t i = 0; i < 4; ++i) {
    const float lx = kCorners[i][0];
    const float ly = kCorners[i][1];
    ui_core::UiVertex v;
    v.position[0] = cx + lx * c - ly * s;
    v.position[1] = cy + lx * s + ly * c;
    v.tex_coord[0] = kUv[i][0];
    v.tex_coord[1] = kUv[i][1];
    v.color[3] = alpha;
    call.vertices.push_back(v);
  }
  call.indices = {0, 1, 2, 2, 1, 3};
  call.texture = ui_core::texture_ref::Path{std::string(kMapArrowImage)};
  calls.push_back(std::move(call));
}

}  // namespace kelvanor::ui_component::game
