#include <kelvanor/effects/sfx.hpp>

namespace kelvanor::effects::sfx {

std::span<const SfxCue> effect_sound(models::enums::EffectId) { return {}; }

void emit(std::span<const SfxCue>, std::int32_t, std::int32_t, std::uint32_t&, std::array<float, 3>,
          std::vector<SfxEmission>&) {}

}  // namespace kelvanor::effects::sfx
