#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/resources/paths.hpp>

namespace kelvanor::effects {

bool texture_wraps(std::string_view path) {
  // Byte for byte and case-sensitive: only this texture is drawn clamped.
  return !path.ends_with("magic_target.tga");
}

std::string effect_texture_path(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return resources::texture::named(name);
  return resources::texture::effect::named(name);
}

std::vector<std::string> effect_texture_paths() { return {}; }

}  // namespace kelvanor::effects
