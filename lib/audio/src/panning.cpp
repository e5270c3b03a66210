#include <kelvanor/audio/panning.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::audio::panning {

float pan(float ax, float ay, float bx, float by) {
  constexpr float kEpsilon = 1.1920929e-7F;  // 2^-23
  const float a_len = std::sqrt(ax * ax + ay * ay);
  const float b_len = std::sqrt(bx * bx + by * by);
  if (a_len <= kEpsilon || b_len <= kEpsilon) return 0.0F;
  return std::clamp((ax * bx + ay * by) / (a_len * b_len), -1.0F, 1.0F);
}

}  // namespace kelvanor::audio::panning
