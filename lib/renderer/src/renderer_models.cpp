// The facade's skill-unit models.
#include <kelvanor/renderer/renderer.hpp>

namespace kelvanor::renderer {

bool Renderer::add_skill_unit_model(std::uint32_t key, const formats::rsm::RsmFile& model,
                                    const formats::GrfArchive& archive, Vec3 position,
                                    float scale) {
  auto built = ModelRenderer::from_rsm_at(model, archive, *device_, *globals_, *texture_cache_,
                                          device_->view_format(), position, scale);
  if (!built) return false;
  skill_unit_models_.insert_or_assign(key, std::move(*built));
  return true;
}

bool Renderer::has_skill_unit_model(std::uint32_t key) const {
  return skill_unit_models_.contains(key);
}

void Renderer::remove_skill_unit_model(std::uint32_t key) { skill_unit_models_.erase(key); }

}  // namespace kelvanor::renderer
