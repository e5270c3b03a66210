// The frame's sound requests. Game code never plays a sound itself: whatever
// wants one during a frame queues it here by file name, and once a frame the
// client core resolves the queue into volumes and stereo pans from the
// listener's position and hands them to the audio facade.
//
// Owns: `SoundRequest` with its placements `Ui` and `World`, `SoundQueue`,
// `ResolvedSound`. Threads: main thread; nothing here locks or touches the
// audio device. Failure: none; a request that resolves to no volume (or to
// none that can be played) is dropped.
#pragma once

#include <kelvanor/formats/primitives.hpp>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::game::sound {

inline constexpr float kDefaultVolume = 1.0f;
inline constexpr float kDefaultMaxDistance = 250.0f;
inline constexpr float kDefaultRefDistance = 40.0f;

// An interface sound; its depth (world units) only makes it quieter.
struct Ui {
  float depth = 0;

  friend bool operator==(const Ui&, const Ui&) = default;
};

// A sound at a world position (world units).
struct World {
  formats::Vec3 position;
  float depth = 0;

  friend bool operator==(const World&, const World&) = default;
};

using Placement = std::variant<Ui, World>;

struct SoundRequest {
  // The file name as the audio facade resolves it ("effect\kyrie_guard.wav").
  std::string name;
  Placement placement;
  float volume = kDefaultVolume;
  float max_distance = kDefaultMaxDistance;  // silent at or beyond
  float ref_distance = kDefaultRefDistance;  // full volume up to

  friend bool operator==(const SoundRequest&, const SoundRequest&) = default;
};

struct ResolvedSound {
  std::string name;
  float volume = 0;  // above 0
  float pan = 0;     // -1 (left) to 1 (right)

  friend bool operator==(const ResolvedSound&, const ResolvedSound&) = default;
};

// The pan of a source at the offset (dx, dz) from the listener on the
// ground plane: -1 to 1.
using PanFunction = std::function<float(float dx, float dz)>;

class SoundQueue {
 public:
  // An interface sound at depth 0 with the default volume and distances.
  void ui(std::string name);
  void ui_at_depth(std::string name, float depth);
  // A world sound with the default volume and distances.
  void world_at_depth(std::string name, const formats::Vec3& position, float depth);
  // A world sound at depth 0 with its own distances and volume.
  void world_ranged(std::string name, const formats::Vec3& position, float max_distance,
                    float ref_distance, float volume);

  // Drops every request.
  void clear() { requests_.clear(); }

  // Every request unchanged, in order; the queue is left empty.
  [[nodiscard]] std::vector<SoundRequest> drain();

  // Every audible request as a volume and a pan, each file name once (in the
  // order of its first audible request, with its loudest request's volume
  // and pan); the queue is left empty. Without a listener a world sound is
  // heard from its own position.
  [[nodiscard]] std::vector<ResolvedSound> drain_resolved(
      const std::optional<formats::Vec3>& listener, const PanFunction& pan);

 private:
  std::vector<SoundRequest> requests_;
};

}  // namespace kelvanor::game::sound
