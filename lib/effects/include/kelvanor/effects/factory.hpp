// The one place procedural effects come into being: `make_effect` builds the
// kind of an identifier, placed at the endpoints the runtime resolved from the
// request's attachment, with the request's count, size and duration. Every
// identifier gives an effect: those without a kind of their own give a
// marker that the runtime removes by the identifier's lifetime.
//
// The argument rules the builders share are named functions here, so that
// each builder reads the count, size and duration the same way.
//
// Threads: main thread (no shared state; pure apart from the allocation).
// Failure: none; inputs are used as given (counts are limited by the kinds).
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

// Where the effect starts.
[[nodiscard]] std::array<float, 3> origin_of(const EffectEndpoints& endpoints) noexcept;
// Where a directed effect goes: the origin itself for `At`.
[[nodiscard]] std::array<float, 3> target_of(const EffectEndpoints& endpoints) noexcept;

namespace factory {

// Everything one build is given, as the request carried it.
struct EffectArgs {
  models::enums::EffectId id = models::enums::EffectId::Hit1;
  EffectEndpoints endpoints;
  std::optional<std::uint8_t> count;
  std::optional<std::pair<float, float>> size;
  std::optional<std::uint32_t> duration_ms;
};

// Builds one effect of the identifier's kind; never null.
[[nodiscard]] std::unique_ptr<Effect> make_effect(models::enums::EffectId id,
                                                  const EffectEndpoints& endpoints,
                                                  std::optional<std::uint8_t> count,
                                                  std::optional<std::pair<float, float>> size,
                                                  std::optional<std::uint32_t> duration_ms);

// The marker of an identifier without a kind of its own: the plain one, or,
// for an identifier that also plays an animation file, the one naming that
// file.
[[nodiscard]] std::unique_ptr<Effect> make_placeholder(const EffectArgs& args);

// The count a builder passes on: the request's count as given (0 included),
// else the kind's default: 1 for soul strike, magic bolts and pierce, 5 for
// chookgi, 0 for every other kind.
[[nodiscard]] std::uint8_t count_or_default(models::enums::EffectId id,
                                            std::optional<std::uint8_t> count) noexcept;

// The thrown potion's image: counts 1 to 8 pick their own image, no count the
// first; 0 and counts above 8 the berserk potion.
inline constexpr std::uint8_t kBerserkPotionImage = 0;
[[nodiscard]] std::uint8_t thrown_potion_image(std::optional<std::uint8_t> count) noexcept;

// The blur preset: a count of exactly 1 asks for the flickering tint,
// anything else (no count included) for the after-images.
[[nodiscard]] bool makeblur_uses_afterimage(std::optional<std::uint8_t> count) noexcept;

// Half the larger of width and height (a NaN side is passed over); 8 without
// a size.
[[nodiscard]] float lockon_radius(std::optional<std::pair<float, float>> size) noexcept;

// Milliseconds as frames of 1/60 s, in single precision.
[[nodiscard]] float ms_to_frames(std::uint32_t ms) noexcept;
// A casting circle's life in frames: at least 70, and 70 without a duration.
[[nodiscard]] float circle_life_frames(std::optional<std::uint32_t> duration_ms) noexcept;
// The numbered casting circle's optional life: at least one frame.
[[nodiscard]] std::optional<float> beginspell_n_life_frames(
    std::optional<std::uint32_t> duration_ms) noexcept;
// The body kinds' optional life: present exactly when the duration is.
[[nodiscard]] std::optional<float> body_life_frames(
    std::optional<std::uint32_t> duration_ms) noexcept;

}  // namespace factory

}  // namespace kelvanor::effects
