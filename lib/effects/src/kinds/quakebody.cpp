#include "body_copy.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/quakebody.hpp"

#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr QuakeBodyParams kQuakeBody{14.0F, 0.0F, 14.0F, 3.0F, false};
constexpr QuakeBodyParams kQuakeBody2{35.0F, 0.0F, 35.0F, 3.0F, false};
constexpr QuakeBodyParams kQuakeBody3{60.0F, 30.0F, 50.0F, 3.5F, false};
constexpr QuakeBodyParams kQuakeBody4{60.0F, 20.0F, 60.0F, 4.0F, true};

}  // namespace

const QuakeBodyParams* quake_body_params(EffectId id) {
  switch (id) {
    case EffectId::Quakebody:
      return &kQuakeBody;
    case EffectId::Quakebody2:
      return &kQuakeBody2;
    case EffectId::Quakebody3:
      return &kQuakeBody3;
    case EffectId::Quakebody4:
      return &kQuakeBody4;
    default:
      return nullptr;
  }
}

bool QuakeBodyEffect::shaking() const noexcept {
  return params_.start <= elapsed() && elapsed() < params_.stop;
}

std::optional<std::array<std::uint8_t, 3>> QuakeBodyEffect::body_tint() const {
  if (!params_.flash || !shaking()) return std::nullopt;
  if (whole_frames(std::floor(elapsed())) % 2U == 0)
    return std::array<std::uint8_t, 3>{250, 50, 50};
  return kBodyWhite;
}

std::optional<std::array<float, 4>> QuakeBodyEffect::body_edge_jitter() const {
  if (!shaking()) return std::nullopt;
  // Each edge is its own lane (1 to 4) of the frame hash of the whole
  // frame, so the shake repeats exactly on every client.
  const std::uint32_t b = whole_frames(std::floor(elapsed())) * 0x9E3779B1U;
  std::array<float, 4> edges{};
  for (std::uint32_t lane = 0; lane < 4; ++lane) {
    edges[lane] = params_.amplitude * (frame_hash(b, lane + 1) * 2.0F - 1.0F);
  }
  return edges;
}

}  // namespace kelvanor::effects
