#include <kelvanor/renderer/screen_distortion.hpp>

namespace kelvanor::renderer {

ScreenDistortion::ScreenDistortion(RenderDevice& /*device*/,
                                   gpu::TextureFormat /*surface_format*/) {}

void ScreenDistortion::set_active(bool /*active*/) {}

gpu::View ScreenDistortion::scene_view(std::uint32_t /*width*/, std::uint32_t /*height*/) {
  return gpu::View::surface();
}

void ScreenDistortion::resolve(const gpu::CommandEncoder& /*encoder*/, gpu::View /*target*/) {}

}  // namespace kelvanor::renderer
