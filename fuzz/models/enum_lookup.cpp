// Texts and numbers from servers and game tables reach the enumeration
// lookups unchecked: any bytes must give a member or a refusal.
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
