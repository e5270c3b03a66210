// The request builders of the character in the world: walking to a cell,
// turning, acting on a unit (attacking, sitting, standing up), asking the
// names of units in view, showing an emotion, shaking the head, raising a
// status point, the reduced-effects switch and standing up after death.
//
// Each builder encodes one complete message and returns its bytes. The first
// five choose their id by the packet version given last and lay out that
// version's zero fillers; the others have one id and one layout in every
// version. Codes (action, emotion, status id) are sent as given. A request
// whose id means another request to the server at that version is not built:
// the builder logs an error naming itself and the version and returns no
// bytes, which every caller must handle (an empty send is dropped).
//
// Plain functions; any thread.
#pragma once

#include <cstdint>

#include <kelvanor/network/sender/session_requests.hpp>

namespace kelvanor::network::sender {

// PacketCzRequestMove: walk to cell (x, y). Each coordinate keeps its low 10
// bits, the width of the packed cell.
[[nodiscard]] RequestBytes build_request_move_packet(std::uint16_t x, std::uint16_t y,
                                                     std::uint32_t packetver);

// PacketCzChangeDirection: the head direction (widened to 16 bits without
// sign) and the body direction.
[[nodiscard]] RequestBytes build_change_direction_packet(std::uint8_t head_direction,
                                                         std::uint8_t body_direction,
                                                         std::uint32_t packetver);

// PacketCzRequestAct: `action` on the unit `target_id` (7 attacks, 2 sits
// down, 3 stands up).
[[nodiscard]] RequestBytes build_action_request_packet(std::uint32_t target_id, std::uint8_t action,
                                                       std::uint32_t packetver);

// PacketCzReqname: the name of the unit `unit_id`.
[[nodiscard]] RequestBytes build_reqname_packet(std::uint32_t unit_id, std::uint32_t packetver);

// PacketCzReqnameBygid: the name of the character `char_id`.
[[nodiscard]] RequestBytes build_solve_char_name_packet(std::uint32_t char_id,
                                                        std::uint32_t packetver);

// PacketCzReqEmotion: show `emotion`.
[[nodiscard]] RequestBytes build_emotion_packet(std::uint8_t emotion);

// PacketCzDoridori: shake the head.
[[nodiscard]] RequestBytes build_doridori_packet();

// PacketCzStatusChange: raise the status `status_id` by `amount`.
[[nodiscard]] RequestBytes build_stat_change_packet(std::uint16_t status_id, std::uint8_t amount);

// PacketCzLesseffect: reduced effects on (1) or off (0).
[[nodiscard]] RequestBytes build_lesseffect_packet(bool on);

// PacketCzStandingResurrection: stand up where the character died.
[[nodiscard]] RequestBytes build_standing_resurrection_packet();

}  // namespace kelvanor::network::sender
