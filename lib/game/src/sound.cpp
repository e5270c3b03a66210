#include <kelvanor/game/sound.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::game::sound {

void SoundQueue::ui(std::string name) { ui_at_depth(std::move(name), 0.0f); }

void SoundQueue::ui_at_depth(std::string name, float depth) {
  requests_.push_back(SoundRequest{std::move(name), Ui{depth}});
}

void SoundQueue::world_at_depth(std::string name, const formats::Vec3& position, float depth) {
  requests_.push_back(SoundRequest{std::move(name), World{position, depth}});
}

void SoundQueue::world_ranged(std::string name, const formats::Vec3& position, float max_distance,
                              float ref_distance, float volume) {
  requests_.push_back(
      SoundRequest{std::move(name), World{position, 0.0f}, volume, max_distance, ref_distance});
}

std::vector<SoundRequest> SoundQueue::drain() {
  std::vector<SoundRequest> drained;
  drained.swap(requests_);
  return drained;
}

std::vector<ResolvedSound> SoundQueue::drain_resolved(const std::optional<formats::Vec3>& listener,
                                                      const PanFunction& pan) {
  std::vector<ResolvedSound> resolved;
  for (auto& request : requests_) {
    float distance = 0;
    float request_pan = 0;
    if (const auto* world = std::get_if<World>(&request.placement)) {
      const float lx = listener ? listener->x : world->position.x;
      const float lz = listener ? listener->z : world->position.z;
      const float dx = world->position.x - lx;
      const float dz = world->position.z - lz;
      request_pan = pan ? pan(dx, dz) : 0.0f;
      distance = std::sqrt(dx * dx + world->depth * world->depth + dz * dz);
    } else {
      distance = std::abs(std::get<Ui>(request.placement).depth);
    }
    const float gain = request.max_distance <= distance
                           ? 0.0f
                           : request.ref_distance / std::max(distance, request.ref_distance);
    const float volume = request.volume * gain;
    // Also drops a volume that is not a number (a reference distance of 0
    // at distance 0): the audio facade could not play it.
    if (!(volume > 0)) continue;
    const auto same = std::find_if(resolved.begin(), resolved.end(),
                                   [&](const ResolvedSound& r) { return r.name == request.name; });
    if (same == resolved.end()) {
      resolved.push_back(ResolvedSound{std::move(request.name), volume, request_pan});
    } else if (volume > same->volume) {
      same->volume = volume;
      same->pan = request_pan;
    }
  }
  requests_.clear();
  return resolved;
}

}  // namespace kelvanor::game::sound
