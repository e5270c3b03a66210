// The one place procedural effects come into being: `make_effect` builds
// the kind of an identifier, placed at the endpoints the runtime resolved
// from the request's attachment. Until the effect kinds land it builds none.
//
// Threads: main thread. Failure: none; an identifier without a kind gives
// no effect.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace kelvanor::effects {

namespace endpoints {
// One world point.
struct At {
  std::array<float, 3> origin{};
  friend bool operator==(const At&, const At&) = default;
};
// From one world point to another.
struct Between {
  std::array<float, 3> origin{};
  std::array<float, 3> target{};
  friend bool operator==(const Between&, const Between&) = default;
};
}  // namespace endpoints

using EffectEndpoints = std::variant<endpoints::At, endpoints::Between>;

namespace factory {

[[nodiscard]] std::unique_ptr<Effect> make_effect(models::enums::EffectId id,
                                                  const EffectEndpoints& endpoints,
                                                  std::optional<std::uint8_t> count,
                                                  std::optional<std::pair<float, float>> size,
                                                  std::optional<std::uint32_t> duration_ms);

}  // namespace factory

}  // namespace kelvanor::effects
