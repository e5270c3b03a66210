#include <kelvanor/audio/sound_name.hpp>

namespace kelvanor::audio {

bool is_safe_sound_name(std::string_view name) {
  if (name.empty()) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  if (name.front() == '/' || name.front() == '\\') return false;
  if (name.find("..") != std::string_view::npos) return false;
  const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return !(name.size() >= 2 && is_letter(name[0]) && name[1] == ':');
}

}  // namespace kelvanor::audio
