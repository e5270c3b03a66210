// The reasons a server gives for ending a session, by code (generated from
// data/ban_reasons.txt): the codes without a text of their own share one.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace kelvanor::network::handler {

// The codes with their own text, ascending.
[[nodiscard]] std::span<const std::pair<std::uint16_t, std::string_view>> ban_reasons();

// The text shown for a code.
[[nodiscard]] std::string_view ban_reason(std::uint8_t error_code);

}  // namespace kelvanor::network::handler
