#include <kelvanor/renderer/emotion.hpp>

namespace kelvanor::renderer::emotion {

std::vector<EmotionIcon> load_emotion_icons(const formats::GrfArchive& /*archive*/,
                                            RenderDevice& /*device*/,
                                            const gpu::BindGroupLayout& /*layout*/) {
  return {};
}

}  // namespace kelvanor::renderer::emotion
