#include "kinds/temp_result.hpp"

namespace kelvanor::effects {

using models::enums::EffectId;

std::optional<CardParams> temp_result_params(EffectId id) {
  constexpr float kMaxAlpha = 220.0F / 255.0F;
  switch (id) {
    case EffectId::TempOk:
      return CardParams{"success.bmp", 9, 3.3157895F, -18, 22, 63, 15, kMaxAlpha, 0.05F, 2.0F};
    case EffectId::TempFail:
      return CardParams{"failed.bmp", 9, 5.9558825F, -18, 22, 63, 15, kMaxAlpha, 0.05F, 2.0F};
    default:
      return std::nullopt;
  }
}

bool TempResultEffect::update(const FrameContext& context) { return advance(context) >= 100.0F; }

}  // namespace kelvanor::effects
