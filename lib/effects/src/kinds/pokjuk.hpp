// Fireworks: four rockets launched at frames 300, 600, 900 and 1200 from
// random places within 150 units of a centre, each rising for 154 frames
// and bursting into 16 turning shells that fly apart, slow down and fade;
// a rocket whose shells have all faded launches again 1200 frames after
// its last launch. It runs until it is removed. `PokjukSoundEffect` is its
// silent companion, there only so that the sound cues of its identifier
// play.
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

namespace pokjuk {

inline constexpr std::array<std::string_view, 3> kTextures{"pok1.tga", "pok2.tga", "pok3.tga"};

struct Shell {
  std::string_view texture;
  Float3 position{};
  float azimuth = 0.0F;    // degrees
  float elevation = 0.0F;  // degrees
  float speed = 0.0F;      // world units per frame
  float rotation = 0.0F;   // degrees
  float alpha = 0.0F;

  friend bool operator==(const Shell&, const Shell&) = default;
};

enum class RocketState : std::uint8_t { Waiting, Rising, Burst };

struct Rocket {
  float launch_frame = 0.0F;
  RocketState state = RocketState::Waiting;
  std::string_view texture = kTextures[0];
  Float3 position{};
  float age = 0.0F;  // frames since the launch
  Float3 color{};
  std::vector<Shell> shells;

  friend bool operator==(const Rocket&, const Rocket&) = default;
};

// Waiting rockets for the indices [first, end), rocket i launching at
// frame (i + 1) × 300.
[[nodiscard]] std::vector<Rocket> make_rockets(std::uint32_t first, std::uint32_t end);

// The shells of one burst at `at` for the indices [first, end), drawn in
// turn from the generator state `seed`, which is left after the last draw.
[[nodiscard]] std::vector<Shell> make_shells(std::uint32_t& seed, Float3 at, std::uint32_t first,
                                             std::uint32_t end);

// The generator seed of fireworks around `centre`.
[[nodiscard]] std::uint32_t seed_of(Float3 centre) noexcept;

}  // namespace pokjuk

class PokjukEffect : public Effect {
 public:
  explicit PokjukEffect(Float3 centre);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  // Moves the centre that later launches start around.
  void set_position(Float3 position) override { centre_ = position; }

  [[nodiscard]] std::span<const pokjuk::Rocket> rockets() const noexcept { return rockets_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }
  [[nodiscard]] std::uint32_t seed() const noexcept { return seed_; }

 private:
  void launch(pokjuk::Rocket& rocket);

  std::vector<pokjuk::Rocket> rockets_;
  Float3 centre_{};
  float frames_ = 0.0F;
  std::uint32_t seed_ = 0;
};

class PokjukSoundEffect : public Effect {
 public:
  bool update(const FrameContext& /*context*/) override { return false; }
  void collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const override {}
};

}  // namespace kelvanor::effects
