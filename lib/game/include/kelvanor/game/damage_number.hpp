// Floating numbers over units: damage dealt and received, criticals, running
// and final totals of multi-hit attacks, heals and other amounts, the miss
// and lucky-dodge markers. Owns their whole life: creation from scheduled
// hits or ready-made records, motion, fading and growth by kind, ageing and
// expiry, the per-frame render data, and the screen-space quads the sprite
// renderer draws from the digit sprite and the message sprite.
//
// Owns: `DamageNumber`, `DamageNumberManager`, the render records and the two
// layout functions. Main thread. Nothing fails: a number that cannot be
// placed or is invisible gives no entry, a missing sprite frame or image no
// quad. Curves run on ticks of 24 ms (t = age × 1000 ÷ 24).
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/game/scheduled_hit.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::game::damage_number {

// Kinds of number.
inline constexpr std::uint8_t kDamage = 0;           // to a unit that is not a player character
inline constexpr std::uint8_t kCritical = 1;         // critical damage
inline constexpr std::uint8_t kPlayerDamage = 2;     // to a player character
inline constexpr std::uint8_t kTotal = 3;            // running total, marker other than -1
inline constexpr std::uint8_t kTotalFinal = 4;       // final total, marker other than -1
inline constexpr std::uint8_t kSwingTotal = 5;       // running total, marker -1
inline constexpr std::uint8_t kSwingTotalFinal = 6;  // final total, marker -1
inline constexpr std::uint8_t kHeal = 7;             // green amounts
inline constexpr std::uint8_t kAmount = 8;           // other amounts, usually coloured
inline constexpr std::uint8_t kMiss = 9;             // message image 0 instead of digits
inline constexpr std::uint8_t kLucky = 10;           // message images 4, then 4 and 5

using Rgb = std::array<float, 3>;
using Offset = std::array<float, 3>;  // x, y (negative upward), z

// A screen point and the distance scale there.
struct Anchor {
  float x = 0;
  float y = 0;
  float scale = 1;

  friend bool operator==(const Anchor&, const Anchor&) = default;
};

// What one number shows this frame.
struct DamageNumberRenderData {
  std::vector<std::uint8_t> digits;   // least significant first
  std::vector<float> x_offsets;       // one per digit
  std::vector<std::uint64_t> images;  // message-sprite images
  bool has_backdrop = false;
  float backdrop_scale = 0;
  float backdrop_alpha = 0;
  Rgb colour{};
  float alpha = 0;
  float scale = 1;
  bool icon_only = false;  // draw the message images instead of the digits
};

struct DamageNumber {
  std::optional<Anchor> anchor;  // where it was last placed, for when its unit cannot be
  std::optional<Rgb> colour;     // replaces the kind's colour
  std::uint32_t target = 0;      // unit id
  std::int32_t amount = 0;
  float age = 0;    // seconds
  float angle = 0;  // degrees: direction of the sideways drift of kinds 0-2
  bool backdrop = false;
  std::uint8_t kind = kDamage;

  // Offset from the unit's position (y negative upward).
  [[nodiscard]] Offset world_offset() const;
  // Where the backdrop sits, for numbers that have one (never kind 1).
  [[nodiscard]] std::optional<Offset> backdrop_world_offset() const;
  // Opacity in 0..1.
  [[nodiscard]] float alpha() const;
  // Decimal digits of |amount| capped at 999999, least significant first.
  [[nodiscard]] std::vector<std::uint8_t> digits() const;
  // None while invisible.
  [[nodiscard]] std::optional<DamageNumberRenderData> render_data() const;
};

class DamageNumberManager {
 public:
  // Live numbers in creation order.
  std::vector<DamageNumber> numbers;
  // Set from the map's properties: numbers of kinds 0-6 are not created.
  bool hide = false;

  // Appends a ready-made number; a total (kinds 3-6) first removes the
  // running totals (kinds 3 and 5) of its unit.
  void add(DamageNumber number);
  // The numbers of one due hit on the unit `target`.
  void emit(std::uint32_t target, float angle, const scheduled_hit::ScheduledHit& hit,
            bool on_player, bool red_miss);
  // Ages every number and removes those whose kind's lifetime has passed.
  void update(float dt);

 private:
  void remove_running_totals(std::uint32_t target);
  void append(std::uint32_t target, float angle, std::uint8_t kind, std::int32_t amount);
};

struct DamageNumberRenderEntry {
  DamageNumberRenderData data;
  std::optional<Anchor> backdrop_anchor;
  float x = 0;  // screen position
  float y = 0;
  float scale = 1;
  std::uint32_t target = 0;  // the unit the number belongs to
};

// The client core's projection: a unit and an offset from its position to a
// screen point and scale; none when the unit is unknown.
using Placement = std::function<std::optional<Anchor>(std::uint32_t target, const Offset& offset)>;

// One entry per number that can be placed (now, or at its last anchor,
// which this stores) and is visible, in the numbers' order.
[[nodiscard]] std::vector<DamageNumberRenderEntry> build_damage_number_entries(
    std::span<DamageNumber> numbers, const Placement& placement);

// A textured screen rectangle (top-left corner, pixels).
struct DamageNumberQuad {
  static constexpr std::uint32_t kDigitSheet = 0;
  static constexpr std::uint32_t kMessageSheet = 1;

  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  std::array<float, 4> colour{};  // red, green, blue, alpha
  std::uint32_t sheet = kDigitSheet;
  std::uint64_t image = 0;  // into that sprite's image list

  friend bool operator==(const DamageNumberQuad&, const DamageNumberQuad&) = default;
};

struct ImageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The quads of every entry, entry by entry, a backdrop before its digits.
// Digit d is action 0's frame d of the digit animation; true-colour layers
// index the images after the `digit_palette_images` indexed ones. Without
// message sizes no message image is drawn.
[[nodiscard]] std::vector<DamageNumberQuad> build_damage_number_quads(
    std::span<const DamageNumberRenderEntry> entries, const formats::act::ActFile& digit_animation,
    std::span<const ImageSize> digit_sizes, std::size_t digit_palette_images,
    std::optional<std::span<const ImageSize>> message_sizes, float viewport_width,
    float viewport_height);

}  // namespace kelvanor::game::damage_number
