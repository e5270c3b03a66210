// The check every mesh of the sprite and effect batches passes before its
// indices are concatenated into a shared buffer.
#pragma once

#include <kelvanor/common/log.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvanor::renderer {

// Whether every index addresses one of the mesh's own `vertex_count`
// vertices; logs the first that does not. GL does no robust access and
// would read whatever lies past them.
inline bool indices_within(std::span<const std::uint32_t> indices, std::size_t vertex_count) {
  for (const auto index : indices) {
    if (index >= vertex_count) {
      common::logger("kelvanor_renderer::sprite")
          ->error("Sprite batch dropped: index {} is not below its {} vertices", index,
                  vertex_count);
      return false;
    }
  }
  return true;
}

}  // namespace kelvanor::renderer
