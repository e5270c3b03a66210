// The `Effect` interface every procedural effect kind implements, the
// records its operations take and answer, and the draw records it hands the
// renderer each frame, gathered into the frame's draw list in front of and
// behind the unit sprites.
//
// Threads: plain values, built and read on the main thread; a
// `GroundSampler` may be called from any thread.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/effects/draw.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::effects {

// The frame's effect primitives: `behind` is drawn before the unit sprites,
// `front` after the water and the overlay sprites.
struct EffectDrawList {
  std::vector<EffectPrimitiveDraw> front;
  std::vector<EffectPrimitiveDraw> behind;

  // Defined out of line: the list's operations on its variant draws are
  // compiled once, not in every file that includes this header.
  void push(EffectPrimitiveDraw draw);
  void push_behind(EffectPrimitiveDraw draw);

  // A list whose front is a copy of this list's behind list, so that the
  // record builder, which reads only the front, can build the behind pass.
  [[nodiscard]] EffectDrawList behind_as_list() const;
  // Empties both lists, keeping their storage for the next frame.
  void clear();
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

  // A copy as the effect kinds start one before changing what they animate:
  // in place, unscaled, white, blended normally, behind the whole body.
  [[nodiscard]] static constexpr BodyCopy starting(float alpha) noexcept {
    return BodyCopy{{0.0F, 0.0F}, {1.0F, 1.0F}, 0.0F, alpha, {255, 255, 255}, 0, 1, 0};
  }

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

// The ground height (world units) under a world point (x, z). The runtime
// owns one for the current map and hands every effect it creates a shared
// reference to it.
using GroundSampler = std::function<float(float x, float z)>;

// What one frame's `update` of an effect is given.
struct FrameContext {
  // A position the caller wants effects placed at; the client core gives none.
  std::optional<std::array<float, 3>> anchor;
  // Radians: the facing of the unit the effect is attached to; none for
  // effects at a world position or when the unit is gone.
  std::optional<float> owner_facing;
  float dt = 0.0F;  // seconds since the previous frame
};

// The frame's camera, read by kinds that face it or draw in screen space.
struct EffectView {
  std::array<float, 3> eye{0.0F, 0.0F, 0.0F};
  std::array<float, 3> target{0.0F, 0.0F, 0.0F};
  std::array<float, 3> up{0.0F, -1.0F, 0.0F};
  float viewport_width = 0.0F;   // pixels
  float viewport_height = 0.0F;  // pixels
  float time = 0.0F;             // client time, seconds
};

struct CameraShake {
  float amplitude = 0.0F;  // world units of camera offset
  std::uint32_t duration_ms = 0;

  friend bool operator==(const CameraShake&, const CameraShake&) = default;
};

// A number an effect wants shown over the unit that carries it.
struct NumberRequest {
  std::int32_t value = 0;
  // Red, green, blue in 0..1; none keeps the number's own colour.
  std::optional<std::array<float, 3>> colour;
  bool backdrop = false;

  friend bool operator==(const NumberRequest&, const NumberRequest&) = default;
};

// A body animation an effect forces on its unit, copied as one into the
// unit's pending action: the action group, its start frame and its duration
// in milliseconds.
struct BodyAction {
  std::uint64_t action = 0;
  std::uint64_t param = 0;
  float timer = 0.0F;

  friend bool operator==(const BodyAction&, const BodyAction&) = default;
};

struct BodyVertical {
  float lift = 0.0F;    // screen pixels the body is raised
  float alpha = 1.0F;   // multiplies the body's alpha
  float squash = 1.0F;  // multiplies each vertex's distance from the foot line

  friend bool operator==(const BodyVertical&, const BodyVertical&) = default;
};

// A procedural effect, owned by the effect runtime through a
// `std::unique_ptr<Effect>`. Every operation but `update` and
// `collect_draws` has an answer that changes nothing; the `take_*`
// operations hand a pending request out once and clear it.
class Effect {
 public:
  Effect() = default;
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;
  virtual ~Effect() = default;

  // Advances the effect by one frame; true when it has finished.
  virtual bool update(const FrameContext& context) = 0;
  virtual void collect_draws(EffectDrawList& list, const EffectView& view) const = 0;
  // Only kinds that sit on the ground keep the sampler.
  virtual void set_ground_sampler(std::shared_ptr<const GroundSampler> sampler) { sampler.reset(); }
  [[nodiscard]] virtual bool is_placeholder() const { return false; }
  virtual void set_link_endpoints(std::array<float, 3> /*from*/, std::array<float, 3> /*to*/) {}
  virtual void set_position(std::array<float, 3> /*position*/) {}
  // An effect-animation file played at the effect besides its own draws.
  [[nodiscard]] virtual std::optional<std::string> str_overlay() const { return std::nullopt; }
  [[nodiscard]] virtual std::uint32_t weapon_trail() const { return 0; }
  [[nodiscard]] virtual std::optional<std::array<std::uint8_t, 3>> body_tint() const {
    return std::nullopt;
  }
  [[nodiscard]] virtual bool body_additive() const { return false; }
  // A sound file name to play at the effect.
  virtual std::optional<std::string> take_sfx_request() { return std::nullopt; }
  virtual std::optional<NumberRequest> take_number_request() { return std::nullopt; }
  virtual std::optional<CameraShake> take_camera_shake() { return std::nullopt; }
  // Pixels added to the top, bottom, left and right edges of the body.
  [[nodiscard]] virtual std::optional<std::array<float, 4>> body_edge_jitter() const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::uint8_t body_weapon_light() const { return 0; }
  [[nodiscard]] virtual std::optional<AfterimageParams> body_afterimage() const {
    return std::nullopt;
  }
  [[nodiscard]] virtual std::optional<float> body_yaw() const { return std::nullopt; }
  [[nodiscard]] virtual std::optional<float> body_scale() const { return std::nullopt; }
  virtual std::optional<BodyAction> take_body_action() { return std::nullopt; }
  [[nodiscard]] virtual std::optional<BodyVertical> body_vertical() const { return std::nullopt; }
  [[nodiscard]] virtual std::optional<float> body_angle() const { return std::nullopt; }
  [[nodiscard]] virtual std::optional<std::vector<BodyCopy>> body_copies() const {
    return std::nullopt;
  }
};

}  // namespace kelvanor::effects
