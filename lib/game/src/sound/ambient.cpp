#include <kelvanor/game/sound/ambient.hpp>

#include <cmath>
#include <variant>

namespace kelvanor::game::sound::ambient {
namespace {

// Beyond these margins (world units) an emitter is not even considered:
// first from its centre less its extent and range, then from its sounding
// point less its range.
constexpr float kCoarseMargin = 130.0f;
constexpr float kNearMargin = 75.0f;
constexpr float kRefDistanceDivisor = 6.0f;

float length(float x, float z) { return std::sqrt(x * x + z * z); }

// Where the ray from the rectangle's centre toward the listener leaves the
// rectangle (half-size width / 2 by height / 2), as an offset from the
// centre.
GroundPoint sounding_offset(float dx, float dz, float width, float height) {
  const float half_w = width / 2;
  const float half_h = height / 2;
  if (dx == 0 && dz == 0) return {0, half_h};
  // A rectangle without width sounds from its axis: the offset along z of
  // the slope times a zero half-width is 0, also for a listener straight
  // ahead (where the slope is infinite).
  if (width == 0) return {0, 0};
  const float along_z = dz > 0 ? half_h : -half_h;
  if (dx == 0) return {0, along_z};
  const float slope = dz / dx;
  if (std::abs(slope) <= height / width) {
    const float along_x = dx > 0 ? half_w : -half_w;
    return {along_x, slope * along_x};
  }
  return {along_z / slope, along_z};
}

}  // namespace

AmbientSoundScheduler AmbientSoundScheduler::from_rsw(
    std::span<const formats::rsw::RswObject> objects, const formats::gnd::GndFile& ground) {
  AmbientSoundScheduler scheduler;
  const float zoom = ground.zoom;
  const float half_width = static_cast<float>(ground.width) * zoom * 0.5f;
  const float half_height = static_cast<float>(ground.height) * zoom * 0.5f;
  for (const auto& object : objects) {
    const auto* sound = std::get_if<formats::rsw::RswSound>(&object);
    if (sound == nullptr || sound->sound_file_name.empty()) continue;
    Emitter emitter;
    emitter.name = sound->sound_file_name;
    emitter.x = zoom / 10 * sound->position.x + half_width;
    emitter.z = zoom / 10 * sound->position.z + half_height;
    emitter.width = static_cast<float>(sound->width);
    emitter.height = static_cast<float>(sound->height);
    emitter.range = sound->range;
    emitter.volume = sound->volume;
    emitter.cycle = sound->cycle > 0 ? sound->cycle : kDefaultCycle;
    emitter.elapsed = emitter.cycle;
    scheduler.emitters_.push_back(std::move(emitter));
  }
  return scheduler;
}

void AmbientSoundScheduler::update(float seconds, const std::optional<GroundPoint>& listener,
                                   SoundQueue& queue) {
  if (!listener) return;
  for (auto& emitter : emitters_) {
    emitter.elapsed += seconds;
    const float dx = listener->x - emitter.x;
    const float dz = listener->z - emitter.z;
    const float extent = length(emitter.width, emitter.height) + emitter.range;
    if (length(dx, dz) - extent > kCoarseMargin) continue;
    const auto offset = sounding_offset(dx, dz, emitter.width, emitter.height);
    const GroundPoint point{emitter.x + offset.x, emitter.z + offset.z};
    if (length(listener->x - point.x, listener->z - point.z) - emitter.range > kNearMargin) {
      continue;
    }
    if (emitter.elapsed < emitter.cycle) continue;
    emitter.elapsed = 0;
    queue.world_ranged(emitter.name, formats::Vec3{point.x, 0, point.z}, emitter.range,
                       emitter.range / kRefDistanceDivisor, emitter.volume);
  }
}

}  // namespace kelvanor::game::sound::ambient
