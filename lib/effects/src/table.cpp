#include <kelvanor/effects/table.hpp>

namespace kelvanor::effects::table {

std::optional<EffectEntry> effect_entry(models::enums::EffectId) { return std::nullopt; }

std::string_view str_variant(models::enums::EffectId, std::uint64_t) { return {}; }

std::uint32_t custom_duration_ms(models::enums::EffectId) { return 0; }

}  // namespace kelvanor::effects::table
