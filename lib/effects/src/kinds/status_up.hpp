// Agility and dexterity buffs (and the agility curse) cast on a unit:
// thin streaks that rise from round its feet (or fall from above it) while
// a label with the buff's icon rises or sinks over it. The streaks move
// with the unit.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct StatusUpParams {
  std::string_view icon;  // the label's texture
  float vy_min = 0.0F;    // a streak's first vertical speed per frame
  float vy_max = 0.0F;
  float gravity = 0.0F;  // added to the vertical speed per frame
  float y0 = 0.0F;       // a streak's first vertical offset
  Float3 color{};
  float icon_height = 0.0F;  // the label is 10 wide
  float icon_speed = 0.0F;   // vertical motion of the label per frame
  float icon_y0 = 0.0F;
  std::uint32_t seed_constant = 0;
};

// The preset of an identifier shown by this kind; none for others.
[[nodiscard]] const StatusUpParams* status_up_params(models::enums::EffectId id);

namespace status_up {

struct Particle {
  Float3 origin{};  // the unit's position when spawned, moved with it
  float dx = 0.0F;
  float dy = 0.0F;
  float dz = 0.0F;
  float vy = 0.0F;  // per frame
  float size = 0.0F;
  float age = 0.0F;  // frames
};

}  // namespace status_up

class StatusUpEffect : public Effect {
 public:
  StatusUpEffect(Float3 origin, const StatusUpParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;

  [[nodiscard]] std::span<const status_up::Particle> particles() const noexcept {
    return particles_;
  }
  [[nodiscard]] std::uint32_t rng() const noexcept { return rng_; }

 private:
  std::vector<status_up::Particle> particles_;
  StatusUpParams params_;
  Float3 position_{};
  float elapsed_ = 0.0F;
  std::int32_t last_frame_ = -1;
  std::uint32_t rng_ = 0;
};

}  // namespace kelvanor::effects
