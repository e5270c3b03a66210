// The napalm beat: fifteen explosion puffs at fixed random places within 1
// to 5 units of a point, one more each frame; each puff plays its eight
// pictures over 15 frames and lives 30, fading in over 10 and out over the
// last 10. Two beats at one x and z look the same.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

namespace napalmbeat {

struct Particle {
  float start_frame = 0.0F;  // the puff is shown from this frame on
  float offset_x = 0.0F;     // from the centre
  float offset_z = 0.0F;
  float size = 0.0F;  // width and height

  friend bool operator==(const Particle&, const Particle&) = default;
};

inline constexpr std::array<std::string_view, 8> kExplosionTextures{
    "폭발1.tga", "폭발2.tga", "폭발3.tga", "폭발4.tga",
    "폭발5.tga", "폭발6.tga", "폭발7.tga", "폭발8.tga"};

// The puffs of the indices [first, end), drawn in turn from the generator
// state `seed`, which is left after the last draw.
[[nodiscard]] std::vector<Particle> make_particles(std::uint32_t& seed, std::uint32_t first,
                                                   std::uint32_t end);

}  // namespace napalmbeat

class NapalmBeatEffect : public Effect {
 public:
  explicit NapalmBeatEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const napalmbeat::Particle> particles() const noexcept {
    return particles_;
  }
  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  std::vector<napalmbeat::Particle> particles_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
