// Petals rising around a point: one new petal per frame for the first 20
// frames, each drifting up and fading out by frame 180.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::effects {

namespace kouenka {

inline constexpr std::size_t kMaxPetals = 20;

struct Petal {
  std::uint64_t action = 0;
  float born = 0.0F;  // frame
  Float3 point{};
  float rise = 0.0F;
  float scale = 0.0F;
};

}  // namespace kouenka

class KouenkaEffect : public Effect {
 public:
  explicit KouenkaEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override;

  [[nodiscard]] const std::vector<kouenka::Petal>& petals() const noexcept { return petals_; }

 private:
  std::vector<kouenka::Petal> petals_;
  float frames_ = 0.0F;
  float spawned_ = 0.0F;
  std::uint32_t seed_ = 0;
  Float3 position_{};
};

}  // namespace kelvanor::effects
