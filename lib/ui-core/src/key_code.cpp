#include <kelvanor/ui_core/key_code.hpp>

#include <array>

namespace kelvanor::ui_core {

namespace {

constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
#define KELVANOR_UI_KEY_CODE_NAME(name) #name,
    KELVANOR_UI_KEY_CODES(KELVANOR_UI_KEY_CODE_NAME)
#undef KELVANOR_UI_KEY_CODE_NAME
};

}  // namespace

std::string_view key_code_name(KeyCode code) {
  const auto index = static_cast<std::size_t>(code);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<KeyCode> key_code_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

std::optional<KeyCode> key_code_from_index(std::size_t index) {
  if (index >= kKeyCodeCount) return std::nullopt;
  return static_cast<KeyCode>(index);
}

}  // namespace kelvanor::ui_core
