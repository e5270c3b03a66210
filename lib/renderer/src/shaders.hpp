// The embedded GLSL sources, by shader name ("terrain", "ui-core"), with
// their includes already expanded. Generated at build time.
#pragma once

#include <optional>
#include <string_view>

namespace kelvanor::renderer::shaders {

[[nodiscard]] std::optional<std::string_view> source(std::string_view name);

}  // namespace kelvanor::renderer::shaders
