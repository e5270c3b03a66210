#include <kelvanor/effects/asset_lists.hpp>

namespace kelvanor::effects {

bool texture_wraps(std::string_view path) {
  // Byte for byte and case-sensitive: only this texture is drawn clamped.
  return !path.ends_with("magic_target.tga");
}

}  // namespace kelvanor::effects
