#include <kelvanor/network/sender/game_requests.hpp>

#include <type_traits>

namespace kelvanor::network::sender {

namespace {

template <typename T>
void put(RequestBytes& out, T value) {
  static_assert(std::is_unsigned_v<T>);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

template <typename... Args>
RequestBytes marker(PendingRequest which, Args... args) {
  RequestBytes out{0xFF, static_cast<std::uint8_t>(which)};
  (put(out, args), ...);
  return out;
}

}  // namespace

RequestBytes build_cancel_lockon_packet(std::uint32_t packetver) {
  return marker(PendingRequest::CancelLockon, packetver);
}
RequestBytes build_companion_move_packet(std::uint32_t companion_id, std::uint16_t x,
                                         std::uint16_t y) {
  return marker(PendingRequest::CompanionMove, companion_id, x, y);
}
RequestBytes build_companion_move_to_owner_packet(std::uint32_t companion_id,
                                                  std::uint32_t packetver) {
  return marker(PendingRequest::CompanionMoveToOwner, companion_id, packetver);
}
RequestBytes build_companion_attack_packet(std::uint32_t companion_id, std::uint32_t target_id,
                                           std::uint32_t packetver) {
  return marker(PendingRequest::CompanionAttack, companion_id, target_id, packetver);
}
RequestBytes build_trycapture_packet(std::uint32_t target_id, std::uint32_t packetver) {
  return marker(PendingRequest::Trycapture, target_id, packetver);
}
RequestBytes build_use_skill_packet(models::enums::SkillEnum skill, std::uint16_t level,
                                    std::uint32_t target_id, std::uint32_t packetver) {
  return marker(PendingRequest::UseSkill, skill.id(), level, target_id, packetver);
}
RequestBytes build_use_skill_to_ground_packet(models::enums::SkillEnum skill, std::uint16_t level,
                                              std::uint16_t x, std::uint16_t y,
                                              std::uint32_t packetver) {
  return marker(PendingRequest::UseSkillToGround, skill.id(), level, x, y, packetver);
}

}  // namespace kelvanor::network::sender
