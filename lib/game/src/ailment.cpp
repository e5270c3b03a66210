#include <kelvanor/game/ailment.hpp>
#include <kelvanor/game/entity.hpp>

namespace kelvanor::game::ailment {
namespace {

constexpr std::uint16_t kBodyStone = 1;
constexpr std::uint16_t kBodyFrozen = 2;
constexpr std::uint16_t kBodyStun = 3;
constexpr std::uint16_t kBodySleep = 4;
constexpr std::uint16_t kBodyGrey = 6;  // drawn grey, not held

constexpr std::uint8_t kHealthCurse = 0x02;
constexpr std::uint8_t kHealthBleeding = 0x40;
constexpr std::uint8_t kHealthPoisons = 0x01 | 0x80;  // both tint green

}  // namespace

AilmentVisual ailment_visual(std::uint16_t body, std::uint8_t health, bool held) {
  AilmentVisual visual;
  visual.frozen = held || body == kBodyStone || body == kBodyFrozen;
  if ((health & kHealthCurse) != 0) {
    visual.tint = {{200, 50, 50}};
  } else if ((health & kHealthBleeding) != 0) {
    visual.tint = {{200, 32, 0}};
  } else if ((health & kHealthPoisons) != 0) {
    visual.tint = {{0, 192, 64}};
  } else if (body == kBodyStone) {
    visual.tint = {{64, 64, 64}};
  } else if (body == kBodyFrozen) {
    visual.tint = {{0, 128, 255}};
  } else if (body == kBodyGrey) {
    visual.tint = {{128, 128, 128}};
  } else if (held) {
    visual.tint = {{64, 64, 64}};
  }
  return visual;
}

AilmentVisual ailment_visual(const Entity& unit) {
  return ailment_visual(unit.body_state, static_cast<std::uint8_t>(unit.health_state & 0xFFU),
                        unit.incapacitated);
}

std::vector<AilmentOverlay> ailment_overlays(std::uint16_t body, std::uint8_t health) {
  std::vector<AilmentOverlay> overlays;
  if (body == kBodyFrozen) overlays.push_back(AilmentOverlay::Freeze);
  if (body == kBodyStun) overlays.push_back(AilmentOverlay::Stun);
  if (body == kBodySleep) overlays.push_back(AilmentOverlay::Sleep);
  if ((health & kHealthCurse) != 0) overlays.push_back(AilmentOverlay::Curse);
  return overlays;
}

}  // namespace kelvanor::game::ailment
