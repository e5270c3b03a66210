// The success and failure pictures that pop up where a try was made; unlike
// the tarot cards they stay where they appeared.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>
#include "kinds/tarot_card.hpp"

#include <optional>

namespace kelvanor::effects {

// The picture of a result identifier; none for other identifiers.
[[nodiscard]] std::optional<CardParams> temp_result_params(models::enums::EffectId id);

class TempResultEffect final : public CardPopupEffect {
 public:
  using CardPopupEffect::CardPopupEffect;

  // Finished at frame 100.
  bool update(const FrameContext& context) override;
};

}  // namespace kelvanor::effects
