// Texts and numbers from servers and game tables reach the enumeration
// lookups unchecked: any bytes must give a member or a refusal.
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/models/enums/class.hpp>
#include <kelvanor/models/enums/client_effect_icon.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvanor::models::enums;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)ClientEffectIcon::try_from_string(text);
  (void)ClientEffectIcon::try_from_string_ignore_case(text);
  (void)EffectId::try_from_string(text);
  (void)EffectId::try_from_string_ignore_case(text);
  (void)JobName::try_from_string_ignore_case(text);
  (void)EquipClassFlag::try_from_string(text);
  (void)SkillEnum::try_from_value(0);
  std::uint64_t number = 0;
  std::memcpy(&number, data, size < sizeof number ? size : sizeof number);
  (void)ClientEffectIcon::try_from_value(number);
  (void)EffectId::try_from_value(number);
  (void)SkillEnum::try_from_value(static_cast<std::uint32_t>(number));
  (void)JobName::try_from_value(number);
  (void)JobName::from_mask(number, (number >> 63) != 0);
  (void)EquipClassFlag::try_from_flag(number);
  return 0;
}

namespace enum_lookup_seeds {
// A few names of each looked-up enumeration; the names, and the values (as
// the input's first eight bytes) of those that have them, are the dictionary.
template <class E>
void members(kelvanor::fuzz::Seeds& seeds, std::size_t step) {
  for (std::size_t i = 0; i < E::kCount; i += step) {
    const auto member = E::from_index(i);
    if (!member) continue;
    seeds.text(std::string(member->as_str()), member->as_str());
    seeds.token(member->as_str());
    if constexpr (requires { member->value(); }) {
      kelvanor::fuzz::Bytes value;
      kelvanor::fuzz::append_le(value, member->value(), 8);
      seeds.token(std::move(value));
    }
  }
}
void fill(kelvanor::fuzz::Seeds& seeds) {
  using namespace kelvanor::models::enums;
  members<JobName>(seeds, 7);
  members<ClientEffectIcon>(seeds, std::max<std::size_t>(1, ClientEffectIcon::kCount / 8));
  members<EffectId>(seeds, std::max<std::size_t>(1, EffectId::kCount / 8));
  members<EquipClassFlag>(seeds, std::max<std::size_t>(1, EquipClassFlag::kCount / 4));
}
}  // namespace enum_lookup_seeds
KELVANOR_FUZZ_SEEDS(enum_lookup_seeds::fill)
