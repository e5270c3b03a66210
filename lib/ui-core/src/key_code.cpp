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

}  // namespace kelvanor::ui_core
