#include <kelvanor/effects/factory.hpp>

namespace kelvanor::effects::factory {

std::unique_ptr<Effect> make_effect(models::enums::EffectId, const EffectEndpoints&,
                                    std::optional<std::uint8_t>,
                                    std::optional<std::pair<float, float>>,
                                    std::optional<std::uint32_t>) {
  return nullptr;
}

}  // namespace kelvanor::effects::factory
