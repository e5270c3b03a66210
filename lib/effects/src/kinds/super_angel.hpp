// An angel appearing above a unit: sprite parts that fade in one after
// another, wing echoes trailing the main wing, and crossed light blades
// ringing out once the wings are open.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include "kinds/slash.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct AngelKey {
  std::string_view sprite;
  float y_offset = 0.0F;
  std::uint8_t style = 0;
  bool echo = false;  // seven copies, each 3 frames later than the one before
};

// The parts of EF_ANGEL2 and EF_ANGEL3; empty for other identifiers.
[[nodiscard]] std::span<const AngelKey> angel_keys(models::enums::EffectId id);

namespace super_angel {

struct AngelPart {
  std::string_view sprite;
  float y_offset = 0.0F;
  float delay = 0.0F;  // frames
  std::uint8_t style = 0;
};

}  // namespace super_angel

class SuperAngelEffect : public Effect {
 public:
  SuperAngelEffect(Float3 origin, std::span<const AngelKey> keys);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const super_angel::AngelPart> parts() const noexcept { return parts_; }
  [[nodiscard]] const std::optional<SlashEffect>& slash() const noexcept { return slash_; }
  [[nodiscard]] bool slash_started() const noexcept { return slash_started_; }

 private:
  std::vector<super_angel::AngelPart> parts_;
  std::optional<SlashEffect> slash_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
  bool slash_started_ = false;
};

}  // namespace kelvanor::effects
