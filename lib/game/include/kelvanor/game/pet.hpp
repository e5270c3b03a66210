// The player's pet and the capture roulette shown while taming one.
//
// Owns: `PetState`, `PetRoulette`. Main thread (the event handling fills
// them; the client core advances the roulette and the pet window reads the
// state). Nothing fails: a missing animation action plays as one frame of
// 100 ms.
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/game/events/production.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvanor::game::pet {

// The picture of a pet class without an illustration of its own.
inline constexpr std::string_view kDefaultIllustPath =
    "data/texture/유저인터페이스/illust/펫_포링.bmp";

struct PetState {
  std::string name;
  std::uint16_t class_id = 0;
  std::uint16_t level = 0;
  std::uint16_t fullness = 0;
  std::uint16_t intimacy = 0;
  std::uint16_t accessory = 0;  // item id, 0 for none
  bool name_changed = false;

  // Copies the pet's properties as the server reports them.
  void apply_property(const event::PetInfoReceived& property);
  // The illustration of the pet's class, or `kDefaultIllustPath`.
  [[nodiscard]] std::string illust_path() const;
};

// The capture roulette: spins until the server answers, plays the stopping
// action once, then the success or failure action once, holds its last
// frame and asks to be closed half a second later.
struct PetRoulette {
  static constexpr std::uint8_t kRunning = 0;
  static constexpr std::uint8_t kClosing = 1;  // close_time is set
  static constexpr std::uint8_t kClosed = 2;   // set by the client core once close_time passed

  static constexpr std::uint8_t kSpinning = 0;
  static constexpr std::uint8_t kStopping = 1;
  static constexpr std::uint8_t kSuccess = 2;
  static constexpr std::uint8_t kFailure = 3;

  std::uint8_t phase = kRunning;
  float close_time = 0;  // client seconds
  std::uint32_t action = 0;
  std::uint32_t frame = 0;
  float elapsed_ms = 0;
  std::uint8_t result = 0;  // bit 0: the capture succeeded
  std::uint8_t stage = kSpinning;

  // Moves the animation on by `elapsed` milliseconds; `now` is the client
  // clock in seconds, used for the closing time.
  void advance(const formats::act::ActFile& animation, float elapsed, float now);
};

}  // namespace kelvanor::game::pet
