// A column of sparkles (or ghosts) rising without end round a point: the
// level auras seen in towns and the ghosts of some maps.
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

struct SparkleParams {
  std::string_view texture;
  std::uint64_t count = 0;
  Float3 color{};
  float size = 0.0F;
  float rise = 0.0F;           // height per frame
  std::int32_t spread = 0;     // sideways start offsets in -s..s - 2; 0 keeps them on the axis
  float fade_level = 0.0F;     // above it a sparkle is fully bright
  float respawn_level = 0.0F;  // below it a sparkle starts again below the base
  std::uint8_t layers = 0;     // billboards per sparkle
};

// The columns of EF_LEVEL99_3, EF_LEVEL99_4, EF_GREEN99_3 and EF_MAP_GHOST;
// null for other identifiers.
[[nodiscard]] const SparkleParams* sparkle_params(models::enums::EffectId id);

namespace sparkle_column {

struct Sparkle {
  float angle1 = 0.0F;  // degrees, wandering toward `target1`
  float angle2 = 0.0F;
  float target1 = 0.0F;
  float target2 = 0.0F;
  float sign_x = 0.0F;
  float sign_z = 0.0F;
  float dx = 0.0F;
  float height = 0.0F;  // above 0: below the base, not yet shown
  float dz = 0.0F;
};

}  // namespace sparkle_column

class SparkleColumnEffect : public Effect {
 public:
  SparkleColumnEffect(Float3 origin, const SparkleParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] std::span<const sparkle_column::Sparkle> sparkles() const noexcept {
    return sparkles_;
  }

 private:
  std::vector<sparkle_column::Sparkle> sparkles_;
  SparkleParams params_;
  Float3 position_{};
  std::uint32_t rng_ = 0;
};

}  // namespace kelvanor::effects
