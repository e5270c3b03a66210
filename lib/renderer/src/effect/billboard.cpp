// Camera-facing effect shapes as records in screen pixels with a depth,
// drawn with the overlay sprite pipelines.
#include "primitive_renderers.hpp"

namespace kelvanor::renderer::effect::primitives {

std::vector<DrawRecord> prepare_billboard_records(const effects::EffectDrawList& /*list*/,
                                                  const Camera& /*camera*/, float /*width*/,
                                                  float /*height*/, const gpu::BindGroup& /*white*/,
                                                  const TextureLookup& /*lookup*/) {
  return {};
}

}  // namespace kelvanor::renderer::effect::primitives
